/* The classic first program, in the C that kc68 accepts. */
main()
{
    printf("hello, world\n");
    return 0;
}
