// Binary and assignment expressions: one routine per precedence level, from the
// comma operator down to the multiplicative operators, each reading its operands
// with the next level. The operand types, combined by one rule, choose between the
// signed and unsigned node kinds and decide the scaling of pointer arithmetic.
#include "decl/types.h"
#include "expr/expr_nodes.h"
#include "lexer/tokens.h"

namespace {

using level_parser = type_desc* (*)(expr_node*&);

// An operator of a binary level with the node kinds it makes for signed and for
// unsigned operands (the same kind where signedness does not matter).
struct binary_operator {
    int16_t token;
    int16_t signed_kind;
    int16_t unsigned_kind;
};

constexpr binary_operator log_or_operators[] = {{tok_or_or, node_log_or, node_log_or}};
constexpr binary_operator log_and_operators[] = {{tok_and_and, node_log_and, node_log_and}};
constexpr binary_operator bit_or_operators[] = {{tok_bar, node_or, node_or}};
constexpr binary_operator xor_operators[] = {{tok_caret, node_xor, node_xor}};
constexpr binary_operator bit_and_operators[] = {{tok_ampersand, node_and, node_and}};
constexpr binary_operator equality_operators[] = {
    {tok_equal, node_eq, node_eq},
    {tok_not_equal, node_ne, node_ne},
};
constexpr binary_operator relational_operators[] = {
    {tok_less, node_lt, node_lt_unsigned},
    {tok_less_equal, node_le, node_le_unsigned},
    {tok_greater, node_gt, node_gt_unsigned},
    {tok_greater_equal, node_ge, node_ge_unsigned},
};
constexpr binary_operator shift_operators[] = {
    {tok_shift_left, node_shl, node_shl},
    {tok_shift_right, node_shr, node_shr},  // also for unsigned operands
};
constexpr binary_operator additive_operators[] = {
    {tok_plus, node_add, node_add},
    {tok_minus, node_sub, node_sub},
};
constexpr binary_operator multiplicative_operators[] = {
    {tok_star, node_mul, node_mul_unsigned},
    {tok_slash, node_div, node_div_unsigned},
    {tok_percent, node_rem, node_rem_unsigned},
};

struct assignment_operator {
    int16_t token;
    int16_t kind;
};

constexpr assignment_operator assignment_operators[] = {
    {tok_assign, node_assign},
    {tok_plus_assign, node_add_assign},
    {tok_minus_assign, node_sub_assign},
    {tok_star_assign, node_mul_assign},
    {tok_slash_assign, node_div_assign},
    {tok_percent_assign, node_rem_assign},
    {tok_shift_left_assign, node_shl_assign},
    {tok_shift_right_assign, node_shr_assign},
    {tok_and_assign, node_and_assign},
    {tok_or_assign, node_or_assign},
};

// The operator of the table that the current token is, or null.
template <size_t n>
const binary_operator* current_operator(const binary_operator (&table)[n]) {
    for (const binary_operator& op : table) {
        if (op.token == current_token) return &op;
    }
    return nullptr;
}

int16_t unsigned_choice(const binary_operator& op, const type_desc* type) {
    return type->kind == ty_unsigned ? op.unsigned_kind : op.signed_kind;
}

// The shared loop of the left-associative levels whose node kind is known when the
// operator is read: for the relational operators the left operand's type at that
// moment chooses the unsigned comparison. A missing right operand is reported and
// the loop goes on with the left tree as it was.
template <size_t n>
type_desc* parse_binary_level(expr_node*& result, level_parser next,
                              const binary_operator (&table)[n]) {
    expr_node* left = nullptr;
    type_desc* type = next(left);
    if (type == nullptr) return nullptr;
    while (const binary_operator* op = current_operator(table)) {
        int16_t kind = unsigned_choice(*op, type);
        next_token();
        expr_node* right = nullptr;
        type_desc* right_type = next(right);
        if (right_type == nullptr) {
            report_error(7);
            continue;
        }
        type = combine_types(type, right_type);
        left = new_node(kind, left, right);
    }
    result = left;
    return type;
}

// "*", "/" and "%": the combined type chooses the unsigned kinds. A missing right
// operand ends the level at once.
type_desc* parse_multiplicative(expr_node*& result) {
    expr_node* left = nullptr;
    type_desc* type = parse_unary(left);
    if (type == nullptr) return nullptr;
    while (const binary_operator* op = current_operator(multiplicative_operators)) {
        next_token();
        expr_node* right = nullptr;
        type_desc* right_type = parse_unary(right);
        if (right_type == nullptr) {
            report_error(7);
            break;
        }
        type = combine_types(type, right_type);
        left = new_node(unsigned_choice(*op, type), left, right);
    }
    result = left;
    return type;
}

// The integer operand of pointer arithmetic, multiplied by the element size.
expr_node* scale_operand(expr_node* operand, const type_desc* pointer) {
    int32_t size = pointer->target != nullptr ? pointer->target->size : 0;
    expr_node* factor = new_value_node(node_const, size);
    return new_node(node_mul, factor, operand);
}

// The difference of two pointers counts elements: the byte distance divided by
// the element size, as an int. An element of size 0 (a function) has no count;
// the byte distance is kept so that nothing divides by zero.
expr_node* pointer_distance(expr_node* left, expr_node* right, const type_desc* pointer) {
    expr_node* bytes = new_node(node_sub, left, right);
    int32_t size = pointer->target != nullptr ? pointer->target->size : 0;
    if (size == 0) return bytes;
    return new_node(node_div, bytes, new_value_node(node_const, size));
}

// "+" and "-": an integer added to or subtracted from a pointer is scaled by the
// pointer's element size, on whichever side the pointer stands. A missing right
// operand ends the level at once.
type_desc* parse_additive(expr_node*& result) {
    expr_node* left = nullptr;
    type_desc* type = parse_multiplicative(left);
    if (type == nullptr) return nullptr;
    while (const binary_operator* op = current_operator(additive_operators)) {
        next_token();
        expr_node* right = nullptr;
        type_desc* right_type = parse_multiplicative(right);
        if (right_type == nullptr) {
            report_error(7);
            break;
        }
        if (op->token == tok_minus && type->kind == ty_pointer && right_type->kind == ty_pointer) {
            left = pointer_distance(left, right, type);
            type = &int_type;
            continue;
        }
        if (type->kind == ty_pointer) {
            right_type = combine_types(&int_type, right_type);
            right = scale_operand(right, type);
        } else if (right_type->kind == ty_pointer) {
            type = combine_types(&int_type, type);
            left = scale_operand(left, right_type);
        }
        type = combine_types(type, right_type);
        left = new_node(op->signed_kind, left, right);
    }
    result = left;
    return type;
}

type_desc* parse_shift(expr_node*& result) {
    return parse_binary_level(result, parse_additive, shift_operators);
}
type_desc* parse_relational(expr_node*& result) {
    return parse_binary_level(result, parse_shift, relational_operators);
}
type_desc* parse_equality(expr_node*& result) {
    return parse_binary_level(result, parse_relational, equality_operators);
}
type_desc* parse_bit_and(expr_node*& result) {
    return parse_binary_level(result, parse_equality, bit_and_operators);
}
type_desc* parse_xor(expr_node*& result) {
    return parse_binary_level(result, parse_bit_and, xor_operators);
}
type_desc* parse_bit_or(expr_node*& result) {
    return parse_binary_level(result, parse_xor, bit_or_operators);
}
type_desc* parse_log_and(expr_node*& result) {
    return parse_binary_level(result, parse_bit_or, log_and_operators);
}
type_desc* parse_log_or(expr_node*& result) {
    return parse_binary_level(result, parse_log_and, log_or_operators);
}

// The right operands of the assignment, conditional and comma operators are read
// by recursion, one call per operator of a chain such as a = b = c. Every such
// call adds a level to the tree, so no more may be in progress than a tree may be
// high; past that the operand is missing and the caller reports it.
int32_t right_nesting = 0;

type_desc* parse_right_operand(level_parser level, expr_node*& result) {
    if (right_nesting >= max_expression_height) return nullptr;
    ++right_nesting;
    type_desc* type = level(result);
    --right_nesting;
    return type;
}

// "c ? a : b": the two values are read at the conditional level and paired in a
// node_seq. When a value is missing the condition alone is the result.
type_desc* parse_conditional(expr_node*& result) {
    expr_node* condition = nullptr;
    type_desc* type = parse_log_or(condition);
    if (type == nullptr) return nullptr;
    result = condition;
    if (current_token != tok_question) return type;
    next_token();
    expr_node* if_true = nullptr;
    type_desc* true_type = parse_right_operand(parse_conditional, if_true);
    if (true_type == nullptr) {
        report_error(7);
        return type;
    }
    expect_token(tok_colon);
    expr_node* if_false = nullptr;
    type_desc* false_type = parse_right_operand(parse_conditional, if_false);
    if (false_type == nullptr) {
        report_error(7);
        return type;
    }
    type = combine_types(true_type, false_type);
    result = new_node(node_cond, condition, new_node(node_seq, if_true, if_false));
    return type;
}

const assignment_operator* current_assignment_operator() {
    for (const assignment_operator& op : assignment_operators) {
        if (op.token == current_token) return &op;
    }
    return nullptr;
}

// The assignment operators, right-associative: the right operand is read at this
// level, so a = b = c stores c into b first. The object assigned to must be a load,
// whose kind gives the width of the store.
type_desc* parse_assignment(expr_node*& result) {
    expr_node* left = nullptr;
    type_desc* type = parse_conditional(left);
    if (type == nullptr) return nullptr;
    while (const assignment_operator* op = current_assignment_operator()) {
        next_token();
        expr_node* right = nullptr;
        type_desc* right_type = parse_right_operand(parse_assignment, right);
        if (right_type == nullptr || !is_lvalue(left)) {
            report_error(17);
            continue;
        }
        if ((op->kind == node_add_assign || op->kind == node_sub_assign) &&
            type->kind == ty_pointer) {
            int32_t size = type->target != nullptr ? type->target->size : 0;
            right = new_node(node_mul, right, new_value_node(node_const, size));
        }
        type = combine_types(type, right_type);
        left = new_node(op->kind, left, right);
    }
    result = left;
    return type;
}

// "a, b": right-associative; the value and type are those of the right operand.
type_desc* parse_comma(expr_node*& result) {
    expr_node* left = nullptr;
    type_desc* type = parse_assignment(left);
    if (type == nullptr) return nullptr;
    if (current_token != tok_comma) {
        result = left;
        return type;
    }
    next_token();
    expr_node* right = nullptr;
    type_desc* right_type = parse_right_operand(parse_comma, right);
    if (right_type == nullptr) {
        report_error(7);
        return nullptr;
    }
    result = new_node(node_seq, left, right);
    return right_type;
}

}  // namespace

