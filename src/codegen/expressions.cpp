// Expression code: gen_expr turns an expression tree into instructions and returns
// the operand that holds its value. Every operator has one fixed pattern; operands
// are generated with the sets their instruction allows and the result is then made
// legal for the caller. The assignment kinds have their patterns in assignments.cpp,
// the condition values use the branches of conditions.cpp.
#include "codegen/codegen_internal.h"
#include "driver/driver.h"
#include "driver/pools.h"
#include "driver/word16.h"
#include "optimize/optimize.h"

static bool is_integer_immediate(const operand* op) {
    return is_immediate(op) && is_integer_constant(op->value);
}

// The immediate source of a byte-sized instruction (see emit_code): itself, or a
// copy holding the low-order byte of its constant when that lies outside -128..255.
const operand* byte_source(const operand* source) {
    if (!is_integer_constant(source->value)) return source;
    int16_t v = node_value16(source->value);
    if (v >= -128 && v <= 255 && !is_long_constant(source->value)) return source;
    operand* byte = new_operand();
    *byte = *source;
    byte->value = new_value_node(node_const, sign_extend8(static_cast<uint8_t>(low16(v) & 0xFFu)));
    return byte;
}

// The immediate source of a word-sized instruction (see emit_code): itself, or,
// for a byte count beyond 16 bits, a copy holding its low-order word.
const operand* word_source(const operand* source) {
    if (!is_long_constant(source->value)) return source;
    operand* word = new_operand();
    *word = *source;
    word->value = new_value_node(node_const, node_value16(source->value));
    return word;
}

// ---- Natural size --------------------------------------------------------------------

static int16_t larger(int16_t a, int16_t b) {
    return a > b ? a : b;
}

// How natural_size treats each kind of node: a fixed size (1, 2 or 4), or one of
// the rules below. Kinds without an entry are faults.
enum size_rule : uint8_t {
    size_fault = 0,
    size_constant = 5,    // 1 when the value fits a byte, else 2
    size_of_left = 6,     // the size of the left operand
    size_of_right = 7,    // the size of the right operand
    size_of_larger = 8,   // the larger of the sizes of both operands
};

constexpr int16_t size_rule_kinds = node_lt_unsigned + 1;

constexpr std::array<uint8_t, size_rule_kinds> size_rules = [] {
    std::array<uint8_t, size_rule_kinds> rules{};
    // The operators first; the kinds within their range that follow one operand
    // take their own entries below.
    for (int16_t kind = node_add; kind <= node_lt_unsigned; ++kind) rules[kind] = size_of_larger;
    rules[node_seq] = size_of_right;
    rules[node_cond] = size_of_right;
    rules[node_const] = size_constant;
    for (int16_t kind : {node_label_addr, node_name_addr, node_auto_addr, node_call, node_register,
                         node_load_long})
        rules[kind] = 4;
    rules[node_load_char] = 1;
    rules[node_load_short] = 2;
    for (int16_t kind :
         {node_assign, node_neg, node_not, node_compl, node_post_inc, node_post_dec})
        rules[kind] = size_of_left;
    return rules;
}();

// The size a value naturally has. The operands a node's size depends on are followed
// in a loop, carrying the largest size met so far; only the right operand of a
// binary operator is measured by a call, before the left one (sizes are never
// negative, so a fault or a missing node, which count 0, leave the size as it is).
int16_t natural_size(const expr_node* node) {
    int16_t size = 0;
    while (node != nullptr) {
        const uint8_t rule = static_cast<uint16_t>(node->kind) < size_rule_kinds
                                 ? size_rules[static_cast<size_t>(node->kind)]
                                 : uint8_t{size_fault};
        switch (rule) {
            case 1:
            case 2:
            case 4:
                return larger(size, rule);
            case size_constant: {
                if (is_long_constant(node)) return 4;
                const int16_t v = wrap16(node->value);
                return larger(size, (v >= -128 && v <= 127) ? 1 : 2);
            }
            case size_of_left:
                node = node->left;
                break;
            case size_of_right:
                node = node->right;
                break;
            case size_of_larger:
                size = larger(size, natural_size(node->right));
                node = node->left;
                break;
            default:
                console("DIAG - natural size error.\n");
                return size;
        }
    }
    return size;
}

