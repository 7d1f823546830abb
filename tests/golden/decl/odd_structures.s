	data	2
table:
	long	1
	byte	97
	space	1
	long	2
	byte	98
	space	1
	space	6
pair:
	space	8
three:
	space	6
u1:
	space	4
o1:
	space	6
after:
	space	1
	byte	0
L%0:
	short	5
	byte	6
	space	1
	text
main:
	link	%a6,&-12
	movm.l	&0x0020,-(%a7)
	mov.l	&table,%a2
	add.w	&6,%a2
	mov.b	&6,4(%a2)
	mov.l	&643,%d0
L%1:
	movm.l	(%a7)+,&0x0400
	unlk	%a6
	rts
	global	table
	global	pair
	global	three
	global	u1
	global	o1
	global	after
	global	main
