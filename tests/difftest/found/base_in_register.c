/* An address formed from a register variable and an index that holds an
 * address temporary (here read through a pointer; in the program that found
 * it, a local array's frame address): the copy of the register variable,
 * taken above the index, must stay in use once the index is given back. kc68
 * built the next address in the same register and subtracted 'c' from the
 * wrong byte. */
char text[4] = "abc";
long k1 = 1;
long k2 = 2;
long *q1 = &k1;
long *q2 = &k2;

f(p)
char *p;
{
	*(p + *q1) -= *(p + *q2);
	return *(p + *q1);
}

main()
{
	printf("%d\n", f(text));
	printf("%d %d %d\n", text[0], text[1], text[2]);
	return 0;
}
