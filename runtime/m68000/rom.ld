/* rom.ld: the memory map of a kc68 program built as the ROM of a bare 68000,
 * an Atari ST as hatari emulates it (hatari --tos IMAGE).
 *
 * The program is the operating system: its code and constants lie in the
 * 192 KB ROM at 0xFC0000, followed by the initial values of its data, with
 * their runs of zeros packed, and any standard input and arguments of a run.
 * kc68cc --target=68000 writes that part of the image and fills in the table
 * of inputs below; the start-up code (start.s) expands the data into RAM and
 * clears the bss. RAM is the ST's first megabyte: the exception vectors at
 * 0-0x3ff, the program's data, bss and heap from 0x800 upwards, and the
 * stack at its top.
 *
 * Linked with m68k-linux-gnu-ld -T rom.ld; the linked file's .data section
 * has its place in RAM only, and kc68cc takes its bytes from there. */
OUTPUT_FORMAT("elf32-m68k")
OUTPUT_ARCH(m68k)
ENTRY(kc68_reset)
/* The reset code is taken from the run-time's archive though nothing calls it. */
EXTERN(kc68_reset)

MEMORY
{
    rom (rx)  : ORIGIN = 0xfc0000, LENGTH = 192K
    ram (rwx) : ORIGIN = 0x000800, LENGTH = 1M - 0x800
}

/* The stack fills RAM downwards from its end; the heap may grow up to the
 * 64 KB below it. */
kc68_stack_top = ORIGIN(ram) + LENGTH(ram);
kc68_heap_end = kc68_stack_top - 64K;

SECTIONS
{
    /* The ROM header, which the emulator reads to accept the image and the
     * processor to start it: at offset 0 the initial supervisor stack
     * pointer, whose low word doubles as the operating system's version
     * number (1.04, a ROM of 192 KB at 0xfc0000); at 4 the reset address;
     * at 8 the image's own base address. The rest of the 48 bytes that an
     * operating system header holds stays zero.
     *
     * At 0x30 the table of inputs that kc68cc fills in for a run: the bounds
     * of standard input and of the arguments (each argument with a NUL after
     * it, argv[0] first), four addresses in this order. Zeros stand for no
     * input and no arguments.
     *
     * kc68_data_load, at the end, is where kc68cc puts the packed initial
     * values of the data: records of a long count of words given as they
     * are, those words, and a long count of zero words, up to kc68_data_end. */
    .text : {
        SHORT(0)
        SHORT(0x0104)
        LONG(kc68_reset)
        LONG(ORIGIN(rom))
        . = 0x30;
        kc68_stdin_start = .;
        LONG(0)
        kc68_stdin_end = .;
        LONG(0)
        kc68_args_start = .;
        LONG(0)
        kc68_args_end = .;
        LONG(0)
        *(.text .text.*)
        *(.rodata .rodata.*)
        . = ALIGN(2);
        kc68_data_load = .;
    } > rom

    .data : {
        kc68_data_start = .;
        *(.data .data.*)
        . = ALIGN(2);
        kc68_data_end = .;
    } > ram

    .bss (NOLOAD) : {
        kc68_bss_start = .;
        *(.bss .bss.*)
        *(COMMON)
        . = ALIGN(2);
        kc68_bss_end = .;
    } > ram
    /* 8 bytes for each exception vector's stub (start.s), then the heap. */
    kc68_stubs = kc68_bss_end;
    kc68_heap_start = kc68_stubs + 256 * 8;
    ASSERT(kc68_heap_start <= kc68_heap_end,
           "the program's data leave no room for the heap and the stack in 1 MB of RAM")

    /DISCARD/ : { *(.comment) *(.note.*) }
}
