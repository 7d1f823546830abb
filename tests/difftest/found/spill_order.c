/* Temporaries pushed to make room (around a call, or when a condition value
 * needs more registers) must be popped in the reverse order. */
short g5[4];
f3()
{
	return 0;
}
main()
{
	short v[8];
	char v27[8];
	char v30;
	int k;
	k = 1;
	v[k & 7] = 3;
	if (30468 >= (v[k & 7] |= f3()))
		printf("%d\n", v[1]);
	v30 = 3;
	v27[0] = 1;
	v27[4] = 20;
	g5[0] = 1;
	g5[0] <<= ((~v30) | (((5 >= (v27[0])) && (9 < (v27[4]))) >> (14406 & 017))) & 0xf;
	printf("%d\n", g5[0]);
	return 0;
}
