// The translator from kc68's assembly syntax to the GNU assembler's for the m68k
// (m68k-linux-gnu-as -m68000), used by the kc68-gas command and in process by
// kc68cc.
//
// Every input line gives exactly one output line, so the GNU assembler's line
// numbers are those of the kc68 file. A line that is not one of the forms kc68
// writes is an error, reported with its line number. What changes, and nothing
// else:
//
//   mnemonics     mov -> move, movm -> movem; the sizeless "mov &n,%dN" is the
//                 quick move -> moveq #n,%dN; muls, mulu, divs and divu, written
//                 without a size, are the word forms -> muls.w etc.
//   cmp           kc68 writes the destination first ("cmp.l %d0,&5" compares %d0
//                 with 5); GNU writes the source first -> cmp.l #5,%d0
//   immediates    &x -> #x; a movm register mask &0x1c00 -> #0x1c00, which GNU
//                 takes as the raw mask word, already in the bit order that kc68
//                 computed for the addressing mode
//   pc index      c(%dN,%pc) -> c(%pc,%dN); the index size stays unwritten, so
//                 both assemblers apply the same default
//   labels        L%12 -> .L12: GNU keeps .L names out of the object file's symbol
//                 table, so numbered labels are local to their file and two
//                 separately compiled files may reuse the same numbers
//   other names   every % in a name becomes a dot: c%switch -> c.switch. A kc68
//                 identifier holds only letters, digits, _ and $, so the mapped
//                 name can never meet a name from a C program
//   branches      bra, beq, ... become GNU's span-dependent jbra, jbeq, ... (bhs
//                 and blo are jbcc and jbcs), which the assembler makes as short as
//                 the distance allows, or a jump beyond a 16-bit displacement
//   directives    text -> .text; data 2 -> .data (the first one in a file also
//                 asks for even alignment of the section, so that the compiler's
//                 own padding, counted from the start of the section, lands on even
//                 addresses); global -> .globl; byte -> .byte; short -> .word;
//                 long -> .long; space N -> .skip N (space 0 -> an empty line)
//   comments      a line whose first non-blank character is # is a comment and
//                 becomes an empty line, like a blank line. kc68 writes neither;
//                 they serve hand-written files such as the run-time routines
//
// Which instructions a plain 68000 lacks is left to the assembler to say: the
// translator checks the syntax of each line, the assembler its meaning.
#pragma once
#include <string>
#include <string_view>
#include <vector>

// ---- lines.cpp: one line, and a whole file ----------------------------------------

// The state that lives from one line of a file to the next.
struct gas_translator {
    bool data_seen = false;  // the first data directive has been aligned
};

// One line being translated: the GNU text made so far, or why the line is refused.
// Its storage is kept from one line to the next.
struct gas_line {
    std::string out;
    std::string error;                    // empty while the line is accepted
    std::vector<std::string_view> parts;  // the operands, split at their commas
};

// Translates one line (without its newline) into `line.out`; false, with the reason
// in `line.error`, when it is not a form kc68 writes.
bool translate_line(gas_translator& translator, std::string_view text, gas_line& line);

// A whole file: the GNU text, one line for each line of the input, or, when any
// line is refused, one message for each refused line ("NAME:LINE: why: 'text'").
struct gas_result {
    std::string text;
    std::vector<std::string> errors;
};
gas_result translate_text(std::string_view text, std::string_view source_name);

// ---- operands.cpp: names, constants and operands ------------------------------------

// Each appends the GNU form of its text to `line.out`, or records why it cannot and
// returns false.
bool put_name(gas_line& line, std::string_view name);
bool put_constant(gas_line& line, std::string_view text);
bool put_integer(gas_line& line, std::string_view text);
bool put_operand(gas_line& line, std::string_view text, bool mask_allowed);

// Splits operands at the commas outside parentheses into `line.parts`; false when
// the parentheses do not balance or an operand is empty.
bool split_operands(gas_line& line, std::string_view text);

// A whole decimal number without sign or leading zero.
bool is_count(std::string_view text);

// Records why a line is refused, naming the piece of text at fault; returns false.
bool refuse(gas_line& line, std::string_view why, std::string_view text = {});

// The text in quotes, with tabs, backslashes, quotes and unprintable bytes escaped,
// for messages.
std::string quoted(std::string_view text);

// ---- files.cpp: whole files in and out ----------------------------------------------

// Reads a whole file ("-" or empty: standard input); false with a message naming
// the file when it cannot be read.
bool read_whole_file(const std::string& name, std::string& text, std::string& error);
// Writes a whole file ("-" or empty: standard output); false with a message naming
// the file when it cannot be written completely.
bool write_whole_file(const std::string& name, std::string_view text, std::string& error);
