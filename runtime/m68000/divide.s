# divide.s: division and multiplication of full 32-bit values.
#
# The 68000 divides a 32-bit value by a 16-bit one (divu, divs) and
# multiplies 16-bit values (mulu, muls), which is what kc68's / and *
# compile to.  These routines do the whole 32-bit operations for the
# run-time (printf's digits) and for code from other compilers:
#
#   kc68_udiv(n, d), __udivsi3(n, d)   n / d, unsigned
#   kc68_umod(n, d), __umodsi3(n, d)   n % d, unsigned
#   __divsi3(n, d)                     n / d, signed, rounded towards 0
#   __modsi3(n, d)                     n % d, signed, with the sign of n
#   __mulsi3(a, b)                     the low 32 bits of a * b
#
# The __ names are those under which GCC calls its support routines;
# linking these in place of GCC's own library keeps every instruction
# within the 68000's.  They change only %d0, %d1, %a0 and %a1, so that
# both kc68's convention and GCC's (which keeps %d2) may call them;
# arguments are longs on the stack, the first at 4(%a7), and the result
# is in %d0.  A division by zero raises the processor's divide-by-zero
# exception, as kc68's own divisions do.
	text
__udivsi3:
kc68_udiv:
	lea	L%1,%a0
	sub.l	%a1,%a1
	bra	L%20
__umodsi3:
kc68_umod:
	lea	L%1,%a0
	mov.l	&1,%a1
	bra	L%20
__divsi3:
	lea	L%10,%a0
	sub.l	%a1,%a1
	bra	L%20
__modsi3:
	lea	L%10,%a0
	mov.l	&1,%a1
# The frame of the four: %a0 is the division to call, %a1 is 0 for the
# quotient and 1 for the remainder.  %d2 and %d3 are saved around it, so
# the arguments lie at 12 and 16.
L%20:
	movm.l	&0x3000,-(%a7)
	mov.l	12(%a7),%d0
	mov.l	16(%a7),%d1
	jsr	(%a0)
	cmp.l	%a1,&0
	beq	L%21
	mov.l	%d1,%d0
L%21:
	movm.l	(%a7)+,&0x000c
	rts

# Signed division: %d0 by %d1, quotient to %d0, remainder to %d1, through
# the unsigned division of the magnitudes.  %d3 keeps the signs: bit 0 for
# the quotient (the signs differ), bit 1 for the remainder (n < 0).
# Changes %d2 and %d3.
L%10:
	clr.l	%d3
	tst.l	%d1
	bge	L%11
	neg.l	%d1
	eor.l	&1,%d3
L%11:
	tst.l	%d0
	bge	L%12
	neg.l	%d0
	eor.l	&3,%d3
L%12:
	mov.l	%d3,-(%a7)
	jsr	L%1
	mov.l	(%a7)+,%d3
	mov.l	%d3,%d2
	and.l	&1,%d2
	beq	L%13
	neg.l	%d0
L%13:
	and.l	&2,%d3
	beq	L%14
	neg.l	%d1
L%14:
	rts

# Unsigned division: %d0 by %d1, quotient to %d0, remainder to %d1.
# Changes %d2 and %d3.
L%1:
	mov.l	%d1,%d2
	swap	%d2
	tst.w	%d2
	bne	L%3
# A divisor below 65536, zero included (which divu reports): two steps of
# divu, the high word of n first, then its remainder with the low word.
# Each quotient fits in 16 bits since each dividend's high word is below
# the divisor.
	mov.l	%d0,%d2
	clr.w	%d2
	swap	%d2
	divu	%d1,%d2
	mov.l	%d2,%d3
	mov.w	%d0,%d2
	divu	%d1,%d2
	swap	%d3
	mov.w	%d2,%d3
	clr.w	%d2
	swap	%d2
	mov.l	%d3,%d0
	mov.l	%d2,%d1
	rts
# A divisor of 2^31 or more goes into n once at most.
L%3:
	tst.l	%d1
	bge	L%5
	clr.l	%d2
	cmp.l	%d0,%d1
	blo	L%4
	sub.l	%d1,%d0
	mov	&1,%d2
L%4:
	mov.l	%d0,%d1
	mov.l	%d2,%d0
	rts
# A divisor from 65536 to 2^31 - 1: the quotient is below 65536, and the
# first 16 steps of shifting n into the remainder subtract nothing, so
# the remainder starts as n's high word, and 16 steps shift in the low
# word, each setting one bit of the quotient.  n's word moves up through
# %d0 as the quotient's bits enter at its bottom.
L%5:
	mov.l	%d0,%d2
	clr.w	%d2
	swap	%d2
	swap	%d0
	clr.w	%d0
	mov	&16,%d3
L%6:
	add.l	%d2,%d2
	add.l	%d0,%d0
	bhs	L%7
	add.l	&1,%d2
L%7:
	cmp.l	%d2,%d1
	blo	L%8
	sub.l	%d1,%d2
	add.l	&1,%d0
L%8:
	sub.l	&1,%d3
	bne	L%6
	mov.l	%d2,%d1
	rts

# The low 32 bits of a * b: al * bl + ((ah * bl + al * bh) << 16), with
# a = ah * 65536 + al and b = bh * 65536 + bl; the same bits serve signed
# and unsigned operands.
__mulsi3:
	mov.l	%d2,-(%a7)
	mov.l	8(%a7),%d0
	mov.l	12(%a7),%d1
	mov.l	%d0,%d2
	swap	%d2
	mulu	%d1,%d2
	swap	%d1
	mulu	%d0,%d1
	add.w	%d1,%d2
	swap	%d2
	clr.w	%d2
	mov.l	12(%a7),%d1
	mulu	%d1,%d0
	add.l	%d2,%d0
	mov.l	(%a7)+,%d2
	rts
	global	kc68_udiv
	global	kc68_umod
	global	__udivsi3
	global	__umodsi3
	global	__divsi3
	global	__modsi3
	global	__mulsi3
