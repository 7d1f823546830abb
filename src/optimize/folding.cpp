// Expression folding: constant subexpressions are computed, multiplications,
// divisions and remainders by powers of two become shifts and masks, neutral
// operands disappear, and the constant terms of a sum are gathered into one
// constant at its top, where the code generator can use it as an immediate or as
// an address displacement. Trees are rewritten in place; a link is the field that
// holds the pointer to an expression, so that a node can be replaced.
#include <bit>
#include <cstdint>

#include "driver/driver.h"
#include "optimize/optimize.h"

namespace {

// Set when hoisting rewrites a tree; fold_expression folds again only then, since
// folding a tree it has just folded changes nothing.
bool hoisting_changed = false;

// Set when fold_constants leaves a constant in the tree. Hoisting looks only into
// kinds that fold_constants looks into as well, and with no constant there it has
// nothing to gather, so fold_expression skips it.
bool constant_seen = false;

bool is_constant(const expr_node* node) {
    return node != nullptr && node->kind == node_const;
}

// Constants of the source take part in folding by their low 16 bits only; the byte
// counts the compiler made (wide constants) by their whole value.
int32_t constant_value(const expr_node* node) {
    return constant_value32(node);
}

void set_constant_value(expr_node* node, int32_t value) {
    node->value = value;
}

// Turns an operator node into a constant; its operands are dropped.
void make_constant(expr_node* node, int32_t value, bool wide = false) {
    constant_seen = true;
    node->kind = node_const;
    node->wide = wide ? 1 : 0;
    node->left = nullptr;
    node->right = nullptr;
    node->value = value;
}

bool fits16(int64_t value) {
    return value >= INT16_MIN && value <= INT16_MAX;
}

// 32-bit two's complement arithmetic on byte counts, wrapping around as the
// processor's long operations do.
int32_t wrap32(int64_t value) {
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value)));
}

// The power of two a factor or divisor is, as the count of a shift: 2 to 16384 for
// a 16-bit constant, and any power up to 2^30 for a byte count beyond 16 bits,
// which the processor cannot multiply or divide by in one instruction; -1 for any
// other value.
int16_t power_of_factor(int32_t value) {
    return fits16(value) ? exact_log2(static_cast<int16_t>(value)) : long_power_of_two(value);
}

// The kinds of leaf: a constant, an address or a register.
constexpr uint64_t leaf_kinds = uint64_t{1} << node_const | uint64_t{1} << node_label_addr |
                                uint64_t{1} << node_name_addr | uint64_t{1} << node_auto_addr |
                                uint64_t{1} << node_register;

// Whether a node is a leaf, noting a constant as fold_constants would note it. A
// test of one bit, as it is made for every operand.
bool is_leaf_noted(const expr_node* node) {
    const auto kind = static_cast<uint16_t>(node->kind);
    if (kind >= 64 || (leaf_kinds >> kind & 1) == 0) return false;
    if (kind == node_const) constant_seen = true;
    return true;
}

// Leaves hold nothing to fold, and half the operands are leaves: they are passed
// over here without a call. So are loads from a leaf, the variables, which are
// most of the rest.
[[gnu::always_inline]] inline void fold_operand(node_link& link) {
    const expr_node* node = link;
    if (node == nullptr || is_leaf_noted(node)) return;
    if (is_load(node) && node->left != nullptr && is_leaf_noted(node->left)) return;
    fold_constants(link);
}

// Folds the operands of a node that hoisting does not look into (a comparison, the
// choice, a postfix step, a shift assignment): the constants left there are not
// noted, as hoisting would find nothing to gather in them.
[[gnu::always_inline]] inline void fold_unhoisted(expr_node* node) {
    const bool seen = constant_seen;
    fold_operand(node->left);
    fold_operand(node->right);
    constant_seen = seen;
}

bool shift_count_in_range(int32_t count) {
    return count >= 0 && count <= 15;
}

