/* Statement and function code: an odd frame, a return in the middle, switch
 * tables with shared labels, a last clause without statements and no default,
 * loops without bodies, break and continue with the labels they need, goto
 * both ways, and break and continue outside any loop. */
long n, r;

plain()
{
}

middle(v)
{
	char odd[5];

	if (v)
		return v;
	n = 1;
}

choose(v)
{
	switch (v) {
	case 1:
	case 2:
		r = 12;
		break;
	case 3:
		r = 3;
	default:
		r = 0;
	}
	switch (v) {
	case 4:
		r = 4;
	case 5:
	}
}

loops()
{
	while (n)
		;
	for (;;)
		n++;
	do
		n--;
	while (n);
	for (n = 0; n < 10; n++) {
		if (n == 2)
			continue;
		if (n == 5)
			break;
	}
	do {
		if (n)
			continue;
		break;
	} while (n);
back:
	n--;
	if (n)
		goto back;
	goto ahead;
	n = 7;
ahead:
	return n;
}

stray()
{
	break;
	continue;
}
last()
{
}
