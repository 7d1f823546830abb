/* planets: structures, a linked list and pointers to functions.
 *
 * Each planet is a structure with its name, its mean distance from the Sun
 * in millions of kilometres (rounded) and a pointer to the next planet.
 * The table below gives the planets out of order; each is inserted into a
 * list kept sorted by distance.  The list is then walked three times by
 * one procedure that takes the work to do as a pointer to a function, and
 * it is reversed in place before the third walk.
 *
 * It prints:
 *
 *   from the Sun outwards:
 *     Mercury    58
 *     Venus     108
 *     Earth     150
 *     Mars      228
 *     Jupiter   779
 *     Saturn   1434
 *     Uranus   2872
 *     Neptune  4495
 *   gaps: 58 50 42 78 551 655 1438 1623
 *   from Neptune inwards: Neptune Uranus Saturn Jupiter Mars Earth Venus Mercury
 */
#define PLANETS 8

struct planet {
    char *name;
    int distance;
    struct planet *next;
};

/* The links are left out of the initializers: they start as null. */
struct planet table[PLANETS] = {
    { "Earth", 150 }, { "Neptune", 4495 }, { "Mercury", 58 },
    { "Jupiter", 779 }, { "Mars", 228 }, { "Uranus", 2872 },
    { "Venus", 108 }, { "Saturn", 1434 }
};

struct planet *first;

/* Links p in before the first planet that lies farther out. */
insert(p)
struct planet *p;
{
    struct planet **link;

    link = &first;
    while (*link && (*link)->distance < p->distance)
        link = &(*link)->next;
    p->next = *link;
    *link = p;
}

reverse()
{
    struct planet *p, *done, *rest;

    done = 0;
    for (p = first; p; p = rest) {
        rest = p->next;
        p->next = done;
        done = p;
    }
    first = done;
}

/* Calls visit with every planet of the list, in order. */
walk(visit)
int (*visit)();
{
    struct planet *p;

    for (p = first; p; p = p->next)
        (*visit)(p);
}

print_distance(p)
struct planet *p;
{
    printf("  %-8s %4d\n", p->name, p->distance);
}

print_gap(p)
struct planet *p;
{
    static int previous;    /* the distance of the planet before p */

    printf(" %d", p->distance - previous);
    previous = p->distance;
}

print_name(p)
struct planet *p;
{
    printf(" %s", p->name);
}

main()
{
    int i;

    for (i = 0; i < PLANETS; i++)
        insert(&table[i]);
    printf("from the Sun outwards:\n");
    walk(print_distance);
    printf("gaps:");
    walk(print_gap);
    printf("\n");
    reverse();
    printf("from %s inwards:", first->name);
    walk(print_name);
    printf("\n");
    return 0;
}
