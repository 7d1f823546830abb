	data	2
b:
	byte	1,2,3,4,5,6,7,8,9,10,11,12
	byte	255,0
h:
	short	1,2,3,4,5,6,7,8
	short	-1
w:
	long	1,2,3,4,5
	long	6
t:
	long	L%0,L%1,L%2,L%3,L%4,L%5,L%6
	long	L%7
x:
	space	4
yy:
	space	4
abcdef:
	space	4
abcdefghijklmno:
	space	4
p1:
	long	x+0,x+0,x+0,x+0
	long	x+0
p2:
	long	yy+0,yy+0,yy+0
	long	yy+0
p6:
	long	abcdef+0,abcdef+0
	long	abcdef+0
p15:
	long	abcdefghijklmno+0
	long	abcdefghijklmno+0
mx:
	byte	1,0
	short	2
	long	3,L%8
	text
L%8:
	byte	109,0
L%7:
	byte	104,0
L%6:
	byte	103,0
L%5:
	byte	102,0
L%4:
	byte	101,0
L%3:
	byte	100,0
L%2:
	byte	99,0
L%1:
	byte	98,0
L%0:
	byte	97,0
	global	b
	global	h
	global	w
	global	t
	global	x
	global	yy
	global	abcdef
	global	abcdefghijklmno
	global	p1
	global	p2
	global	p6
	global	p15
	global	mx
