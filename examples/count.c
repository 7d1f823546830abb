/* count: counts the lines, words and characters of its standard input, as the
 * Unix wc program does. A word is a run of characters that are not white
 * space, as the C library's isspace tells. The arguments -l, -w and -c choose
 * the counts to print (lines, words, characters, always in that order);
 * without any, all three are printed.
 *
 *   echo 'a b c' | kc68cc --run examples/count.c          prints 1 3 6
 *   kc68cc --run examples/count.c -w <examples/count.c    prints this file's words
 *
 * Any other argument is named on standard error, and the exit status is 2.
 * With examples/count.in as its input, it prints what examples/count.out holds.
 */
#include "stdio.h"
#include "string.h"
#include "ctype.h"

int lines, words, characters;

count()
{
    int c, inside;

    inside = 0;
    while ((c = getchar()) != EOF) {
        characters++;
        if (c == '\n')
            lines++;
        if (isspace(c))
            inside = 0;
        else if (!inside) {
            inside = 1;
            words++;
        }
    }
}

/* Prints a count, with a blank before every count but the first. */
int printed;

show(n)
{
    if (printed)
        putchar(' ');
    printf("%d", n);
    printed = 1;
}

main(argc, argv)
char **argv;
{
    int i, want_lines, want_words, want_characters;

    want_lines = want_words = want_characters = 0;
    for (i = 1; i < argc; i++) {
        if (strcmp(argv[i], "-l") == 0)
            want_lines = 1;
        else if (strcmp(argv[i], "-w") == 0)
            want_words = 1;
        else if (strcmp(argv[i], "-c") == 0)
            want_characters = 1;
        else {
            fprintf(stderr, "count: unknown argument %s\n", argv[i]);
            return 2;
        }
    }
    if (!want_lines && !want_words && !want_characters)
        want_lines = want_words = want_characters = 1;
    count();
    if (want_lines)
        show(lines);
    if (want_words)
        show(words);
    if (want_characters)
        show(characters);
    putchar('\n');
    return 0;
}
