	data	2
a:
	space	4
b:
	space	4
x:
	space	4
y:
	space	4
c:
	space	1
	byte	0
u:
	space	4
	text
conds:
	link	%a6,&-4
	mov.l	a,%d0
	cmp.l	%d0,b
	bge	L%0
	mov.l	&1,x
L%0:
	tst.l	x
	bne	L%2
	mov.l	&2,x
L%2:
	tst.l	a
	beq	L%4
	tst.l	b
	beq	L%4
	mov.l	&3,x
L%4:
	tst.l	a
	bne	L%8
	tst.l	b
	beq	L%6
L%8:
	mov.l	&4,x
L%6:
L%9:
	mov.b	&1,%d0
	tst.b	%d0
	beq	L%10
	mov.l	&5,x
	bra	L%9
L%10:
	mov.b	c,%d0
	ext.w	%d0
	ext.l	%d0
	cmp.l	%d0,a
	bne	L%11
	mov.l	&6,x
L%11:
	mov.l	&5,%d0
	cmp.l	%d0,x
	ble	L%13
	mov.l	&7,x
L%13:
	mov.l	u,%d0
	cmp.l	%d0,b
	bhs	L%15
	mov.l	&8,x
L%15:
	lea	-4(%a6),%a0
	cmp.l	%a0,&0
	beq	L%17
	mov.l	&9,x
L%17:
L%19:
	unlk	%a6
	rts
	global	a
	global	b
	global	x
	global	y
	global	c
	global	u
	global	conds
