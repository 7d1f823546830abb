/* Support routines linked into every execution test, compiled with the m68k C
 * compiler.  A test program compiled by kc68 calls them like any external
 * function: every argument pushed as a long, last first, result in %d0.
 *
 *   check(expected, actual)  counts one check; a mismatch prints a FAIL line
 *                            with the check's ordinal and both values
 *   report()                 prints the totals; returns 1 after a failure,
 *                            else 0, so that main can end with return report();
 *
 * The program is linked with --wrap=main, so the C library's start-up calls
 * __wrap_main below instead of the program's main.  The wrapper exists
 * because the two calling conventions differ: C code expects %d2 to be kept
 * across a call, while kc68 code uses %d2 as a scratch register.  The wrapper
 * saves the registers C keeps, fills the registers a kc68 function must keep
 * (%d3-%d7, %a2-%a6) with known values, calls the program's main, and checks
 * that main left them as they were.  The exit status is main's result, or 1
 * when a check failed or main changed a register it must keep. */
#include <stdio.h>

static long checks_run;
static long checks_failed;

int check(long expected, long actual)
{
    ++checks_run;
    if (expected == actual)
        return 1;
    ++checks_failed;
    printf("FAIL check %ld: expected %ld, got %ld\n", checks_run, expected, actual);
    return 0;
}

int report(void)
{
    printf("report: %ld checks, %ld failed\n", checks_run, checks_failed);
    return checks_failed != 0;
}

/* The value the wrapper puts into register r (0-7 for %d0-%d7, 8-15 for
 * %a0-%a7) before main runs: 'k', 'c', 0, r. */
#define KEPT_VALUE 0x6b630000

static const char *const kept_names[10] = {
    "%d3", "%d4", "%d5", "%d6", "%d7", "%a2", "%a3", "%a4", "%a5", "%a6",
};
static const int kept_numbers[10] = { 3, 4, 5, 6, 7, 10, 11, 12, 13, 14 };

/* Called first by the wrapper: unbuffered output keeps everything printed
 * before a crash. */
void kc68_start_main(void)
{
    setvbuf(stdout, NULL, _IONBF, 0);
}

/* Called by the wrapper after main with main's result and the registers main
 * left in %d3-%d7/%a2-%a6; returns the exit status. */
int kc68_finish_main(int result, const unsigned long *kept)
{
    int bad = checks_failed != 0;
    for (int i = 0; i < 10; ++i) {
        unsigned long expected = KEPT_VALUE + kept_numbers[i];
        if (kept[i] != expected) {
            printf("FAIL main changed %s: 0x%08lx, was 0x%08lx\n", kept_names[i], kept[i],
                   expected);
            bad = 1;
        }
    }
    return bad ? 1 : result;
}

/* The arguments of main lie at 4, 8 and 12 above the return address; after
 * the 44 bytes of saved registers they are at 48, 52 and 56(%sp). */
__asm__(
    "	.text\n"
    "	.globl	__wrap_main\n"
    "__wrap_main:\n"
    "	movem.l	%d2-%d7/%a2-%a6,-(%sp)\n"
    "	jsr	kc68_start_main\n"
    "	move.l	#0x6b630003,%d3\n"
    "	move.l	#0x6b630004,%d4\n"
    "	move.l	#0x6b630005,%d5\n"
    "	move.l	#0x6b630006,%d6\n"
    "	move.l	#0x6b630007,%d7\n"
    "	move.l	#0x6b63000a,%a2\n"
    "	move.l	#0x6b63000b,%a3\n"
    "	move.l	#0x6b63000c,%a4\n"
    "	move.l	#0x6b63000d,%a5\n"
    "	move.l	#0x6b63000e,%a6\n"
    "	move.l	56(%sp),-(%sp)\n"
    "	move.l	56(%sp),-(%sp)\n"
    "	move.l	56(%sp),-(%sp)\n"
    "	jsr	__real_main\n"
    "	lea	12(%sp),%sp\n"
    "	movem.l	%d3-%d7/%a2-%a6,-(%sp)\n"
    "	move.l	%sp,%a0\n"
    "	move.l	%a0,-(%sp)\n"
    "	move.l	%d0,-(%sp)\n"
    "	jsr	kc68_finish_main\n"
    "	lea	48(%sp),%sp\n"
    "	movem.l	(%sp)+,%d2-%d7/%a2-%a6\n"
    "	rts\n");
