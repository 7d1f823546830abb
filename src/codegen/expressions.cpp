// Expression code: gen_expr turns an expression tree into instructions and returns
// the operand that holds its value. Every operator has one fixed pattern; operands
// are generated with the sets their instruction allows and the result is then made
// legal for the caller. The assignment kinds have their patterns in assignments.cpp,
// the condition values use the branches of conditions.cpp.
#include "codegen/codegen_internal.h"
#include "driver/driver.h"
#include "optimize/optimize.h"

namespace {

bool is_integer_immediate(const operand* op) {
    return is_immediate(op) && is_integer_constant(op->value);
}

}  // namespace

// The immediate source of a byte-sized instruction (see emit_code): itself, or a
// copy holding the low-order byte of its constant when that lies outside -128..255.
const operand* byte_source(const operand* source) {
    if (!is_integer_constant(source->value)) return source;
    int16_t value = node_value16(source->value);
    if (value >= -128 && value <= 255 && !is_long_constant(source->value)) return source;
    operand* byte = new_operand();
    *byte = *source;
    byte->value =
        scratch_value_node(node_const, sign_extend8(static_cast<uint8_t>(low16(value) & 0xFFu)));
    return byte;
}

// The immediate source of a word-sized instruction (see emit_code): itself, or,
// for a byte count beyond 16 bits, a copy holding its low-order word.
const operand* word_source(const operand* source) {
    if (!is_long_constant(source->value)) return source;
    operand* word = new_operand();
    *word = *source;
    word->value = scratch_value_node(node_const, node_value16(source->value));
    return word;
}

// ---- Natural size --------------------------------------------------------------------

namespace {

int16_t larger(int16_t a, int16_t b) {
    return a > b ? a : b;
}

// How natural_size treats each kind of node: a fixed size (1, 2 or 4), or one of
// the rules below. Kinds without an entry are faults.
enum size_rule : uint8_t {
    size_fault = 0,
    size_constant = 5,   // 1 when the value fits a byte, else 2
    size_of_left = 6,    // the size of the left operand
    size_of_right = 7,   // the size of the right operand
    size_of_larger = 8,  // the larger of the sizes of both operands
};

constexpr int16_t size_rule_kinds = node_lt_unsigned + 1;

constexpr std::array<uint8_t, size_rule_kinds> size_rules = [] {
    std::array<uint8_t, size_rule_kinds> rules{};
    // The operators first; the kinds within their range that follow one operand
    // take their own entries below.
    for (int16_t kind = node_add; kind <= node_lt_unsigned; ++kind)
        rules[kind] = size_of_larger;
    rules[node_seq] = size_of_right;
    rules[node_cond] = size_of_right;
    rules[node_const] = size_constant;
    for (int16_t kind : {node_label_addr, node_name_addr, node_auto_addr, node_call, node_register,
                         node_load_long})
        rules[kind] = 4;
    rules[node_load_char] = 1;
    rules[node_load_short] = 2;
    for (int16_t kind : {node_assign, node_neg, node_not, node_compl, node_post_inc, node_post_dec})
        rules[kind] = size_of_left;
    return rules;
}();

}  // namespace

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
                console_diag("DIAG - natural size error.\n");
                return size;
        }
    }
    return size;
}

// ---- Making operands legal -------------------------------------------------------------

namespace {

// A byte move cannot read an address register; the long move reads the same
// low-order byte and the destination is a fresh temporary.
int16_t move_length_from(const operand* source, int16_t size) {
    return (size == 1 && is_addr_reg(source)) ? 4 : size;
}

// Gives the operand the register and depth of a temporary (its mode included),
// keeping its own index register and mask, with the given temporary mark: the
// head word is put together from the two heads and stored at once.
void take_temp_register(operand* op, const operand* temp, uint8_t is_temp) {
    if constexpr (std::endian::native == std::endian::little) {
        constexpr uint64_t from_temp = 0x0000'FFFF'0000'FFFFu;  // mode, reg, temp_depth
        constexpr uint64_t kept = 0xFFFF'0000'00FF'0000u;       // index_reg, mask
        uint64_t op_head;
        uint64_t temp_head;
        std::memcpy(&op_head, op, sizeof op_head);
        std::memcpy(&temp_head, temp, sizeof temp_head);
        const uint64_t head = (temp_head & from_temp) | (op_head & kept) |
                              static_cast<uint64_t>(is_temp) << 24;
        std::memcpy(op, &head, sizeof head);
    } else {
        set_operand_head(op, temp->mode, temp->reg, temp->temp_depth, op->index_reg, is_temp,
                         op->mask);
    }
}

}  // namespace

