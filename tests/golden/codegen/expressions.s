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
	mov.l	i,%d0
	add.l	&1,%d0
	mov.l	%d0,i
	mov.b	c,%d0
	ext.w	%d0
	ext.l	%d0
	add.l	&1,%d0
	mov.l	%d0,i
	mov.l	&100,%d0
	divs	s,%d0
	ext.l	%d0
	mov.l	%d0,x
	mov.l	a,%d0
	cmp.l	%d0,b
	bge	L%0
	mov	&1,%d0
	bra	L%1
L%0:
	clr.l	%d0
L%1:
	mov.l	%d0,x
	mov.l	b,-(%a7)
	mov.l	a,-(%a7)
	jsr	f
	add.l	&8,%a7
	jsr	g
	mov.l	a,-(%a7)
	mov.l	fp,%a0
	jsr	(%a0)
	add.l	&4,%a7
	mov.l	a,%d0
	mov.l	b,%d1
	mov.l	i,%d2
	mov.l	%d0,-(%a7)
	mov.l	d,%d0
	add.l	e,%d0
	add.l	%d0,%d2
	add.l	%d2,%d1
	mov.l	(%a7)+,%d0
	add.l	%d1,%d0
	mov.l	%d0,x
	mov.l	x,%d0
	mov.l	&12,%d1
	asl.l	%d1,%d0
	mov.l	%d0,x
	mov.w	s,%d0
	muls	a+2,%d0
	mov.l	%d0,x
L%2:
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
