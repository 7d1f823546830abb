// Expression nodes: the routines on the untyped tree that are not inline (the
// constructors are, in expr.h).
#include "driver/driver.h"
#include "expr/expr.h"

int16_t node_value16(const expr_node* node) {
    return wrap16(node->value);
}

int32_t constant_value32(const expr_node* node) {
    return node->wide != 0 ? node->value : node_value16(node);
}
