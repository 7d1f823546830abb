/* One static integer declaration, the only line this file holds. */
static int t;
