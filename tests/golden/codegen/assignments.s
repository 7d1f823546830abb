	data	2
a:
	space	4
b:
	space	4
l:
	space	4
x:
	space	4
y:
	space	4
p:
	space	4
c:
	space	1
	byte	0
s:
	space	2
	text
assigns:
	link	%a6,&-4
	movm.l	&0x0038,-(%a7)
	mov.l	&x,%a2
	mov.l	&c,%a3
	mov.l	&s,%a4
	clr.l	b
	clr.l	a
	add.b	&1,(%a3)
	add.l	&1,(%a2)
	mov.l	(%a2),%d0
	add.l	&1,(%a2)
	mov.l	%d0,y
	add.l	&4,p
	mov.b	(%a3),%d0
	asl.b	&2,%d0
	mov.b	%d0,(%a3)
	mov.b	(%a3),%d0
	ext.w	%d0
	ext.l	%d0
	mov.l	%d0,l
	mov.w	(%a4),%d0
	muls	(%a4),%d0
	mov.w	%d0,(%a4)
	mov.l	(%a2),%d0
	divs	&7,%d0
	swap	%d0
	ext.l	%d0
	mov.l	%d0,(%a2)
	mov.w	y+2,%d0
	muls	2(%a2),%d0
	mov.l	%d0,(%a2)
	lea	-4(%a6),%a0
	mov.l	%a0,%d0
	mov.b	%d0,(%a3)
	or.w	&3,(%a4)
	mov.b	l+3,(%a3)
L%0:
	movm.l	(%a7)+,&0x1c00
	unlk	%a6
	rts
	global	a
	global	b
	global	l
	global	x
	global	y
	global	p
	global	c
	global	s
	global	assigns
