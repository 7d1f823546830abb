// Assignment code: the patterns of the kinds that store into a target (a load node,
// whose kind gives the width, or a register variable): plain and compound
// assignment and the postfix steps.
#include "codegen/codegen_internal.h"
#include "driver/driver.h"

namespace {

int16_t larger(int16_t a, int16_t b) {
    return a > b ? a : b;
}

// The width of the object a target node stores into.
int16_t target_size(const expr_node* target) {
    if (target == nullptr) return 4;
    switch (target->kind) {
        case node_load_char:
            return 1;
        case node_load_short:
            return 2;
        default:
            return 4;
    }
}

// A copy of a memory operand of `size` bytes addressing its low-order `used` bytes.
operand* low_order_copy(const operand* op, int16_t size, int16_t used) {
    if (!is_memory_mode(op->mode) || used >= size) return const_cast<operand*>(op);
    operand* c = new_operand();
    *c = *op;
    address_low_order_part(c, size, used);
    return c;
}

// The result of a pattern that computed its value at `width` bytes, for a caller
// that wants `size`: a register is used by its low-order part as it is, a memory
// operand (the target itself, or the right operand of a plain assignment) is moved
// to the low-order bytes of its object of `width` bytes.
void narrow_result(operand* result, int16_t width, int16_t size) {
    if (size > 0 && size < width) address_low_order_part(result, width, size);
}

// Whether a value, whatever size it is computed at, is already the sign extension
// of its low-order `size` bytes, so that a target of that size keeps it whole. Only
// forms known to be so answer yes: constants and loads no wider than the target,
// the values of assignments and steps whose targets are no wider (each is its
// target's value), truth values, and the bitwise combinations of such values.
bool fits_target(const expr_node* node, int16_t size) {
    if (node == nullptr) return true;
    switch (node->kind) {
        case node_const:
        case node_load_char:
        case node_load_short:
        case node_assign:
        case node_post_inc:
        case node_post_dec:
            return natural_size(node) <= size;
        case node_eq:
        case node_ne:
        case node_lt:
        case node_le:
        case node_gt:
        case node_ge:
        case node_lt_unsigned:
        case node_le_unsigned:
        case node_gt_unsigned:
        case node_ge_unsigned:
        case node_not:
        case node_log_and:
        case node_log_or:
            return true;
        case node_and:
        case node_or:
        case node_xor:
            return fits_target(node->left, size) && fits_target(node->right, size);
        case node_seq:
            return fits_target(node->right, size);
        case node_cond:
            return node->right == nullptr ||
                   (fits_target(node->right->left, size) && fits_target(node->right->right, size));
        default:
            // A compound assignment's value is its target's.
            return is_assignment_kind(node->kind) && natural_size(node->left) <= size;
    }
}

// Turns `result`, a value held at `width` bytes whose low-order `stored_size` bytes
// were stored into a narrower target, into the stored value sign-extended back to
// `width` bytes, as a load of the target would give it (x = (c = 300) gives 44 for a char c). A
// constant is cut at once; any other value is extended in a data temporary of its own.
void extend_stored_part(operand* result, int16_t stored_size, int16_t width) {
    if (is_immediate(result) && is_integer_constant(result->value)) {
        int16_t value = node_value16(result->value);
        if (stored_size == 1) value = sign_extend8(static_cast<uint8_t>(low16(value) & 0xFFu));
        result->value = scratch_value_node(node_const, value);
        return;
    }
    if (!occupies_data_temp(result)) {
        // Memory is read at the stored low-order bytes; a register variable or an
        // address is copied whole.
        int16_t read_size = width;
        if (is_memory_mode(result->mode)) {
            address_low_order_part(result, width, stored_size);
            read_size = stored_size;
        }
        move_into_temp(result, accept_dreg, read_size);
    }
    widen_operand(result, stored_size, width, accept_dreg);
}

operand* gen_plain_assignment(expr_node* node, int16_t set, int16_t size) {
    int16_t stored_size = target_size(node->left);
    int16_t width = larger(size, stored_size);
    operand* result = gen_expr(node->right, accept_any, width);
    if (result == nullptr) return nullptr;
    if (stored_size == 1) move_to_data_temp(result);  // no byte move from an address register
    operand* target = gen_expr(node->left, accept_any, stored_size);
    if (target == nullptr) return nullptr;
    restore_temp(result);
    // A memory value held at `width` bytes gives its low-order bytes to the target.
    emit_code(opc_move, stored_size, low_order_copy(result, width, stored_size), target);
    free_temp(target);
    // A value read through the register just stored into (s = s->next with s in
    // %a2 reads (%a2)) would be read again through the new contents. The register
    // holds the value now, as a long as wide as any size wanted of it, so it
    // stands for the value instead.
    if (reads_register(result, target)) {
        free_temp(result);
        result = target;
    }
    // The value is the one the target now holds: wanted wider than the target, a
    // value that the target may have cut is cut likewise and extended again.
    if (width > stored_size && (set & value_ignored) == 0 &&
        !fits_target(node->right, stored_size)) {
        extend_stored_part(result, stored_size, width);
    }
    make_legal(result, set, width);
    narrow_result(result, width, size);
    return result;
}

// Widens the stored value of a compound assignment to the size the caller wants.
void widen_result(operand* result, int16_t natural, int16_t width) {
    if (natural == 1) widen_operand(result, natural, width, accept_dreg);
    if (natural == 2) widen_operand(result, natural, width, accept_areg);
}

// The value of a compound assignment whose target holds the result: widened to the
// size it was computed at, made acceptable to the caller, and narrowed to what the
// caller wants.
operand* finish_target_value(operand* target, int16_t natural, int16_t width, int16_t set,
                             int16_t size) {
    widen_result(target, natural, width);
    make_legal(target, set, width);
    narrow_result(target, width, size);
    return target;
}

operand* gen_add_assignment(expr_node* node, int16_t opc, int16_t set, int16_t size) {
    int16_t natural = natural_size(node->left);
    int16_t width = larger(size, natural);
    operand* target = gen_expr(node->left, accept_any, natural);
    if (target == nullptr) return nullptr;
    operand* source = gen_expr(node->right, accept_dreg | accept_areg | accept_immediate, width);
    if (source == nullptr) return nullptr;
    // Only a data register is added to memory, and no byte is added from an
    // address register.
    if (is_addr_reg(source) && (natural == 1 || is_memory_mode(target->mode)))
        move_to_data_temp(source);
    restore_temp(target);
    emit_code(opc, natural, source, target);
    free_temp(source);
    return finish_target_value(target, natural, width, set, size);
}

operand* gen_logical_assignment(expr_node* node, int16_t opc, int16_t set, int16_t size) {
    int16_t natural = natural_size(node->left);
    int16_t width = larger(size, natural);
    operand* target = gen_expr(node->left, accept_any, natural);
    if (target == nullptr) return nullptr;
    operand* source = gen_expr(node->right, accept_dreg | accept_immediate, width);
    if (source == nullptr) return nullptr;
    restore_temp(target);
    if (is_addr_reg(target)) {
        operand* temp = alloc_data_temp();
        emit_instruction(opc_move, 4, target, temp);
        emit_code(opc, width, source, temp);
        emit_instruction(opc_move, width, temp, target);
        free_temp(temp);
    } else {
        emit_code(opc, natural, source, target);
    }
    free_temp(source);
    return finish_target_value(target, natural, width, set, size);
}

operand* gen_shift_assignment(expr_node* node, int16_t opc, int16_t set, int16_t size) {
    int16_t natural = natural_size(node->left);
    int16_t width = larger(size, natural);
    operand* target = gen_expr(node->left, accept_any, natural);
    if (target == nullptr) return nullptr;
    operand* shifted = target;
    if (!is_data_reg(target)) {
        shifted = alloc_data_temp();
        emit_instruction(opc_move, natural, target, shifted);
    }
    operand* count = gen_expr(node->right, accept_dreg | accept_immediate, width);
    if (count == nullptr) return nullptr;
    restore_temp(shifted);
    emit_shift(opc, natural, count, shifted);
    free_temp(count);
    if (shifted != target) {
        // The count may have needed the target's address register meanwhile.
        restore_temp(target);
        emit_instruction(opc_move, natural, shifted, target);
        free_temp(shifted);
    }
    return finish_target_value(target, natural, width, set, size);
}

operand* gen_multiply_assignment(expr_node* node, int16_t set, int16_t size) {
    int16_t natural = natural_size(node->left);
    operand* result = gen_expr(node->right, accept_dreg | need_temp, 2);
    if (result == nullptr) return nullptr;
    operand* target = gen_expr(node->left, accept_any, natural);
    if (target == nullptr) return nullptr;
    operand* factor;
    if (natural == 1 || is_addr_reg(target)) {
        factor = alloc_data_temp();
        emit_instruction(opc_move, natural, target, factor);
        if (natural == 1) emit_instruction(opc_ext, 2, factor, nullptr);
        free_temp(factor);
    } else {
        factor = low_order_copy(target, natural, 2);  // muls reads the word of lower order
    }
    restore_temp(result);
    emit_instruction(opc_muls, 0, factor, result);
    emit_instruction(opc_move, natural, result, target);
    free_temp(target);
    // The value is the target's: the low-order part of the product, extended.
    if (size > natural && (set & value_ignored) == 0)
        widen_operand(result, natural, size, accept_dreg);
    return legal_result(result, set, size);
}

operand* gen_divide_assignment(expr_node* node, bool remainder, int16_t set, int16_t size) {
    int16_t natural = natural_size(node->left);
    operand* result = alloc_data_temp();
    operand* target = gen_expr(node->left, accept_any, natural);
    if (target == nullptr) return nullptr;
    restore_temp(result);
    emit_instruction(opc_move, natural, target, result);
    widen_operand(result, natural, 4, set);
    operand* divisor = gen_expr(node->right, accept_dreg | accept_memory | accept_immediate, 2);
    if (divisor == nullptr) return nullptr;
    restore_temp(target);
    restore_temp(result);
    emit_instruction(opc_divs, 0, divisor, result);
    free_temp(divisor);
    if (remainder) emit_instruction(opc_swap, 0, result, nullptr);
    emit_instruction(opc_ext, 4, result, nullptr);
    emit_instruction(opc_move, natural, result, target);
    free_temp(target);
    // A remainder fits its target, and so does a word quotient; a byte quotient can
    // be 128 (-128 / -1), which the target holds as -128.
    if (!remainder && natural == 1 && size > natural && (set & value_ignored) == 0) {
        widen_operand(result, natural, size, accept_dreg);
    }
    return legal_result(result, set, size);
}

operand* gen_postfix_step(expr_node* node, int16_t opc, int16_t set, int16_t size) {
    int16_t natural = natural_size(node->left);
    // The step of a pointer is its element size, which may lie beyond 16 bits.
    operand* step = make_byte_count_immediate(node->value);
    if ((set & value_ignored) != 0) {
        // The operand is returned still holding its temporary: the caller that
        // ignores the value gives it back (a sequence frees its left operand), so
        // freeing it here as well would free it twice.
        operand* target = gen_expr(node->left, accept_any, natural);
        if (target == nullptr) return nullptr;
        emit_code(opc, natural, step, target);
        return target;
    }
    operand* result = (set & accept_dreg) != 0 ? alloc_data_temp() : alloc_addr_temp();
    operand* target = gen_expr(node->left, accept_any, natural);
    if (target == nullptr) return nullptr;
    restore_temp(result);
    if (is_addr_reg(result) && natural == 1) {
        // A byte reaches an address register through a data register, extended.
        operand* byte_temp = alloc_data_temp();
        emit_instruction(opc_move, 1, target, byte_temp);
        emit_instruction(opc_ext, 2, byte_temp, nullptr);
        emit_instruction(opc_move, 2, byte_temp, result);
        free_temp(byte_temp);
    } else {
        emit_instruction(opc_move, natural, target, result);
    }
    emit_code(opc, natural, step, target);
    free_temp(target);
    widen_operand(result, natural, size, accept_any);
    return result;
}

}  // namespace

[[gnu::noinline]] operand* gen_assignment(expr_node* node, int16_t set, int16_t size) {
    switch (node->kind) {
        case node_assign:
            return gen_plain_assignment(node, set, size);
        case node_add_assign:
            return gen_add_assignment(node, opc_add, set, size);
        case node_sub_assign:
            return gen_add_assignment(node, opc_sub, set, size);
        case node_and_assign:
            return gen_logical_assignment(node, opc_and, set, size);
        case node_or_assign:
            return gen_logical_assignment(node, opc_or, set, size);
        case node_shl_assign:
            return gen_shift_assignment(node, opc_asl, set, size);
        case node_shr_assign:
            return gen_shift_assignment(node, opc_asr, set, size);
        case node_mul_assign:
            return gen_multiply_assignment(node, set, size);
        case node_div_assign:
            return gen_divide_assignment(node, false, set, size);
        case node_rem_assign:
            return gen_divide_assignment(node, true, set, size);
        case node_post_inc:
            return gen_postfix_step(node, opc_add, set, size);
        case node_post_dec:
            return gen_postfix_step(node, opc_sub, set, size);
        default:
            return nullptr;
    }
}
