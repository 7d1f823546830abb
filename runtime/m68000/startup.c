/* startup.c: the run of a program on the bare 68000, from the call of main
 * to the end, and the report of an exception.
 *
 * start.s has prepared the machine and calls kc68_start.  The program ends
 * through exit, which hands the status to the emulator; main's return value
 * is that status.  Written in the language kc68 compiles.
 */

/* The bounds of the arguments handed in by the driver, in the ROM's table of
 * inputs: each a NUL-ended text, argv[0] first, one after the other (rom.ld).
 * Both are 0 when there are none. */
extern char *kc68_args_start, *kc68_args_end;

extern char *stderr;
extern char *kc68_sink;

/* The identifiers of the emulator's features, looked up once at the start. */
int kc68_nf_stderr;
int kc68_nf_exit;

/* Room for 32 arguments and the null pointer after them. */
#define MAX_ARGS 32
char *kc68_argv[33];

/* Set while an exception is being reported, so that a second one halts. */
int kc68_faulting;

/* The emulator reads a feature's name from RAM only in some versions, so
 * the name is copied there first. */
kc68_feature(name)
char *name;
{
	static char copy[16];

	strcpy(copy, name);
	return nf_id(copy);
}

kc68_start()
{
	char *p;
	int argc;

	kc68_nf_stderr = kc68_feature("NF_STDERR");
	kc68_nf_exit = kc68_feature("NF_EXIT");
	argc = 0;
	for (p = kc68_args_start; p < kc68_args_end && argc < MAX_ARGS; p++) {
		kc68_argv[argc++] = p;
		while (*p)
			p++;
	}
	if (argc == 0)
		kc68_argv[argc++] = "a.out";
	kc68_argv[argc] = 0;
	exit(main(argc, kc68_argv));
}

/* Ends the run: what is still buffered is written, and the emulator quits
 * with the status. */
exit(status)
{
	kc68_flush();
	kc68_stop(status);
}

/* Has the emulator quit with the status (the driver's cycle count ends
 * here); without the exit feature the processor stays here. */
kc68_stop(status)
{
	if (kc68_nf_exit)
		nf_call(kc68_nf_exit, status);
	for (;;)
		;
}

/* The names of the exceptions a 68000 raises by itself, by vector. */
char *kc68_trap_name(vector)
{
	switch (vector) {
	case 2:
		return "bus error";
	case 3:
		return "address error";
	case 4:
		return "illegal instruction";
	case 5:
		return "division by zero";
	case 6:
		return "CHK out of bounds";
	case 7:
		return "TRAPV overflow";
	case 8:
		return "privilege violation";
	case 9:
		return "trace";
	case 10:
		return "line 1010 instruction";
	case 11:
		return "line 1111 instruction";
	case 24:
		return "spurious interrupt";
	}
	if (vector >= 25 && vector <= 31)
		return "interrupt";
	if (vector >= 32 && vector <= 47)
		return "trap instruction";
	return "exception";
}

/* Called by start.s on every exception, on a fresh stack: reports it on
 * standard error and ends the run with status 128 + vector.  For a bus or
 * address error the program counter the processor saved lies a few bytes
 * beyond the start of the instruction that failed. */
kc68_fault(vector, pc, address)
{
	if (kc68_faulting)
		kc68_stop(128 + vector);
	kc68_faulting = 1;
	/* A fault inside sprintf must not report into its buffer. */
	kc68_sink = 0;
	kc68_check_divert();
	kc68_flush();
	fprintf(stderr, "68000 %s (vector %d) at pc 0x%06x", kc68_trap_name(vector), vector, pc);
	if (vector == 2 || vector == 3)
		fprintf(stderr, ", access address 0x%06x", address);
	fprintf(stderr, "\n");
	exit(128 + vector);
}
