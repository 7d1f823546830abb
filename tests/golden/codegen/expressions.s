	data	2
i:
	space	4
a:
	space	4
b:
	space	4
x:
	space	4
d:
	space	4
e:
	space	4
c:
	space	1
	byte	0
s:
	space	2
fp:
	space	4
	text
exprs:
	link	%a6,&0
	movm.l	&0x003c,-(%a7)
	mov.l	&x,%a2
	mov.l	&a,%a3
	mov.l	&i,%a4
	mov.l	&b,%a5
	mov.l	(%a4),%d0
	add.l	&1,%d0
	mov.l	%d0,(%a4)
	mov.b	c,%d0
	ext.w	%d0
	ext.l	%d0
	add.l	&1,%d0
	mov.l	%d0,(%a4)
	mov	&100,%d0
	divs	s,%d0
	ext.l	%d0
	mov.l	%d0,(%a2)
	mov.l	(%a3),%d0
	cmp.l	%d0,(%a5)
	bge	L%0
	mov	&1,%d0
	bra	L%1
L%0:
	clr.l	%d0
L%1:
	mov.l	%d0,(%a2)
	mov.l	(%a5),-(%a7)
	mov.l	(%a3),-(%a7)
	jsr	f
	add.w	&8,%a7
	jsr	g
	mov.l	(%a3),-(%a7)
	mov.l	fp,%a0
	jsr	(%a0)
	add.w	&4,%a7
	mov.l	(%a3),%d0
	mov.l	(%a5),%d1
	mov.l	(%a4),%d2
	mov.l	%d0,-(%a7)
	mov.l	d,%d0
	add.l	e,%d0
	add.l	%d0,%d2
	add.l	%d2,%d1
	mov.l	(%a7)+,%d0
	add.l	%d1,%d0
	mov.l	%d0,(%a2)
	mov.l	(%a2),%d0
	mov	&12,%d1
	asl.l	%d1,%d0
	mov.l	%d0,(%a2)
	mov.w	s,%d0
	muls	2(%a3),%d0
	mov.l	%d0,(%a2)
L%2:
	movm.l	(%a7)+,&0x3c00
	unlk	%a6
	rts
	global	i
	global	a
	global	b
	global	x
	global	d
	global	e
	global	c
	global	s
	global	fp
	global	exprs
	global	f
	global	g
