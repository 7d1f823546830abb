/* stdio.c: standard input and output of a program on the bare 68000.
 *
 * Output goes to the host through the emulator's NF_STDERR feature, which
 * writes a NUL-ended text from RAM to the emulator's standard error.  The
 * emulator writes its own messages there too (those of its debugger, and a
 * line when the run ends), and one stream carries both of the program's
 * output streams, so the driver that runs the emulator (kc68cc) takes it
 * apart with the help of a few control bytes:
 *
 *   byte 2 (STX)      begins every text the program writes
 *   byte 3 (ETX)      ends every text the program writes; the emulator's
 *                     messages lie outside these frames
 *   byte 14 (SO)      what follows belongs to standard error
 *   byte 15 (SI)      what follows belongs to standard output, as at first
 *   byte 16 (DLE), c  the byte c - 64: how the program's own bytes 0, 2, 3,
 *                     14, 15 and 16 travel
 *
 * Output is kept in a buffer until a newline, a full buffer or the end of
 * the run.  Standard input is the bytes the driver placed in the image
 * (rom.ld), read once from the first to the last.  The three streams are
 * the objects stdin, stdout and stderr of stdio.h; the functions that take a
 * stream take one of those, and no files exist.
 *
 * Written in the language kc68 compiles.
 */
#define BUFFER 128
#define BEGIN 2
#define END 3
#define TO_STDERR 14
#define TO_STDOUT 15
#define ESCAPE 16
#define EOF (-1)

/* The bounds of standard input in the ROM's table of inputs; both 0 when
 * there is none. */
extern char *kc68_stdin_start, *kc68_stdin_end;
extern int kc68_nf_stderr;

/* The streams: only their addresses matter. */
char kc68_stdin_file, kc68_stdout_file, kc68_stderr_file;
char *stdin = &kc68_stdin_file;
char *stdout = &kc68_stdout_file;
char *stderr = &kc68_stderr_file;

/* STX, BUFFER bytes, ETX and the NUL after them. */
char kc68_out[132];
int kc68_out_count;
/* The stream that the bytes in the output now belong to, and the one that
 * the next bytes go to (standard error only within fputc, fputs and
 * fprintf): 0 standard output, 1 standard error. */
int kc68_out_stream;
int kc68_want_stream;
/* Where formatted output goes instead of a stream (sprintf), or 0. */
char *kc68_sink;
/* Set while a byte cannot simply go into the buffer: while there is a sink,
 * or the stream wanted is not the one of the buffer.  putchar tests this
 * one flag, so that plain output costs one test per byte. */
int kc68_divert;
char *kc68_in_next;

/* Writes what is buffered, framed. */
kc68_flush()
{
	if (kc68_out_count == 0)
		return 0;
	kc68_out[0] = BEGIN;
	kc68_out[kc68_out_count + 1] = END;
	kc68_out[kc68_out_count + 2] = 0;
	kc68_out_count = 0;
	if (kc68_nf_stderr)
		nf_call(kc68_nf_stderr, kc68_out);
	return 0;
}

/* Puts one byte of the stream into the buffer. */
kc68_emit(c)
{
	if (kc68_out_count == BUFFER)
		kc68_flush();
	kc68_out[++kc68_out_count] = c;
	return c;
}

/* Sets kc68_divert after a change of the sink or of the streams. */
kc68_check_divert()
{
	kc68_divert = kc68_sink != 0 || kc68_want_stream != kc68_out_stream;
	return 0;
}

/* Every byte of output goes through putchar: into the sink of sprintf, or
 * into the stream wanted, marked and escaped. */
putchar(c)
{
	if (kc68_divert) {
		if (kc68_sink) {
			*kc68_sink++ = c;
			return c & 255;
		}
		kc68_out_stream = kc68_want_stream;
		kc68_emit(kc68_out_stream ? TO_STDERR : TO_STDOUT);
		kc68_check_divert();
	}
	c = c & 255;
	if (c == 0 || c == BEGIN || c == END || (c >= TO_STDERR && c <= ESCAPE)) {
		kc68_emit(ESCAPE);
		kc68_emit(c + 64);
	} else {
		kc68_emit(c);
	}
	if (c == '\n')
		kc68_flush();
	return c;
}

/* Where the next bytes go: stream, a FILE pointer; false for any pointer but
 * stdout and stderr. */
kc68_want(stream)
char *stream;
{
	if (stream == stdout)
		kc68_want_stream = 0;
	else if (stream == stderr)
		kc68_want_stream = 1;
	else
		return 0;
	kc68_check_divert();
	return 1;
}

/* Back to standard output, after a function that takes a stream. */
kc68_want_stdout()
{
	kc68_want_stream = 0;
	kc68_check_divert();
	return 0;
}

fputc(c, stream)
char *stream;
{
	if (!kc68_want(stream))
		return EOF;
	c = putchar(c);
	kc68_want_stdout();
	return c;
}

