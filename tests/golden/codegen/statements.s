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
	tst.l	8(%a6)
	beq	L%1
	mov.l	8(%a6),%d0
L%3:
	unlk	%a6
	rts
L%1:
	mov.l	&1,n
	bra	L%3
choose:
	link	%a6,&0
	mov.l	8(%a6),%d0
	jsr	c%switch
	long	L%5,1
	long	L%5,2
	long	L%6,3
	long	0,L%7
L%5:
	mov.l	&12,r
	bra	L%4
L%6:
	mov.l	&3,r
L%7:
	mov.l	&0,r
L%4:
	mov.l	8(%a6),%d0
	jsr	c%switch
	long	L%9,4
	long	L%10,5
	long	0,L%8
L%9:
	mov.l	&4,r
L%10:
L%8:
L%11:
	unlk	%a6
	rts
loops:
	link	%a6,&0
L%14:
	tst.l	n
	bne	L%14
L%15:
	add.l	&1,n
	bra	L%15
L%16:
L%17:
	sub.l	&1,n
	tst.l	n
	bne	L%17
	mov.l	&0,n
L%18:
	mov.l	n,%d0
	cmp.l	%d0,&10
	bge	L%19
	mov.l	n,%d0
	cmp.l	%d0,&2
	bne	L%20
	bra	L%22
L%20:
	mov.l	n,%d0
	cmp.l	%d0,&5
	bne	L%23
	bra	L%19
L%23:
L%22:
	add.l	&1,n
	bra	L%18
L%19:
L%25:
	tst.l	n
	beq	L%26
	bra	L%28
L%26:
	bra	L%29
L%28:
	tst.l	n
	bne	L%25
L%29:
L%12:
	sub.l	&1,n
	tst.l	n
	beq	L%30
	bra	L%12
L%30:
	bra	L%13
	mov.l	&7,n
L%13:
	mov.l	n,%d0
L%32:
	unlk	%a6
	rts
	bra	L%32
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
