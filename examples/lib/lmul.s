# lmul: the low 32 bits of the product of two longs, for kc68 programs.
#
#   lmul(a, b)
#
# Written by hand in kc68's assembly syntax, so that kc68-gas (and kc68cc)
# translates it like compiled code.  It follows kc68's calling convention:
# the caller pushes b and then a, as longs, and removes them after the
# call; a lies at 4(%a7) and b at 8(%a7) when lmul begins; the result is
# returned in %d0.  It uses only %d0-%d2, which a kc68 function may change.
#
# Being in kc68's convention, it may be called only from kc68 code: it
# changes %d2, which C code (gcc's, and the C library's) expects a called
# function to keep.  docs/calling-convention.md tells more.
#
# The 68000 multiplies 16-bit words into a 32-bit product (mulu).  With
# a = ah * 65536 + al and b = bh * 65536 + bl, the low 32 bits of a * b are
# al * bl + (ah * bl + al * bh) * 65536; ah * bh * 65536 * 65536 and the
# high halves of the two cross products lie above bit 31.  The same bits
# serve signed and unsigned operands.
	text
lmul:
	mov.l	4(%a7),%d0
	mov.l	8(%a7),%d1
# %d2 = ah * bl
	mov.l	%d0,%d2
	swap	%d2
	mulu	%d1,%d2
# %d1 = bh * al
	swap	%d1
	mulu	%d0,%d1
# the low word of the sum of the cross products, moved to the high word
	add.w	%d1,%d2
	swap	%d2
	clr.w	%d2
# %d0 = al * bl, plus the cross products
	mov.l	8(%a7),%d1
	mulu	%d1,%d0
	add.l	%d2,%d0
	rts
	global	lmul
