# start.s: the reset entry of a kc68 program that is the ROM of a bare
# 68000, and the entry of every exception.
#
# The processor starts here in supervisor mode with every interrupt masked
# (and they stay masked: nothing here needs one).  The code sets up the
# machine, then calls kc68_start (startup.c), which runs main and never
# returns.  rom.ld places the ROM header before this code and defines the
# kc68_ names of the memory map used below.
	text
kc68_reset:
# The ST's memory controller must be told its configuration, two banks of
# 512 KB, before RAM keeps what is written: byte 5 at 0xffff8001.
	mov.b	&5,-32767
	mov.l	&kc68_stack_top,%a7
# The initial values of the data, from ROM to RAM: kc68cc packed them in
# records of a long count of words given as they are, those words, and a
# long count of zero words (rom.ld), up to the end of the data.
	mov.l	&kc68_data_load,%a0
	mov.l	&kc68_data_start,%a1
	mov.l	&kc68_data_end,%a2
	bra	L%1
L%2:
	mov.l	(%a0)+,%d0
	bra	L%3
L%4:
	mov.w	(%a0)+,(%a1)+
L%3:
	sub.l	&1,%d0
	bhs	L%4
	mov.l	(%a0)+,%d0
	bra	L%5
L%6:
	clr.w	(%a1)+
L%5:
	sub.l	&1,%d0
	bhs	L%6
L%1:
	cmp.l	%a1,%a2
	blo	L%2
# The bss, cleared.
	mov.l	&kc68_bss_start,%a1
	mov.l	&kc68_bss_end,%a2
	bra	L%7
L%8:
	clr.w	(%a1)+
L%7:
	cmp.l	%a1,%a2
	blo	L%8
# Every exception vector n from 2 to 255 points at a stub of its own, made
# here in RAM (rom.ld keeps 2 KB for them after the bss), since the 68000
# does not tell a handler which vector brought it there:
#     moveq  #n,%d0          (0x7000 + n)
#     jmp    kc68%fault      (0x4ef9, then the address)
	mov.l	&kc68_stubs,%a0
	mov.l	&8,%a1
	mov	&2,%d0
L%9:
	mov.l	%a0,(%a1)+
	mov.w	&28672,%d1
	mov.b	%d0,%d1
	mov.w	%d1,(%a0)+
	mov.w	&20217,(%a0)+
	mov.l	&kc68%fault,(%a0)+
	add.l	&1,%d0
	cmp.l	%d0,&256
	bne	L%9
	jsr	kc68_start
L%10:
	bra	L%10

# The common part of every exception: %d0 holds the vector number in its
# low byte (moveq extended it), the processor's frame is on the stack.  A
# bus or address error (vectors 2 and 3) pushes the access address at
# 2(%a7) and the program counter at 10(%a7); every other exception the
# program counter at 2(%a7).  The report runs on a fresh stack, since the
# fault may have come from the old one:
#     kc68_fault(vector, pc, access address or 0)
kc68%fault:
	and.l	&255,%d0
	clr.l	%d1
	mov.l	2(%a7),%a0
	cmp.l	%d0,&3
	bhi	L%11
	mov.l	%a0,%d1
	mov.l	10(%a7),%a0
L%11:
	mov.l	&kc68_stack_top,%a7
	mov.l	%d1,-(%a7)
	mov.l	%a0,-(%a7)
	mov.l	%d0,-(%a7)
	jsr	kc68_fault
L%12:
	bra	L%12
	global	kc68_reset
