// The printed form of an expression tree, for tests and for reading trees while
// debugging: load_long(add(mul(4,load_long(auto(-8))),auto(-48))).
#include <string>
#include <string_view>

#include "expr/expr.h"

namespace {

// The printed name of each node kind: its name without the node_ prefix.
struct kind_name {
    int16_t kind;
    std::string_view name;
};

// Searched from the top by append_kind on each print, so a kind listed twice prints under its
// first name.
constexpr kind_name node_names[] = {
    {node_seq, "seq"},
    {node_const, "const"},
    {node_label_addr, "label_addr"},
    {node_name_addr, "name_addr"},
    {node_auto_addr, "auto_addr"},
    {node_load_char, "load_char"},
    {node_load_short, "load_short"},
    {node_load_long, "load_long"},
    {node_call, "call"},
    {node_register, "register"},
    {node_add, "add"},
    {node_sub, "sub"},
    {node_mul, "mul"},
    {node_rem, "rem"},
    {node_div, "div"},
    {node_shl, "shl"},
    {node_shr, "shr"},
    {node_cond, "cond"},
    {node_assign, "assign"},
    {node_eq, "eq"},
    {node_ne, "ne"},
    {node_add_assign, "add_assign"},
    {node_sub_assign, "sub_assign"},
    {node_mul_assign, "mul_assign"},
    {node_div_assign, "div_assign"},
    {node_rem_assign, "rem_assign"},
    {node_shr_assign, "shr_assign"},
    {node_shl_assign, "shl_assign"},
    {node_and_assign, "and_assign"},
    {node_or_assign, "or_assign"},
    {node_neg, "neg"},
    {node_not, "not"},
    {node_compl, "compl"},
    {node_lt, "lt"},
    {node_le, "le"},
    {node_gt, "gt"},
    {node_ge, "ge"},
    {node_and, "and"},
    {node_or, "or"},
    {node_log_and, "log_and"},
    {node_log_or, "log_or"},
    {node_xor, "xor"},
    {node_post_inc, "post_inc"},
    {node_post_dec, "post_dec"},
    {node_mul_unsigned, "mul_unsigned"},
    {node_div_unsigned, "div_unsigned"},
    {node_rem_unsigned, "rem_unsigned"},
    {node_gt_unsigned, "gt_unsigned"},
    {node_ge_unsigned, "ge_unsigned"},
    {node_le_unsigned, "le_unsigned"},
    {node_lt_unsigned, "lt_unsigned"},
};

// Only these kinds print a single operand, as in neg(3). Every other kind that is not a leaf
// prints both sides separated by a comma, and "-" stands for an absent side: an add with no right
// operand prints add(3,-).
bool has_one_operand(int16_t kind) {
    switch (kind) {
        case node_load_char:
        case node_load_short:
        case node_load_long:
        case node_neg:
        case node_not:
        case node_compl:
            return true;
        default:
            return false;
    }
}

void append_kind(std::string& out, int16_t kind) {
    for (const kind_name& k : node_names) {
        if (k.kind == kind) {
            out += k.name;
            return;
        }
    }
    out += "kind" + std::to_string(kind);
}

// Leaves print as their value, without a kind name: a constant in decimal, a label as L% and its
// number, a frame address as auto(offset), a register as reg(n), and a name as node_name's text or
// "?" when that gives null. Any other node prints its kind and then recurses into the left operand
// before the right, so the output reads in prefix order.
void append_expr(std::string& out, const expr_node* node) {
    if (node == nullptr) {
        out += '-';
        return;
    }
    switch (node->kind) {
        case node_const:
            out += std::to_string(node->value);
            return;
        case node_label_addr:
            out += "L%" + std::to_string(node->value);
            return;
        case node_name_addr: {
            const char* name = node_name(node);
            out += name != nullptr ? name : "?";
            return;
        }
        case node_auto_addr:
            out += "auto(" + std::to_string(node->value) + ")";
            return;
        case node_register:
            out += "reg(" + std::to_string(node->value) + ")";
            return;
        default:
            break;
    }
    append_kind(out, node->kind);
    out += '(';
    append_expr(out, node->left);
    // The postfix steps keep their step size in value and have no right operand, so the size is
    // printed in the right operand's place. A step of 4 prints as post_inc(load_long(auto(-8)),4).
    if (node->kind == node_post_inc || node->kind == node_post_dec) {
        out += ',' + std::to_string(node->value);
    } else if (!has_one_operand(node->kind)) {
        out += ',';
        append_expr(out, node->right);
    }
    out += ')';
}

}  // namespace

// Builds the whole tree into one string, so a null tree gives "-".
std::string format_expr(const expr_node* node) {
    std::string out;
    append_expr(out, node);
    return out;
}
