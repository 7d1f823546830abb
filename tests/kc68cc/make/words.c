/* words: read_word reads the next word of standard input into `word` (at most
 * WORD_MAX characters of it) and returns its length, or 0 at the end. */
#include "words.h"

read_word(word)
char *word;
{
    int c, length;

    while ((c = getchar()) != EOF && isspace(c))
        ;
    length = 0;
    while (c != EOF && !isspace(c)) {
        if (length < WORD_MAX)
            word[length++] = c;
        c = getchar();
    }
    word[length] = 0;
    return length;
}
