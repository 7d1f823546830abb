	data	2
table:
	space	80
	text
pick:
	link	%a6,&0
	movm.l	&0x1000,-(%a7)
	mov.l	8(%a6),%d3
	mov.l	%d3,%d0
	asl.l	&2,%d0
	add.l	&table,%d0
	mov.l	%d0,%a0
	mov.l	12(%a0),%d0
	mov.l	%d3,%d1
	asl.l	&2,%d1
	add.l	&table,%d1
	mov.l	%d1,%a0
	add.l	-4(%a0),%d0
L%0:
	movm.l	(%a7)+,&0x0008
	unlk	%a6
	rts
fill:
	link	%a6,&-16
	movm.l	&0x1020,-(%a7)
	mov.l	8(%a6),%d3
	lea	-16(%a6),%a0
	mov.l	%a0,%a2
	mov.l	%d3,%d0
	asl.l	&2,%d0
	add.l	%a2,%d0
	mov.l	%d0,%a0
	mov.l	&5,4(%a0)
	mov.l	%d3,%d0
	asl.l	&2,%d0
	add.l	%a2,%d0
	mov.l	%d0,%a0
	mov.l	&6,8(%a0)
	mov.l	%d3,%d0
	asl.l	&2,%d0
	add.l	%a2,%d0
	mov.l	%d0,%a0
	mov.l	4(%a0),%d0
	mov.l	%d3,%d1
	asl.l	&2,%d1
	add.l	%a2,%d1
	mov.l	%d1,%a0
	add.l	8(%a0),%d0
L%1:
	movm.l	(%a7)+,&0x0408
	unlk	%a6
	rts
	global	table
	global	pick
	global	fill
