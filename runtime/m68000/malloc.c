/* malloc.c: the heap of a program on the bare 68000, between the end of
 * the bss and the stack's reserve (rom.ld).
 *
 * Every block begins with a header: its size, header included, and the
 * next free block.  Freed blocks form a list in address order, in which a
 * freed block merges with the free blocks just before and after it;
 * malloc takes the first free block that is large enough, splitting off
 * what it does not need, and otherwise takes new memory from the top of the
 * heap.  Written in the language kc68 compiles.
 */
extern char kc68_heap_start[], kc68_heap_end[];

struct kc68_block {
	unsigned size;
	struct kc68_block *next;
};

struct kc68_block *kc68_free_list;
char *kc68_heap_top;

/* A piece of n bytes at an address that is a multiple of 4, or 0 when the
 * heap is full. */
char *malloc(n)
unsigned n;
{
	struct kc68_block *b, *rest, **link;
	unsigned size;

	if (kc68_heap_top == 0)
		kc68_heap_top = kc68_heap_start;
	size = n + sizeof(struct kc68_block) + 3;
	size -= size & 3;
	if (size < n)
		return 0;
	for (link = &kc68_free_list; (b = *link) != 0; link = &b->next) {
		if (b->size < size)
			continue;
		if (b->size - size >= 2 * sizeof(struct kc68_block)) {
			rest = (struct kc68_block *) ((char *) b + size);
			rest->size = b->size - size;
			rest->next = b->next;
			b->size = size;
			*link = rest;
		} else {
			*link = b->next;
		}
		return (char *) (b + 1);
	}
	/* The addresses are subtracted as numbers: a difference of pointers
	 * is a count of elements, which kc68 finds with a 16-bit division. */
	if (size > (int) kc68_heap_end - (int) kc68_heap_top)
		return 0;
	b = (struct kc68_block *) kc68_heap_top;
	kc68_heap_top += size;
	b->size = size;
	return (char *) (b + 1);
}

free(p)
char *p;
{
	struct kc68_block *b, *before, *after;

	if (p == 0)
		return 0;
	b = (struct kc68_block *) p - 1;
	before = 0;
	for (after = kc68_free_list; after != 0 && after < b; after = after->next)
		before = after;
	b->next = after;
	if (after != 0 && (char *) b + b->size == (char *) after) {
		b->size += after->size;
		b->next = after->next;
	}
	if (before == 0) {
		kc68_free_list = b;
	} else if ((char *) before + before->size == (char *) b) {
		before->size += b->size;
		before->next = b->next;
	} else {
		before->next = b;
	}
	return 0;
}

/* count elements of size bytes, cleared; 0 when the product overflows 32
 * bits or the heap is full.  kc68 multiplies 16-bit values, so the product
 * is made by the run-time's 32-bit routine. */
char *calloc(count, size)
unsigned count, size;
{
	unsigned total;
	char *p;

	total = __mulsi3(count, size);
	if (size != 0 && kc68_udiv(total, size) != count)
		return 0;
	p = malloc(total);
	if (p != 0)
		memset(p, 0, total);
	return p;
}

/* The block p with room for n bytes: p itself when it is large enough, else
 * a new block with p's bytes, p freed.  0, with p kept, when the heap is
 * full. */
char *realloc(p, n)
char *p;
unsigned n;
{
	struct kc68_block *b;
	unsigned room;
	char *q;

	if (p == 0)
		return malloc(n);
	b = (struct kc68_block *) p - 1;
	room = b->size - sizeof(struct kc68_block);
	if (n <= room)
		return p;
	q = malloc(n);
	if (q == 0)
		return 0;
	memcpy(q, p, room);
	free(p);
	return q;
}
