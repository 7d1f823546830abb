	data	2
door:
	short	1
hall:
	long	L%0
	short	1,2,0,3
	byte	1
	space	5
rooms:
	space	72
here:
	long	hall+0
last:
	long	rooms+54
messages:
	long	L%1,L%2
title:
	byte	67,97,118,101,0
	space	3
L%3:
	space	4
L%4:
	long	L%5
score:
	long	0
top:
	long	350
seed:
	long	12345
flags:
	space	4
ratio:
	space	8
depth:
	short	3
yes:
	byte	121
no:
	byte	110
facing:
	short	1
scratch:
	space	4
handler:
	space	4
grid:
	long	1,2,3,4,5
	long	6
	text
L%5:
	byte	62,32,0
L%2:
	byte	66,121,101,46,0
L%1:
	byte	68,97,114,107,46,0
L%0:
	byte	72,97,108,108,0
	global	door
	global	hall
	global	rooms
	global	here
	global	last
	global	messages
	global	title
	global	score
	global	top
	global	seed
	global	flags
	global	ratio
	global	depth
	global	yes
	global	no
	global	facing
	global	scratch
	global	handler
	global	grid
	global	errno
	global	report
