// The peephole pass: one forward walk over the instruction list of a function
// before it is written. Instructions with an immediate source take their short or
// special forms (quick add and subtract, quick move, clear, push of an address,
// test against zero, word operations on address registers, shifts for products by
// powers of two), a test whose flags the previous instruction already set is
// deleted, and instructions after an unconditional transfer that no label makes
// reachable are dropped.
//
// Every form produced here is one a plain 68000 can execute and computes what the
// original instruction computed.
//
// The code generator has the pass go over a function's list in pieces while it is
// still growing (see write_finished_instructions), so every rule is applied to an
// entry only once the entry after it is known. The records the pass makes are
// charged to the pool when the pass reaches the end of the list, after every record
// of the code generator, as a pass over the finished list charges them.
#include <cstdint>
#include <vector>

#include "driver/driver.h"
#include "optimize/optimize.h"

namespace {

// The largest power of two whose product becomes a shift: an immediate shift count
// is 1 to 8 on the 68000.
constexpr int16_t max_quick_shift = 8;

bool is_immediate(const operand* op) {
    return op != nullptr && op->mode == mode_immediate;
}

// An immediate 16-bit number: every short form below reads the constant's low 16
// bits. A byte count beyond 16 bits (an offset into a large object) keeps its long
// form.
bool is_immediate_integer(const operand* op) {
    return is_immediate(op) && op->value != nullptr && op->value->kind == node_const &&
           !is_long_constant(op->value);
}

bool has_mode(const operand* op, int8_t mode) {
    return op != nullptr && op->mode == mode;
}

// What the pass has made so far and not yet charged, in the order it made them.
std::vector<int16_t> pending_charges;

void charge_pending() {
    for (int16_t charged : pending_charges)
        charge_selected_pool(charged);
    pending_charges.clear();
}

// The counts that replace_constant puts in place: 1 to 8, the quick forms' range.
expr_node quick_counts[8] = {
    {nullptr, nullptr, 1, node_const, 1, 0}, {nullptr, nullptr, 2, node_const, 1, 0},
    {nullptr, nullptr, 3, node_const, 1, 0}, {nullptr, nullptr, 4, node_const, 1, 0},
    {nullptr, nullptr, 5, node_const, 1, 0}, {nullptr, nullptr, 6, node_const, 1, 0},
    {nullptr, nullptr, 7, node_const, 1, 0}, {nullptr, nullptr, 8, node_const, 1, 0},
};

// Constant nodes may be shared with the expression tree and with other
// instructions, so a changed constant gets a node of its own: one of quick_counts,
// which nothing changes once it is written, charged as a new node.
void replace_constant(operand* op, int16_t count) {
    op->value = &quick_counts[count - 1];
    pending_charges.push_back(pool_charge<expr_node>);
}

void unlink_after(instruction* entry) {
    instruction* gone = entry->next;
    entry->next = gone->next;
    if (gone->next != nullptr) {
        gone->next->prev = entry;
    } else {
        instruction_list.tail = entry;
    }
}

void move_rule(instruction* entry) {
    operand* source = entry->operand1;
    operand* destination = entry->operand2;
    if (!is_immediate_integer(source) || destination == nullptr) return;
    const int16_t value = node_value16(source->value);
    if (destination->mode == mode_addr_reg) {
        // A word moved into an address register is sign-extended, and every
        // constant is a 16-bit value.
        entry->length = 2;
    } else if (destination->mode == mode_data_reg) {
        if (value >= -128 && value <= 127) {
            entry->opcode = opc_moveq;
            entry->length = 0;
        }
    } else if (value == 0) {
        entry->opcode = opc_clr;
        entry->operand1 = destination;
        entry->operand2 = nullptr;
    } else if (destination->mode == mode_pre_decrement && destination->reg == 7 &&
               entry->length == 4) {
        // pea pushes a long; a narrower push stays a move.
        entry->opcode = opc_pea;
        entry->length = 0;
        source->mode = mode_absolute;
        entry->operand2 = nullptr;
    }
}

// The add and subtract rules are mirrors of each other.
void add_subtract_rule(instruction* entry, bool adding) {
    operand* source = entry->operand1;
    if (!is_immediate(source)) return;
    if (has_mode(entry->operand2, mode_addr_reg)) {
        if (is_immediate_integer(source)) entry->length = 2;
    } else {
        entry->opcode = adding ? opc_addi : opc_subi;
    }
    if (!is_immediate_integer(source)) return;
    const int16_t value = node_value16(source->value);
    if (value >= 1 && value <= 8) {
        entry->opcode = adding ? opc_addq : opc_subq;
    } else if (value >= -8 && value <= -1) {
        entry->opcode = adding ? opc_subq : opc_addq;
        replace_constant(source, static_cast<int16_t>(-value));
    }
}

bool is_add_or_subtract(int16_t opcode) {
    return opcode == opc_add || opcode == opc_addi || opcode == opc_addq || opcode == opc_sub ||
           opcode == opc_subi || opcode == opc_subq;
}

// Whether `previous`, which wrote the tested register, left the flags a test of it
// would set. A test sets N and Z from the value at its size and clears V and C.
// Moves, logical operations and the long products do the same; an add or subtract
// sets Z from its result but may set V and C, so it stands in for the test only
// when the next instruction looks at Z alone. Anything else (a shift, a division,
// an ext, a swap, a move into an address register) is not trusted.
bool result_sets_test_flags(const instruction* previous, const instruction* test) {
    switch (previous->opcode) {
        case opc_moveq:
            return true;  // a sign-extended byte has the same N and Z at every size
        case opc_move:
            return !has_mode(previous->operand2, mode_addr_reg) && previous->length == test->length;
        case opc_and:
        case opc_or:
        case opc_eor:
            return previous->length == test->length;
        case opc_muls:
        case opc_mulu:
            return test->length == 4;
        default:
            break;
    }
    if (!is_add_or_subtract(previous->opcode) || previous->length != test->length) return false;
    const instruction* branch = test->next;
    return branch != nullptr && (branch->opcode == opc_beq || branch->opcode == opc_bne);
}

// Whether a test of a data register just made from a comparison with zero can be
// dropped because its predecessor already set the same flags.
bool test_is_redundant(const instruction* test) {
    const instruction* previous = test->prev;
    const operand* tested = test->operand1;
    if (previous == nullptr || previous->opcode == opc_label || !has_mode(tested, mode_data_reg))
        return false;
    // A move of the tested value sets the flags for it.
    if (previous->opcode == opc_move && same_location(previous->operand1, tested) &&
        previous->operand2 != nullptr && previous->operand2->mode != mode_addr_reg &&
        previous->length == test->length) {
        return true;
    }
    // So does an instruction whose result is the tested value.
    return same_location(previous->operand2, tested) && result_sets_test_flags(previous, test);
}

void compare_rule(instruction* entry) {
    operand* source = entry->operand1;
    operand* destination = entry->operand2;
    if (!is_immediate(source)) return;
    if (has_mode(destination, mode_addr_reg)) {
        if (is_immediate_integer(source)) entry->length = 2;
        return;
    }
    entry->opcode = opc_cmpi;
    if (!is_immediate_integer(source) || node_value16(source->value) != 0) return;
    entry->opcode = opc_tst;
    entry->operand1 = destination;
    entry->operand2 = nullptr;
    if (test_is_redundant(entry)) unlink_after(entry->prev);
}

// muls by 2^k (k 1 to 8) becomes a long shift. muls multiplies the low words only,
// so the register's low word is sign-extended first: the shift then yields the
// same long product, whatever the register's high word held.
void multiply_rule(instruction* entry) {
    operand* source = entry->operand1;
    operand* destination = entry->operand2;
    if (!is_immediate_integer(source) || !has_mode(destination, mode_data_reg)) return;
    const int16_t power = exact_log2(node_value16(source->value));
    if (power < 1 || power > max_quick_shift) return;
    instruction* extend = make_instruction(opc_ext, 4, destination, nullptr);
    pending_charges.push_back(pool_charge<instruction>);
    pending_charges.push_back(pool_charge<operand>);
    insert_instruction_before(entry, extend);
    replace_constant(source, power);
    entry->opcode = opc_asl;
    entry->length = 4;
}

// Nothing after an unconditional transfer runs until the next label.
void unreachable_rule(instruction* entry) {
    while (entry->next != nullptr && entry->next->opcode != opc_label)
        unlink_after(entry);
}

}  // namespace