// A 16-bit value shifted left, the bits beyond 16 lost. Computed as a product so
// that a negative value is shifted without relying on its representation.
int16_t shift_left16(int16_t value, int16_t count) {
    return wrap16(int32_t{value} * (int32_t{1} << count));
}

// Folds a node whose two operands are constants and one of them a byte count, in
// 32-bit arithmetic; the result is a byte count too. A division by 0 or of the
// most negative value by -1, and a shift count outside 0 to 31, are left alone.
void fold_wide_pair(expr_node* node) {
    const int64_t a = constant_value(node->left);
    const int64_t b = constant_value(node->right);
    int64_t result;
    switch (node->kind) {
        case node_add:
            result = a + b;
            break;
        case node_sub:
            result = a - b;
            break;
        case node_mul:
            result = a * b;
            break;
        case node_div:
            if (b == 0 || (a == INT32_MIN && b == -1)) return;
            result = a / b;
            break;
        case node_shl:
            if (b < 0 || b > 31) return;
            result = static_cast<int64_t>(static_cast<uint64_t>(a) << b);
            break;
        case node_shr:
            if (b < 0 || b > 31) return;
            result = a >> b;
            break;
        case node_and:
            result = a & b;
            break;
        case node_or:
            result = a | b;
            break;
        case node_xor:
            result = a ^ b;
            break;
        default:
            return;
    }
    make_constant(node, wrap32(result), true);
}

// Folds a node whose two operands are both constants, in 16-bit two's complement
// arithmetic. A quotient that the 68000 cannot form (a divisor 0, -32768 / -1) and
// a shift whose count lies outside 0 to 15 are left as they are, as is every kind
// without a rule (the remainder in particular). Byte counts fold in 32 bits.
//
// This and the folding of products, quotients and remainders below stay out of
// line: fold_constants runs for every operator node, and these rarer rewrites
// would cost each of its calls the registers they need.
[[gnu::noinline]] void fold_pair(expr_node* node) {
    if (node->left->wide != 0 || node->right->wide != 0) {
        fold_wide_pair(node);
        return;
    }
    const int16_t a = node_value16(node->left);
    const int16_t b = node_value16(node->right);
    int16_t result;
    switch (node->kind) {
        case node_add:
            result = wrap16(int32_t{a} + b);
            break;
        case node_sub:
            result = wrap16(int32_t{a} - b);
            break;
        case node_mul:
            result = wrap16(int32_t{a} * b);
            break;
        case node_div:
            if (b == 0 || (a == INT16_MIN && b == -1)) return;
            result = static_cast<int16_t>(a / b);
            break;
        case node_shl:
            if (!shift_count_in_range(b)) return;
            result = shift_left16(a, b);
            break;
        case node_shr:
            if (!shift_count_in_range(b)) return;
            result = static_cast<int16_t>(a >> b);
            break;
        case node_and:
            result = static_cast<int16_t>(a & b);
            break;
        case node_or:
            result = static_cast<int16_t>(a | b);
            break;
        case node_xor:
            result = static_cast<int16_t>(a ^ b);
            break;
        default:
            return;
    }
    make_constant(node, result);
}

// x + 0, x - 0, 0 + x become x; 0 - x becomes -x.
void fold_additive(node_link& link) {
    expr_node* node = link;
    fold_operand(node->left);
    fold_operand(node->right);
    expr_node* left = node->left;
    expr_node* right = node->right;
    if (is_constant(left) && is_constant(right)) {
        fold_pair(node);
    } else if (is_constant(left)) {
        if (constant_value(left) != 0) return;
        if (node->kind == node_add) {
            link = right;
        } else {
            node->kind = node_neg;
            node->left = right;
            node->right = nullptr;
        }
    } else if (is_constant(right) && constant_value(right) == 0) {
        link = left;
    }
}

