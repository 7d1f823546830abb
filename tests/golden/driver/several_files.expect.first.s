	data	2
L%0:
	space	4
g:
	space	4
	global	g
