	data	2
y:
	long	0
z:
	long	0
	global	y
	global	z
