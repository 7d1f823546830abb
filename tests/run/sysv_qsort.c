/* The C library's qsort calls a comparator written in kc68's language. The
 * comparator needs three data temporaries at once, so it uses %d2, which the
 * library's own code keeps values in across the call: compiled with -msysv,
 * the comparator saves and restores %d2, and the numbers come out sorted. */
int x, y, bias;

/* (x + bias) in %d0, (y + bias) in %d1, (bias - bias) in %d2: x - y. */
compare(p, q)
int *p, *q;
{
	x = *p;
	y = *q;
	return (x + bias) - ((y + bias) + (bias - bias));
}

int numbers[12];

main()
{
	int i;

	numbers[0] = 31; numbers[1] = -4; numbers[2] = 1000; numbers[3] = 7;
	numbers[4] = 0; numbers[5] = 7; numbers[6] = -300; numbers[7] = 12;
	numbers[8] = 5; numbers[9] = 99; numbers[10] = -4; numbers[11] = 2;
	bias = 17;
	qsort(numbers, 12, 4, compare);
	for (i = 0; i < 12; i++)
		printf("%d ", numbers[i]);
	printf("\n");
	for (i = 1; i < 12; i++)
		check(1, numbers[i - 1] <= numbers[i]);
	return report();
}
