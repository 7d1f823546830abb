# The run-time meaning of the translated forms: the operand order of cmp,
# signed and unsigned branches, data directives with address constants,
# displacement and indexed modes, multiply, divide, shifts, logic, register
# masks, calls through a register, quick moves and tests.
# Everything below this header is written as the compiler writes it.
	data	2
bytes:
	byte	1,255,3,0
words:
	short	-2,300
longs:
	long	-3,1000
ptrs:
	long	longs+4,L%41+-2,bytes+0
L%40:
	short	7,8
L%41:
	short	9
	space	6
after:
	long	12345
	text
lt5:
	link	%a6,&0
	mov.l	8(%a6),%d0
	cmp.l	%d0,&5
	bge	L%1
	mov	&1,%d0
	bra	L%2
L%1:
	clr.l	%d0
L%2:
L%3:
	unlk	%a6
	rts
ult:
	link	%a6,&0
	mov.l	8(%a6),%d0
	mov.l	12(%a6),%d1
	cmp.l	%d0,%d1
	bhs	L%4
	mov	&1,%d0
	bra	L%5
L%4:
	clr.l	%d0
L%5:
L%6:
	unlk	%a6
	rts
main:
	link	%a6,&-8
	movm.l	&0x1830,-(%a7)
	pea	3
	jsr	lt5
	add.w	&4,%a7
	mov.l	%d0,-(%a7)
	pea	1
	jsr	check
	add.w	&8,%a7
	pea	5
	jsr	lt5
	add.w	&4,%a7
	mov.l	%d0,-(%a7)
	clr.l	-(%a7)
	jsr	check
	add.w	&8,%a7
	pea	-100
	jsr	lt5
	add.w	&4,%a7
	mov.l	%d0,-(%a7)
	pea	1
	jsr	check
	add.w	&8,%a7
	pea	-1
	pea	1
	jsr	ult
	add.w	&8,%a7
	mov.l	%d0,-(%a7)
	pea	1
	jsr	check
	add.w	&8,%a7
	pea	1
	pea	-1
	jsr	ult
	add.w	&8,%a7
	mov.l	%d0,-(%a7)
	clr.l	-(%a7)
	jsr	check
	add.w	&8,%a7
	pea	2
	pea	2
	jsr	ult
	add.w	&8,%a7
	mov.l	%d0,-(%a7)
	clr.l	-(%a7)
	jsr	check
	add.w	&8,%a7
	mov.l	&1000,-4(%a6)
	mov.l	&-7,-8(%a6)
	mov.l	-4(%a6),%d0
	add.l	-8(%a6),%d0
	mov.l	%d0,-(%a7)
	pea	993
	jsr	check
	add.w	&8,%a7
	mov.l	&300,%d0
	muls	&-7,%d0
	mov.l	%d0,-(%a7)
	pea	-2100
	jsr	check
	add.w	&8,%a7
	mov.l	&-2100,%d0
	divs	&8,%d0
	mov.l	%d0,%d3
	ext.l	%d0
	mov.l	%d0,-(%a7)
	pea	-262
	jsr	check
	add.w	&8,%a7
	swap	%d3
	ext.l	%d3
	mov.l	%d3,-(%a7)
	pea	-4
	jsr	check
	add.w	&8,%a7
	mov.l	&1000,%d0
	divu	&7,%d0
	ext.l	%d0
	mov.l	%d0,-(%a7)
	pea	142
	jsr	check
	add.w	&8,%a7
	mov	&5,%d0
	asl.l	&3,%d0
	mov.l	%d0,-(%a7)
	pea	40
	jsr	check
	add.w	&8,%a7
	mov	&-64,%d0
	asr.l	&2,%d0
	mov.l	%d0,-(%a7)
	pea	-16
	jsr	check
	add.w	&8,%a7
	mov	&3,%d1
	mov	&1,%d0
	asl.l	%d1,%d0
	mov.l	%d0,-(%a7)
	pea	8
	jsr	check
	add.w	&8,%a7
	mov.l	&240,%d3
	and.l	&60,%d3
	mov.l	%d3,-(%a7)
	pea	48
	jsr	check
	add.w	&8,%a7
	or.l	&3,%d3
	mov.l	%d3,-(%a7)
	pea	51
	jsr	check
	add.w	&8,%a7
	mov	&15,%d1
	eor.l	%d1,%d3
	mov.l	%d3,-(%a7)
	pea	60
	jsr	check
	add.w	&8,%a7
	neg.l	%d3
	mov.l	%d3,-(%a7)
	pea	-60
	jsr	check
	add.w	&8,%a7
	not.l	%d3
	mov.l	%d3,-(%a7)
	pea	59
	jsr	check
	add.w	&8,%a7
	mov.b	bytes+1,%d0
	ext.w	%d0
	ext.l	%d0
	mov.l	%d0,-(%a7)
	pea	-1
	jsr	check
	add.w	&8,%a7
	mov.l	&bytes,%a2
	mov	&2,%d3
	mov.b	0(%a2,%d3.l),%d0
	ext.w	%d0
	ext.l	%d0
	mov.l	%d0,-(%a7)
	pea	3
	jsr	check
	add.w	&8,%a7
	mov.l	&words,%a3
	mov.w	2(%a3),%d0
	ext.l	%d0
	mov.l	%d0,-(%a7)
	pea	300
	jsr	check
	add.w	&8,%a7
	mov.w	&2,%a0
	mov.w	0(%a3,%a0.l),%d0
	ext.l	%d0
	mov.l	%d0,-(%a7)
	pea	300
	jsr	check
	add.w	&8,%a7
	mov.l	ptrs,%a0
	mov.l	(%a0),%d0
	mov.l	%d0,-(%a7)
	pea	1000
	jsr	check
	add.w	&8,%a7
	mov.l	ptrs+4,%a0
	mov.w	(%a0),%d0
	ext.l	%d0
	mov.l	%d0,-(%a7)
	pea	8
	jsr	check
	add.w	&8,%a7
	mov.l	ptrs+8,%d0
	sub.l	&bytes,%d0
	mov.l	%d0,-(%a7)
	clr.l	-(%a7)
	jsr	check
	add.w	&8,%a7
	mov.l	after-4,%d0
	mov.l	%d0,-(%a7)
	clr.l	-(%a7)
	jsr	check
	add.w	&8,%a7
	mov.l	after,%d0
	mov.l	%d0,-(%a7)
	pea	12345
	jsr	check
	add.w	&8,%a7
	mov.l	&lt5,%a2
	pea	-3
	jsr	(%a2)
	add.w	&4,%a7
	mov.l	%d0,-(%a7)
	pea	1
	jsr	check
	add.w	&8,%a7
	mov	&-1,%d0
	tst.l	%d0
	bge	L%7
	mov	&7,%d0
	bra	L%8
L%7:
	clr.l	%d0
L%8:
	mov.l	%d0,-(%a7)
	pea	7
	jsr	check
	add.w	&8,%a7
	mov	&-128,%d0
	sub.l	&4,%d0
	add.l	&12,%d0
	mov.l	%d0,-(%a7)
	pea	-120
	jsr	check
	add.w	&8,%a7
	jsr	report
L%9:
	movm.l	(%a7)+,&0x0c18
	unlk	%a6
	rts
	global	bytes
	global	words
	global	longs
	global	ptrs
	global	after
	global	lt5
	global	ult
	global	main
	global	check
	global	report