// Products by 0 and 1 disappear, products by a power of two become shifts with
// the constant as the count on the right.
//
// A constant factor that stays (as the factor or as the count of the shift it
// becomes) is not noted: hoisting takes it as a factor and never changes it. The
// constants of the other operand are noted as they are folded.
[[gnu::noinline]] void fold_product(node_link& link) {
    expr_node* node = link;
    const bool seen = constant_seen;
    constant_seen = false;
    fold_operand(node->left);
    const bool left_seen = constant_seen;
    constant_seen = false;
    fold_operand(node->right);
    const bool right_seen = constant_seen;
    constant_seen = seen || left_seen || right_seen;
    expr_node* left = node->left;
    expr_node* right = node->right;
    if (is_constant(left) && is_constant(right)) {
        fold_pair(node);
        return;
    }
    if (is_constant(left)) {
        const int32_t factor = constant_value(left);
        const int16_t power = power_of_factor(factor);
        if (factor == 0) {
            link = left;
        } else if (factor == 1) {
            link = right;
        } else {
            constant_seen = seen || right_seen;
            if (power != -1) {
                node->left = right;
                node->right = left;
                set_constant_value(left, power);
                node->kind = node_shl;
            }
        }
    } else if (is_constant(right)) {
        const int32_t factor = constant_value(right);
        const int16_t power = power_of_factor(factor);
        if (factor == 0) {
            link = right;
        } else if (factor == 1) {
            link = left;
        } else {
            constant_seen = seen || left_seen;
            if (power != -1) {
                set_constant_value(right, power);
                node->kind = node_shl;
            }
        }
    }
}

// 0 / x becomes 0, x / 1 becomes x, x / 2^k becomes an arithmetic shift.
[[gnu::noinline]] void fold_quotient(node_link& link) {
    expr_node* node = link;
    fold_operand(node->left);
    fold_operand(node->right);
    expr_node* left = node->left;
    expr_node* right = node->right;
    if (is_constant(left) && is_constant(right)) {
        fold_pair(node);
    } else if (is_constant(left)) {
        if (constant_value(left) == 0) link = left;
    } else if (is_constant(right)) {
        const int32_t divisor = constant_value(right);
        const int16_t power = power_of_factor(divisor);
        if (divisor == 1) {
            link = left;
        } else if (power != -1) {
            set_constant_value(right, power);
            node->kind = node_shr;
        }
    }
}

// x % 2^k becomes x & (2^k - 1). Remainders of two constants are not folded.
[[gnu::noinline]] void fold_remainder(expr_node* node) {
    fold_operand(node->left);
    fold_operand(node->right);
    if (!is_constant(node->right) || is_constant(node->left)) return;
    if (is_long_constant(node->right)) return;
    const int16_t power = exact_log2(node_value16(node->right));
    if (power == -1) return;
    set_constant_value(node->right, low_bit_mask(power));
    node->kind = node_and;
}

// The exact value, as an unbounded integer, of the constant term that
// extract_constant_term would take out of a node. Gathering a term is only sound
// when the gathered constant keeps that value: the code computes the remaining
// expression in 32 bits, so a term that wrapped around would change the value of
// the expression. A constant of the source holds 16 bits, a byte count 32; `wide`
// tells whether a byte count (as a term or as a factor) took part, which makes the
// term a byte count too. Values far outside the range are marked unknown instead
// of growing further.
//
// Both walks follow the chain of operands that a term is scaled through (the left
// operand of a sum, the other factor of a product by a constant, the operand of a
// shift or a negation) in a loop, so that the long left-leaning chains a long sum
// makes cost no stack; only right operands, nested by parentheses, recurse.
struct exact_term {
    int64_t value;
    bool known;
    bool wide;
};

constexpr int64_t exact_term_limit = int64_t{1} << 40;
constexpr int64_t exact_factor_limit = int64_t{1} << 20;

bool beyond(int64_t value, int64_t limit) {
    return value > limit || value < -limit;
}

