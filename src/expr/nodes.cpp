// Expression nodes: the constructors of the untyped tree that the expression parser
// builds and the optimizer and code generator walk.
#include <climits>

#include "driver/pools.h"
#include "driver/word16.h"
#include "expr/expr_nodes.h"

// A new operator node from the current pool (the local pool inside a function body,
// so the tree goes with the function's other records).
expr_node* new_node(int16_t kind, expr_node* left, expr_node* right) {
    expr_node* node = pool_new<expr_node>();
    node->kind = kind;
    node->left = left;
    node->right = right;
    int32_t below = 0;
    if (left != nullptr) below = left->height;
    if (right != nullptr && right->height > below) below = right->height;
    node->height = below < INT32_MAX ? below + 1 : below;
    return node;
}

// A new leaf holding a value: a constant, a label number, a frame offset, a register
// number, or the step of a postfix increment.
expr_node* new_value_node(int16_t kind, int32_t value) {
    expr_node* node = pool_new<expr_node>();
    node->kind = kind;
    node->value = value;
    node->height = 1;
    return node;
}

// A new address leaf for a global or external name. The node refers to the given
// text; the caller keeps it alive (it is normally the symbol's own pool copy).
expr_node* new_name_node(const char* name) {
    expr_node* node = pool_new<expr_node>();
    node->kind = node_name_addr;
    node->name = name;
    node->height = 1;
    return node;
}

int16_t node_value16(const expr_node* node) {
    return wrap16(node->value);
}
