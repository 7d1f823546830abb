	data	2
p:
	space	4
x:
	space	4
y:
	space	4
k:
	space	4
a:
	space	4
b:
	space	4
c:
	space	4
d:
	space	4
e:
	space	4
ca:
	space	4
cb:
	space	4
	text
spill:
	link	%a6,&0
	mov.l	x,%d0
	mov.l	p,%a0
	mov.l	%a0,-(%a7)
	mov.l	%d0,-(%a7)
	jsr	f
	mov.l	%d0,%d1
	mov.l	4(%a7),%a0
	add.l	%d1,(%a0)
	mov.l	(%a7)+,%d0
	add.w	&4,%a7
	cmp.l	%d0,(%a0)
	blt	L%0
	mov	&1,%d0
	bra	L%1
L%0:
	clr.l	%d0
L%1:
	mov.l	%d0,y
L%2:
	unlk	%a6
	rts
quotient:
	link	%a6,&0
	tst.l	a
	bne	L%5
	tst.l	b
	beq	L%3
L%5:
	mov	&1,%d0
	bra	L%4
L%3:
	clr.l	%d0
L%4:
	mov.w	c+2,%d1
	sub.w	&1,%d1
	divs	%d1,%d0
	ext.l	%d0
	mov.l	%d0,%d0
	mov.l	d,%d1
	add.l	e,%d1
	add.l	%d1,%d0
	mov.l	%d0,y
L%6:
	unlk	%a6
	rts
steps:
	link	%a6,&0
	mov.l	k,%a0
	add.l	&ca,%a0
	sub.b	&1,(%a0)
	mov.l	k,%a0
	add.l	&cb,%a0
	sub.b	&1,(%a0)
L%7:
	unlk	%a6
	rts
	global	p
	global	x
	global	y
	global	k
	global	a
	global	b
	global	c
	global	d
	global	e
	global	ca
	global	cb
	global	spill
	global	f
	global	quotient
	global	steps
