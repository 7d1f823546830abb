// Placeholder definitions so that the program links while this part is being
// written; the file is deleted when the real code lands.
#include "optimize/optimize.h"
#pragma GCC diagnostic ignored "-Wunused-parameter"

void fold_expression(expr_node*& /*link*/) {}
void fold_constants(expr_node*& /*link*/) {}
void hoist_constant_terms(expr_node*& /*link*/) {}
int16_t extract_constant_term(expr_node* /*node*/) { return {}; }
int16_t exact_log2(int16_t /*value*/) { return {}; }
int16_t low_bit_mask(int16_t /*bits*/) { return {}; }
use_entry* use_list{};
uint16_t saved_register_mask{};
void allocate_register_variables(stmt_node* /*body*/) {}
void scan_statements(stmt_node* /*first*/) {}
void count_uses(expr_node* /*node*/, int16_t /*address_flag*/) {}
use_entry* add_use(expr_node* /*node*/, int16_t /*address_flag*/) { return {}; }
int16_t entry_weight(const use_entry* /*entry*/) { return {}; }
void assign_registers() {}
void substitute_in_statements(stmt_node* /*first*/) {}
void substitute_registers(expr_node* /*node*/) {}
bool same_expression(const expr_node* /*a*/, const expr_node* /*b*/) { return false; }
void peephole_pass() {}
bool same_location(const operand* /*a*/, const operand* /*b*/) { return false; }