// ---- Making operands legal -------------------------------------------------------------

// A byte move cannot read an address register; the long move reads the same
// low-order byte and the destination is a fresh temporary.
static int16_t move_length_from(const operand* source, int16_t size) {
    return (size == 1 && is_addr_reg(source)) ? 4 : size;
}

void move_into_temp(operand* op, int16_t set, int16_t size) {
    operand* t;
    if ((set & accept_dreg) != 0) {
        free_temp(op);
        t = alloc_data_temp();
        emit_code(opc_move, move_length_from(op, size), op, t);
    } else {
        if (size == 1 && !is_addr_reg(op)) {
            // A byte reaches an address register through a data register, extended.
            free_temp(op);
            operand* q = alloc_data_temp();
            emit_code(opc_move, 1, op, q);
            emit_instruction(opc_ext, 2, q, nullptr);
            set_operand_head(op, q->mode, q->reg, q->temp_depth, op->index_reg, op->is_temp,
                             op->mask);
            size = 2;
        }
        free_temp(op);
        t = alloc_addr_temp();
        emit_code(opc_move, move_length_from(op, size), op, t);
    }
    set_operand_head(op, t->mode, t->reg, t->temp_depth, op->index_reg, 1, op->mask);
}

void move_to_data_temp(operand* op) {
    if (is_addr_reg(op)) make_legal(op, accept_dreg, 4);
}

// ---- Widening and narrowing ------------------------------------------------------------

// The constant part of a memory operand moved by k bytes. An absolute address
// beyond 16 bits (a byte count) moves in 32 bits.
static expr_node* offset_constant(expr_node* constant, int16_t k) {
    if (constant == nullptr) return new_value_node(node_const, k);
    if (is_long_constant(constant)) return new_offset_node(constant->value + k);
    if (constant->kind == node_const || constant->kind == node_auto_addr) {
        return new_value_node(constant->kind, wrap16(node_value16(constant) + k));
    }
    return new_node(node_add, constant, new_value_node(node_const, k));
}

void address_low_order_part(operand* op, int16_t object_size, int16_t used_size) {
    if (op == nullptr || !is_memory_mode(op->mode)) return;
    int16_t k = static_cast<int16_t>(object_size - used_size);
    if (k <= 0) return;
    if (op->mode == mode_addr_indirect) {
        op->mode = mode_displacement;
        op->value = new_value_node(node_const, k);
    } else {
        op->value = offset_constant(op->value, k);
    }
}

void widen_operand(operand* op, int16_t natural, int16_t wanted, int16_t set) {
    if (op == nullptr || natural == wanted) return;
    if (wanted < natural) {
        // Never narrowed by an instruction: a register is used by its low-order
        // part, a memory operand by the low-order bytes of the object.
        address_low_order_part(op, natural, wanted);
        return;
    }
    if (!is_data_reg(op) && !is_addr_reg(op)) {
        make_legal(op, static_cast<int16_t>(set & (accept_dreg | accept_areg)), natural);
    }
    if (is_addr_reg(op)) return;  // a word or long in an address register is a long
    if (natural == 1) emit_instruction(opc_ext, 2, op, nullptr);
    if ((natural == 1 || natural == 2) && wanted == 4) emit_instruction(opc_ext, 4, op, nullptr);
}

// ---- Leaves ---------------------------------------------------------------------------

static operand* gen_constant(expr_node* node) {
    return new_filled_operand(mode_immediate, 0, 0, node);
}

