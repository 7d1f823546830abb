/* Functions in kc68's language called by C code compiled with gcc -O1
 * (sysv_gcc_caller.gcc), which reads a pointer result from %a0 and keeps its
 * own values in %d2 across calls. Compiled with -msysv, pick returns its
 * pointer in %a0 as well as in %d0, and mix, which computes with %d2, keeps
 * it for its caller. */
char *names[] = { "zero", "one", "two", "three" };

char *pick(n)
{
	return names[n];
}

/* a + b in %d0, b + c in %d1, c - a in %d2: 2b + 2c in all. */
mix(a, b, c)
{
	return (a + b) + ((b + c) + (c - a));
}

main()
{
	return from_gcc();
}
