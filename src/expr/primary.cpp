// Primary and unary expressions: names, constants, string literals, parenthesized
// expressions and casts, their subscripts, calls and member selections, and the
// prefix and postfix operators. Every type question is settled here by the choice
// of node: loads by width, subscripts and steps scaled by the element size.
#include "decl/decl.h"
#include "driver/driver.h"
#include "expr/expr.h"
#include "lexer/lexer.h"

namespace {

// The depth of parse_unary calls in progress, and its limit.
constexpr int16_t max_unary_nesting = 500;
int16_t unary_nesting = 0;

type_desc* parse_unary_operator(expr_node*& result);

bool is_function_type(const type_desc* type) {
    return type->kind == ty_function || type->kind == ty_function_def;
}

// The size of what a pointer or array type points to; 0 when there is nothing.
int32_t target_size(const type_desc* type) {
    return type->target != nullptr ? type->target->size : 0;
}

// The load that reads an object of the type: node_load_char, node_load_short or
// node_load_long; node_seq for a type that cannot be loaded.
int16_t load_kind(const type_desc* type) {
    switch (type->kind) {
        case ty_char:
            return node_load_char;
        case ty_short:
        case ty_enum:
            return node_load_short;
        case ty_long:
        case ty_pointer:
        case ty_unsigned:
            return node_load_long;
        default:
            return node_seq;
    }
}

// The type of the value a load gives: a char or a short is read as an int.
type_desc* loaded_type(int16_t load, type_desc* type) {
    return load == node_load_long ? type : &int_type;
}

// The address (or value) leaf of a declared name. Functions are addressed by their
// name whatever their storage class: a static function's code is labelled with its
// name, and a function declared among the locals is no object in the frame.
expr_node* name_leaf(symbol* s) {
    if (is_function_type(s->type)) return new_name_node(s);
    switch (s->storage) {
        case storage_static:
            return new_value_node(node_label_addr, s->value);
        case storage_constant:
            return new_value_node(node_const, s->value);
        case storage_auto:
            return new_value_node(node_auto_addr, s->value);
        default:
            return new_name_node(s);
    }
}

// A name in an expression other than a variable of the frame (see parse_name). The
// lookahead character decides whether an unknown name is a call of an undeclared
// function: the blanks and line ends after the name are skipped by hand, since the
// scanner has not read past them yet. The name's token stays current, as in
// parse_name, except after an undeclared name, which is passed over here.
[[gnu::noinline]] type_desc* parse_other_name(expr_node*& result, symbol* s) {
    if (s == nullptr) {
        while (is_blank(current_char))
            next_char();
        if (current_char == '(') {
            // A called name that nobody declared is an external function.
            symbol* function = declare_external_function(token_name, name_copied);
            result = new_name_node(function);
            return &implicit_function_type;
        }
        report_error(err_undeclared_name, "undeclared identifier", token_name_text());
        next_token();
        return nullptr;
    }
    if (s->type == nullptr) {  // a statement label
        report_error(err_undeclared_name, "a label used as a value", token_name_text());
        return nullptr;
    }
    type_desc* type = s->type;
    expr_node* tree = nullptr;
    int16_t load = node_seq;
    if (!type->no_load) load = load_kind(type);
    if (s->storage == storage_auto && load != node_seq) {
        tree = new_loaded_leaf(node_auto_addr, s->value, load);
        type = loaded_type(load, type);
    } else {
        tree = name_leaf(s);
        if (!type->no_load) type = load_value(tree, type);
    }
    result = tree;
    return type;
}

// A name in an expression; the caller passes over its token when a type is
// returned. A variable of the frame, the commonest operand, is read here with no
// call (its address and its load come from the pool in one piece), so that this
// path saves no registers; every other name goes to parse_other_name.
type_desc* parse_name(expr_node*& result) {
    symbol* s = lookup_symbol_hashed(token_name, token_name_hash);
    if (s != nullptr && s->storage == storage_auto && s->type != nullptr && !s->type->no_load) {
        type_desc* type = s->type;
        const int16_t load = load_kind(type);
        if (load != node_seq) {
            void* space = pool_take(2 * pool_charge<expr_node>, 2 * pool_room<expr_node>);
            if (space != nullptr) {
                result = place_loaded_leaf(space, node_auto_addr, s->value, load);
                return loaded_type(load, type);
            }
        }
    }
    return parse_other_name(result, s);
}

bool starts_type_name(int16_t token) {
    switch (token) {
        case tok_char:
        case tok_short:
        case tok_int:
        case tok_long:
        case tok_float:
        case tok_double:
        case tok_struct:
        case tok_union:
        case tok_unsigned:
            return true;
        default:
            return false;
    }
}

// After "(" and a type name: the cast changes the recorded type and nothing else.
type_desc* parse_cast(expr_node*& result) {
    type_desc* cast_type = parse_type_name();
    expect_token(tok_close_paren);
    expr_node* operand = nullptr;
    type_desc* operand_type = parse_unary(operand);
    if (operand_type == nullptr) {
        report_error(err_missing_operand, "an operand missing after the cast");
        return nullptr;
    }
    result = operand;
    return cast_type != nullptr ? cast_type : operand_type;
}

// The argument list of a call, as a chain of node_seq whose first element is the
// last argument: the order in which the arguments are pushed. The ")" stays. "()"
// is a call without arguments; otherwise an argument must follow "(" and every
// ",": a missing one is error 7 and keeps its place in the list as none.
expr_node* parse_arguments() {
    expr_node* list = nullptr;
    if (current_token == tok_close_paren) return list;
    for (;;) {
        expr_node* argument = nullptr;
        if (current_token == tok_comma || current_token == tok_close_paren) {
            report_error(err_missing_operand, "an argument missing");
        }
        parse_assignment_expr(argument);
        list = new_node(node_seq, argument, list);
        if (current_token != tok_comma) break;
        next_token();
    }
    return list;
}

// "[" index "]" after a pointer or array: the element's address is the base plus
// the index times the element size.
type_desc* parse_subscript(expr_node*& tree, type_desc* type) {
    if (type->kind != ty_pointer || type->target == nullptr) {
        report_error(err_not_a_pointer);
    } else {
        type = type->target;
    }
    next_token();
    expr_node* scale = new_offset_node(type->size);
    expr_node* index = nullptr;
    if (current_token == tok_close_bracket) report_error(err_missing_operand, "an index missing");
    parse_expression(index);
    tree = new_node(node_add, new_node(node_mul, scale, index), tree);
    if (!type->no_load) type = load_value(tree, type);
    expect_token(tok_close_bracket);
    return type;
}

type_desc* parse_call(expr_node*& tree, type_desc* type) {
    next_token();
    if (is_function_type(type)) {
        type = type->target != nullptr ? type->target : &int_type;
    } else {
        report_error(err_not_a_function);
    }
    expr_node* arguments = parse_arguments();
    tree = new_node(node_call, tree, arguments);
    expect_token(tok_close_paren);
    return type;
}

// "." or "->" and a member name: the member's address is the structure's address
// plus the member's offset. Members are looked up only in the type at hand.
type_desc* parse_member(expr_node*& tree, type_desc* type) {
    if (current_token == tok_arrow) {
        if (type->kind != ty_pointer || type->target == nullptr) {
            report_error(err_not_a_pointer);
        } else {
            type = type->target;
        }
    }
    next_token();
    if (current_token != tok_ident) {
        report_error(err_missing_operand, "a member name expected");
        return type;
    }
    symbol* member = find_symbol_hashed(token_name, token_name_hash, type->members);
    if (member == nullptr || member->type == nullptr) {
        report_error(err_no_such_member, {}, token_name_text());
        next_token();
        return type;
    }
    type = member->type;
    tree = new_node(node_add, tree, new_offset_node(member->value));
    if (!type->no_load) type = load_value(tree, type);
    next_token();
    return type;
}

// "++" or "--" before an object: an add or subtract assignment of one element.
type_desc* parse_prefix_step(expr_node*& result) {
    int16_t kind = current_token == tok_increment ? node_add_assign : node_sub_assign;
    next_token();
    expr_node* operand = nullptr;
    type_desc* type = parse_unary(operand);
    if (type == nullptr) {
        report_error(err_missing_operand, "an operand missing");
        return nullptr;
    }
    if (is_lvalue(operand)) {
        expr_node* amount = type->kind == ty_pointer ? new_offset_node(target_size(type))
                                                     : new_value_node(node_const, 1);
        operand = new_node(kind, operand, amount);
    } else {
        report_error(err_not_assignable, "the operand of ++ or -- is no object");
    }
    result = operand;
    return type;
}

type_desc* parse_prefix_operator(expr_node*& result, int16_t kind) {
    next_token();
    expr_node* operand = nullptr;
    type_desc* type = parse_unary(operand);
    if (type == nullptr) {
        report_error(err_missing_operand, "an operand missing");
        return nullptr;
    }
    result = new_node(kind, operand, nullptr);
    return type;
}

// "*": the object a pointer points to, loaded unless it is an array, a function or
// a structure, which stand for their address.
type_desc* parse_indirection(expr_node*& result) {
    next_token();
    expr_node* operand = nullptr;
    type_desc* type = parse_unary(operand);
    if (type == nullptr) {
        report_error(err_missing_operand, "an operand missing");
        return nullptr;
    }
    if (type->target == nullptr) {
        report_error(err_cannot_load, "indirection through a value that is no pointer");
    } else {
        type = type->target;
    }
    if (!type->no_load) type = load_value(operand, type);
    result = operand;
    return type;
}

// The type of the object a load reads. A loaded char or short is an int, but its
// address points to a char or a short: the width of the load tells which.
type_desc* loaded_object_type(const expr_node* load, type_desc* type) {
    switch (load->kind) {
        case node_load_char:
            return &char_type;
        case node_load_short:
            return type->kind == ty_short || type->kind == ty_enum ? type : new_type(ty_short, 2);
        default:
            return type;
    }
}

// "&": the address a load reads from. Arrays, functions and structures already
// stand for their address and are taken as they are.
type_desc* parse_address_of(expr_node*& result) {
    next_token();
    expr_node* operand = nullptr;
    type_desc* type = parse_unary(operand);
    if (type == nullptr) {
        report_error(err_missing_operand, "an operand missing");
        return nullptr;
    }
    if (is_lvalue(operand)) {
        type = loaded_object_type(operand, type);
        operand = operand->left;
    }
    result = operand;
    return new_pointer_type(type);
}

// "sizeof" "(" type name ")": only a parenthesized type name is accepted, so a
// name inside is a declarator of type int.
type_desc* parse_sizeof(expr_node*& result) {
    next_token();
    expect_token(tok_open_paren);
    type_desc* type = parse_type_name();
    if (type != nullptr) {
        result = new_value_node(node_const, type->size);
    } else {
        report_error(err_missing_operand, "a type name expected");
        result = new_value_node(node_const, 1);
    }
    expect_token(tok_close_paren);
    return &int_type;
}

// A number: a constant leaf of type int; the caller passes over its token.
type_desc* parse_number(expr_node*& tree) {
    tree = new_value_node(node_const, int_value);
    return &int_type;
}

// Subscripts, calls and members after a primary, as many as follow.
type_desc* parse_postfix_operators(expr_node*& tree, type_desc* type) {
    for (;;) {
        switch (current_token) {
            case tok_open_bracket:
                type = parse_subscript(tree, type);
                break;
            case tok_open_paren:
                type = parse_call(tree, type);
                break;
            case tok_arrow:
            case tok_dot:
                type = parse_member(tree, type);
                break;
            default:
                return type;
        }
    }
}

// At most one postfix "++" or "--" after a primary, whose step is the element size
// for a pointer; the result is the primary's tree with it.
type_desc* parse_step_after(expr_node*& result, expr_node* tree, type_desc* type) {
    if (current_token == tok_increment || current_token == tok_decrement) {
        int16_t kind = current_token == tok_increment ? node_post_inc : node_post_dec;
        int32_t step = type->kind == ty_pointer ? target_size(type) : 1;
        if (is_lvalue(tree)) {
            tree = new_node(kind, tree, nullptr);
            tree->value = step;
        } else {
            report_error(err_not_assignable, "the operand of ++ or -- is no object");
        }
        next_token();
    }
    result = tree;
    return type;
}

// A primary with at most one postfix "++" or "--".
type_desc* parse_postfix_step(expr_node*& result) {
    expr_node* tree = nullptr;
    type_desc* type = parse_primary(tree);
    if (type == nullptr) return nullptr;
    return parse_step_after(result, tree, type);
}

// Whether the token extends the operand before it: a subscript, a call, a member or
// a postfix step.
bool extends_operand(int16_t token) {
    switch (token) {
        case tok_open_bracket:
        case tok_open_paren:
        case tok_arrow:
        case tok_dot:
        case tok_increment:
        case tok_decrement:
            return true;
        default:
            return false;
    }
}

// The postfix operators after a name or a number, which parse_unary read already.
[[gnu::noinline]] type_desc* parse_postfix_after(expr_node*& result, expr_node* tree,
                                                 type_desc* type) {
    type = parse_postfix_operators(tree, type);
    if (type == nullptr) return nullptr;
    return parse_step_after(result, tree, type);
}

// parse_unary for an operand that may hold nested ones.
[[gnu::noinline]] type_desc* parse_nested_unary(expr_node*& result) {
    ++unary_nesting;
    type_desc* type = parse_unary_operator(result);
    --unary_nesting;
    return type;
}

}  // namespace

