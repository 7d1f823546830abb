	data	2
c:
	space	4
e:
	space	40
m:
	space	12
	global	c
	global	e
	global	m
