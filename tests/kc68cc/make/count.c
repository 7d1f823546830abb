/* count: reads words from standard input and prints each with its length,
 * then the number of words; read_word is in words.c. */
#include "words.h"

main()
{
    char word[WORD_ROOM];
    int n, length;

    n = 0;
    while ((length = read_word(word)) > 0) {
        printf("%s %d\n", word, length);
        n++;
    }
    printf("%d words\n", n);
    return 0;
}
