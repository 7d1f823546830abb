	data	2
a:
	space	4
	global	a