exact_term exact_constant_term(const expr_node* node) {
    int64_t total = 0;
    int64_t factor = 1;  // what the terms found below are multiplied by
    bool wide = false;
    while (node != nullptr) {
        const expr_node* next = nullptr;
        switch (node->kind) {
            case node_const:
                total += factor * constant_value(node);
                wide = wide || node->wide != 0;
                break;
            case node_add:
            case node_sub: {
                const exact_term right = exact_constant_term(node->right);
                if (!right.known) return {0, false, false};
                total += (node->kind == node_add ? factor : -factor) * right.value;
                wide = wide || right.wide;
                next = node->left;
                break;
            }
            case node_mul:
                if (is_constant(node->left)) {
                    factor *= constant_value(node->left);
                    wide = wide || node->left->wide != 0;
                    next = node->right;
                } else if (is_constant(node->right)) {
                    factor *= constant_value(node->right);
                    wide = wide || node->right->wide != 0;
                    next = node->left;
                }
                break;
            case node_shl:
                // A product by a byte count that is a power of two has become a shift
                // by a count that keeps the byte count's mark.
                if (is_constant(node->right) && shift_count_in_range(constant_value(node->right))) {
                    factor *= int64_t{1} << constant_value(node->right);
                    wide = wide || node->right->wide != 0;
                    next = node->left;
                }
                break;
            case node_neg:
                factor = -factor;
                next = node->left;
                break;
            default:
                break;
        }
        if (beyond(total, exact_term_limit) || beyond(factor, exact_factor_limit))
            return {0, false, false};
        node = next;
    }
    return {total, true, wide};
}

// Whether a constant can hold the exact total: 16 bits for a constant of the
// source, 32 for a byte count.
bool holds_total(int64_t total, bool wide) {
    return wide ? total >= INT32_MIN && total <= INT32_MAX : fits16(total);
}

bool gatherable(exact_term term) {
    return term.known && holds_total(term.value, term.wide);
}

// An address, a register, or a load from an address: no constant term to gather
// and no operand to look into, so hoisting leaves it as it is.
bool holds_no_term(const expr_node* node) {
    auto is_address_leaf = [](int16_t kind) {
        return kind == node_auto_addr || kind == node_name_addr || kind == node_label_addr ||
               kind == node_register;
    };
    if (is_address_leaf(node->kind)) return true;
    return is_load(node) && node->left != nullptr && is_address_leaf(node->left->kind);
}

// Hoists the constant terms within the operands of a node that no term passes
// through (an assignment, a call, a comparison, a load ...), each of which is a sum
// of its own, and tells whether the node is one of those. Constants, sums,
// products, shifts and negations, which terms pass through, are left to the caller.
bool hoist_below_boundary(expr_node* node) {
    switch (node->kind) {
        case node_const:
        case node_add:
        case node_sub:
        case node_mul:
        case node_shl:
        case node_neg:
            return false;
        case node_seq:
        case node_call:
        case node_rem:
        case node_div:
        case node_shr:
        case node_and:
        case node_or:
        case node_log_and:
        case node_log_or:
        case node_xor:
            hoist_constant_terms(node->left);
            hoist_constant_terms(node->right);
            return true;
        case node_load_char:
        case node_load_short:
        case node_load_long:
        case node_not:
        case node_compl:
            hoist_constant_terms(node->left);
            return true;
        default:
            // The assignments other than the shifts are looked into as well; addresses,
            // registers, the choice, comparisons, shift assignments, postfix steps and
            // unsigned operations are not.
            if (is_assignment_kind(node->kind) && node->kind != node_shl_assign &&
                node->kind != node_shr_assign) {
                hoist_constant_terms(node->left);
                hoist_constant_terms(node->right);
            }
            return true;
    }
}

