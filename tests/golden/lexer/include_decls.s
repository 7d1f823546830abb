	data	2
before:
	space	4
inc1:
	space	4
inc2:
	space	3
	byte	0
after:
	space	4
	global	before
	global	inc1
	global	inc2
	global	after