static operand* gen_frame_address(expr_node* node) {
    operand* t = alloc_addr_temp();
    operand* d = new_filled_operand(mode_displacement, 6, 0, node);
    emit_instruction(opc_lea, 0, d, t);
    return t;
}

static operand* gen_register_variable(expr_node* node) {
    int32_t r = node->value;
    return r >= 8 ? make_addr_reg(static_cast<int16_t>(r - 8))
                  : make_data_reg(static_cast<int16_t>(r));
}

// ---- Loads -----------------------------------------------------------------------------

// Adds a byte count beyond 16 bits to the address in the temporary m, which then
// addresses the sum: an add.l of the 32-bit immediate.
static void add_long_offset(operand* m, expr_node* offset) {
    emit_instruction(opc_add, 4, new_filled_operand(mode_immediate, 0, 0, offset), m);
    m->mode = mode_addr_indirect;
}

static bool is_register_node(const expr_node* node, bool address) {
    return node != nullptr && node->kind == node_register && (node->value >= 8) == address;
}

// The memory operand at a constant offset beyond 16 bits from a base address,
// which no displacement can hold: the absolute address name+offset when the base
// is the address of a global or static object, else the base in an address
// temporary of its own with the offset added in 32 bits.
static operand* gen_long_offset(expr_node* base, expr_node* offset) {
    if (base != nullptr && (base->kind == node_name_addr || base->kind == node_label_addr)) {
        return make_absolute(new_node(node_add, base, offset));
    }
    operand* m = gen_expr(base, accept_areg | need_temp, 4);
    if (m == nullptr) return nullptr;
    add_long_offset(m, offset);
    return m;
}

// The memory operand for a load from left + right.
static operand* gen_indexed_address(expr_node* sum) {
    expr_node* left = sum->left;
    expr_node* right = sum->right;
    bool both_registers = left != nullptr && right != nullptr && left->kind == node_register &&
                          right->kind == node_register;
    if (both_registers && (is_register_node(left, true) || is_register_node(right, true))) {
        operand* m;
        if (is_register_node(left, true)) {
            m = gen_expr(left, accept_areg, 4);
            operand* i = gen_expr(right, accept_dreg | accept_areg, 4);
            if (m == nullptr || i == nullptr) return nullptr;
            m->mode = is_data_reg(i) ? mode_index_data : mode_index_addr;
            m->index_reg = i->reg;
        } else {
            m = gen_expr(right, accept_areg, 4);
            if (m == nullptr) return nullptr;
            m->index_reg = static_cast<int8_t>(left->value);
            m->mode = mode_index_data;
        }
        m->value = new_value_node(node_const, 0);
        return m;
    }
    operand* b = gen_expr(left, accept_areg | accept_immediate, 4);
    if (b == nullptr) return nullptr;
    if (is_integer_immediate(b) && is_long_constant(b->value)) return gen_long_offset(right, b->value);
    if (is_integer_immediate(b)) {
        operand* m = gen_expr(right, accept_areg, 4);
        if (m == nullptr) return nullptr;
        m->mode = mode_displacement;
        m->value = b->value;
        return m;
    }
    operand* r = gen_expr(right, accept_any, 4);
    if (r == nullptr) return nullptr;
    if (is_integer_immediate(r) && is_long_constant(r->value)) {
        // An address constant and an offset beyond 16 bits make an absolute
        // address; any other base takes the offset in 32 bits.
        if (is_immediate(b)) return make_absolute(new_node(node_add, b->value, r->value));
        restore_temp(b);
        make_legal(b, accept_areg | need_temp, 4);
        add_long_offset(b, r->value);
        return b;
    }
    if (is_integer_immediate(r) && is_addr_reg(b)) {
        r->mode = mode_displacement;
        r->reg = b->reg;
        r->temp_depth = b->temp_depth;
        return r;
    }
    restore_temp(b);
    // The base is copied into a new address temporary unless it is one already,
    // and r is given back after the add. When r holds an address temporary
    // itself, the copy would take the depth above r, which r's release then
    // counts as free while the sum still lives there. So a base that sits in an
    // address temporary of its own below r (a frame address, a call's result)
    // is added to where it is, and any other base leaves r to a data temporary
    // first, taken from the top of the address stack.
    if (occupies_addr_temp(r)) {
        if (occupies_addr_temp(b) && b->temp_depth < r->temp_depth) {
            b->is_temp = 1;
        } else {
            make_legal(r, accept_dreg, 4);
        }
    }
    make_legal(b, accept_areg | need_temp, 4);
    emit_instruction(opc_add, 4, r, b);
    b->mode = mode_addr_indirect;
    free_temp(r);
    return b;
}