// Only a load is an object: it can be assigned, stepped, or have its address taken.
bool is_lvalue(const expr_node* node) {
    return is_load(node);
}

type_desc* load_value(expr_node*& address, type_desc* type) {
    const int16_t load = load_kind(type);
    if (load == node_seq) {
        report_error(err_cannot_load, "a value of a type that cannot be loaded");
        return type;
    }
    address = new_node(load, address, nullptr);
    return loaded_type(load, type);
}

// The primaries other than a name or a number, which parse_unary reads itself
// before it comes here: a string constant, a cast or a parenthesized expression.
type_desc* parse_primary(expr_node*& result) {
    expr_node* tree = nullptr;
    type_desc* type = nullptr;
    switch (current_token) {
        case tok_string_const:
            tree = new_value_node(node_label_addr, new_literal(string_text));
            type = &string_type;
            next_token();
            break;
        case tok_open_paren:
            next_token();
            if (starts_type_name(current_token)) {
                type = parse_cast(tree);
            } else {
                // "()" holds no expression: an operand is missing. Nested parentheses
                // report it once, at the innermost pair.
                if (current_token == tok_close_paren) {
                    report_error(err_missing_operand, "an expression missing in ()");
                }
                type = parse_expression(tree);
                expect_token(tok_close_paren);
            }
            break;
        default:
            break;
    }
    if (type == nullptr) return nullptr;
    type = parse_postfix_operators(tree, type);
    result = tree;
    return type;
}

