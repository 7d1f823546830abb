	data	2
n:
	space	4
last:
	space	4
	text
walk:
	link	%a6,&0
	movm.l	&0x0020,-(%a7)
	mov.l	8(%a6),%a2
L%0:
	mov.l	4(%a2),%a2
	cmp.w	%a2,&0
	beq	L%1
	add.l	&1,n
	bra	L%0
L%1:
L%2:
	movm.l	(%a7)+,&0x0400
	unlk	%a6
	rts
pass:
	link	%a6,&0
	movm.l	&0x0020,-(%a7)
	mov.l	8(%a6),%a2
	mov.l	4(%a2),%a2
	mov.l	%a2,last
	mov.l	4(%a2),%a2
	mov.l	%a2,-(%a7)
	jsr	g
	add.w	&4,%a7
	mov.l	4(%a2),%a2
	mov.l	(%a2),%d0
L%3:
	movm.l	(%a7)+,&0x0400
	unlk	%a6
	rts
	global	n
	global	last
	global	walk
	global	pass
	global	g
