	data	2
w:
	space	84000
pages:
	space	120012
a:
	space	40000
	text
f:
	link	%a6,&0
	mov.l	&6,a+36000
	mov.l	&a,%a0
	mov.l	&5,32000(%a0)
	mov.l	&7,w+83994
	mov.l	8(%a6),%a0
	add.l	&83994,%a0
	mov.l	&8,(%a0)
	mov.w	14(%a6),%d0
	mov.w	%d0,%d1
	muls	&-25532,%d0
	muls	&1,%d1
	swap	%d1
	clr.w	%d1
	add.l	%d1,%d0
	add.l	&pages,%d0
	mov.l	%d0,%a0
	add.l	&40000,%a0
	mov.l	(%a0),%d0
L%0:
	unlk	%a6
	rts
g:
	link	%a6,&0
	mov.l	&83986,%d0
	add.l	&w,%d0
L%1:
	unlk	%a6
	rts
h:
	link	%a6,&0
	movm.l	&0x0020,-(%a7)
	mov.l	8(%a6),%a2
	add.l	&40004,%a2
	mov.l	%a2,%a0
	add.l	&40000,%a0
	mov.l	(%a0),%d0
L%2:
	movm.l	(%a7)+,&0x0400
	unlk	%a6
	rts
	global	w
	global	pages
	global	a
	global	f
	global	g
	global	h
