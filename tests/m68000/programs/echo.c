/* Standard input and arguments handed in by the driver: the input, every
 * byte from 0 to 255 and a text, is copied to standard output unchanged
 * (the bytes that the output stream uses for its own marks included), then
 * the arguments are listed. */
main(argc, argv)
char **argv;
{
	int c, i;

	while ((c = getchar()) != -1)
		putchar(c);
	printf("%d arguments:", argc);
	for (i = 0; i < argc; i++)
		printf(" [%s]", argv[i]);
	printf("\n");
	return getchar() == -1 ? 0 : 1;
}
