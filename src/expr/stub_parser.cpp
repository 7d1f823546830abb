// Placeholder definitions so that the program links while this part is being
// written; the file is deleted when the real code lands.
#include "expr/expr_nodes.h"
#pragma GCC diagnostic ignored "-Wunused-parameter"

std::string format_expr(const expr_node* /*node*/) { return {}; }
type_desc* parse_primary(expr_node*& /*result*/) { return {}; }
type_desc* parse_unary(expr_node*& /*result*/) { return {}; }
type_desc* load_value(expr_node*& /*address*/, type_desc* /*type*/) { return {}; }
bool is_lvalue(const expr_node* /*node*/) { return false; }
type_desc* parse_expression(expr_node*& /*result*/) { return {}; }
type_desc* parse_assignment_expr(expr_node*& /*result*/) { return {}; }
type_desc* combine_types(type_desc* /*left*/, type_desc* /*right*/) { return {}; }
bool is_integral(const type_desc* /*type*/) { return false; }
