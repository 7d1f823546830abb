	data	2
s:
	byte	97,0
c:
	byte	233,0
t:
	space	4
u:
	space	4
v:
	space	4
p:
	long	L%0
	text
L%0:
	byte	255,128,0
	global	s
	global	c
	global	t
	global	u
	global	v
	global	p
