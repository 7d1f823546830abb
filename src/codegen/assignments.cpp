// Assignment code: the patterns of the kinds that store into a target (a load node,
// whose kind gives the width, or a register variable): plain and compound
// assignment and the postfix steps.
#include "codegen/codegen_internal.h"
#include "driver/word16.h"

static int16_t larger(int16_t a, int16_t b) {
    return a > b ? a : b;
}

// The width of the object a target node stores into.
static int16_t target_size(const expr_node* target) {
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
static operand* low_order_copy(const operand* op, int16_t size, int16_t used) {
    if (!is_memory_mode(op->mode) || used >= size) return const_cast<operand*>(op);
    operand* c = new_operand();
    *c = *op;
    address_low_order_part(c, size, used);
    return c;
}

// The result of a pattern that computed its value at w bytes, for a caller that
// wants s: a register is used by its low-order part as it is, a memory operand
// (the target itself, or the right operand of a plain assignment) is moved to the
// low-order bytes of its w-byte object.
static void narrow_result(operand* r, int16_t w, int16_t s) {
    if (s > 0 && s < w) address_low_order_part(r, w, s);
}

// Whether a value, whatever size it is computed at, is already the sign extension
// of its low-order `size` bytes, so that a target of that size keeps it whole. Only
// forms known to be so answer yes: constants and loads no wider than the target,
// the values of assignments and steps whose targets are no wider (each is its
// target's value), truth values, and the bitwise combinations of such values.
static bool fits_target(const expr_node* node, int16_t size) {
    if (node == nullptr) return true;
    switch (node->kind) {
        case node_const:
        case node_load_char:
        case node_load_short:
        case node_assign:
        case node_post_inc:
        case node_post_dec:
            return natural_size(node) <= size;
        case node_add_assign:
        case node_sub_assign:
        case node_mul_assign:
        case node_div_assign:
        case node_rem_assign:
        case node_shl_assign:
        case node_shr_assign:
        case node_and_assign:
        case node_or_assign:
            return natural_size(node->left) <= size;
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
            return false;
    }
}

// Turns r, a value held at w bytes whose low-order b bytes were stored into a
// narrower target, into the stored value sign-extended back to w bytes, as a load
// of the target would give it (x = (c = 300) gives 44 for a char c). A constant is
// cut at once; any other value is extended in a data temporary of its own.
static void extend_stored_part(operand* r, int16_t b, int16_t w) {
    if (is_immediate(r) && is_integer_constant(r->value)) {
        int16_t v = node_value16(r->value);
        if (b == 1) v = sign_extend8(static_cast<uint8_t>(low16(v) & 0xFFu));
        r->value = new_value_node(node_const, v);
        return;
    }
    if (!occupies_data_temp(r)) {
        // Memory is read at the stored low-order bytes; a register variable or an
        // address is copied whole.
        int16_t n = w;
        if (is_memory_mode(r->mode)) {
            address_low_order_part(r, w, b);
            n = b;
        }
        move_into_temp(r, accept_dreg, n);
    }
    widen_operand(r, b, w, accept_dreg);
}

static operand* gen_plain_assignment(expr_node* node, int16_t set, int16_t s) {
    int16_t b = target_size(node->left);
    int16_t w = larger(s, b);
    operand* r = gen_expr(node->right, accept_any, w);
    if (r == nullptr) return nullptr;
    if (b == 1) move_to_data_temp(r);  // no byte move from an address register
    operand* c = gen_expr(node->left, accept_any, b);
    if (c == nullptr) return nullptr;
    restore_temp(r);
    // A memory value held at w bytes gives its low-order b bytes to the target.
    emit_code(opc_move, b, low_order_copy(r, w, b), c);
    free_temp(c);
    // A value read through the register just stored into (s = s->next with s in
    // %a2 reads (%a2)) would be read again through the new contents. The register
    // holds the value now, as a long as wide as any size wanted of it, so it
    // stands for the value instead.
    if (reads_register(r, c)) {
        free_temp(r);
        r = c;
    }
    // The value is the one the target now holds: wanted wider than the target, a
    // value that the target may have cut is cut likewise and extended again.
    if (w > b && (set & value_ignored) == 0 && !fits_target(node->right, b)) {
        extend_stored_part(r, b, w);
    }
    make_legal(r, set, w);
    narrow_result(r, w, s);
    return r;
}

// Widens the stored value of a compound assignment to the size the caller wants.
static void widen_result(operand* r, int16_t n, int16_t w) {
    if (n == 1) widen_operand(r, n, w, accept_dreg);
    if (n == 2) widen_operand(r, n, w, accept_areg);
}

static operand* gen_add_assignment(expr_node* node, int16_t opc, int16_t set, int16_t s) {
    int16_t n = natural_size(node->left);
    int16_t w = larger(s, n);
    operand* r = gen_expr(node->left, accept_any, n);
    if (r == nullptr) return nullptr;
    operand* q = gen_expr(node->right, accept_dreg | accept_areg | accept_immediate, w);
    if (q == nullptr) return nullptr;
    // Only a data register is added to memory, and no byte is added from an
    // address register.
    if (is_addr_reg(q) && (n == 1 || is_memory_mode(r->mode))) move_to_data_temp(q);
    restore_temp(r);
    emit_code(opc, n, q, r);
    free_temp(q);
    widen_result(r, n, w);
    make_legal(r, set, w);
    narrow_result(r, w, s);
    return r;
}

static operand* gen_logical_assignment(expr_node* node, int16_t opc, int16_t set, int16_t s) {
    int16_t n = natural_size(node->left);
    int16_t w = larger(s, n);
    operand* r = gen_expr(node->left, accept_any, n);
    if (r == nullptr) return nullptr;
    operand* q = gen_expr(node->right, accept_dreg | accept_immediate, w);
    if (q == nullptr) return nullptr;
    restore_temp(r);
    if (is_addr_reg(r)) {
        operand* t = alloc_data_temp();
        emit_instruction(opc_move, 4, r, t);
        emit_code(opc, w, q, t);
        emit_instruction(opc_move, w, t, r);
        free_temp(t);
    } else {
        emit_code(opc, n, q, r);
    }
    free_temp(q);
    widen_result(r, n, w);
    make_legal(r, set, w);
    narrow_result(r, w, s);
    return r;
}

static operand* gen_shift_assignment(expr_node* node, int16_t opc, int16_t set, int16_t s) {
    int16_t n = natural_size(node->left);
    int16_t w = larger(s, n);
    operand* r = gen_expr(node->left, accept_any, n);
    if (r == nullptr) return nullptr;
    operand* t = r;
    if (!is_data_reg(r)) {
        t = alloc_data_temp();
        emit_instruction(opc_move, n, r, t);
    }
    operand* q = gen_expr(node->right, accept_dreg | accept_immediate, w);
    if (q == nullptr) return nullptr;
    restore_temp(t);
    emit_shift(opc, n, q, t);
    free_temp(q);
    if (t != r) {
        // The count may have needed the target's address register meanwhile.
        restore_temp(r);
        emit_instruction(opc_move, n, t, r);
        free_temp(t);
    }
    widen_result(r, n, w);
    make_legal(r, set, w);
    narrow_result(r, w, s);
    return r;
}

static operand* gen_multiply_assignment(expr_node* node, int16_t set, int16_t s) {
    int16_t n = natural_size(node->left);
    operand* r = gen_expr(node->right, accept_dreg | need_temp, 2);
    if (r == nullptr) return nullptr;
    operand* c = gen_expr(node->left, accept_any, n);
    if (c == nullptr) return nullptr;
    operand* t;
    if (n == 1 || is_addr_reg(c)) {
        t = alloc_data_temp();
        emit_instruction(opc_move, n, c, t);
        if (n == 1) emit_instruction(opc_ext, 2, t, nullptr);
        free_temp(t);
    } else {
        t = low_order_copy(c, n, 2);  // muls reads the word of lower order
    }
    restore_temp(r);
    emit_instruction(opc_muls, 0, t, r);
    emit_instruction(opc_move, n, r, c);
    free_temp(c);
    // The value is the target's: the low-order part of the product, extended.
    if (s > n && (set & value_ignored) == 0) widen_operand(r, n, s, accept_dreg);
    make_legal(r, set, s);
    return r;
}

static operand* gen_divide_assignment(expr_node* node, bool remainder, int16_t set, int16_t s) {
    int16_t n = natural_size(node->left);
    operand* r = alloc_data_temp();
    operand* c = gen_expr(node->left, accept_any, n);
    if (c == nullptr) return nullptr;
    restore_temp(r);
    emit_instruction(opc_move, n, c, r);
    widen_operand(r, n, 4, set);
    operand* q = gen_expr(node->right, accept_dreg | accept_memory | accept_immediate, 2);
    if (q == nullptr) return nullptr;
    restore_temp(c);
    restore_temp(r);
    emit_instruction(opc_divs, 0, q, r);
    free_temp(q);
    if (remainder) emit_instruction(opc_swap, 0, r, nullptr);
    emit_instruction(opc_ext, 4, r, nullptr);
    emit_instruction(opc_move, n, r, c);
    free_temp(c);
    // A remainder fits its target, and so does a word quotient; a byte quotient can
    // be 128 (-128 / -1), which the target holds as -128.
    if (!remainder && n == 1 && s > n && (set & value_ignored) == 0) {
        widen_operand(r, n, s, accept_dreg);
    }
    make_legal(r, set, s);
    return r;
}

static operand* gen_postfix_step(expr_node* node, int16_t opc, int16_t set, int16_t s) {
    int16_t n = natural_size(node->left);
    // The step of a pointer is its element size, which may lie beyond 16 bits.
    operand* step = make_byte_count_immediate(node->value);
    if ((set & value_ignored) != 0) {
        // The operand is returned still holding its temporary: the caller that
        // ignores the value gives it back (a sequence frees its left operand), so
        // freeing it here as well would free it twice.
        operand* r = gen_expr(node->left, accept_any, n);
        if (r == nullptr) return nullptr;
        emit_code(opc, n, step, r);
        return r;
    }
    operand* t = (set & accept_dreg) != 0 ? alloc_data_temp() : alloc_addr_temp();
    operand* c = gen_expr(node->left, accept_any, n);
    if (c == nullptr) return nullptr;
    restore_temp(t);
    if (is_addr_reg(t) && n == 1) {
        // A byte reaches an address register through a data register, extended.
        operand* q = alloc_data_temp();
        emit_instruction(opc_move, 1, c, q);
        emit_instruction(opc_ext, 2, q, nullptr);
        emit_instruction(opc_move, 2, q, t);
        free_temp(q);
    } else {
        emit_instruction(opc_move, n, c, t);
    }
    emit_code(opc, n, step, c);
    free_temp(c);
    widen_operand(t, n, s, accept_any);
    return t;
}

operand* gen_assignment(expr_node* node, int16_t set, int16_t s) {
    switch (node->kind) {
        case node_assign:
            return gen_plain_assignment(node, set, s);
        case node_add_assign:
            return gen_add_assignment(node, opc_add, set, s);
        case node_sub_assign:
            return gen_add_assignment(node, opc_sub, set, s);
        case node_and_assign:
            return gen_logical_assignment(node, opc_and, set, s);
        case node_or_assign:
            return gen_logical_assignment(node, opc_or, set, s);
        case node_shl_assign:
            return gen_shift_assignment(node, opc_asl, set, s);
        case node_shr_assign:
            return gen_shift_assignment(node, opc_asr, set, s);
        case node_mul_assign:
            return gen_multiply_assignment(node, set, s);
        case node_div_assign:
            return gen_divide_assignment(node, false, set, s);
        case node_rem_assign:
            return gen_divide_assignment(node, true, set, s);
        case node_post_inc:
            return gen_postfix_step(node, opc_add, set, s);
        case node_post_dec:
            return gen_postfix_step(node, opc_sub, set, s);
        default:
            return nullptr;
    }
}
