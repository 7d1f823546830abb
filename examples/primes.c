/* primes: the sieve of Eratosthenes.
 *
 * Crosses out the multiples of every prime below 500, starting from its
 * square, in a table of flags; the numbers left are the primes.
 *
 * It prints the 95 primes below 500, ten to a line, each right-aligned in
 * four columns, and then the line "95 primes below 500".
 */
#define LIMIT 500

char crossed[LIMIT];       /* crossed[n] becomes 1 when n has a smaller factor */

main()
{
    int n, multiple, found;

    for (n = 2; n * n < LIMIT; n++)
        if (!crossed[n])
            for (multiple = n * n; multiple < LIMIT; multiple += n)
                crossed[multiple] = 1;
    found = 0;
    for (n = 2; n < LIMIT; n++)
        if (!crossed[n]) {
            printf("%4d", n);
            if (++found % 10 == 0)
                printf("\n");
        }
    if (found % 10 != 0)
        printf("\n");
    printf("%d primes below %d\n", found, LIMIT);
    return 0;
}
