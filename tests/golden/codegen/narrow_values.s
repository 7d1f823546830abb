	data	2
x:
	space	4
y:
	space	4
gc:
	space	1
	byte	0
gs:
	space	2
	text
shifts:
	link	%a6,&0
	mov.l	x,%d0
	and.l	&255,%d0
	asr.l	&4,%d0
	mov.b	%d0,gc
	mov.l	x,%d0
	and.l	&255,%d0
	asr.l	&4,%d0
	mov.b	%d0,gc
L%0:
	unlk	%a6
	rts
logic:
	link	%a6,&0
	add.w	&1,gs
	mov.w	gs,%a0
	mov.l	%a0,%d0
	and.l	&7,%d0
	mov.l	%d0,y
L%1:
	unlk	%a6
	rts
narrow:
	link	%a6,&0
	mov.l	y,%d0
	sub.l	%d0,x
	mov.w	x+2,gs
L%2:
	unlk	%a6
	rts
	global	x
	global	y
	global	gc
	global	gs
	global	shifts
	global	logic
	global	narrow