bool is_integral(const type_desc* type) {
    return type->kind == ty_char || type->kind == ty_short || type->kind == ty_long ||
           type->kind == ty_unsigned;
}

// The type of a binary operation: integers of any width give int, a pointer mixed
// with an integer gives the pointer, unsigned mixed with a signed integer gives
// unsigned. Anything else does not combine.
type_desc* combine_types(type_desc* left, type_desc* right) {
    switch (left->kind) {
        case ty_char:
        case ty_short:
        case ty_long:
            if (right->kind == ty_char || right->kind == ty_short || right->kind == ty_long)
                return &int_type;
            if (right->kind == ty_pointer || right->kind == ty_unsigned) return right;
            break;
        case ty_pointer:
            if (is_integral(right) || right->kind == ty_pointer) return left;
            break;
        case ty_unsigned:
            if (right->kind == ty_pointer) return right;
            if (is_integral(right)) return left;
            break;
        default:
            break;
    }
    report_error(19);
    return left;
}

namespace {

// Every tree leaves the expression parser through the two routines below. One
// higher than max_expression_height (a long chain of left-associative operators,
// or of arguments, builds one without deep recursion here) is replaced by the
// constant 0 after error 7, so that the passes that walk trees recursively have a
// bounded depth to go. The type is kept and parsing goes on as usual.
expr_node* bounded_tree(expr_node* tree) {
    if (tree->height <= max_expression_height) return tree;
    report_error(7);
    return new_value_node(node_const, 0);
}

}  // namespace

type_desc* parse_expression(expr_node*& result) {
    expr_node* tree = nullptr;
    type_desc* type = parse_comma(tree);
    result = type != nullptr ? bounded_tree(tree) : nullptr;
    return type;
}

type_desc* parse_assignment_expr(expr_node*& result) {
    expr_node* tree = nullptr;
    type_desc* type = parse_assignment(tree);
    result = type != nullptr ? bounded_tree(tree) : nullptr;
    return type;
}
