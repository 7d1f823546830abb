/* factorial: factorials up to 12!, multiplied by a routine written in
 * assembly.
 *
 * The * operator of kc68 multiplies 16-bit operands (the 68000's muls):
 * the product is exact while both sides lie in -32768..32767.  Factorials
 * leave that range at 8! = 40320, so this program multiplies with lmul, a
 * routine written by hand in lib/lmul.s that returns the low 32 bits of
 * the product of two longs.  lmul follows kc68's calling convention, so
 * kc68 code calls it like any function.  Run the two together:
 *
 *   scripts/run-example.sh examples/factorial.c examples/lib/lmul.s
 *
 * It prints the twelve lines "1! = 1" to "12! = 479001600", then what the
 * * operator makes of 9 times 8!, whose low 16 bits read as -25216:
 *
 *   9 * 40320 with the * operator: -226944
 */
#define LAST 12

main()
{
    int n, f, eight;

    f = 1;
    for (n = 1; n <= LAST; n++) {
        f = lmul(f, n);
        printf("%d! = %d\n", n, f);
        if (n == 8)
            eight = f;
    }
    printf("9 * %d with the * operator: %d\n", eight, 9 * eight);
    return 0;
}
