	data	2
v:
	global	v
