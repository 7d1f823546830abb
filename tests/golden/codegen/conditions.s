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
	movm.l	&0x0038,-(%a7)
	mov.l	&x,%a2
	mov.l	&b,%a3
	mov.l	&a,%a4
	mov.l	(%a4),%d0
	cmp.l	%d0,(%a3)
	bge	L%0
	mov.l	&1,(%a2)
L%0:
	tst.l	(%a2)
	bne	L%2
	mov.l	&2,(%a2)
L%2:
	tst.l	(%a4)
	beq	L%4
	tst.l	(%a3)
	beq	L%4
	mov.l	&3,(%a2)
L%4:
	tst.l	(%a4)
	bne	L%8
	tst.l	(%a3)
	beq	L%6
L%8:
	mov.l	&4,(%a2)
L%6:
L%9:
	mov	&1,%d0
	tst.b	%d0
	beq	L%10
	mov.l	&5,(%a2)
	bra	L%9
L%10:
	mov.b	c,%d0
	ext.w	%d0
	ext.l	%d0
	cmp.l	%d0,(%a4)
	bne	L%11
	mov.l	&6,(%a2)
L%11:
	mov	&5,%d0
	cmp.l	%d0,(%a2)
	ble	L%13
	mov.l	&7,(%a2)
L%13:
	mov.l	u,%d0
	cmp.l	%d0,(%a3)
	bhs	L%15
	mov.l	&8,(%a2)
L%15:
	lea	-4(%a6),%a0
	cmp.w	%a0,&0
	beq	L%17
	mov.l	&9,(%a2)
L%17:
L%19:
	movm.l	(%a7)+,&0x1c00
	unlk	%a6
	rts
	global	a
	global	b
	global	x
	global	y
	global	c
	global	u
	global	conds
