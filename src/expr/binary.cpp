// Binary and assignment expressions. The binary operators, from "||" up to the
// multiplicative ones, are read by one routine that climbs their precedence levels;
// the conditional, assignment and comma operators have a routine each. The operand
// types, combined by one rule, choose between the signed and unsigned node kinds
// and decide the scaling of pointer arithmetic.
#include <array>

#include "decl/decl.h"
#include "expr/expr.h"
#include "lexer/lexer.h"

namespace {

using level_parser = type_desc* (*)(expr_node*&);

// The precedence levels of the binary operators, loosest first; 0 is no binary
// operator.
enum binary_level : int16_t {
    level_none = 0,
    level_log_or = 1,
    level_log_and = 2,
    level_bit_or = 3,
    level_xor = 4,
    level_bit_and = 5,
    level_equality = 6,
    level_relational = 7,
    level_shift = 8,
    level_additive = 9,
    level_multiplicative = 10,
};

// A binary operator: its level and the node kinds it makes for signed and for
// unsigned operands (the same kind where signedness does not matter).
struct binary_operator {
    int16_t level;
    int16_t signed_kind;
    int16_t unsigned_kind;
};

struct binary_operator_entry {
    int16_t token;
    binary_operator op;
};

constexpr binary_operator_entry binary_operator_list[] = {
    {tok_or_or, {level_log_or, node_log_or, node_log_or}},
    {tok_and_and, {level_log_and, node_log_and, node_log_and}},
    {tok_bar, {level_bit_or, node_or, node_or}},
    {tok_caret, {level_xor, node_xor, node_xor}},
    {tok_ampersand, {level_bit_and, node_and, node_and}},
    {tok_equal, {level_equality, node_eq, node_eq}},
    {tok_not_equal, {level_equality, node_ne, node_ne}},
    {tok_less, {level_relational, node_lt, node_lt_unsigned}},
    {tok_less_equal, {level_relational, node_le, node_le_unsigned}},
    {tok_greater, {level_relational, node_gt, node_gt_unsigned}},
    {tok_greater_equal, {level_relational, node_ge, node_ge_unsigned}},
    {tok_shift_left, {level_shift, node_shl, node_shl}},
    {tok_shift_right, {level_shift, node_shr, node_shr}},  // also for unsigned operands
    {tok_plus, {level_additive, node_add, node_add}},
    {tok_minus, {level_additive, node_sub, node_sub}},
    {tok_star, {level_multiplicative, node_mul, node_mul_unsigned}},
    {tok_slash, {level_multiplicative, node_div, node_div_unsigned}},
    {tok_percent, {level_multiplicative, node_rem, node_rem_unsigned}},
};

// The operator of every token code, so that the current token is looked up once.
constexpr std::array<binary_operator, tok_eof + 1> make_binary_operators() {
    std::array<binary_operator, tok_eof + 1> table{};
    for (const binary_operator_entry& entry : binary_operator_list)
        table[entry.token] = entry.op;
    return table;
}

constexpr std::array<binary_operator, tok_eof + 1> binary_operators = make_binary_operators();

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

// The assignment node kind of every token code, or no_assignment.
constexpr int16_t no_assignment = -1;

constexpr std::array<int16_t, tok_eof + 1> make_assignment_kinds() {
    std::array<int16_t, tok_eof + 1> table{};
    for (int16_t& kind : table)
        kind = no_assignment;
    for (const assignment_operator& op : assignment_operators)
        table[op.token] = op.kind;
    return table;
}

constexpr std::array<int16_t, tok_eof + 1> assignment_kinds = make_assignment_kinds();

int16_t unsigned_choice(const binary_operator& op, const type_desc* type) {
    return type->kind == ty_unsigned ? op.unsigned_kind : op.signed_kind;
}

// The integer operand of pointer arithmetic, multiplied by the element size.
expr_node* scale_operand(expr_node* operand, const type_desc* pointer) {
    int32_t size = pointer->target != nullptr ? pointer->target->size : 0;
    return new_node(node_mul, new_offset_node(size), operand);
}

// The difference of two pointers counts elements: the byte distance divided by
// the element size, as an int. An element of size 0 (a function) has no count;
// the byte distance is kept so that nothing divides by zero. The 68000 divides by
// a 16-bit divisor only: an element of more than 32767 bytes is counted by a shift
// when its size is a power of two, and is otherwise error 19.
expr_node* pointer_distance(expr_node* left, expr_node* right, const type_desc* pointer) {
    expr_node* bytes = new_node(node_sub, left, right);
    int32_t size = pointer->target != nullptr ? pointer->target->size : 0;
    if (size == 0) return bytes;
    if (size > INT16_MAX) {
        const int16_t power = long_power_of_two(size);
        if (power != -1) return new_node(node_shr, bytes, new_value_node(node_const, power));
        report_error(err_incompatible_types,
                     "a difference of pointers to elements the 68000 cannot divide by");
    }
    return new_node(node_div, bytes, new_offset_node(size));
}

// "+" and "-": an integer added to or subtracted from a pointer is scaled by the
// pointer's element size, on whichever side the pointer stands. Returns the type
// of the sum or difference, which replaces left.
type_desc* join_additive(const binary_operator& op, expr_node*& left, type_desc* type,
                         expr_node* right, type_desc* right_type) {
    if (op.signed_kind == node_sub && type->kind == ty_pointer && right_type->kind == ty_pointer) {
        left = pointer_distance(left, right, type);
        return &int_type;
    }
    if (type->kind == ty_pointer) {
        right_type = combine_types(&int_type, right_type);
        right = scale_operand(right, type);
    } else if (right_type->kind == ty_pointer) {
        type = combine_types(&int_type, type);
        left = scale_operand(left, right_type);
    }
    type = combine_types(type, right_type);
    left = new_node(op.signed_kind, left, right);
    return type;
}

// The binary operators of the levels from `lowest` up, left-associative: an
// operator's right operand is read with the levels above its own, so tighter
// operators bind first. For the relational operators the left operand's type when
// the operator is read chooses the unsigned comparison; for the multiplicative
// ones the combined type does.
//
// A missing right operand is reported and the left tree is kept as it was. After
// it, the level of that operator may go on, except the additive and
// multiplicative levels, which end there; no tighter operator may follow until
// the next operator is taken. The same holds after a complete operation: only
// operators of its level or looser ones go on with the tree.
//
// `left` and `type` are the first operand, already read by parse_unary.
type_desc* parse_binary_after(expr_node*& result, int16_t lowest, expr_node* left,
                              type_desc* type) {
    int16_t highest = level_multiplicative;
    for (;;) {
        const binary_operator& op = binary_operators[current_token];
        if (op.level == level_none || op.level < lowest || op.level > highest) break;
        int16_t kind = unsigned_choice(op, type);
        next_token();
        expr_node* right = nullptr;
        type_desc* right_type = parse_unary(right);
        // Only a tighter operator after the operand extends it; mostly none does.
        if (right_type != nullptr && binary_operators[current_token].level > op.level)
            right_type = parse_binary_after(right, static_cast<int16_t>(op.level + 1), right,
                                            right_type);
        if (right_type == nullptr) {
            report_error(err_missing_operand, "an operand missing");
            bool ends_level = op.level == level_additive || op.level == level_multiplicative;
            highest = ends_level ? static_cast<int16_t>(op.level - 1) : op.level;
            continue;
        }
        highest = op.level;
        if (op.level == level_additive) {
            type = join_additive(op, left, type, right, right_type);
            continue;
        }
        type = combine_types(type, right_type);
        if (op.level == level_multiplicative) kind = unsigned_choice(op, type);
        left = new_node(kind, left, right);
    }
    result = left;
    return type;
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

type_desc* parse_conditional(expr_node*& result);

// "? a : b" after a condition already read, at the "?": the two values are read at
// the conditional level and paired in a node_seq. When a value is missing the
// condition alone is the result.
type_desc* parse_choice(expr_node*& result, expr_node* condition, type_desc* type) {
    result = condition;
    next_token();
    expr_node* if_true = nullptr;
    type_desc* true_type = parse_right_operand(parse_conditional, if_true);
    if (true_type == nullptr) {
        report_error(err_missing_operand, "an operand missing");
        return type;
    }
    expect_token(tok_colon);
    expr_node* if_false = nullptr;
    type_desc* false_type = parse_right_operand(parse_conditional, if_false);
    if (false_type == nullptr) {
        report_error(err_missing_operand, "an operand missing");
        return type;
    }
    type = combine_types(true_type, false_type);
    result = new_node(node_cond, condition, new_node(node_seq, if_true, if_false));
    return type;
}

// "c ? a : b" or a condition alone. `first` and `first_type` are the condition's
// first operand, already read by parse_unary.
type_desc* parse_conditional_after(expr_node*& result, expr_node* first, type_desc* first_type) {
    expr_node* condition = nullptr;
    type_desc* type = parse_binary_after(condition, level_log_or, first, first_type);
    result = condition;
    if (current_token != tok_question) return type;
    return parse_choice(result, condition, type);
}

type_desc* parse_conditional(expr_node*& result) {
    expr_node* first = nullptr;
    type_desc* type = parse_unary(first);
    if (type == nullptr) return nullptr;
    return parse_conditional_after(result, first, type);
}

// The assignment operators, right-associative: the right operand is read at this
// level, so a = b = c stores c into b first. The object assigned to must be a load,
// whose kind gives the width of the store.
//
// Most operands stand alone: the object assigned to, or a value followed by ";",
// ")" or ",". An operand followed by no binary or conditional operator is the
// whole conditional expression, so the routines of those levels are not entered.
type_desc* parse_assignment(expr_node*& result) {
    expr_node* left = nullptr;
    type_desc* type = parse_unary(left);
    if (type == nullptr) return nullptr;
    if (binary_operators[current_token].level != level_none)
        type = parse_binary_after(left, level_log_or, left, type);
    if (current_token == tok_question) type = parse_choice(left, left, type);
    while (assignment_kinds[current_token] != no_assignment) {
        int16_t kind = assignment_kinds[current_token];
        next_token();
        expr_node* right = nullptr;
        type_desc* right_type = parse_right_operand(parse_assignment, right);
        if (right_type == nullptr || !is_lvalue(left)) {
            report_error(err_not_assignable, right_type == nullptr
                                                 ? "the right side of an assignment missing"
                                                 : "the left side of an assignment is no object");
            continue;
        }
        if ((kind == node_add_assign || kind == node_sub_assign) && type->kind == ty_pointer) {
            int32_t size = type->target != nullptr ? type->target->size : 0;
            right = new_node(node_mul, right, new_offset_node(size));
        }
        type = combine_types(type, right_type);
        left = new_node(kind, left, right);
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
        report_error(err_missing_operand, "an operand missing");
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
    report_error(err_incompatible_types);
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
    report_error(err_missing_operand, "an expression too large");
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
