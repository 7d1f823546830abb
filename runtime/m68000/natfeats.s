# natfeats.s: the emulator's native features, the program's way out to the
# host.  hatari (run with --natfeats yes) takes two opcodes that a real
# 68000 would refuse as illegal instructions, 0x7300 and 0x7301, as calls
# to the host.  Each must be reached with jsr: the host finds the
# arguments above the return address, as every function of kc68's
# convention finds them, and leaves its result in %d0 and every other
# register as it was.
#
#   nf_id(name)            the number of the feature called name (a
#                          NUL-ended text, such as "NF_STDERR"), 0 when the
#                          host has none
#   nf_call(id, argument)  calls feature id with its argument; the result
#                          is the feature's
	text
nf_id:
	short	29440
	rts
nf_call:
	short	29441
	rts
	global	nf_id
	global	nf_call
