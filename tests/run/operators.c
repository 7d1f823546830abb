/* Every operator on long, short, char and unsigned values: arithmetic with the
 * language's 16-bit multiplication and division, bitwise operators, shifts by
 * counts the processor encodes as an immediate and by counts it does not,
 * comparisons signed and unsigned, logical operators as values and in
 * conditions, the conditional operator and the comma operator. */
long l1, l2, l3;
short s1, s2;
char c1, c2;
unsigned u1, u2;

/* hi * 10000 + lo: values beyond the 16-bit constants of the language */
big(hi, lo)
{
	return hi * 10000 + lo;
}

id(x)
{
	return x;
}

arith()
{
	long a, b;

	a = 1234;
	b = -567;
	check(667, a + b);
	check(1801, a - b);
	check(-1801, b - a);
	check(big(-69, -9678), a * b);
	check(-2, a / b);
	check(100, a % b);
	check(-567, b % a);
	check(0, b / a);
	check(-1234, -a);
	check(566, ~b);
	check(567, ~b - -1);
	a = 300;
	check(big(9, 0), a * a);
	check(-11, -100 / 9);
	check(-1, -100 % 9);
	check(11, 100 / 9);
	check(1, 100 % 9);
	/* a 32-bit dividend with a 16-bit quotient */
	a = 300;
	a = a * 200;
	check(20000, a / 3);
	check(0, a % 3);
	check(1, (a + 1) % 3);
	/* memory operands of divide and multiply use the low-order word */
	l1 = 7;
	l2 = -3;
	check(-21, l1 * l2);
	check(-2, l1 / l2);
	check(1, l1 % l2);
	l1 = 1000;
	l1 = l1 * 1000;
	l2 = 1000;
	check(1000, l1 / l2);
	return 0;
}

narrow()
{
	short s;
	char c;

	s = 30000;
	c = 100;
	check(30100, s + c);
	check(29900, s - c);
	check(big(300, 0), s * c);
	check(300, s / c);
	s = -32767 - 1;
	check(-32767 - 1, s);
	check(big(3, 2768), -s);
	c = 127;
	c = c + 1;
	check(-128, c);
	c = 200;
	check(-56, c);
	s1 = -2;
	c1 = 3;
	check(-6, s1 * c1);
	check(1, c1 + s1);
	check(-1, s1 / 2 + 0);
	check(1, c1 > s1);
	return 0;
}

bitwise()
{
	long a, b;

	a = 0x0ff0;
	b = 0x3c3c;
	check(0x0c30, a & b);
	check(0x3ffc, a | b);
	check(0x33cc, a ^ b);
	check(-4081, ~a);
	check(0, a & 0);
	check(-1, a | -1);
	a = -1;
	check(-1, a ^ 0);
	check(0, a ^ -1);
	c1 = 0x5a;
	c2 = 0x0f;
	check(0x0a, c1 & c2);
	check(0x5f, c1 | c2);
	check(0x55, c1 ^ c2);
	return 0;
}

shifts()
{
	long a, n;

	a = 1;
	check(2, a << 1);
	check(256, a << 8);
	check(512, a << 9);
	check(4096, a << 12);
	check(big(6, 5536), a << 16);
	check(1, a << 0);
	a = -4096;
	check(-2048, a >> 1);
	check(-16, a >> 8);
	check(-1, a >> 12);
	check(-4096, a >> 0);
	a = 0x4000;
	a = a << 4;
	check(16, a >> 14);
	n = 3;
	check(-512, -4096 >> n);
	n = 20;
	check(big(104, 8576), 1 << n);
	s1 = 0x0100;
	check(0x1000, s1 << 4);
	check(1, s1 >> 8);
	return 0;
}

compare()
{
	long a, b;

	a = -1;
	b = 1;
	check(1, a < b);
	check(1, a <= b);
	check(0, a > b);
	check(0, a >= b);
	check(0, a == b);
	check(1, a != b);
	check(1, a == a);
	check(1, a <= a);
	check(1, a >= a);
	u1 = -1;
	u2 = 1;
	check(0, u1 < u2);
	check(0, u1 <= u2);
	check(1, u1 > u2);
	check(1, u1 >= u2);
	check(1, u2 < u1);
	check(1, u2 <= u1);
	check(0, u2 > u1);
	check(0, u2 >= u1);
	/* signed and unsigned: the left operand decides */
	a = -1;
	check(1, a < u2);
	check(1, u1 > a + 2);
	c1 = -5;
	l1 = 10000;
	check(1, c1 < l1);
	check(1, 5 > c1);
	check(1, 300 > c1);
	return 0;
}

logical()
{
	long a, b, n;

	a = 5;
	b = 0;
	check(0, a && b);
	check(1, a || b);
	check(1, a && a);
	check(0, b || b);
	check(0, !a);
	check(1, !b);
	check(1, !!a);
	check(1, a > 1 && a < 10);
	check(0, a > 1 && a > 10);
	check(1, a < 1 || a > 4);
	/* the right operand runs only when needed */
	n = 0;
	b = 0 && (n = 1);
	check(0, n);
	b = 1 || (n = 1);
	check(0, n);
	b = 1 && (n = 2);
	check(2, n);
	b = 0 || (n = 3);
	check(3, n);
	if (a && !b)
		n = 10;
	else
		n = 20;
	check(20, n);
	b = 0;
	if (!(a < 3 || b))
		n = 30;
	check(30, n);
	return 0;
}

choice()
{
	long a, b;

	a = 3;
	b = 7;
	check(7, a > b ? a : b);
	check(3, a < b ? a : b);
	check(10, (a < b ? a : b) + b);
	check(8, a ? b + 1 : a);
	check(-1, id(a == b ? 1 : -1));
	c1 = 65;
	check(65, b ? c1 : 0);
	check(2, (a = 1, a + 1));
	check(3, (a++, a++, a));
	return 0;
}

main()
{
	arith();
	narrow();
	bitwise();
	shifts();
	compare();
	logical();
	choice();
	return report();
}
