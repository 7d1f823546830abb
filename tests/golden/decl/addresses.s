	data	2
L%1:
	space	10
fp:
	long	helper+0
pe:
	long	ext+4
pb:
	long	L%1+9
pn:
	long	L%1-32768
	global	ext
	global	fp
	global	pe
	global	pb
	global	pn
