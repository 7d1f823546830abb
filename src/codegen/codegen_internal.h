// Helpers shared by the code generator's own files, by the file that defines them:
// operand classification, the checked emission of instructions, the marks of
// conditional code, and the lazily taken break and continue labels. Nothing outside
// src/codegen includes this header.
#pragma once
#include <array>
#include <cstdint>

#include "output/output.h"

// ---- Operand classes (inline here) --------------------------------------------------

// A register operand of the given class (mode_data_reg or mode_addr_reg).
inline bool is_data_reg(const operand* op) {
    return op != nullptr && op->mode == mode_data_reg;
}
inline bool is_addr_reg(const operand* op) {
    return op != nullptr && op->mode == mode_addr_reg;
}
inline bool is_immediate(const operand* op) {
    return op != nullptr && op->mode == mode_immediate;
}

// The memory modes that stand for a value in memory.
constexpr bool is_memory_mode(int16_t mode) {
    switch (mode) {
        case mode_addr_indirect:
        case mode_displacement:
        case mode_index_data:
        case mode_pc_index:
        case mode_absolute:
        case mode_index_addr:
            return true;
        default:
            return false;
    }
}

// Whether the operand's value depends on the register `reg` (a data or address
// register operand): it is that register, or reaches memory through it as base or
// index. A store into the register leaves such an operand standing for something
// else.
inline bool reads_register(const operand* op, const operand* reg) {
    if (op == nullptr || reg == nullptr) return false;
    if (reg->mode == mode_data_reg) {
        switch (op->mode) {
            case mode_data_reg:
            case mode_pc_index:
                return op->reg == reg->reg;
            case mode_index_data:
                return op->index_reg == reg->reg;
            default:
                return false;
        }
    }
    if (reg->mode != mode_addr_reg) return false;
    switch (op->mode) {
        case mode_index_addr:
            return op->reg == reg->reg || op->index_reg == reg->reg;
        case mode_addr_reg:
        case mode_addr_indirect:
        case mode_post_increment:
        case mode_pre_decrement:
        case mode_displacement:
        case mode_index_data:
            return op->reg == reg->reg;
        default:
            return false;
    }
}

// The bit of the acceptable sets that takes an operand of each mode as it is: none
// for the modes no set takes (the stack modes, a register mask).
constexpr int16_t accept_mode_count = 16;
constexpr std::array<int16_t, accept_mode_count> accept_bit_of_mode = [] {
    std::array<int16_t, accept_mode_count> bits{};
    for (int16_t mode = 0; mode < accept_mode_count; ++mode) {
        if (mode == mode_data_reg) bits[mode] = accept_dreg;
        else if (mode == mode_addr_reg) bits[mode] = accept_areg;
        else if (mode == mode_immediate) bits[mode] = accept_immediate;
        else if (is_memory_mode(mode)) bits[mode] = accept_memory;
    }
    return bits;
}();

// Whether an operand of the mode is one the set accepts as it is.
inline bool mode_acceptable(int16_t mode, int16_t set) {
    return static_cast<uint16_t>(mode) < accept_mode_count &&
           (set & accept_bit_of_mode[static_cast<size_t>(mode)]) != 0;
}

// ---- operands.cpp -------------------------------------------------------------------

// A new zero-filled operand (in the scratch storage, as every operand the code
// generator makes).
operand* new_operand();

// The nodes the code generator makes for the constants of its operands, as
// new_value_node, new_offset_node, new_node and new_name_node make them, but in the
// scratch storage with the operands that refer to them.
constexpr node_storage in_scratch = scratch_space<expr_node>;

inline expr_node* scratch_value_node(int16_t kind, int32_t value) {
    return new_value_node<in_scratch>(kind, value);
}

inline expr_node* scratch_offset_node(int32_t bytes) {
    return new_offset_node<in_scratch>(bytes);
}

// The sum of two constants (an address and a byte count).
inline expr_node* scratch_sum_node(expr_node* left, expr_node* right) {
    return new_node<in_scratch>(node_add, left, right);
}

// The address of a global or external symbol, or of a name given as text.
inline expr_node* scratch_name_node(symbol* s) {
    return new_name_node<in_scratch>(s);
}

inline expr_node* scratch_name_node(const char* name) {
    return new_name_node<in_scratch>(name);
}

// ---- expressions.cpp ----------------------------------------------------------------

// The part of make_legal that moves the operand into a new temporary; returns the
// operand.
operand* move_into_temp(operand* op, int16_t set, int16_t size);

// Makes the operand acceptable to the set: one the set accepts stays as it is
// (unless the set asks for a temporary of the generator's own and the operand is
// not one), any other is moved into a temporary. Returns the operand, so that a
// routine ending in it makes the move its last call and keeps nothing across it.
inline operand* legal_result(operand* op, int16_t set, int16_t size) {
    // Most operands stay, so the test is made inline.
    if (op == nullptr) return nullptr;
    bool must_copy = (set & need_temp) != 0 && op->is_temp == 0;
    if (!must_copy && mode_acceptable(op->mode, set)) return op;
    return move_into_temp(op, set, size);
}

inline void make_legal(operand* op, int16_t set, int16_t size) {
    legal_result(op, set, size);
}

// emit_instruction for the patterns: a byte-sized instruction whose immediate source
// lies outside -128..255 takes the low-order byte of the constant, as the processor
// would, so that the assembler accepts the line; a word-sized one whose immediate is
// a byte count beyond 16 bits takes its low-order word.
const operand* byte_source(const operand* source);
const operand* word_source(const operand* source);
inline instruction* emit_code(int16_t opc, int16_t length, const operand* source,
                              const operand* destination) {
    if (length == 1 && is_immediate(source)) source = byte_source(source);
    if (length == 2 && is_immediate(source)) source = word_source(source);
    return emit_instruction(opc, length, source, destination);
}

// Moves an address register's value into a data temporary (for instructions that
// take no address register as their source: muls, divs, and, or).
void move_to_data_temp(operand* op);

// A memory operand used at a smaller size than the object it addresses is moved to
// the object's low-order bytes (this processor stores the most significant byte
// first).
void address_low_order_part(operand* op, int16_t object_size, int16_t used_size);

// Emits a shift whose immediate count the processor cannot encode (outside 1..8)
// through a data temporary holding the count; other shifts are emitted as they are.
void emit_shift(int16_t opc, int16_t length, operand* count, operand* target);

// ---- temps.cpp ----------------------------------------------------------------------

// Before a call, which may change %d0-%d2 and %a0-%a1: pushes every temporary still
// in use, as taking and giving back every temporary register in turn (two address
// temporaries, then three data temporaries) would; restore_temp pops them where
// they are used.
void save_temps_for_call();

// Conditional code inside an expression (the choice and the value of a condition)
// runs only on some paths, while the temporaries' window is one state for all of
// them. A push of a live value that the code inside such a construct emits would
// therefore happen on one path only. mark_temps notes the state before the
// construct; hoist_outer_pushes afterwards moves every push of a value that was
// live before the construct to the construct's start, so that all paths leave the
// machine stack alike. Code without such pushes is left exactly as it was.
struct temp_mark {
    instruction* before;  // the last entry before the construct, or none
    size_t pushes;        // pushes logged before the construct
    int16_t data_depth;
    int16_t addr_depth;
};
temp_mark mark_temps();
void hoist_outer_pushes(const temp_mark& mark);

// ---- statements.cpp -----------------------------------------------------------------

// The mark of a break or continue label that is taken only when a break or continue
// statement needs it (see gen_statements).
constexpr int32_t lazy_label = -2;
