	data	2
a:
	space	16
	text
f:
	link	%a6,&-4
	jsr	g
L%0:
	unlk	%a6
	rts
h:
	link	%a6,&-4
L%1:
	unlk	%a6
	rts
k:
	link	%a6,&-4
	jsr	k
L%2:
	unlk	%a6
	rts
m:
	link	%a6,&0
	jsr	g
L%3:
L%5:
	unlk	%a6
	rts
L%4:
	bra	L%5
n:
	link	%a6,&0
	pea	1
	jsr	g
	add.w	&4,%a7
	jsr	g
L%6:
L%8:
	unlk	%a6
	rts
L%7:
	bra	L%8
	global	a
	global	f
	global	g
	global	h
	global	k
	global	m
	global	n
