	text
sign:
	link	%a6,&0
	movm.l	&0x1000,-(%a7)
	mov.l	8(%a6),%d3
	bge	L%0
	mov	&-1,%d0
L%2:
	movm.l	(%a7)+,&0x0008
	unlk	%a6
	rts
L%0:
	tst.l	%d3
	bne	L%3
	mov	&0,%d0
	bra	L%2
L%3:
	mov	&1,%d0
	bra	L%2
classify:
	link	%a6,&0
	movm.l	&0x1000,-(%a7)
	mov.l	8(%a6),%d3
	mov.l	%d3,%d0
	jsr	c%switch
	long	L%6,1
	long	L%7,2
	long	L%7,3
	long	0,L%8
L%6:
	mov	&10,%d0
L%9:
	movm.l	(%a7)+,&0x0008
	unlk	%a6
	rts
L%7:
	mov.l	%d3,%d0
	add.l	&20,%d0
	mov.l	%d0,%d3
	bra	L%5
L%8:
	mov	&0,%d3
L%5:
	mov.l	%d3,%d0
	bra	L%9
three:
	link	%a6,&0
	movm.l	&0x0020,-(%a7)
	mov.l	&sign,%a2
	mov.l	8(%a6),-(%a7)
	jsr	(%a2)
	add.w	&4,%a7
	mov.l	%d0,-(%a7)
	mov.l	12(%a6),-(%a7)
	jsr	(%a2)
	add.w	&4,%a7
	mov.l	%d0,%d1
	mov.l	(%a7)+,%d0
	add.l	%d1,%d0
	mov.l	%d0,%d0
	mov.l	%d0,-(%a7)
	mov.l	16(%a6),-(%a7)
	jsr	(%a2)
	add.w	&4,%a7
	mov.l	%d0,%d1
	mov.l	(%a7)+,%d0
	add.l	%d1,%d0
L%10:
	movm.l	(%a7)+,&0x0400
	unlk	%a6
	rts
	global	sign
	global	classify
	global	c%switch
	global	three