[[gnu::noinline]] static operand* gen_load(expr_node* node, int16_t set, int16_t s) {
    int16_t b = node->kind == node_load_char ? 1 : node->kind == node_load_short ? 2 : 4;
    expr_node* x = node->left;
    operand* m;
    if (x != nullptr && x->kind == node_add) {
        m = gen_indexed_address(x);
    } else if (x != nullptr && x->kind == node_auto_addr) {
        m = new_filled_operand(mode_displacement, 6, 0, nullptr);
        m->value = new_value_node(node_const, node_value16(x));
    } else {
        m = gen_expr(x, accept_areg | accept_immediate, 4);
        if (m != nullptr) m->mode = is_addr_reg(m) ? mode_addr_indirect : mode_absolute;
    }
    if (m == nullptr) return nullptr;
    widen_operand(m, b, s, set);
    make_legal(m, set, s);
    return m;
}

// ---- Operators ---------------------------------------------------------------------------

[[gnu::noinline]] static operand* gen_arithmetic(expr_node* node, int16_t opc, int16_t set, int16_t s) {
    // An address register may receive a word or long add or subtract; and, or and
    // every byte operation need a data register as destination, so a left operand
    // that arrives in an address register (the word result of a compound
    // assignment) is copied into a data temporary for them.
    int16_t left_set = accept_dreg | need_temp;
    if ((opc == opc_add || opc == opc_sub) && s != 1) left_set |= accept_areg;
    operand* r = gen_expr(node->left, left_set, s);
    if (r == nullptr) return nullptr;
    operand* q = gen_expr(node->right, accept_any, s);
    if (q == nullptr) return nullptr;
    // and and or take no address register as source, nor does any byte operation.
    if (is_addr_reg(q) && (opc == opc_and || opc == opc_or || s == 1)) move_to_data_temp(q);
    restore_temp(r);
    emit_code(opc, s, q, r);
    free_temp(q);
    make_legal(r, set, s);
    return r;
}

[[gnu::noinline]] static operand* gen_exclusive_or(expr_node* node, int16_t set, int16_t s) {
    operand* r = gen_expr(node->left, accept_dreg | need_temp, s);
    if (r == nullptr) return nullptr;
    operand* q = gen_expr(node->right, accept_dreg, s);
    if (q == nullptr) return nullptr;
    restore_temp(r);
    emit_instruction(opc_eor, s, q, r);
    free_temp(q);
    make_legal(r, set, s);
    return r;
}

void emit_shift(int16_t opc, int16_t length, operand* count, operand* target) {
    bool encodable = !is_immediate(count) ||
                     (is_integer_constant(count->value) && node_value16(count->value) >= 1 &&
                      node_value16(count->value) <= 8);
    if (encodable) {
        emit_instruction(opc, length, count, target);
        return;
    }
    // The processor encodes immediate counts 1 to 8 only; others go through a
    // register, which shifts by the same count.
    operand* t = alloc_data_temp();
    emit_instruction(opc_move, 4, count, t);
    emit_instruction(opc, length, t, target);
    free_temp(t);
}

