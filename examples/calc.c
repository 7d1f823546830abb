/* calc: an interpreter of integer arithmetic.
 *
 * Each line of the program below is an expression made of numbers, the
 * variables a to z, the operators + - * / % and unary minus, and
 * parentheses; a line may begin with "name =" to store its value.  The
 * interpreter reads each line by recursive descent, one procedure per
 * level of precedence, and computes as it reads.  The operators are told
 * apart with switch statements.
 *
 * For each line it prints the line after "> ", then the stored variable
 * with its value, the value alone, or the first error found on the line:
 *
 *   > a = 6 * 7
 *   a = 42
 *   > b = a / 5 + a % 5
 *   b = 10
 *   > (a - b) * (a + b)
 *   1664
 *   > c = -b * -3
 *   c = 30
 *   > 1 + 2 * 3 - 4 / 2
 *   5
 *   > 7 - 2 - 1
 *   4
 *   > -7 / 2 * 2 + -7 % 2
 *   -7
 *   > 100 / (a - 42)
 *   error: division by zero
 *   > 2 * (3 + 4
 *   error: ')' expected
 *   > z = 3 $ 4
 *   error: end of line expected
 *   > 8 * * 2
 *   error: number, variable or '(' expected
 */
char *program[] = {
    "a = 6 * 7",
    "b = a / 5 + a % 5",
    "(a - b) * (a + b)",
    "c = -b * -3",
    "1 + 2 * 3 - 4 / 2",
    "7 - 2 - 1",
    "-7 / 2 * 2 + -7 % 2",
    "100 / (a - 42)",
    "2 * (3 + 4",
    "z = 3 $ 4",
    "8 * * 2",
    0
};

int variables[26];
char *cursor;          /* the next character of the line being read */
int failed;            /* an error has been reported for this line */

complain(message)
char *message;
{
    if (!failed)
        printf("error: %s\n", message);
    failed = 1;
}

skip_blanks()
{
    while (*cursor == ' ')
        cursor++;
}

is_letter(c)
int c;
{
    return c >= 'a' && c <= 'z';
}

/* The value of left op right for one of the five operators. */
apply(op, left, right)
int op, left, right;
{
    switch (op) {
    case '+':
        return left + right;
    case '-':
        return left - right;
    case '*':
        return left * right;
    case '/':
    case '%':
        if (right == 0) {
            complain("division by zero");
            return 0;
        }
        if (op == '/')
            return left / right;
        return left % right;
    }
    complain("unknown operator");
    return 0;
}

/* factor: number, variable, ( sum ) or - factor */
factor()
{
    int value;

    skip_blanks();
    switch (*cursor) {
    case '(':
        cursor++;
        value = sum();
        skip_blanks();
        if (*cursor == ')')
            cursor++;
        else
            complain("')' expected");
        return value;
    case '-':
        cursor++;
        return -factor();
    case '0': case '1': case '2': case '3': case '4':
    case '5': case '6': case '7': case '8': case '9':
        value = 0;
        while (*cursor >= '0' && *cursor <= '9')
            value = value * 10 + *cursor++ - '0';
        return value;
    default:
        if (is_letter(*cursor))
            return variables[*cursor++ - 'a'];
        complain("number, variable or '(' expected");
        return 0;
    }
}

/* product: factor, then any number of * / % factor */
product()
{
    int value, op;

    value = factor();
    for (;;) {
        skip_blanks();
        op = *cursor;
        switch (op) {
        case '*':
        case '/':
        case '%':
            cursor++;
            value = apply(op, value, factor());
            break;
        default:
            return value;
        }
    }
}

/* sum: product, then any number of + - product */
sum()
{
    int value, op;

    value = product();
    for (;;) {
        skip_blanks();
        op = *cursor;
        if (op != '+' && op != '-')
            return value;
        cursor++;
        value = apply(op, value, product());
    }
}

/* Runs one line: an optional "name =", then a sum, then the end. */
run(line)
char *line;
{
    int target, value;
    char *after;

    printf("> %s\n", line);
    cursor = line;
    failed = 0;
    target = -1;
    skip_blanks();
    if (is_letter(*cursor)) {
        after = cursor + 1;
        while (*after == ' ')
            after++;
        if (*after == '=') {
            target = *cursor - 'a';
            cursor = after + 1;
        }
    }
    value = sum();
    skip_blanks();
    if (*cursor)
        complain("end of line expected");
    if (failed)
        return;
    if (target < 0)
        printf("%d\n", value);
    else {
        variables[target] = value;
        printf("%c = %d\n", target + 'a', value);
    }
}

main()
{
    char **line;

    for (line = program; *line; line++)
        run(*line);
    return 0;
}
