/* Elements at a constant distance from a variable index: the constant part of
 * each address is gathered and becomes the displacement of the load or store,
 * for a global array and for a local array whose address lives in %a2. */
long table[20];

pick(i)
{
	return table[i + 3] + table[i - 1];
}

fill(i)
{
	long a[4];

	a[i + 1] = 5;
	a[i + 2] = 6;
	return a[i + 1] + a[i + 2];
}