[[gnu::noinline]] static operand* gen_shift(expr_node* node, int16_t opc, int16_t set, int16_t s) {
    // A right shift brings high-order bits down into the low-order part, so it is
    // computed in at least the natural size of its operand even when the caller
    // wants fewer bytes; the caller then uses the register's low-order part.
    // Computed in the caller's smaller size, the shift would read a truncated
    // value (a char given (x & 255) >> 4 would receive -1 for x = 250).
    int16_t w = s;
    if (opc == opc_asr) w = larger(s, natural_size(node->left));
    operand* r = gen_expr(node->left, accept_dreg | need_temp, w);
    if (r == nullptr) return nullptr;
    operand* q = gen_expr(node->right, accept_dreg | accept_immediate, 1);
    if (q == nullptr) return nullptr;
    restore_temp(r);
    emit_shift(opc, w, q, r);
    free_temp(q);
    make_legal(r, set, s);
    return r;
}

[[gnu::noinline]] static operand* gen_unary(expr_node* node, int16_t opc, int16_t set, int16_t s) {
    operand* r = gen_expr(node->left, accept_dreg | need_temp, s);
    if (r == nullptr) return nullptr;
    emit_instruction(opc, s, r, nullptr);
    make_legal(r, set, s);
    return r;
}

// x times a byte count c beyond 16 bits (the size of an element larger than 32767
// bytes). muls multiplies words, so c is split into a signed low word l and a high
// word h, c = h * 65536 + l, and x * c = x * l + ((x * h) << 16) in 32 bits, for the
// 16-bit x that muls reads as every index.
static operand* gen_long_multiply(expr_node* node, int16_t set) {
    const int32_t c = node->right->value;
    const int16_t low = wrap16(c);
    const int16_t high = wrap16((int64_t{c} - low) >> 16);
    operand* r = gen_expr(node->left, accept_dreg | need_temp, 2);
    if (r == nullptr) return nullptr;
    operand* t = r;
    if (low != 0) {
        t = alloc_data_temp();
        restore_temp(r);
        emit_instruction(opc_move, 2, r, t);
        emit_instruction(opc_muls, 0, make_immediate(low), r);
    }
    emit_instruction(opc_muls, 0, make_immediate(high), t);
    emit_instruction(opc_swap, 0, t, nullptr);
    emit_instruction(opc_clr, 2, t, nullptr);
    if (t != r) {
        emit_instruction(opc_add, 4, t, r);
        free_temp(t);
    }
    make_legal(r, set, 4);
    return r;
}

[[gnu::noinline]] static operand* gen_multiply(expr_node* node, int16_t opc, int16_t set) {
    if (node->left != nullptr && node->left->kind == node_const) {
        expr_node* t = node->left;
        node->left = node->right;
        node->right = t;
    }
    if (opc == opc_muls && is_long_constant(node->right)) return gen_long_multiply(node, set);
    operand* r = gen_expr(node->left, accept_dreg | need_temp, 2);
    if (r == nullptr) return nullptr;
    operand* q = gen_expr(node->right, accept_any, 2);
    if (q == nullptr) return nullptr;
    move_to_data_temp(q);  // muls and mulu take no address register
    restore_temp(r);
    emit_instruction(opc, 0, q, r);
    free_temp(q);
    make_legal(r, set, 4);
    return r;
}

[[gnu::noinline]] static operand* gen_divide(expr_node* node, int16_t opc, bool remainder, int16_t set) {
    operand* r = gen_expr(node->left, accept_dreg | need_temp, 4);
    if (r == nullptr) return nullptr;
    operand* q = gen_expr(node->right, accept_any, 2);
    if (q == nullptr) return nullptr;
    move_to_data_temp(q);  // divs and divu take no address register
    restore_temp(r);
    // A divisor beyond 16 bits was reported by the parser; the word is what divides.
    emit_instruction(opc, 0, is_immediate(q) ? word_source(q) : q, r);
    if (remainder) emit_instruction(opc_swap, 0, r, nullptr);
    emit_instruction(opc_ext, 4, r, nullptr);
    // The divisor is given back first: freed after the quotient was made legal,
    // it would give back the depth the quotient had just moved to.
    free_temp(q);
    make_legal(r, set, 4);
    return r;
}

