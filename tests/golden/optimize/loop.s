	text
copy:
	link	%a6,&-8
	movm.l	&0x1830,-(%a7)
	mov.l	8(%a6),%a2
	mov.l	12(%a6),%a3
	mov	&0,%d3
	mov	&0,%d4
L%0:
	cmp.l	%d4,16(%a6)
	bge	L%1
	mov.l	(%a2),(%a3)
	mov.l	%d3,%d0
	add.l	(%a2),%d0
	mov.l	%d0,%d3
	add.w	&4,%a2
	add.w	&4,%a3
	add.l	&1,%d4
	bra	L%0
L%1:
	mov.l	%d3,%d0
L%2:
	movm.l	(%a7)+,&0x0c18
	unlk	%a6
	rts
	global	copy
