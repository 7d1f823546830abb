// Code generation: operands and addressing modes, the temporary registers, and the
// code for expressions, conditions, assignments, statements and whole functions.
#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "driver/driver.h"
#include "stmt/stmt.h"

// ---- operands.cpp: operands and addressing modes ------------------------------------

enum address_mode : int8_t {
    mode_data_reg = 0,        // Dn
    mode_addr_reg = 1,        // An
    mode_addr_indirect = 2,   // (An)
    mode_post_increment = 3,  // (An)+
    mode_pre_decrement = 4,   // -(An)
    mode_displacement = 5,    // d16(An)
    mode_index_data = 6,      // d8(An,Dm.L)
    mode_pc_index = 7,        // d(Dn,%pc)
    mode_absolute = 8,        // absolute address, label or plain value
    mode_immediate = 9,       // #data
    mode_register_mask = 10,  // register list of movm
    mode_index_addr = 12,     // d8(An,Am.L)
};

// One operand of a 68000 instruction. Registers are numbered 0-7 within the class
// the mode gives. `value` is the constant part (an expression node) of modes 5-9 and
// 12; the register mask of mode_register_mask is kept in `mask`. The small fields
// come first and fill one word together, so that a copy of an operand (every
// emitted instruction takes two) is two words.
struct operand {
    int8_t mode;
    int8_t reg;
    int8_t index_reg;
    uint8_t is_temp;     // loaded into a temporary that the code generator owns
    int16_t temp_depth;  // position of that temporary on its stack
    uint16_t mask;
    expr_node* value;
    static constexpr int16_t design_size = 8;
};

// Sets the small fields of an operand, in one store of a word.
inline void set_operand_head(operand* op, int8_t mode, int8_t reg, int16_t temp_depth,
                             int8_t index_reg = 0, uint8_t is_temp = 0, uint16_t mask = 0) {
    // An operand is copied soon after it is made or changed (every emitted
    // instruction copies its operands, a word at a time), and a wide load of fields
    // that were just stored one at a time has to wait until those stores are done.
    if constexpr (std::endian::native == std::endian::little) {
        static_assert(offsetof(operand, mode) == 0 && offsetof(operand, reg) == 1 &&
                      offsetof(operand, index_reg) == 2 && offsetof(operand, is_temp) == 3 &&
                      offsetof(operand, temp_depth) == 4 && offsetof(operand, mask) == 6 &&
                      offsetof(operand, value) == 8);
        const uint64_t head = static_cast<uint64_t>(static_cast<uint8_t>(mode)) |
                              static_cast<uint64_t>(static_cast<uint8_t>(reg)) << 8 |
                              static_cast<uint64_t>(static_cast<uint8_t>(index_reg)) << 16 |
                              static_cast<uint64_t>(is_temp) << 24 |
                              static_cast<uint64_t>(static_cast<uint16_t>(temp_depth)) << 32 |
                              static_cast<uint64_t>(mask) << 48;
        std::memcpy(op, &head, sizeof head);
    } else {
        op->mode = mode;
        op->reg = reg;
        op->index_reg = index_reg;
        op->is_temp = is_temp;
        op->temp_depth = temp_depth;
        op->mask = mask;
    }
}

// The operands the code generator makes, and the nodes it makes for their
// constants, live in the scratch storage (see driver.h): an instruction holds
// copies of its operands, so nothing refers to them once the instructions that
// use them are written. They are charged to the pool all the same.

// A new operand with the given fields, every other one zero; each field is stored
// once, the small ones together.
inline operand* new_filled_operand(int8_t mode, int8_t reg, int16_t temp_depth, expr_node* value) {
    auto* op = new (scratch_space<operand>()) operand;
    set_operand_head(op, mode, reg, temp_depth);
    op->value = value;
    return op;
}

extern operand push_operand;  // -(%a7)
extern operand pop_operand;   // (%a7)+