operand* move_into_temp(operand* op, int16_t set, int16_t size) {
    operand* temp;
    if ((set & accept_dreg) != 0) {
        free_temp(op);
        temp = alloc_data_temp();
        emit_code(opc_move, move_length_from(op, size), op, temp);
    } else {
        if (size == 1 && !is_addr_reg(op)) {
            // A byte reaches an address register through a data register, extended.
            free_temp(op);
            operand* byte_temp = alloc_data_temp();
            emit_code(opc_move, 1, op, byte_temp);
            emit_instruction(opc_ext, 2, byte_temp, nullptr);
            take_temp_register(op, byte_temp, op->is_temp);
            size = 2;
        }
        free_temp(op);
        temp = alloc_addr_temp();
        emit_code(opc_move, move_length_from(op, size), op, temp);
    }
    take_temp_register(op, temp, 1);
    return op;
}

void move_to_data_temp(operand* op) {
    if (is_addr_reg(op)) make_legal(op, accept_dreg, 4);
}

// ---- Widening and narrowing ------------------------------------------------------------

namespace {

// The constant part of a memory operand moved by a number of bytes. An absolute
// address beyond 16 bits (a byte count) moves in 32 bits.
expr_node* offset_constant(expr_node* constant, int16_t bytes) {
    if (constant == nullptr) return scratch_value_node(node_const, bytes);
    if (is_long_constant(constant)) return scratch_offset_node(constant->value + bytes);
    if (constant->kind == node_const || constant->kind == node_auto_addr) {
        return scratch_value_node(constant->kind, wrap16(node_value16(constant) + bytes));
    }
    return scratch_sum_node(constant, scratch_value_node(node_const, bytes));
}

}  // namespace

