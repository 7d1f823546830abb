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
	mov.l	&0,b
	mov.l	&0,a
	add.b	&1,c
	add.l	&1,x
	mov.l	x,%d0
	add.l	&1,x
	mov.l	%d0,y
	add.l	&4,p
	mov.b	c,%d0
	asl.b	&2,%d0
	mov.b	%d0,c
	mov.b	c,%d0
	ext.w	%d0
	ext.l	%d0
	mov.l	%d0,l
	mov.w	s,%d0
	muls	s,%d0
	mov.w	%d0,s
	mov.l	x,%d0
	divs	&7,%d0
	swap	%d0
	ext.l	%d0
	mov.l	%d0,x
	mov.w	y+2,%d0
	muls	x+2,%d0
	mov.l	%d0,x
	lea	-4(%a6),%a0
	mov.l	%a0,%d0
	mov.b	%d0,c
	or.w	&3,s
	mov.b	l+3,c
L%0:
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
