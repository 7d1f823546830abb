	data	2
L%1:
	space	4
