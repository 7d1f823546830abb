	data	2
dup:
	space	4
dup:
	space	1
	byte	0
reg:
	space	4
vf:
	space	4
li:
	space	4
T:
	space	4
a:
	space	4
np:
	space	4
ev:
	space	4
arr:
	space	0
arr2:
	space	0
arr3:
	space	4
arr4:
	space	12
sv:
	space	8
c2:
	space	2
	global	dup
	global	reg
	global	vf
	global	li
	global	T
	global	a
	global	np
	global	ev
	global	arr
	global	arr2
	global	arr3
	global	arr4
	global	xp
	global	sv
	global	c2