operand* make_label_operand(int32_t label);
operand* make_immediate(int16_t value);
// An immediate byte count (a pointer's step): make_immediate when it fits 16 bits,
// else the whole 32-bit count.
operand* make_byte_count_immediate(int32_t bytes);
operand* make_absolute(expr_node* constant);
operand* make_number_operand(int16_t value);
operand* make_name_operand(const char* name);
operand* make_data_reg(int16_t reg);
operand* make_addr_reg(int16_t reg);
operand* make_register_mask(uint16_t mask);
bool is_integer_constant(const expr_node* node);

// ---- temps.cpp: the temporary registers ---------------------------------------------

extern int16_t data_temp_depth;
extern int16_t addr_temp_depth;
extern int16_t data_window_top;
extern int16_t addr_window_top;

constexpr int16_t data_temp_count = 3;
constexpr int16_t addr_temp_count = 2;

void reset_temps();
operand* alloc_data_temp();
operand* alloc_addr_temp();

// An operand whose register is one of the data temporaries %d0-%d2 or the address
// temporaries %a0-%a1 (by mode and register number alone).
inline bool occupies_data_temp(const operand* op) {
    return op != nullptr && op->mode == mode_data_reg && op->reg >= 0 && op->reg < data_temp_count;
}

inline bool occupies_addr_temp(const operand* op) {
    return op != nullptr && op->mode != mode_data_reg && op->mode != mode_absolute &&
           op->mode != mode_immediate && op->reg >= 0 && op->reg < addr_temp_count;
}

// Gives back the temporary the operand occupies, if any (as occupies_data_temp and
// occupies_addr_temp tell, the mode looked at once).
inline void free_temp(const operand* op) {
    // Nearly every operand passes through here, so the test is made inline.
    if (op == nullptr) return;
    const auto reg = static_cast<uint8_t>(op->reg);
    switch (op->mode) {
        case mode_data_reg:
            if (reg < data_temp_count) --data_temp_depth;
            return;
        case mode_absolute:
        case mode_immediate:
            return;
        default:
            if (reg < addr_temp_count) --addr_temp_depth;
            return;
    }
}

// Pops or reads back the value of a temporary that was pushed (see restore_temp).
void bring_back_data_temp(const operand* op);
void bring_back_addr_temp(const operand* op);

// Brings the value of a temporary back into its register when it was pushed to
// free the register.
inline void restore_temp(const operand* op) {
    // It seldom was, so that test is made inline.
    if (occupies_data_temp(op)) {
        if (op->temp_depth <= data_window_top - data_temp_count) bring_back_data_temp(op);
    } else if (occupies_addr_temp(op)) {
        if (op->temp_depth <= addr_window_top - addr_temp_count) bring_back_addr_temp(op);
    }
}

// ---- expressions.cpp: expression code -----------------------------------------------

// The acceptable sets of gen_expr: the operand forms the caller's instruction can
// take, and what it asks besides.
enum accept_set : int16_t {
    accept_dreg = 0x01,
    accept_areg = 0x02,
    accept_memory = 0x04,
    accept_immediate = 0x08,
    need_temp = 0x10,
    value_ignored = 0x20,
    accept_any = 0x0F,
};

operand* gen_expr(expr_node* node, int16_t set, int16_t size);
int16_t natural_size(const expr_node* node);
void widen_operand(operand* op, int16_t natural, int16_t wanted, int16_t set);

// ---- conditions.cpp: conditional branches -------------------------------------------

void gen_jump_if_true(expr_node* node, int32_t label);
void gen_jump_if_false(expr_node* node, int32_t label);
void gen_compare(expr_node* node);

// ---- assignments.cpp: assignment code -----------------------------------------------

// The assignment patterns, called by gen_expr for the storing node kinds.
operand* gen_assignment(expr_node* node, int16_t set, int16_t size);

// ---- statements.cpp: statement and function code ------------------------------------

// Set by the option -msysv: the code may also be called from code that follows the
// m68k System V convention (gcc, the C library), which expects a called function to
// keep %d2 and reads a pointer result from %a0. Every function then saves and
// restores %d2 when it uses it, and copies its result into %a0 as well.
extern bool sysv_convention;

void gen_function_code(stmt_node* body);
void gen_statements(stmt_node* first);
void gen_return(stmt_node* statement);
// A call of a run-time routine, declared as an external function at its first call.
void call_runtime_routine(const char* name);