putc(c, stream)
char *stream;
{
	return fputc(c, stream);
}

fputs(s, stream)
char *s, *stream;
{
	if (!kc68_want(stream))
		return EOF;
	while (*s)
		putchar(*s++);
	kc68_want_stdout();
	return 0;
}

puts(s)
char *s;
{
	while (*s)
		putchar(*s++);
	putchar('\n');
	return 0;
}

/* Output is written at every newline anyway; this writes the rest. */
fflush(stream)
char *stream;
{
	kc68_flush();
	return 0;
}

/* The next byte of standard input, or EOF at its end. */
getchar()
{
	if (kc68_in_next == 0)
		kc68_in_next = kc68_stdin_start;
	if (kc68_in_next >= kc68_stdin_end)
		return EOF;
	return *kc68_in_next++ & 255;
}

fgetc(stream)
char *stream;
{
	if (stream != stdin)
		return EOF;
	return getchar();
}

getc(stream)
char *stream;
{
	return fgetc(stream);
}

/* Writes text padded to width: blanks (or zeros, when zero is set) before
 * it, or blanks after it when left is set.  The zeros go after a leading
 * minus sign.  Returns the number of bytes written. */
kc68_pad(text, width, left, zero)
char *text;
{
	int length, written;
	char *p;

	length = 0;
	for (p = text; *p; p++)
		length++;
	written = length > width ? length : width;
	if (zero && !left && *text == '-') {
		putchar(*text++);
		width--;
		length--;
	}
	if (!left)
		for (; width > length; width--)
			putchar(zero ? '0' : ' ');
	while (*text)
		putchar(*text++);
	for (; width > length; width--)
		putchar(' ');
	return written;
}

/* The digits of value in base, into the end of buffer (at least 12 bytes
 * before end), after a minus sign for a negative value when with_sign is set;
 * returns where the text begins. */
char *kc68_digits(value, base, with_sign, end)
unsigned value;
char *end;
{
	int negative;

	negative = 0;
	if (with_sign && (int) value < 0) {
		negative = 1;
		value = -value;
	}
	*end = 0;
	do {
		*--end = "0123456789abcdef"[kc68_umod(value, base)];
		value = kc68_udiv(value, base);
	} while (value != 0);
	if (negative)
		*--end = '-';
	return end;
}

/* The formatting of printf, fprintf and sprintf, through putchar: the
 * conversions %d, %u, %x, %o, %c, %s and %%, each with an optional flag -
 * (left-aligned) or 0 (zeros before numbers), a field width, and an l that
 * is accepted and changes nothing (int and long are the same).  arg points
 * at the arguments after the format, which lie one after another on the
 * stack, 4 bytes each, in the order they were written.  Returns the number
 * of bytes written. */
kc68_format(format, arg)
char *format;
int *arg;
{
	int left, zero, width, c, written;
	char buffer[16], one[2];
	char *text;

	written = 0;
	while (c = *format++) {
		if (c != '%') {
			putchar(c);
			written++;
			continue;
		}
		left = zero = width = 0;
		for (;; format++) {
			if (*format == '-')
				left = 1;
			else if (*format == '0')
				zero = 1;
			else
				break;
		}
		while (*format >= '0' && *format <= '9')
			width = width * 10 + *format++ - '0';
		if (*format == 'l')
			format++;
		c = *format++;
		if (c == 0)
			break;
		text = buffer;
		switch (c) {
		case 'd':
			text = kc68_digits(*arg++, 10, 1, buffer + 15);
			break;
		case 'u':
			text = kc68_digits(*arg++, 10, 0, buffer + 15);
			break;
		case 'x':
			text = kc68_digits(*arg++, 16, 0, buffer + 15);
			break;
		case 'o':
			text = kc68_digits(*arg++, 8, 0, buffer + 15);
			break;
		case 'c':
			one[0] = *arg++;
			one[1] = 0;
			text = one;
			zero = 0;
			break;
		case 's':
			text = (char *) *arg++;
			zero = 0;
			break;
		default:
			one[0] = c;
			one[1] = 0;
			text = one;
			zero = 0;
		}
		written += kc68_pad(text, width, left, zero);
	}
	return written;
}

printf(format, first)
char *format;
{
	return kc68_format(format, &first);
}

fprintf(stream, format, first)
char *stream, *format;
{
	int written;

	if (!kc68_want(stream))
		return EOF;
	written = kc68_format(format, &first);
	kc68_want_stdout();
	return written;
}

sprintf(buffer, format, first)
char *buffer, *format;
{
	int written;

	kc68_sink = buffer;
	kc68_check_divert();
	written = kc68_format(format, &first);
	*kc68_sink = 0;
	kc68_sink = 0;
	kc68_check_divert();
	return written;
}
