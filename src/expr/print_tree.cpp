// The printed form of an expression tree, for tests and for reading trees while
// debugging: load_long(add(mul(4,load_long(auto(-8))),auto(-48))).
#include <string>
#include <string_view>

#include "expr/expr_nodes.h"

namespace {

// Names of the node kinds by number; the numbers that no node uses are empty.
constexpr std::string_view node_names[] = {
    "seq",         "",           "",            "",           "",
    "",            "const",      "",            "label_addr", "name_addr",
    "auto_addr",   "load_char",  "load_short",  "load_long",  "",
    "",            "",           "call",        "register",   "add",
    "sub",         "mul",        "rem",         "div",        "shl",
    "shr",         "cond",       "assign",      "eq",         "ne",
    "add_assign",  "sub_assign", "mul_assign",  "div_assign", "rem_assign",
    "shr_assign",  "shl_assign", "and_assign",  "or_assign",  "neg",
    "not",         "compl",      "lt",          "le",         "gt",
    "ge",          "and",        "or",          "log_and",    "log_or",
    "xor",         "post_inc",   "post_dec",    "mul_unsigned", "div_unsigned",
    "rem_unsigned", "gt_unsigned", "ge_unsigned", "le_unsigned", "lt_unsigned",
};
static_assert(sizeof node_names / sizeof node_names[0] == node_lt_unsigned + 1);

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
    if (kind >= 0 && kind <= node_lt_unsigned && !node_names[kind].empty()) {
        out += node_names[kind];
    } else {
        out += "kind" + std::to_string(kind);
    }
}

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
        case node_name_addr:
            out += node->name != nullptr ? node->name : "?";
            return;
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
    if (node->kind == node_post_inc || node->kind == node_post_dec) {
        out += ',' + std::to_string(node->value);
    } else if (!has_one_operand(node->kind)) {
        out += ',';
        append_expr(out, node->right);
    }
    out += ')';
}

}  // namespace

std::string format_expr(const expr_node* node) {
    std::string out;
    append_expr(out, node);
    return out;
}
