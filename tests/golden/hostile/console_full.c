/* A file with one global declaration and no other code. */
int x;
