	data	2
shared:
	space	4
L%0:
	long	5
	text
main:
	link	%a6,&-4
	mov.l	&0,-4(%a6)
L%3:
	mov.l	-4(%a6),%d0
	cmp.l	%d0,&3
	bge	L%4
	mov.l	-4(%a6),-(%a7)
	jsr	tally
	add.l	&4,%a7
	add.l	%d0,shared
	add.l	&1,-4(%a6)
	bra	L%3
L%4:
	mov.l	shared,-(%a7)
	mov.l	&6,-(%a7)
	jsr	check
	add.l	&8,%a7
	mov.l	L%0,-(%a7)
	mov.l	&5,-(%a7)
	jsr	check
	add.l	&8,%a7
	jsr	calls
	mov.l	%d0,-(%a7)
	mov.l	&3,-(%a7)
	jsr	check
	add.l	&8,%a7
	mov.l	&L%2,-(%a7)
	jsr	greeting
	mov.l	%d0,-(%a7)
	mov.l	&L%1,-(%a7)
	jsr	printf
	add.l	&12,%a7
	jsr	report
L%5:
	unlk	%a6
	rts
	bra	L%5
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