// A comparison or logical operator used as a value: 1 or 0 as a long, in a data
// register, which is where every caller but one that wants an address (the
// address of a load, as in *(char *)(a == b)) can use it; that one gets the value
// moved into an address register.
[[gnu::noinline]] static operand* gen_condition_value(expr_node* node, int16_t set) {
    temp_mark mark = mark_temps();
    int32_t f = new_label();
    int32_t e = new_label();
    gen_jump_if_false(node, f);
    operand* r = alloc_data_temp();
    emit_instruction(opc_moveq, 0, make_immediate(1), r);
    emit_instruction(opc_bra, 0, make_label_operand(e), nullptr);
    emit_label(f);
    emit_instruction(opc_clr, 4, r, nullptr);
    emit_label(e);
    hoist_outer_pushes(mark);
    if ((set & accept_dreg) == 0) make_legal(r, set, 4);
    return r;
}

[[gnu::noinline]] static operand* gen_choice(expr_node* node, int16_t set, int16_t s) {
    temp_mark mark = mark_temps();
    int32_t f = new_label();
    int32_t e = new_label();
    int16_t value_set = static_cast<int16_t>((set & (accept_dreg | accept_areg)) | need_temp);
    expr_node* pair = node->right;
    gen_jump_if_false(node->left, f);
    operand* r = gen_expr(pair != nullptr ? pair->left : nullptr, value_set, s);
    free_temp(r);
    emit_instruction(opc_bra, 0, make_label_operand(e), nullptr);
    emit_label(f);
    operand* v = gen_expr(pair != nullptr ? pair->right : nullptr, value_set, s);
    if (r != nullptr && v != nullptr && !same_location(r, v)) {
        free_temp(v);
        if (is_data_reg(r)) {
            alloc_data_temp();
        } else {
            alloc_addr_temp();
        }
        // A byte move neither reads nor writes an address register.
        int16_t length = (s == 1 && (is_addr_reg(r) || is_addr_reg(v))) ? 4 : s;
        emit_instruction(opc_move, length, v, r);
    }
    emit_label(e);
    hoist_outer_pushes(mark);
    return v != nullptr ? r : nullptr;
}

[[gnu::noinline]] static operand* gen_sequence(expr_node* node, int16_t set, int16_t s) {
    int16_t n = natural_size(node->left);
    operand* x = gen_expr(node->left, accept_any | value_ignored, n);
    if (x == nullptr) return nullptr;
    free_temp(x);
    return gen_expr(node->right, set, s);
}

[[gnu::noinline]] static operand* gen_call(expr_node* node, int16_t set) {
    // Every temporary still in use is pushed before the called function may
    // change %d0-%d2 and %a0-%a1; restore_temp pops them where they are used.
    operand* saved[5] = {alloc_addr_temp(), alloc_addr_temp(), alloc_data_temp(), alloc_data_temp(),
                         alloc_data_temp()};
    for (operand* t : saved)
        free_temp(t);

    bool missing = false;
    int16_t k = 0;
    for (expr_node* arg = node->right; arg != nullptr; arg = arg->right) {
        operand* x = gen_expr(arg->left, accept_any, 4);
        if (x == nullptr) {
            missing = true;
            continue;
        }
        emit_instruction(opc_move, 4, x, &push_operand);
        free_temp(x);
        ++k;
    }
    expr_node* function = node->left;
    if (function != nullptr && function->kind == node_name_addr) {
        emit_instruction(opc_jsr, 0, make_absolute(function), nullptr);
    } else {
        operand* f = gen_expr(function, accept_areg, 4);
        if (f != nullptr) {
            f->mode = mode_addr_indirect;
            free_temp(f);
            emit_instruction(opc_jsr, 0, f, nullptr);
        } else {
            missing = true;
        }
    }
    if (k != 0) emit_instruction(opc_add, 4, make_immediate(wrap16(4 * k)), make_addr_reg(7));
    if (missing) return nullptr;
    operand* r = (set & accept_dreg) != 0 ? alloc_data_temp() : alloc_addr_temp();
    if (!(is_data_reg(r) && r->reg == 0)) emit_instruction(opc_move, 4, make_data_reg(0), r);
    return r;
}

