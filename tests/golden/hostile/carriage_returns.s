	data	2
a:
	space	4
b:
	space	4
p:
	long	L%0
c:
	space	4
d:
	space	4
	text
L%0:
	byte	120,13,121,0
	global	a
	global	b
	global	p
	global	c
	global	d
