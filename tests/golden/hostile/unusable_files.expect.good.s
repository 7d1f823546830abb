	data	2
g:
	space	4
	global	g
