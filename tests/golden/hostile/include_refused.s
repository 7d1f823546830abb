	data	2
b:
	space	4
a:
	space	4
end:
	space	4
	global	b
	global	a
	global	end