// ---- Dispatch ------------------------------------------------------------------------------

// A leaf's operand, made by `make`, made legal for the set. One routine for each
// kind of leaf, so that none of them looks at the kind again.
template <operand* (*make)(expr_node*)>
[[gnu::noinline]] static operand* gen_leaf(expr_node* node, int16_t set, int16_t s) {
    operand* r = make(node);
    make_legal(r, set, s);
    return r;
}

// Every kind of node is generated by a routine of its own, kept out of line, so that
// this dispatch needs no frame: each case jumps straight to its routine.
operand* gen_expr(expr_node* node, int16_t set, int16_t s) {
    if (node == nullptr) {
        console("DIAG - null node in gen_expr.\n");
        return nullptr;
    }
    switch (node->kind) {
        case node_const:
        case node_label_addr:
        case node_name_addr:
            return gen_leaf<gen_constant>(node, set, s);
        case node_auto_addr:
            return gen_leaf<gen_frame_address>(node, set, s);
        case node_register:
            return gen_leaf<gen_register_variable>(node, set, s);
        case node_load_char:
        case node_load_short:
        case node_load_long:
            return gen_load(node, set, s);
        case node_add:
            return gen_arithmetic(node, opc_add, set, s);
        case node_sub:
            return gen_arithmetic(node, opc_sub, set, s);
        case node_and:
            return gen_arithmetic(node, opc_and, set, s);
        case node_or:
            return gen_arithmetic(node, opc_or, set, s);
        case node_xor:
            return gen_exclusive_or(node, set, s);
        case node_shl:
            return gen_shift(node, opc_asl, set, s);
        case node_shr:
            return gen_shift(node, opc_asr, set, s);
        case node_neg:
            return gen_unary(node, opc_neg, set, s);
        case node_compl:
            return gen_unary(node, opc_not, set, s);
        case node_mul:
            return gen_multiply(node, opc_muls, set);
        case node_mul_unsigned:
            return gen_multiply(node, opc_mulu, set);
        case node_div:
            return gen_divide(node, opc_divs, false, set);
        case node_rem:
            return gen_divide(node, opc_divs, true, set);
        case node_div_unsigned:
            return gen_divide(node, opc_divu, false, set);
        case node_rem_unsigned:
            return gen_divide(node, opc_divu, true, set);
        case node_assign:
        case node_add_assign:
        case node_sub_assign:
        case node_mul_assign:
        case node_div_assign:
        case node_rem_assign:
        case node_shr_assign:
        case node_shl_assign:
        case node_and_assign:
        case node_or_assign:
        case node_post_inc:
        case node_post_dec:
            return gen_assignment(node, set, s);
        case node_eq:
        case node_ne:
        case node_lt:
        case node_le:
        case node_gt:
        case node_ge:
        case node_not:
        case node_log_and:
        case node_log_or:
        case node_gt_unsigned:
        case node_ge_unsigned:
        case node_le_unsigned:
        case node_lt_unsigned:
            return gen_condition_value(node, set);
        case node_cond:
            return gen_choice(node, set, s);
        case node_seq:
            return gen_sequence(node, set, s);
        case node_call:
            return gen_call(node, set);
        default:
            console("DIAG - uncoded node in gen_expr.\n");
            return nullptr;
    }
}
