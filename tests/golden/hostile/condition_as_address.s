	data	2
x:
	space	1
	text
f:
	link	%a6,&0
	mov.l	8(%a6),%d0
	bne	L%0
	mov	&1,%d0
	bra	L%1
L%0:
	clr.l	%d0
L%1:
	mov.l	%d0,%a0
	mov.b	(%a0),x
L%2:
	unlk	%a6
	rts
	global	x
	global	f