void address_low_order_part(operand* op, int16_t object_size, int16_t used_size) {
    if (op == nullptr || !is_memory_mode(op->mode)) return;
    int16_t offset = static_cast<int16_t>(object_size - used_size);
    if (offset <= 0) return;
    if (op->mode == mode_addr_indirect) {
        op->mode = mode_displacement;
        op->value = scratch_value_node(node_const, offset);
    } else {
        op->value = offset_constant(op->value, offset);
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

namespace {

void fill_constant(operand* op, expr_node* node) {
    set_operand_head(op, mode_immediate, 0, 0);
    op->value = node;
}

operand* gen_frame_address(expr_node* node) {
    operand* temp = alloc_addr_temp();
    operand* frame_slot = new_filled_operand(mode_displacement, 6, 0, node);
    emit_instruction(opc_lea, 0, frame_slot, temp);
    return temp;
}

void fill_register_variable(operand* op, expr_node* node) {
    const int32_t reg = node->value;
    if (reg >= 8) {
        set_operand_head(op, mode_addr_reg, static_cast<int8_t>(reg - 8), 0);
    } else {
        set_operand_head(op, mode_data_reg, static_cast<int8_t>(reg), 0);
    }
    op->value = nullptr;
}

// ---- Loads -----------------------------------------------------------------------------

// Adds a byte count beyond 16 bits to the address held in a temporary, which then
// addresses the sum: an add.l of the 32-bit immediate.
void add_long_offset(operand* address, expr_node* offset) {
    emit_instruction(opc_add, 4, new_filled_operand(mode_immediate, 0, 0, offset), address);
    address->mode = mode_addr_indirect;
}

bool is_register_node(const expr_node* node, bool address) {
    return node != nullptr && node->kind == node_register && (node->value >= 8) == address;
}

// The memory operand at a constant offset beyond 16 bits from a base address,
// which no displacement can hold: the absolute address name+offset when the base
// is the address of a global or static object, else the base in an address
// temporary of its own with the offset added in 32 bits.
operand* gen_long_offset(expr_node* base, expr_node* offset) {
    if (base != nullptr && (base->kind == node_name_addr || base->kind == node_label_addr)) {
        return make_absolute(scratch_sum_node(base, offset));
    }
    operand* address = gen_expr(base, accept_areg | need_temp, 4);
    if (address == nullptr) return nullptr;
    add_long_offset(address, offset);
    return address;
}

// The memory operand for a load from left + right.
operand* gen_indexed_address(expr_node* sum) {
    expr_node* left = sum->left;
    expr_node* right = sum->right;
    bool both_registers = left != nullptr && right != nullptr && left->kind == node_register &&
                          right->kind == node_register;
    if (both_registers && (is_register_node(left, true) || is_register_node(right, true))) {
        operand* memory;
        if (is_register_node(left, true)) {
            memory = gen_expr(left, accept_areg, 4);
            operand* index = gen_expr(right, accept_dreg | accept_areg, 4);
            if (memory == nullptr || index == nullptr) return nullptr;
            memory->mode = is_data_reg(index) ? mode_index_data : mode_index_addr;
            memory->index_reg = index->reg;
        } else {
            memory = gen_expr(right, accept_areg, 4);
            if (memory == nullptr) return nullptr;
            memory->index_reg = static_cast<int8_t>(left->value);
            memory->mode = mode_index_data;
        }
        memory->value = scratch_value_node(node_const, 0);
        return memory;
    }
    operand* base = gen_expr(left, accept_areg | accept_immediate, 4);
    if (base == nullptr) return nullptr;
    if (is_integer_immediate(base) && is_long_constant(base->value))
        return gen_long_offset(right, base->value);
    if (is_integer_immediate(base)) {
        operand* memory = gen_expr(right, accept_areg, 4);
        if (memory == nullptr) return nullptr;
        memory->mode = mode_displacement;
        memory->value = base->value;
        return memory;
    }
    operand* addend = gen_expr(right, accept_any, 4);
    if (addend == nullptr) return nullptr;
    if (is_integer_immediate(addend) && is_long_constant(addend->value)) {
        // An address constant and an addend beyond 16 bits make an absolute
        // address; any other base takes the addend in 32 bits.
        if (is_immediate(base))
            return make_absolute(scratch_sum_node(base->value, addend->value));
        restore_temp(base);
        make_legal(base, accept_areg | need_temp, 4);
        add_long_offset(base, addend->value);
        return base;
    }
    if (is_integer_immediate(addend) && is_addr_reg(base)) {
        addend->mode = mode_displacement;
        addend->reg = base->reg;
        addend->temp_depth = base->temp_depth;
        return addend;
    }
    restore_temp(base);
    // The base is copied into a new address temporary unless it is one already,
    // and the addend is given back after the add. When the addend holds an address
    // temporary itself, the copy would take the depth above it, which the addend's
    // release then counts as free while the sum still lives there. So a base that
    // sits in an address temporary of its own below the addend (a frame address, a
    // call's result) is added to where it is, and any other base leaves the addend
    // to a data temporary first, taken from the top of the address stack.
    if (occupies_addr_temp(addend)) {
        if (occupies_addr_temp(base) && base->temp_depth < addend->temp_depth) {
            base->is_temp = 1;
        } else {
            make_legal(addend, accept_dreg, 4);
        }
    }
    make_legal(base, accept_areg | need_temp, 4);
    emit_instruction(opc_add, 4, addend, base);
    base->mode = mode_addr_indirect;
    free_temp(addend);
    return base;
}

[[gnu::noinline]] operand* gen_load(expr_node* node, int16_t set, int16_t size) {
    int16_t object_size = node->kind == node_load_char ? 1 : node->kind == node_load_short ? 2 : 4;
    expr_node* address = node->left;
    operand* memory;
    if (address != nullptr && address->kind == node_add) {
        memory = gen_indexed_address(address);
    } else if (address != nullptr && address->kind == node_auto_addr) {
        memory = new_filled_operand(mode_displacement, 6, 0, nullptr);
        memory->value = scratch_value_node(node_const, node_value16(address));
    } else {
        memory = gen_expr(address, accept_areg | accept_immediate, 4);
        if (memory != nullptr)
            memory->mode = is_addr_reg(memory) ? mode_addr_indirect : mode_absolute;
    }
    if (memory == nullptr) return nullptr;
    widen_operand(memory, object_size, size, set);
    return legal_result(memory, set, size);
}

}  // namespace

// ---- Operators ---------------------------------------------------------------------------

namespace {

[[gnu::noinline]] operand* gen_arithmetic(expr_node* node, int16_t opc, int16_t set, int16_t size) {
    // An address register may receive a word or long add or subtract; and, or and
    // every byte operation need a data register as destination, so a left operand
    // that arrives in an address register (the word result of a compound
    // assignment) is copied into a data temporary for them.
    int16_t left_set = accept_dreg | need_temp;
    if ((opc == opc_add || opc == opc_sub) && size != 1) left_set |= accept_areg;
    operand* result = gen_expr(node->left, left_set, size);
    if (result == nullptr) return nullptr;
    operand* source = gen_expr(node->right, accept_any, size);
    if (source == nullptr) return nullptr;
    // and and or take no address register as source, nor does any byte operation.
    if (is_addr_reg(source) && (opc == opc_and || opc == opc_or || size == 1))
        move_to_data_temp(source);
    restore_temp(result);
    emit_code(opc, size, source, result);
    free_temp(source);
    return legal_result(result, set, size);
}

[[gnu::noinline]] operand* gen_exclusive_or(expr_node* node, int16_t set, int16_t size) {
    operand* result = gen_expr(node->left, accept_dreg | need_temp, size);
    if (result == nullptr) return nullptr;
    operand* source = gen_expr(node->right, accept_dreg, size);
    if (source == nullptr) return nullptr;
    restore_temp(result);
    emit_instruction(opc_eor, size, source, result);
    free_temp(source);
    return legal_result(result, set, size);
}

}  // namespace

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
    operand* count_temp = alloc_data_temp();
    emit_instruction(opc_move, 4, count, count_temp);
    emit_instruction(opc, length, count_temp, target);
    free_temp(count_temp);
}

namespace {

[[gnu::noinline]] operand* gen_shift(expr_node* node, int16_t opc, int16_t set, int16_t size) {
    // A right shift brings high-order bits down into the low-order part, so it is
    // computed in at least the natural size of its operand even when the caller
    // wants fewer bytes; the caller then uses the register's low-order part.
    // Computed in the caller's smaller size, the shift would read a truncated
    // value (a char given (x & 255) >> 4 would receive -1 for x = 250).
    int16_t width = size;
    if (opc == opc_asr) width = larger(size, natural_size(node->left));
    operand* result = gen_expr(node->left, accept_dreg | need_temp, width);
    if (result == nullptr) return nullptr;
    operand* count = gen_expr(node->right, accept_dreg | accept_immediate, 1);
    if (count == nullptr) return nullptr;
    restore_temp(result);
    emit_shift(opc, width, count, result);
    free_temp(count);
    return legal_result(result, set, size);
}

[[gnu::noinline]] operand* gen_unary(expr_node* node, int16_t opc, int16_t set, int16_t size) {
    operand* result = gen_expr(node->left, accept_dreg | need_temp, size);
    if (result == nullptr) return nullptr;
    emit_instruction(opc, size, result, nullptr);
    return legal_result(result, set, size);
}

// x times a byte count beyond 16 bits (the size of an element larger than 32767
// bytes). muls multiplies words, so the count is split into a signed low word and
// a high word, count = high * 65536 + low, and x * count = x * low + ((x * high)
// << 16) in 32 bits, for the 16-bit x that muls reads as every index.
operand* gen_long_multiply(expr_node* node, int16_t set) {
    const int32_t count = node->right->value;
    const int16_t low = wrap16(count);
    const int16_t high = wrap16((int64_t{count} - low) >> 16);
    operand* result = gen_expr(node->left, accept_dreg | need_temp, 2);
    if (result == nullptr) return nullptr;
    operand* high_part = result;
    if (low != 0) {
        high_part = alloc_data_temp();
        restore_temp(result);
        emit_instruction(opc_move, 2, result, high_part);
        emit_instruction(opc_muls, 0, make_immediate(low), result);
    }
    emit_instruction(opc_muls, 0, make_immediate(high), high_part);
    emit_instruction(opc_swap, 0, high_part, nullptr);
    emit_instruction(opc_clr, 2, high_part, nullptr);
    if (high_part != result) {
        emit_instruction(opc_add, 4, high_part, result);
        free_temp(high_part);
    }
    return legal_result(result, set, 4);
}

[[gnu::noinline]] operand* gen_multiply(expr_node* node, int16_t opc, int16_t set) {
    if (node->left != nullptr && node->left->kind == node_const) {
        expr_node* constant = node->left;
        node->left = node->right;
        node->right = constant;
    }
    if (opc == opc_muls && is_long_constant(node->right)) return gen_long_multiply(node, set);
    operand* result = gen_expr(node->left, accept_dreg | need_temp, 2);
    if (result == nullptr) return nullptr;
    operand* factor = gen_expr(node->right, accept_any, 2);
    if (factor == nullptr) return nullptr;
    move_to_data_temp(factor);  // muls and mulu take no address register
    restore_temp(result);
    emit_instruction(opc, 0, factor, result);
    free_temp(factor);
    return legal_result(result, set, 4);
}

[[gnu::noinline]] operand* gen_divide(expr_node* node, int16_t opc, bool remainder, int16_t set) {
    operand* result = gen_expr(node->left, accept_dreg | need_temp, 4);
    if (result == nullptr) return nullptr;
    operand* divisor = gen_expr(node->right, accept_any, 2);
    if (divisor == nullptr) return nullptr;
    move_to_data_temp(divisor);  // divs and divu take no address register
    restore_temp(result);
    // A divisor beyond 16 bits was reported by the parser; the word is what divides.
    emit_instruction(opc, 0, is_immediate(divisor) ? word_source(divisor) : divisor, result);
    if (remainder) emit_instruction(opc_swap, 0, result, nullptr);
    emit_instruction(opc_ext, 4, result, nullptr);
    // The divisor is given back first: freed after the quotient was made legal,
    // it would give back the depth the quotient had just moved to.
    free_temp(divisor);
    return legal_result(result, set, 4);
}

// A comparison or logical operator used as a value: 1 or 0 as a long, in a data
// register, which is where every caller but one that wants an address (the
// address of a load, as in *(char *)(a == b)) can use it; that one gets the value
// moved into an address register.
[[gnu::noinline]] operand* gen_condition_value(expr_node* node, int16_t set) {
    temp_mark mark = mark_temps();
    int32_t false_label = new_label();
    int32_t end_label = new_label();
    gen_jump_if_false(node, false_label);
    operand* result = alloc_data_temp();
    emit_instruction(opc_moveq, 0, make_immediate(1), result);
    emit_instruction(opc_bra, 0, make_label_operand(end_label), nullptr);
    emit_label(false_label);
    emit_instruction(opc_clr, 4, result, nullptr);
    emit_label(end_label);
    hoist_outer_pushes(mark);
    if ((set & accept_dreg) == 0) make_legal(result, set, 4);
    return result;
}

[[gnu::noinline]] operand* gen_choice(expr_node* node, int16_t set, int16_t size) {
    temp_mark mark = mark_temps();
    int32_t false_label = new_label();
    int32_t end_label = new_label();
    int16_t value_set = static_cast<int16_t>((set & (accept_dreg | accept_areg)) | need_temp);
    expr_node* pair = node->right;
    gen_jump_if_false(node->left, false_label);
    operand* result = gen_expr(pair != nullptr ? pair->left : nullptr, value_set, size);
    free_temp(result);
    emit_instruction(opc_bra, 0, make_label_operand(end_label), nullptr);
    emit_label(false_label);
    operand* alternative = gen_expr(pair != nullptr ? pair->right : nullptr, value_set, size);
    if (result != nullptr && alternative != nullptr && !same_location(result, alternative)) {
        free_temp(alternative);
        if (is_data_reg(result)) {
            alloc_data_temp();
        } else {
            alloc_addr_temp();
        }
        // A byte move neither reads nor writes an address register.
        int16_t length =
            (size == 1 && (is_addr_reg(result) || is_addr_reg(alternative))) ? 4 : size;
        emit_instruction(opc_move, length, alternative, result);
    }
    emit_label(end_label);
    hoist_outer_pushes(mark);
    return alternative != nullptr ? result : nullptr;
}

[[gnu::noinline]] operand* gen_sequence(expr_node* node, int16_t set, int16_t size) {
    int16_t first_size = natural_size(node->left);
    operand* first = gen_expr(node->left, accept_any | value_ignored, first_size);
    if (first == nullptr) return nullptr;
    free_temp(first);
    return gen_expr(node->right, set, size);
}

[[gnu::noinline]] operand* gen_call(expr_node* node, int16_t set) {
    save_temps_for_call();

    bool missing = false;
    int16_t pushed = 0;
    for (expr_node* arg = node->right; arg != nullptr; arg = arg->right) {
        operand* argument = gen_expr(arg->left, accept_any, 4);
        if (argument == nullptr) {
            missing = true;
            continue;
        }
        emit_instruction(opc_move, 4, argument, &push_operand);
        free_temp(argument);
        ++pushed;
    }
    expr_node* function = node->left;
    if (function != nullptr && function->kind == node_name_addr) {
        emit_instruction(opc_jsr, 0, make_absolute(function), nullptr);
    } else {
        operand* callee = gen_expr(function, accept_areg, 4);
        if (callee != nullptr) {
            callee->mode = mode_addr_indirect;
            free_temp(callee);
            emit_instruction(opc_jsr, 0, callee, nullptr);
        } else {
            missing = true;
        }
    }
    if (pushed != 0)
        emit_instruction(opc_add, 4, make_immediate(wrap16(4 * pushed)), make_addr_reg(7));
    if (missing) return nullptr;
    operand* result = (set & accept_dreg) != 0 ? alloc_data_temp() : alloc_addr_temp();
    if (!(is_data_reg(result) && result->reg == 0))
        emit_instruction(opc_move, 4, make_data_reg(0), result);
    return result;
}

}  // namespace

// ---- Dispatch ------------------------------------------------------------------------------

namespace {

// A leaf's operand, made by `make`, made legal for the set. One routine for each
// kind of leaf, so that none of them looks at the kind again.
template <operand* (*make)(expr_node*)>
[[gnu::noinline]] operand* gen_leaf(expr_node* node, int16_t set, int16_t size) {
    operand* result = make(node);
    return legal_result(result, set, size);
}

// The same for a leaf that is one new operand, filled in by `fill`, so that the
// frequent path calls nothing but the move of make_legal, and that last.
template <void (*fill)(operand*, expr_node*)>
[[gnu::noinline]] operand* gen_new_leaf(expr_node* node, int16_t set, int16_t size) {
    auto* op = new (scratch_space<operand>()) operand;
    fill(op, node);
    return legal_result(op, set, size);
}

}  // namespace

// Every kind of node is generated by a routine of its own, kept out of line, so that
// this dispatch needs no frame: each case jumps straight to its routine.
operand* gen_expr(expr_node* node, int16_t set, int16_t size) {
    if (node == nullptr) {
        console_diag("DIAG - null node in gen_expr.\n");
        return nullptr;
    }
    switch (node->kind) {
        case node_const:
        case node_label_addr:
        case node_name_addr:
            return gen_new_leaf<fill_constant>(node, set, size);
        case node_auto_addr:
            return gen_leaf<gen_frame_address>(node, set, size);
        case node_register:
            return gen_new_leaf<fill_register_variable>(node, set, size);
        case node_load_char:
        case node_load_short:
        case node_load_long:
            return gen_load(node, set, size);
        case node_add:
            return gen_arithmetic(node, opc_add, set, size);
        case node_sub:
            return gen_arithmetic(node, opc_sub, set, size);
        case node_and:
            return gen_arithmetic(node, opc_and, set, size);
        case node_or:
            return gen_arithmetic(node, opc_or, set, size);
        case node_xor:
            return gen_exclusive_or(node, set, size);
        case node_shl:
            return gen_shift(node, opc_asl, set, size);
        case node_shr:
            return gen_shift(node, opc_asr, set, size);
        case node_neg:
            return gen_unary(node, opc_neg, set, size);
        case node_compl:
            return gen_unary(node, opc_not, set, size);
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
        case node_post_inc:
        case node_post_dec:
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
            return gen_assignment(node, set, size);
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
            return gen_choice(node, set, size);
        case node_seq:
            return gen_sequence(node, set, size);
        case node_call:
            return gen_call(node, set);
        default:
            console_diag("DIAG - uncoded node in gen_expr.\n");
            return nullptr;
    }
}
