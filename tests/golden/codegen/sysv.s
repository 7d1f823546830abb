	data	2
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
f:
	space	4
text:
	space	10
	text
sum3:
	link	%a6,&0
	movm.l	&0x2000,-(%a7)
	mov.l	a,%d0
	add.l	b,%d0
	mov.l	c,%d1
	add.l	d,%d1
	mov.l	e,%d2
	add.l	f,%d2
	add.l	%d2,%d1
	add.l	%d1,%d0
L%0:
	mov.l	%d0,%a0
	movm.l	(%a7)+,&0x0004
	unlk	%a6
	rts
sum3reg:
	link	%a6,&-8
	movm.l	&0x3800,-(%a7)
	mov	&0,%d4
	mov	&0,%d3
L%1:
	cmp.l	%d3,8(%a6)
	bge	L%2
	mov.l	%d4,%d0
	mov.l	a,%d1
	add.l	b,%d1
	add.l	%d1,%d0
	mov.l	c,%d1
	add.l	%d3,%d1
	mov.l	e,%d2
	add.l	f,%d2
	add.l	%d2,%d1
	add.l	%d1,%d0
	mov.l	%d0,%d4
	add.l	&1,%d3
	bra	L%1
L%2:
	mov.l	%d4,%d0
L%3:
	mov.l	%d0,%a0
	movm.l	(%a7)+,&0x001c
	unlk	%a6
	rts
early:
	link	%a6,&0
	movm.l	&0x3000,-(%a7)
	mov.l	8(%a6),%d3
	tst.l	%d3
	beq	L%4
	mov.l	a,%d0
	add.l	b,%d0
	mov.l	c,%d1
	add.l	d,%d1
	mov.l	e,%d2
	add.l	%d3,%d2
	add.l	%d2,%d1
	add.l	%d1,%d0
L%6:
	mov.l	%d0,%a0
	movm.l	(%a7)+,&0x000c
	unlk	%a6
	rts
L%4:
	mov.l	&1,a
	bra	L%6
name:
	link	%a6,&0
	mov.l	&text,%d0
L%7:
	mov.l	%d0,%a0
	unlk	%a6
	rts
	global	a
	global	b
	global	c
	global	d
	global	e
	global	f
	global	text
	global	sum3
	global	sum3reg
	global	early
	global	name
