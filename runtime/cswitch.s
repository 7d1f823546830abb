# c%switch: the dispatch routine of every compiled switch statement.
#
# Called with jsr and the value to find as a long in %d0.  The return
# address points at a table of pairs of longs, (address of the clause's
# code, case value), closed by the pair (0, address of the default code).
# The return address is removed, and the routine continues at the clause
# of the first pair whose value equals %d0, or at the default code when
# none does.  A clause address is never 0, so a first long of 0 marks the
# end of the table.
#
# Uses %d1 and %a0 only: register variables and the frame pointer are live
# across the dispatch, and %d0 keeps the value.
	text
c%switch:
	mov.l	(%a7)+,%a0
L%1:
	mov.l	(%a0)+,%d1
	beq	L%2
	cmp.l	%d0,(%a0)+
	bne	L%1
	mov.l	%d1,%a0
	jmp	(%a0)
L%2:
	mov.l	(%a0),%a0
	jmp	(%a0)
	global	c%switch
