/* A static function, called by main, which returns helper(2), that is 3. */
static helper(x)
{
	return x + 1;
}
main()
{
	return helper(2);
}
