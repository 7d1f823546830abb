/* wc: counts the lines, words and characters of a text, as the Unix wc
 * program does, with a machine of two states: inside a word or between
 * words.  A word is a run of characters other than blank, tab and newline.
 * The text is a list of strings, read character by character; on the way
 * the program also counts the vowels and keeps the longest word.
 *
 * It prints:
 *
 *   lines 4, words 21, characters 108
 *   vowels: a 7, e 9, i 6, o 8, u 1
 *   longest word: compiler (8 characters)
 */
#define BETWEEN 0
#define INSIDE 1
#define WORD_MAX 19
#define WORD_ROOM 20

/* The text, one string per line; a null pointer ends it. */
char *text[] = {
    "A compiler reads a program\n",
    "and writes  another one,\n",
    "\tline by line and word by word,\n",
    "until the work is done.\n",
    0
};

int lines, words, characters;
int vowels[5];                 /* a, e, i, o, u, in either case */
int state;                     /* BETWEEN or INSIDE */
char *word_start;              /* the first character of the current word */
char longest[WORD_ROOM];       /* WORD_MAX characters and a zero */
int longest_length;

/* Called at the character that ends a word. */
end_word(end)
char *end;
{
    int length, i;

    length = end - word_start;
    if (length > longest_length && length <= WORD_MAX) {
        for (i = 0; i < length; i++)
            longest[i] = word_start[i];
        longest[length] = 0;
        longest_length = length;
    }
}

count(s)
char *s;
{
    for (; *s; s++) {
        characters++;
        switch (*s) {
        case 'a': case 'A':
            vowels[0]++;
            break;
        case 'e': case 'E':
            vowels[1]++;
            break;
        case 'i': case 'I':
            vowels[2]++;
            break;
        case 'o': case 'O':
            vowels[3]++;
            break;
        case 'u': case 'U':
            vowels[4]++;
            break;
        case '\n':
            lines++;
            /* a newline also ends a word: on to the blanks */
        case ' ':
        case '\t':
            if (state == INSIDE)
                end_word(s);
            state = BETWEEN;
            continue;
        }
        if (state == BETWEEN) {
            words++;
            word_start = s;
        }
        state = INSIDE;
    }
}

main()
{
    char **line;

    state = BETWEEN;
    for (line = text; *line; line++)
        count(*line);
    printf("lines %d, words %d, characters %d\n", lines, words, characters);
    printf("vowels: a %d, e %d, i %d, o %d, u %d\n",
           vowels[0], vowels[1], vowels[2], vowels[3], vowels[4]);
    printf("longest word: %s (%d characters)\n", longest, longest_length);
    return 0;
}
