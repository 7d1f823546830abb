/* Calls: the order of arguments, recursion, a call through a pointer to a
 * function, a char parameter taken from the low-order byte of its slot, and
 * output through the C library. */
fact(n)
{
	if (n <= 1)
		return 1;
	return n * fact(n - 1);
}

sub3(a, b, c)
{
	return a - b - c;
}

twice(x)
{
	return x + x;
}

apply(f, x)
int (*f)();
{
	return (*f)(x);
}

low(c)
char c;
{
	return c;
}

main()
{
	check(1, fact(0));
	check(5040, fact(7));
	check(5, sub3(20, 10, 5));
	check(-25, sub3(-10, 10, 5));
	check(14, apply(twice, 7));
	check(44, low(300));
	check(-1, low(255));
	printf("%d %s %c\n", sub3(3, 2, 1), "ok", 'A');
	return report();
}
