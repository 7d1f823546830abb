	text
f:
	link	%a6,&0
L%0:
	unlk	%a6
	rts
	global	f
