# Calls of c%switch with edge cases: a case value 0, two pairs with the
# same value (the first wins), a value whose low word matches a case, a
# table holding only the default pair, and the registers c%switch must keep.
# Everything below this header is written as the compiler writes it.
	text
pick:
	link	%a6,&0
	mov.l	8(%a6),%d0
	jsr	c%switch
	long	L%2,0
	long	L%3,5
	long	L%4,5
	long	L%5,-1
	long	0,L%6
L%2:
	mov	&100,%d0
	bra	L%1
L%3:
	mov	&105,%d0
	bra	L%1
L%4:
	mov.l	&200,%d0
	bra	L%1
L%5:
	mov	&99,%d0
	bra	L%1
L%6:
	mov	&-2,%d0
L%1:
L%7:
	unlk	%a6
	rts
only_default:
	link	%a6,&0
	mov.l	8(%a6),%d0
	jsr	c%switch
	long	0,L%9
L%9:
	mov	&7,%d0
L%8:
L%10:
	unlk	%a6
	rts
no_clause:
	link	%a6,&0
	mov.l	8(%a6),%d0
	jsr	c%switch
	long	0,L%11
L%11:
	mov.l	8(%a6),%d0
L%12:
	unlk	%a6
	rts
main:
	link	%a6,&0
	movm.l	&0x1f3c,-(%a7)
	clr.l	-(%a7)
	jsr	pick
	add.w	&4,%a7
	mov.l	%d0,-(%a7)
	pea	100
	jsr	check
	add.w	&8,%a7
	pea	5
	jsr	pick
	add.w	&4,%a7
	mov.l	%d0,-(%a7)
	pea	105
	jsr	check
	add.w	&8,%a7
	pea	-1
	jsr	pick
	add.w	&4,%a7
	mov.l	%d0,-(%a7)
	pea	99
	jsr	check
	add.w	&8,%a7
	pea	3
	jsr	pick
	add.w	&4,%a7
	mov.l	%d0,-(%a7)
	pea	-2
	jsr	check
	add.w	&8,%a7
	mov	&1,%d0
	swap	%d0
	mov.l	%d0,-(%a7)
	jsr	pick
	add.w	&4,%a7
	mov.l	%d0,-(%a7)
	pea	-2
	jsr	check
	add.w	&8,%a7
	mov	&1,%d0
	swap	%d0
	add.l	&5,%d0
	mov.l	%d0,-(%a7)
	jsr	pick
	add.w	&4,%a7
	mov.l	%d0,-(%a7)
	pea	-2
	jsr	check
	add.w	&8,%a7
	pea	5
	jsr	only_default
	add.w	&4,%a7
	mov.l	%d0,-(%a7)
	pea	7
	jsr	check
	add.w	&8,%a7
	pea	9
	jsr	no_clause
	add.w	&4,%a7
	mov.l	%d0,-(%a7)
	pea	9
	jsr	check
	add.w	&8,%a7
	mov	&3,%d3
	mov	&4,%d4
	mov	&5,%d5
	mov	&6,%d6
	mov	&7,%d7
	mov.w	&10,%a2
	mov.w	&11,%a3
	mov.w	&12,%a4
	mov.w	&13,%a5
	mov	&5,%d0
	jsr	c%switch
	long	L%14,4
	long	L%15,5
	long	0,L%14
L%14:
	clr.l	%d0
	bra	L%13
L%15:
	mov	&1,%d0
L%13:
	mov.l	%d0,-(%a7)
	pea	1
	jsr	check
	add.w	&8,%a7
	mov.l	%d3,-(%a7)
	pea	3
	jsr	check
	add.w	&8,%a7
	mov.l	%d4,-(%a7)
	pea	4
	jsr	check
	add.w	&8,%a7
	mov.l	%d5,-(%a7)
	pea	5
	jsr	check
	add.w	&8,%a7
	mov.l	%d6,-(%a7)
	pea	6
	jsr	check
	add.w	&8,%a7
	mov.l	%d7,-(%a7)
	pea	7
	jsr	check
	add.w	&8,%a7
	mov.l	%a2,-(%a7)
	pea	10
	jsr	check
	add.w	&8,%a7
	mov.l	%a3,-(%a7)
	pea	11
	jsr	check
	add.w	&8,%a7
	mov.l	%a4,-(%a7)
	pea	12
	jsr	check
	add.w	&8,%a7
	mov.l	%a5,-(%a7)
	pea	13
	jsr	check
	add.w	&8,%a7
	jsr	report
L%16:
	movm.l	(%a7)+,&0x3cf8
	unlk	%a6
	rts
	global	pick
	global	c%switch
	global	only_default
	global	no_clause
	global	main
	global	check
	global	report
