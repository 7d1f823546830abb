// Test support for the optimizer: expression trees written in the printed form of
// format_expr and read back into nodes, so that a case reads as its input and the
// tree expected after the pass.
//
//   123, -4          node_const
//   L%3              node_label_addr
//   auto(-8)         node_auto_addr
//   reg(3)           node_register
//   bytes(40000)     a wide node_const: a byte count the compiler made (printed
//                    as its plain value)
//   name             node_name_addr (any identifier without parentheses)
//   kind(a,b)        an operator by its name without node_ ("-" for a missing operand)
//   post_inc(a,4)    a postfix step with its count
#pragma once
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <string>
#include <string_view>

#include "driver/driver.h"
#include "expr/expr.h"

namespace optimize_trees {

struct kind_name {
    std::string_view name;
    int16_t kind;
};

constexpr kind_name operator_kinds[] = {
    {"seq", node_seq},
    {"load_char", node_load_char},
    {"load_short", node_load_short},
    {"load_long", node_load_long},
    {"call", node_call},
    {"add", node_add},
    {"sub", node_sub},
    {"mul", node_mul},
    {"rem", node_rem},
    {"div", node_div},
    {"shl", node_shl},
    {"shr", node_shr},
    {"cond", node_cond},
    {"assign", node_assign},
    {"eq", node_eq},
    {"ne", node_ne},
    {"add_assign", node_add_assign},
    {"sub_assign", node_sub_assign},
    {"mul_assign", node_mul_assign},
    {"div_assign", node_div_assign},
    {"rem_assign", node_rem_assign},
    {"shr_assign", node_shr_assign},
    {"shl_assign", node_shl_assign},
    {"and_assign", node_and_assign},
    {"or_assign", node_or_assign},
    {"neg", node_neg},
    {"not", node_not},
    {"compl", node_compl},
    {"lt", node_lt},
    {"le", node_le},
    {"gt", node_gt},
    {"ge", node_ge},
    {"and", node_and},
    {"or", node_or},
    {"log_and", node_log_and},
    {"log_or", node_log_or},
    {"xor", node_xor},
    {"post_inc", node_post_inc},
    {"post_dec", node_post_dec},
    {"mul_unsigned", node_mul_unsigned},
    {"div_unsigned", node_div_unsigned},
    {"rem_unsigned", node_rem_unsigned},
    {"gt_unsigned", node_gt_unsigned},
    {"ge_unsigned", node_ge_unsigned},
    {"le_unsigned", node_le_unsigned},
    {"lt_unsigned", node_lt_unsigned},
};

struct tree_reader {
    std::string_view text;
    size_t at = 0;
    bool failed = false;

    char peek() const { return at < text.size() ? text[at] : '\0'; }

    void expect(char c) {
        if (peek() == c) {
            ++at;
        } else {
            failed = true;
        }
    }

    int32_t number() {
        size_t start = at;
        if (peek() == '-') ++at;
        while (std::isdigit(static_cast<unsigned char>(peek())))
            ++at;
        if (at == start) failed = true;
        return static_cast<int32_t>(
            std::strtol(std::string(text.substr(start, at - start)).c_str(), nullptr, 10));
    }

    expr_node* read() {
        if (failed) return nullptr;
        char c = peek();
        if (c == '-' && at + 1 < text.size() &&
            !std::isdigit(static_cast<unsigned char>(text[at + 1]))) {
            ++at;
            return nullptr;
        }
        if (c == '-' || std::isdigit(static_cast<unsigned char>(c)))
            return new_value_node(node_const, number());
        if (text.substr(at, 2) == "L%") {
            at += 2;
            return new_value_node(node_label_addr, number());
        }
        size_t start = at;
        while (std::isalnum(static_cast<unsigned char>(peek())) || peek() == '_')
            ++at;
        std::string_view word = text.substr(start, at - start);
        if (word.empty()) {
            failed = true;
            return nullptr;
        }
        if (peek() != '(') return new_name_node(save_string(word));
        ++at;
        if (word == "auto" || word == "reg") {
            expr_node* leaf =
                new_value_node(word == "auto" ? node_auto_addr : node_register, number());
            expect(')');
            return leaf;
        }
        if (word == "bytes") {
            expr_node* leaf = new_offset_node(number());
            expect(')');
            return leaf;
        }
        int16_t kind = -1;
        for (const kind_name& k : operator_kinds) {
            if (k.name == word) kind = k.kind;
        }
        if (kind < 0) {
            failed = true;
            return nullptr;
        }
        expr_node* node = new_node(kind, read(), nullptr);
        if (peek() == ',') {
            ++at;
            if (kind == node_post_inc || kind == node_post_dec) {
                node->value = number();
            } else {
                node->right = read();
            }
        }
        expect(')');
        return node;
    }
};

// The tree of a printed form; a form that cannot be read fails the test.
inline expr_node* tree(std::string_view text) {
    tree_reader reader{text};
    expr_node* root = reader.read();
    EXPECT_FALSE(reader.failed || reader.at != text.size()) << "cannot read tree: " << text;
    return root;
}

}  // namespace optimize_trees
