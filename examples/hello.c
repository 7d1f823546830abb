/* hello: the classic first program, in the C that kc68 accepts.
 *
 * It prints the line "hello, world".
 */
main()
{
    printf("hello, world\n");
    return 0;
}