// extract_constant_term in 32-bit arithmetic: the sum of the terms and the factor
// they are taken with, following the same chain as exact_constant_term. Constants
// of the source count with their 16-bit values, byte counts with their whole ones;
// where the exact total fits the constant that receives it, the sum is exact.
int32_t take_constant_term(expr_node* node) {
    uint32_t total = 0;
    uint32_t factor = 1;
    while (node != nullptr) {
        expr_node* next = nullptr;
        switch (node->kind) {
            case node_const:
                total += factor * static_cast<uint32_t>(constant_value(node));
                if (node->value != 0) hoisting_changed = true;
                set_constant_value(node, 0);
                break;
            case node_add:
            case node_sub: {
                // The right operand first, then the left one.
                const uint32_t right = factor * static_cast<uint32_t>(take_constant_term(node->right));
                total = node->kind == node_add ? total + right : total - right;
                next = node->left;
                break;
            }
            case node_mul:
                // The constant factor stays; it multiplies what is taken out of the other side.
                if (is_constant(node->left)) {
                    factor *= static_cast<uint32_t>(constant_value(node->left));
                    next = node->right;
                } else if (is_constant(node->right)) {
                    factor *= static_cast<uint32_t>(constant_value(node->right));
                    next = node->left;
                }
                break;
            case node_shl:
                // Nothing is taken out of the count. A count the 16-bit arithmetic cannot
                // follow leaves the operand alone.
                if (is_constant(node->right) && shift_count_in_range(constant_value(node->right))) {
                    factor <<= constant_value(node->right);
                    next = node->left;
                }
                break;
            case node_neg:
                factor = 0u - factor;
                next = node->left;
                break;
            default:
                // A boundary: its operands are sums of their own.
                hoist_below_boundary(node);
                break;
        }
        node = next;
    }
    return static_cast<int32_t>(total);
}

// The constant that receives a gathered total: a byte count when one took part.
void set_gathered_value(expr_node* constant, int64_t total, bool wide) {
    constant->wide = wide ? 1 : 0;
    set_constant_value(constant, wide ? wrap32(total) : wrap16(total));
}

// Hoisting on a constant by itself (a root, or the operand of a node that no term
// passes through): it is its own constant term. Gathered, it would become the sum
// of a new constant of its value and itself emptied to 0, which the second folding
// turns back into a constant of that value. The constant is made that value here at
// once, so that the tree needs no second folding for it, and it stays where it is:
// the two nodes of the sum are charged to the pool all the same, one after the
// other, but need no storage, as nothing would be left to refer to them (a long
// function has thousands of such constants). A constant whose value is 0 has
// nothing to gather.
void gather_lone_constant(expr_node* node) {
    const int32_t value = constant_value(node);
    if (value == 0) {
        // Bits of a constant of the source beyond its 16 are emptied as well.
        if (node->value != 0) hoisting_changed = true;
        set_constant_value(node, 0);
        return;
    }
    charge_selected_pool(pool_charge<expr_node>);  // the new constant
    charge_selected_pool(pool_charge<expr_node>);  // the sum
    make_constant(node, value, node->wide != 0);
}

}  // namespace

void fold_expression(node_link& link) {
    constant_seen = false;
    fold_constants(link);
    if (!constant_seen) return;
    hoisting_changed = false;
    hoist_constant_terms(link);
    // Hoisting leaves zeros behind in the places it emptied.
    if (hoisting_changed) fold_constants(link);
}

void fold_constants(node_link& link) {
    expr_node* node = link;
    if (node == nullptr) return;
    switch (node->kind) {
        case node_load_char:
        case node_load_short:
        case node_load_long:
        case node_not:
        case node_compl:
            fold_operand(node->left);
            break;
        case node_post_inc:
        case node_post_dec:
            fold_unhoisted(node);
            break;
        case node_seq:
        case node_call:
        case node_log_and:
        case node_log_or:
            fold_operand(node->left);
            fold_operand(node->right);
            break;
        case node_cond:
        case node_eq:
        case node_ne:
        case node_lt:
        case node_le:
        case node_gt:
        case node_ge:
            fold_unhoisted(node);
            break;
        case node_add:
        case node_sub:
            fold_additive(link);
            break;
        case node_mul:
            fold_product(link);
            break;
        case node_div:
            fold_quotient(link);
            break;
        case node_rem:
            fold_remainder(node);
            break;
        case node_shl:
            fold_operand(node->left);
            // A constant count that stays is a factor of the terms below it, which
            // hoisting never changes, so it is not noted.
            if (is_constant(node->right) && !is_constant(node->left)) break;
            fold_operand(node->right);
            if (is_constant(node->left) && is_constant(node->right)) fold_pair(node);
            break;
        case node_shr:
        case node_and:
        case node_or:
        case node_xor:
            fold_operand(node->left);
            fold_operand(node->right);
            if (is_constant(node->left) && is_constant(node->right)) fold_pair(node);
            break;
        case node_neg:
            fold_operand(node->left);
            if (is_constant(node->left)) {
                const bool wide = node->left->wide != 0;
                const int64_t negated = -int64_t{constant_value(node->left)};
                make_constant(node, wide ? wrap32(negated) : wrap16(negated), wide);
            }
            break;
        default:
            if (node->kind == node_shl_assign || node->kind == node_shr_assign) {
                fold_unhoisted(node);
            } else if (is_assignment_kind(node->kind)) {
                fold_operand(node->left);
                fold_operand(node->right);
            } else if (node->kind == node_const) {
                // Leaves, and the unsigned operations, whose operands are not folded
                // at all.
                constant_seen = true;
            }
            break;
    }
}

