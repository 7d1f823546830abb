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

uint32_t constant_nodes_made = 0;

std::vector<const char*> node_names;

int32_t enter_node_name(const char* name) {
    node_names.push_back(name);
    return static_cast<int32_t>(node_names.size() - 1);
}

int32_t symbol_name_index(symbol* s) {
    // A global symbol outlives the table of the function that last referred to it:
    // the index it keeps is used only while the entry there still holds its name,
    // and the name is entered anew otherwise. An entry that holds the symbol's own
    // text is right whoever entered it.
    const int32_t kept = s->name_index;
    if (kept >= 0 && static_cast<size_t>(kept) < node_names.size() &&
        node_names[static_cast<size_t>(kept)] == s->name)
        return kept;
    s->name_index = enter_node_name(s->name);
    return s->name_index;
}

void empty_node_names() {
    node_names.clear();
}
