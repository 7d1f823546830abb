	data	2
x:
	space	4
	global	x