void hoist_constant_terms(node_link& link) {
    expr_node* node = link;
    if (node == nullptr || holds_no_term(node)) return;
    // Most roots are assignments, calls or comparisons: the constant term of such a
    // node is 0, so nothing is gathered at its top and only its operands are hoisted,
    // as extract_constant_term would hoist them.
    if (hoist_below_boundary(node)) return;
    if (node->kind == node_const) return gather_lone_constant(node);
    if (node->kind == node_add || node->kind == node_sub) {
        const bool adding = node->kind == node_add;
        expr_node* left = node->left;
        expr_node* right = node->right;
        if (is_constant(left) || is_constant(right)) {
            // The constant operand absorbs the terms of the other one; in a difference
            // it loses them, on either side: k - (x + c) = (k - c) - x and
            // (x + c) - k = x - (k - c).
            expr_node* constant = is_constant(left) ? left : right;
            expr_node* other = constant == left ? right : left;
            const bool same_sign = adding;
            if (holds_no_term(other)) {
                // A variable or an address (x + 1, the commonest sum) has no term to
                // give: the constant keeps its value, written as a gathered total.
                set_gathered_value(constant, constant_value(constant), constant->wide != 0);
                return;
            }
            const exact_term term = exact_constant_term(other);
            if (!term.known) return;
            const int64_t total = same_sign ? constant_value(constant) + term.value
                                            : constant_value(constant) - term.value;
            const bool wide = constant->wide != 0 || term.wide;
            if (!holds_total(total, wide)) return;
            const int32_t taken = take_constant_term(other);
            if (taken != 0) hoisting_changed = true;
            const int64_t value = constant_value(constant);
            set_gathered_value(constant, same_sign ? value + taken : value - taken, wide);
            return;
        }
    }
    const exact_term term = exact_constant_term(node);
    if (!gatherable(term)) return;
    const int32_t gathered = take_constant_term(node);
    if (gathered != 0) {
        expr_node* constant =
            term.wide ? new_offset_node(gathered) : new_value_node(node_const, gathered);
        link = new_node(node_add, constant, node);
        hoisting_changed = true;
    }
}

int16_t extract_constant_term(expr_node* node) {
    // The 16-bit sum is the low half of the 32-bit one: both arithmetics wrap.
    return wrap16(take_constant_term(node));
}

int16_t exact_log2(int16_t value) {
    // The powers of two from 2 to 16384: 1, zero and the negative values (-32768's
    // one bit included) are none.
    const auto bits = static_cast<uint16_t>(value);
    if (value < 2 || !std::has_single_bit(bits)) return -1;
    return static_cast<int16_t>(std::countr_zero(bits));
}

int16_t low_bit_mask(int16_t bits) {
    uint16_t mask = 0;
    for (int16_t i = 0; i < bits; ++i)
        mask = low16(int32_t{mask} * 2 + 1);
    return sign_extend16(mask);
}