// Inlined into every caller, those of binary.cpp too when the program is optimized
// as a whole: nearly every operand passes through here, and the short path is
// cheaper than the call. The compiler's own judgement varies with the sizes of the
// routines around it. It cannot be declared inline, as other files call it, for
// which GCC warns that it might not be inlinable.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wattributes"
[[gnu::always_inline]] type_desc* parse_unary(expr_node*& result) {
    // Every nested expression (parentheses, subscripts, arguments, prefix operators)
    // passes through here. Nesting deeper than any program needs is refused as a
    // missing operand, before the recursion can exhaust the stack.
    if (unary_nesting >= max_unary_nesting) {
        report_error(err_missing_operand, "operands nested too deep");
        return nullptr;
    }
    // Most operands are a name or a number with no postfix operator after it, which
    // holds no nested operand: it is read on this short path, which counts no nesting.
    if (current_token != tok_ident && current_token != tok_int_const)
        return parse_nested_unary(result);
    expr_node* tree = nullptr;
    type_desc* type = current_token == tok_ident ? parse_name(tree) : parse_number(tree);
    if (type == nullptr) return nullptr;
    next_token();
    if (!extends_operand(current_token)) {
        result = tree;
        return type;
    }
    ++unary_nesting;
    type = parse_postfix_after(result, tree, type);
    --unary_nesting;
    return type;
}
#pragma GCC diagnostic pop

namespace {

type_desc* parse_unary_operator(expr_node*& result) {
    switch (current_token) {
        case tok_increment:
        case tok_decrement:
            return parse_prefix_step(result);
        case tok_minus:
            return parse_prefix_operator(result, node_neg);
        case tok_not:
            return parse_prefix_operator(result, node_not);
        case tok_tilde:
            return parse_prefix_operator(result, node_compl);
        case tok_star:
            return parse_indirection(result);
        case tok_ampersand:
            return parse_address_of(result);
        case tok_sizeof:
            return parse_sizeof(result);
        default:
            return parse_postfix_step(result);
    }
}

}  // namespace
