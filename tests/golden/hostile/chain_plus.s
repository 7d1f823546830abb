	data	2
x:
	space	4
a:
	space	4
	text
f:
	link	%a6,&0
L%0:
	unlk	%a6
	rts
	global	x
	global	a
	global	f
