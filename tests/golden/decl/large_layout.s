	data	2
r:
	space	60006
u:
	space	40000
table:
	byte	97,98,0
	space	29997
	space	30006
	byte	99,100,0
	space	29997
	byte	101,0
	space	29998
	long	7
	space	2
c:
	space	1
	global	r
	global	u
	global	table
	global	c
