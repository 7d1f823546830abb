# store_long(address, value): stores the long value at address, which may
# be odd.
	text
store_long:
	mov.l	4(%a7),%a0
	mov.l	8(%a7),(%a0)
	rts
	global	store_long
