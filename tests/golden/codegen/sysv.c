int a, b, c, d, e, f;
char text[10];

/* Three data temporaries at once: (a+b) in %d0, (c+d) in %d1, (e+f) in %d2. */
sum3()
{
    return (a + b) + ((c + d) + (e + f));
}

/* The same with register variables, whose save %d2 joins. */
sum3reg(n)
{
    int i, s;
    s = 0;
    for (i = 0; i < n; i++)
        s = s + (a + b) + ((c + i) + (e + f));
    return s;
}

/* A return in the middle of the body places the return sequence there. */
early(x)
{
    if (x)
        return (a + b) + ((c + d) + (e + x));
    a = 1;
}

/* No %d2: only the result is copied into %a0. */
char *name()
{
    return text;
}
