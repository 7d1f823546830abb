	data	2
shared:
	space	4
L%0:
	long	5
	text
main:
	link	%a6,&-4
	movm.l	&0x1020,-(%a7)
	mov.l	&check,%a2
	mov	&0,%d3
L%3:
	cmp.l	%d3,&3
	bge	L%4
	mov.l	%d3,-(%a7)
	jsr	tally
	add.w	&4,%a7
	add.l	%d0,shared
	add.l	&1,%d3
	bra	L%3
L%4:
	mov.l	shared,-(%a7)
	pea	6
	jsr	(%a2)
	add.w	&8,%a7
	mov.l	L%0,-(%a7)
	pea	5
	jsr	(%a2)
	add.w	&8,%a7
	jsr	calls
	mov.l	%d0,-(%a7)
	pea	3
	jsr	(%a2)
	add.w	&8,%a7
	mov.l	&L%2,-(%a7)
	jsr	greeting
	mov.l	%d0,-(%a7)
	mov.l	&L%1,-(%a7)
	jsr	printf
	add.w	&12,%a7
	jsr	report
L%5:
	movm.l	(%a7)+,&0x0408
	unlk	%a6
	rts
L%2:
	byte	109,97,105,110,0
L%1:
	byte	37,115,32,37,115,10,0
	global	shared
	global	main
	global	greeting
	global	tally
	global	check
	global	calls
	global	printf
	global	report
