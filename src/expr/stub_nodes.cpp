// Placeholder definitions so that the program links while this part is being
// written; the file is deleted when the real code lands.
#include "expr/expr_nodes.h"
#pragma GCC diagnostic ignored "-Wunused-parameter"

expr_node* new_node(int16_t /*kind*/, expr_node* /*left*/, expr_node* /*right*/) { return {}; }
expr_node* new_value_node(int16_t /*kind*/, int32_t /*value*/) { return {}; }
expr_node* new_name_node(const char* /*name*/) { return {}; }
int16_t node_value16(const expr_node* /*node*/) { return {}; }
int32_t new_literal(const char* /*text*/) { return {}; }
literal_entry* literal_pool{};
