/* The bytes that the output stream escapes (0, 2, 3, 14, 15 and 16), written
 * where the run-time's buffer of 128 bytes fills up, so that an escape and
 * the byte it stands for fall into two frames: in the line of 123 dots, and
 * in that of 126, whose buffer begins with the switch back from standard
 * error; and standard error between the lines of standard output.  kc68cc
 * must give back every byte as written, each on its stream. */
#include "stdio.h"

main()
{
	int n, i;

	for (n = 123; n < 130; n++) {
		for (i = 0; i < n; i++)
			putchar('.');
		putchar(0);
		putchar(2);
		putchar(3);
		putchar(14);
		putchar(15);
		putchar(16);
		putchar('\n');
		fprintf(stderr, "line %d\n", n);
	}
	return 0;
}
