/* sort: quicksort on numbers, insertion sort on words.
 *
 * Sorts sixteen three-digit numbers with a recursive quicksort, and a list
 * of words with an insertion sort that compares them character by
 * character.
 *
 * It prints the numbers as given and sorted, one line each, then the words
 * in alphabetical order on one line:
 *
 *   given:  503 87 512 61 908 170 897 275 653 426 154 509 612 677 765 703
 *   sorted: 61 87 154 170 275 426 503 509 512 612 653 677 703 765 897 908
 *   words:  apple apricot banana cherry date fig pear plum
 */
#define COUNT 16

int numbers[COUNT] = {
    503, 87, 512, 61, 908, 170, 897, 275,
    653, 426, 154, 509, 612, 677, 765, 703
};

/* The list of words ends with a null pointer. */
char *words[] = { "pear", "fig", "apple", "plum", "cherry", "banana",
                  "apricot", "date", 0 };

print_numbers(title, a, n)
char *title;
int *a, n;
{
    int i;

    printf("%s", title);
    for (i = 0; i < n; i++)
        printf(" %d", a[i]);
    printf("\n");
}

exchange(a, i, j)
int *a, i, j;
{
    int t;

    t = a[i];
    a[i] = a[j];
    a[j] = t;
}

/* Sorts a[lo] to a[hi]: the middle element is the pivot; the elements
 * smaller than it are gathered behind it, and it is put between them and
 * the rest. */
quicksort(a, lo, hi)
int *a, lo, hi;
{
    int i, last;

    if (lo >= hi)
        return;
    exchange(a, lo, (lo + hi) / 2);
    last = lo;
    for (i = lo + 1; i <= hi; i++)
        if (a[i] < a[lo])
            exchange(a, ++last, i);
    exchange(a, lo, last);
    quicksort(a, lo, last - 1);
    quicksort(a, last + 1, hi);
}

/* Less than zero, zero or greater than zero as s sorts before, with or
 * after t. */
compare_words(s, t)
char *s, *t;
{
    while (*s && *s == *t) {
        s++;
        t++;
    }
    return *s - *t;
}

sort_words(list)
char **list;
{
    int i, j;
    char *w;

    for (i = 1; list[i]; i++) {
        w = list[i];
        for (j = i; j > 0 && compare_words(list[j - 1], w) > 0; j--)
            list[j] = list[j - 1];
        list[j] = w;
    }
}

main()
{
    char **w;

    print_numbers("given: ", numbers, COUNT);
    quicksort(numbers, 0, COUNT - 1);
    print_numbers("sorted:", numbers, COUNT);
    sort_words(words);
    printf("words: ");
    for (w = words; *w; w++)
        printf(" %s", *w);
    printf("\n");
    return 0;
}
