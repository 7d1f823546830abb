	data	2
cwd_both:
	space	4
sub_inner:
	space	4
cwd_shadow:
	space	4
sub_near:
	space	4
sub_outer:
	space	4
inc1_first:
	space	4
inc2_second:
	space	4
last:
	space	4
	global	cwd_both
	global	sub_inner
	global	cwd_shadow
	global	sub_near
	global	sub_outer
	global	inc1_first
	global	inc2_second
	global	last
