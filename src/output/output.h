// Assembly output: the instruction list of the function being compiled with its
// opcodes, and the writer of every line of the assembly file.
#pragma once
#include <cstdint>

#include "codegen/codegen.h"

// ---- instructions.cpp: the instruction list and its opcodes -------------------------

enum opcode : int16_t {
    opc_move = 0,
    opc_moveq = 1,
    opc_add = 2,
    opc_addi = 3,
    opc_addq = 4,
    opc_sub = 5,
    opc_subi = 6,
    opc_subq = 7,
    opc_muls = 8,
    opc_mulu = 9,
    opc_divs = 10,
    opc_divu = 11,
    opc_and = 12,
    opc_or = 14,
    opc_eor = 16,
    opc_asl = 17,
    opc_asr = 18,
    opc_jmp = 19,
    opc_jsr = 20,
    opc_movem = 21,
    opc_rts = 22,
    opc_bra = 23,
    opc_beq = 24,
    opc_bne = 25,
    opc_blt = 26,
    opc_ble = 27,
    opc_bgt = 28,
    opc_bge = 29,
    opc_bhi = 30,
    opc_bhs = 31,
    opc_blo = 32,
    opc_bls = 33,
    opc_tst = 34,
    opc_ext = 35,
    opc_lea = 36,
    opc_swap = 37,
    opc_neg = 38,
    opc_not = 39,
    opc_cmp = 40,
    opc_clr = 41,
    opc_link = 42,
    opc_unlk = 43,
    opc_label = 44,
    opc_pea = 45,
    opc_cmpi = 46,
    opc_dc = 47,
};

// One entry of the instruction list. A label entry (opc_label) keeps its label
// number in `label`; its operands stay empty.
// The label shares a word with the opcode and length.
struct instruction {
    instruction* next;
    instruction* prev;
    int16_t opcode;
    int16_t length;  // 0, 1, 2 or 4
    int32_t label;
    operand* operand1;
    operand* operand2;
    static constexpr int16_t design_size = 12;
};

struct instruction_chain {
    instruction* head;
    instruction* tail;
};

extern instruction_chain instruction_list;

struct opcode_entry {
    const char* mnemonic;  // null in the terminating pair
    int16_t code;
};
extern const opcode_entry opcode_table[46];

// An instruction record with private copies of its operands, in no list and charged
// to no pool: for the peephole pass, which charges what it makes when it ends.
instruction* make_instruction(int16_t opc, int16_t length, const operand* source,
                              const operand* destination);
instruction* emit_instruction(int16_t opc, int16_t length, const operand* source,
                              const operand* destination);
instruction* emit_label(int32_t label);
void append_instruction(instruction* entry);
// Links an entry that is in no list just before `place`, which is in the list.
void insert_instruction_before(instruction* place, instruction* entry);
// An instruction emitted to stand before `place`, for code that must precede what
// was generated after it.
instruction* emit_instruction_before(instruction* place, int16_t opc, int16_t length,
                                     const operand* source, const operand* destination);
// Before a function's code: the scratch storage of a function that is written as a
// whole at its end (see write_finished_instructions) is taken from the local pool.
void start_function_scratch();
// Between two statements of a long function: improves and writes the part of the
// list that what follows can no longer change, and frees its storage.
void write_finished_instructions();
void flush_instructions();

// ---- assembly_writer.cpp: the assembly writer ---------------------------------------

enum section_kind : int16_t { section_none = 0, section_text = 1, section_data = 2 };

extern int16_t current_section;
extern int16_t data_line_column;

void write_instruction(int16_t opc, int16_t length, const operand* first, const operand* second);
void write_instruction_list(const instruction* head);
// The entries from `first` up to `stop` (not written; none for the end of the list).
void write_instructions(const instruction* first, const instruction* stop);
void write_mnemonic(int16_t opc);
void write_length_suffix(int16_t length);
void write_operand(const operand* op);
void write_constant(const expr_node* node);
void write_named_label(const char* name);
void write_numbered_label(int32_t label);
void write_data_byte(int16_t value);
void write_data_short(int16_t value);
void write_data_long(int16_t value);
void write_data_label(int32_t label);
void write_data_address(const symbol* object, int16_t offset);
void write_space(int32_t count);
void end_data_line();
void switch_to_text();
void switch_to_data();
void dump_literal_pool();

// Resets the writer for a new assembly file (no section, no open data line).
void reset_writer_state();
