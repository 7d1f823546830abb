# illegal(): executes the opcode 0x4afc, which every 68000 family processor
# keeps illegal.
	text
illegal:
	short	19196
	rts
	global	illegal
