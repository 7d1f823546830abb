	data	2
n:
	space	4
r:
	space	4
	text
plain:
	link	%a6,&0
L%0:
	unlk	%a6
	rts
middle:
	link	%a6,&-6
	movm.l	&0x1000,-(%a7)
	mov.l	8(%a6),%d3
	tst.l	%d3
	beq	L%1
	mov.l	%d3,%d0
L%3:
	movm.l	(%a7)+,&0x0008
	unlk	%a6
	rts
L%1:
	mov.l	&1,n
	bra	L%3
choose:
	link	%a6,&0
	movm.l	&0x1020,-(%a7)
	mov.l	&r,%a2
	mov.l	8(%a6),%d3
	mov.l	%d3,%d0
	jsr	c%switch
	long	L%5,1
	long	L%5,2
	long	L%6,3
	long	0,L%7
L%5:
	mov.l	&12,(%a2)
	bra	L%4
L%6:
	mov.l	&3,(%a2)
L%7:
	clr.l	(%a2)
L%4:
	mov.l	%d3,%d0
	jsr	c%switch
	long	L%9,4
	long	L%10,5
	long	0,L%8
L%9:
	mov.l	&4,(%a2)
L%10:
L%8:
L%11:
	movm.l	(%a7)+,&0x0408
	unlk	%a6
	rts
loops:
	link	%a6,&0
	movm.l	&0x0020,-(%a7)
	mov.l	&n,%a2
L%14:
	tst.l	(%a2)
	bne	L%14
L%15:
	add.l	&1,(%a2)
	bra	L%15
L%16:
L%17:
	sub.l	&1,(%a2)
	tst.l	(%a2)
	bne	L%17
	clr.l	(%a2)
L%18:
	mov.l	(%a2),%d0
	cmp.l	%d0,&10
	bge	L%19
	mov.l	(%a2),%d0
	cmp.l	%d0,&2
	bne	L%20
	bra	L%22
L%20:
	mov.l	(%a2),%d0
	cmp.l	%d0,&5
	bne	L%23
	bra	L%19
L%23:
L%22:
	add.l	&1,(%a2)
	bra	L%18
L%19:
L%25:
	tst.l	(%a2)
	beq	L%26
	bra	L%28
L%26:
	bra	L%29
L%28:
	tst.l	(%a2)
	bne	L%25
L%29:
L%12:
	sub.l	&1,(%a2)
	tst.l	(%a2)
	beq	L%30
	bra	L%12
L%30:
	bra	L%13
L%13:
	mov.l	(%a2),%d0
L%32:
	movm.l	(%a7)+,&0x0400
	unlk	%a6
	rts
stray:
	link	%a6,&0
L%33:
	unlk	%a6
	rts
last:
	link	%a6,&0
L%34:
	unlk	%a6
	rts
	global	n
	global	r
	global	plain
	global	middle
	global	choose
	global	c%switch
	global	loops
	global	stray
	global	last
