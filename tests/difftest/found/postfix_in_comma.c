/* Two postfix decrements whose values are ignored, joined by a comma: the
 * second one must still get a valid address register (kc68 wrote %a-1). */
char a[4];
char b[4];
main()
{
	int k;
	k = 1;
	(a[k]--, b[k]--);
	printf("%d %d\n", a[1], b[1]);
	return 0;
}
