	data	2
a:
	space	4
c:
	space	1
	byte	0
b:
	space	4
	global	a
	global	c
	global	b
