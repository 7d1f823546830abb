	data	2
L%6:
	long	100
	text
tally:
	link	%a6,&0
	add.l	&1,L%6
	mov.l	8(%a6),%d0
	add.l	&1,%d0
L%7:
	unlk	%a6
	rts
calls:
	link	%a6,&0
	mov.l	L%6,%d0
	sub.l	&100,%d0
L%8:
	unlk	%a6
	rts
greeting:
	link	%a6,&0
L%10:
	mov.l	shared,%d0
	cmp.l	%d0,&100
	ble	L%11
	sub.l	&1,shared
	bra	L%10
L%11:
	mov.l	&L%9,%d0
L%12:
	unlk	%a6
	rts
L%9:
	byte	108,105,98,0
	global	shared
	global	tally
	global	calls
	global	greeting
