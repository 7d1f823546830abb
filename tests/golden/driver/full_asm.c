/* A file holding one global integer declaration and nothing else. */
int x;
