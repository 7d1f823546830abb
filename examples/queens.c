/* queens: the eight queens puzzle, solved by backtracking.
 *
 * Eight queens are placed on a chess board, one in each row, so that no two
 * share a column or a diagonal.  The program tries the columns of each row
 * from left to right and undoes a placement when the rows below it cannot
 * be completed.
 *
 * It prints the first solution it finds as a board of eight lines (Q for a
 * queen, a dot for an empty square), then the line "92 solutions".
 */
#define SIZE 8
#define DIAGONALS 15

int column[SIZE];         /* column[r]: the column of the queen in row r */
int column_taken[SIZE];
int rising_taken[DIAGONALS];    /* the diagonals on which r + c is constant */
int falling_taken[DIAGONALS];   /* the diagonals on which r - c is constant */
int solutions;

print_board()
{
    int r, c;

    for (r = 0; r < SIZE; r++) {
        for (c = 0; c < SIZE; c++)
            putchar(column[r] == c ? 'Q' : '.');
        putchar('\n');
    }
}

/* Places queens on rows r to 7, counting every complete board. */
place(r)
int r;
{
    int c, rising, falling;

    if (r == SIZE) {
        if (++solutions == 1)
            print_board();
        return;
    }
    for (c = 0; c < SIZE; c++) {
        rising = r + c;
        falling = r - c + SIZE - 1;
        if (column_taken[c] || rising_taken[rising] || falling_taken[falling])
            continue;
        column[r] = c;
        column_taken[c] = rising_taken[rising] = falling_taken[falling] = 1;
        place(r + 1);
        column_taken[c] = rising_taken[rising] = falling_taken[falling] = 0;
    }
}

main()
{
    place(0);
    printf("%d solutions\n", solutions);
    return 0;
}
