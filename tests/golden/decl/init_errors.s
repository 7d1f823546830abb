	data	2
a:
	long	0
c:
	long	0
d:
	long	0
f:
p:
q:
	long	3
r:
arr:
	space	8
two:
	long	1,2,3
gap:
	long	1,2,3
fl:
	space	8
rows:
	space	3
	space	3
	space	3
	byte	0
u:
	byte	0
sp:
	byte	1,0
L%0:
	space	4
pl:
	long	L%0-4
none:
	space	8
	global	a
	global	c
	global	d
	global	f
	global	p
	global	q
	global	r
	global	arr
	global	two
	global	gap
	global	fl
	global	rows
	global	u
	global	sp
	global	pl
	global	none
