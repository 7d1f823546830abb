// Operands: the two fixed stack operands and the small constructors the code
// generator uses for registers, labels, immediates, names and register masks.
#include "codegen/codegen.h"

#include "codegen/codegen_internal.h"
#include "driver/driver.h"
#include "expr/expr.h"

// -(%a7) and (%a7)+: shared by every push and pop, never changed.
operand push_operand{mode_pre_decrement, 7, 0, 0, 0, 0, nullptr};
operand pop_operand{mode_post_increment, 7, 0, 0, 0, 0, nullptr};

operand* new_operand() {
    return new (scratch_space<operand>()) operand{};
}

// A numbered label as a branch target or a switch table entry: L%n.
operand* make_label_operand(int32_t label) {
    return make_absolute(scratch_value_node(node_label_addr, label));
}

operand* make_immediate(int16_t value) {
    // The operand is taken from the pool before its constant, as the pool's
    // accounting has always had them.
    operand* op = new_filled_operand(mode_immediate, 0, 0, nullptr);
    op->value = scratch_value_node(node_const, value);
    return op;
}

operand* make_byte_count_immediate(int32_t bytes) {
    if (bytes >= INT16_MIN && bytes <= INT16_MAX) return make_immediate(static_cast<int16_t>(bytes));
    return new_filled_operand(mode_immediate, 0, 0, scratch_offset_node(bytes));
}

operand* make_absolute(expr_node* constant) {
    return new_filled_operand(mode_absolute, 0, 0, constant);
}

// A bare number, as the case values of a switch table are written.
operand* make_number_operand(int16_t value) {
    return make_absolute(scratch_value_node(node_const, value));
}

// A global or external name; the operand refers to the given text without copying.
operand* make_name_operand(const char* name) {
    return make_absolute(scratch_name_node(name));
}

operand* make_data_reg(int16_t reg) {
    return new_filled_operand(mode_data_reg, static_cast<int8_t>(reg), 0, nullptr);
}

operand* make_addr_reg(int16_t reg) {
    return new_filled_operand(mode_addr_reg, static_cast<int8_t>(reg), 0, nullptr);
}

operand* make_register_mask(uint16_t mask) {
    operand* op = new_filled_operand(mode_register_mask, 0, 0, nullptr);
    op->mask = mask;
    return op;
}

// True for any integer constant node, whatever its value: the back end uses only
// its low 16 bits, so a constant displacement is never rejected for its range.
bool is_integer_constant(const expr_node* node) {
    return node != nullptr && node->kind == node_const;
}