// Kept out of line, so that the profile-guided build inlines the rules into this
// loop rather than the loop into its callers and the rules into none.
[[gnu::noinline]] instruction* improve_instructions(instruction* from, bool to_end) {
    instruction* entry = from;
    for (; entry != nullptr; entry = entry->next) {
        // A comparison looks at the branch after it, and an unconditional transfer
        // drops what follows up to the next label: the last entry waits for more.
        if (!to_end && entry->next == nullptr) break;
        switch (entry->opcode) {
            case opc_move:
                move_rule(entry);
                break;
            case opc_add:
                add_subtract_rule(entry, true);
                break;
            case opc_sub:
                add_subtract_rule(entry, false);
                break;
            case opc_muls:
                multiply_rule(entry);
                break;
            case opc_jmp:
            case opc_rts:
            case opc_bra:
                unreachable_rule(entry);
                // A transfer that dropped everything after it is looked at again
                // with what follows (the rule only drops entries, so applying it
                // again leaves what it did as it is).
                if (!to_end && entry->next == nullptr) return entry;
                break;
            case opc_cmp:
                compare_rule(entry);
                break;
            default:
                break;
        }
    }
    if (to_end) charge_pending();
    return entry;
}

void peephole_pass() {
    improve_instructions(instruction_list.head, true);
}

bool same_location(const operand* a, const operand* b) {
    if (a == nullptr || b == nullptr || a->mode != b->mode || a->reg != b->reg) return false;
    return a->mode == mode_data_reg || a->mode == mode_addr_reg || a->mode == mode_post_increment ||
           a->mode == mode_pre_decrement;
}
