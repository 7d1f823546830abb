f(a)
{
	a = (a +