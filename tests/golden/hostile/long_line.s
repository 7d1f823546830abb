	data	2
x:
	space	4
abcdef:
	space	4
	global	x
	global	abcdef
