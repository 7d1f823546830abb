# Switch statements as kc68 compiles them, from this C program:
#   classify(n): case 1; cases 2 and 3 sharing a clause; case 65531 (-5)
#     falling into case 40; default; nodefault(n): one case, no default;
#   main sums classify(0..5) in register variables, prints it and checks
#     the results of single calls.
# Everything below this header is written as the compiler writes it.
	data	2
count:
	space	4
	text
classify:
	link	%a6,&-4
	clr.l	-4(%a6)
	mov.l	8(%a6),%d0
	jsr	c%switch
	long	L%2,1
	long	L%3,2
	long	L%3,3
	long	L%4,-5
	long	L%5,40
	long	0,L%6
L%2:
	mov.l	&10,-4(%a6)
	bra	L%1
L%3:
	mov.l	&20,-4(%a6)
	bra	L%1
L%4:
	mov.l	&30,-4(%a6)
L%5:
	add.l	&1,-4(%a6)
	bra	L%1
L%6:
	mov.l	&99,-4(%a6)
L%1:
	mov.l	-4(%a6),%d0
L%7:
	unlk	%a6
	rts
nodefault:
	link	%a6,&0
	mov.l	8(%a6),%d0
	jsr	c%switch
	long	L%9,7
	long	0,L%8
L%9:
	add.l	&1,count
L%8:
	mov.l	count,%d0
L%10:
	unlk	%a6
	rts
main:
	link	%a6,&0
	movm.l	&0x1800,-(%a7)
	mov	&0,%d4
	mov	&0,%d3
L%12:
	cmp.l	%d3,&6
	bge	L%13
	mov.l	%d3,-(%a7)
	jsr	classify
	add.w	&4,%a7
	add.l	%d0,%d4
	add.l	&1,%d3
	bra	L%12
L%13:
	mov.l	%d4,-(%a7)
	mov.l	&L%11,-(%a7)
	jsr	printf
	add.w	&8,%a7
	mov.l	%d4,-(%a7)
	pea	347
	jsr	check
	add.w	&8,%a7
	pea	1
	jsr	classify
	add.w	&4,%a7
	mov.l	%d0,-(%a7)
	pea	10
	jsr	check
	add.w	&8,%a7
	pea	3
	jsr	classify
	add.w	&4,%a7
	mov.l	%d0,-(%a7)
	pea	20
	jsr	check
	add.w	&8,%a7
	pea	-5
	jsr	classify
	add.w	&4,%a7
	mov.l	%d0,-(%a7)
	pea	31
	jsr	check
	add.w	&8,%a7
	pea	40
	jsr	classify
	add.w	&4,%a7
	mov.l	%d0,-(%a7)
	pea	1
	jsr	check
	add.w	&8,%a7
	pea	-1
	jsr	classify
	add.w	&4,%a7
	mov.l	%d0,-(%a7)
	pea	99
	jsr	check
	add.w	&8,%a7
	pea	41
	jsr	classify
	add.w	&4,%a7
	mov.l	%d0,-(%a7)
	pea	99
	jsr	check
	add.w	&8,%a7
	pea	7
	jsr	nodefault
	add.w	&4,%a7
	mov.l	%d0,-(%a7)
	pea	1
	jsr	check
	add.w	&8,%a7
	pea	8
	jsr	nodefault
	add.w	&4,%a7
	mov.l	%d0,-(%a7)
	pea	1
	jsr	check
	add.w	&8,%a7
	pea	7
	jsr	nodefault
	add.w	&4,%a7
	mov.l	%d0,-(%a7)
	pea	2
	jsr	check
	add.w	&8,%a7
	jsr	report
L%14:
	movm.l	(%a7)+,&0x0018
	unlk	%a6
	rts
L%11:
	byte	99,108,97,115,115,105,102,121,32,115,117,109
	byte	32,37,100,10,0
	global	count
	global	classify
	global	c%switch
	global	nodefault
	global	main
	global	printf
	global	check
	global	report
