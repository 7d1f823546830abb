	data	2
c1:
	space	1
	byte	0
i1:
	space	4
c2:
	space	1
c3:
	space	1
s1:
	space	2
L%0:
	space	1
	byte	0
L%1:
	space	4
p1:
	space	8
v1:
	space	4
m1:
	space	2
m2:
	space	2
last:
	space	1
	global	c1
	global	i1
	global	c2
	global	c3
	global	s1
	global	p1
	global	v1
	global	m1
	global	m2
	global	last
