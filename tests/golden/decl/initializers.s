	data	2
x:
	long	5
ch:
	byte	65,0
sh:
	short	-25536
l:
	long	4464
s:
	byte	104,105,0,0
after:
	space	4
s5:
	byte	104,105,0
	space	2
	byte	0
a3:
	long	1,2
	space	4
m:
	long	1,2,3,4
st:
	byte	1,0
	long	2
pr:
	short	7
	space	6
p:
	long	L%0
q:
	long	L%1
r:
	long	0
px:
	long	x+8
py:
	long	x-2
pz:
	long	x+0
L%2:
	long	3
ph:
	long	L%2+4
lv:
	short	1
es:
	short	1
	text
L%1:
	byte	100,101,0
L%0:
	byte	97,98,99,0
	global	x
	global	ch
	global	sh
	global	l
	global	s
	global	after
	global	s5
	global	a3
	global	m
	global	st
	global	pr
	global	p
	global	q
	global	r
	global	px
	global	py
	global	pz
	global	ph
	global	lv
	global	es
