/* rom.ld: the memory map of a kc68 program built as the ROM of a bare 68000,
 * an Atari ST as hatari emulates it (hatari --tos IMAGE).
 *
 * The program is the operating system: its code, constants, the initial
 * values of its data and any input handed in by the driver lie in the 192 KB
 * ROM at 0xFC0000; the start-up code (start.s) copies the data into RAM and
 * clears the bss. RAM is the ST's first megabyte: the exception vectors at
 * 0-0x3ff, the program's data, bss and heap from 0x800 upwards, and the
 * stack at its top.
 *
 * Linked with m68k-linux-gnu-ld -T rom.ld, then made a raw image with
 * m68k-linux-gnu-objcopy -O binary --gap-fill 0 --pad-to 0xff0000. */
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
     * operating system header holds stays zero. */
    .text : {
        SHORT(0)
        SHORT(0x0104)
        LONG(kc68_reset)
        LONG(ORIGIN(rom))
        . = 0x30;
        *(.text .text.*)
        *(.rodata .rodata.*)
        . = ALIGN(2);
    } > rom

    /* Standard input and the arguments handed in by the driver: sections
     * named .stdin and .args of an object made from the raw bytes (see the
     * README). Without them both are empty. */
    .stdin : {
        kc68_stdin_start = .;
        KEEP(*(.stdin))
        kc68_stdin_end = .;
        . = ALIGN(2);
    } > rom
    .args : {
        kc68_args_start = .;
        KEEP(*(.args))
        kc68_args_end = .;
        . = ALIGN(2);
    } > rom

    /* Initialized data lives in RAM; its first values are kept in ROM. */
    .data : {
        kc68_data_start = .;
        *(.data .data.*)
        . = ALIGN(2);
        kc68_data_end = .;
    } > ram AT > rom
    kc68_data_load = LOADADDR(.data);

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

    /DISCARD/ : { *(.comment) *(.note.*) }
}
