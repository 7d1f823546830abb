	data	2
a:
	space	12
b:
	space	4
	global	a
	global	b
