/* switch statements: clauses that share a label, a clause that falls into
 * the next, default first, in the middle and missing, nested switches, a
 * switch inside a loop, and values that differ from a case only in their
 * high-order word.  A case label is a single constant without a sign, and
 * constants have 16 bits, so case 65531 is the case of -5. */
int count;

classify(n)
{
	int r;

	r = 0;
	switch (n) {
	case 1:
		r = 10;
		break;
	case 2:
	case 3:
		r = 20;
		break;
	case 65531:
		r = 30;
	case 40:
		r = r + 1;
		break;
	default:
		r = 99;
	}
	return r;
}

nodefault(n)
{
	switch (n) {
	case 7:
		count++;
	}
	return count;
}

middle(n)
{
	switch (n) {
	case 1:
		return 1;
	default:
		return 50;
	case 2:
		return 2;
	}
}

defaultfirst(n)
{
	switch (n) {
	default:
		return 60;
	case 0:
		return 61;
	}
}

nested(a, b)
{
	switch (a) {
	case 1:
		switch (b) {
		case 1:
			return 11;
		case 2:
			return 12;
		}
		return 10;
	case 2:
		return 20;
	}
	return 0;
}

inloop()
{
	int i, sum;

	sum = 0;
	for (i = 0; i < 10; i++)
		switch (i % 3) {
		case 0:
			sum = sum + 1;
			break;
		case 1:
			sum = sum + 10;
			break;
		default:
			sum = sum + 100;
		}
	return sum;
}

main()
{
	int big;

	check(10, classify(1));
	check(20, classify(2));
	check(20, classify(3));
	check(31, classify(-5));
	check(1, classify(40));
	check(99, classify(0));
	check(99, classify(41));
	check(1, nodefault(7));
	check(1, nodefault(8));
	check(2, nodefault(7));
	check(1, middle(1));
	check(2, middle(2));
	check(50, middle(3));
	check(60, defaultfirst(1));
	check(61, defaultfirst(0));
	check(11, nested(1, 1));
	check(12, nested(1, 2));
	check(10, nested(1, 3));
	check(20, nested(2, 1));
	check(0, nested(3, 1));
	check(334, inloop());
	big = 256;
	big = big * 256;
	check(99, classify(big + 1));
	check(61, defaultfirst(big - big));
	check(60, defaultfirst(big));
	return report();
}
