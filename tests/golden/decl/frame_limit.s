	text
edge:
	link	%a6,&-32768
	mov.b	&1,-32768(%a6)
L%0:
	unlk	%a6
	rts
rounded:
	link	%a6,&-32768
	mov.b	&2,-32767(%a6)
L%1:
	unlk	%a6
	rts
over:
by_one:
far:
near:
	link	%a6,&0
	mov.l	8(%a6),%d0
L%2:
	unlk	%a6
	rts
after:
	link	%a6,&0
	mov.l	8(%a6),%d0
	add.l	&1,%d0
L%3:
	unlk	%a6
	rts
	global	edge
	global	rounded
	global	over
	global	by_one
	global	far
	global	near
	global	after
