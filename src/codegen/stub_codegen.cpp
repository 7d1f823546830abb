// Placeholder definitions so that the program links while this part is being
// written; the file is deleted when the real code lands.
#include "codegen/operands.h"
#pragma GCC diagnostic ignored "-Wunused-parameter"

int16_t data_temp_depth{};
int16_t addr_temp_depth{};
int16_t data_window_top{};
int16_t addr_window_top{};
void reset_temps() {}
operand* alloc_data_temp() { return {}; }
operand* alloc_addr_temp() { return {}; }
void free_temp(const operand* /*op*/) {}
void restore_temp(const operand* /*op*/) {}
operand* gen_expr(expr_node* /*node*/, int16_t /*set*/, int16_t /*size*/) { return {}; }
int16_t natural_size(const expr_node* /*node*/) { return {}; }
void make_legal(operand* /*op*/, int16_t /*set*/, int16_t /*size*/) {}
void widen_operand(operand* /*op*/, int16_t /*natural*/, int16_t /*wanted*/, int16_t /*set*/) {}
void gen_jump_if_true(expr_node* /*node*/, int32_t /*label*/) {}
void gen_jump_if_false(expr_node* /*node*/, int32_t /*label*/) {}
void gen_compare(expr_node* /*node*/) {}
operand* gen_assignment(expr_node* /*node*/, int16_t /*set*/, int16_t /*size*/) { return {}; }
int32_t break_label{};
int32_t continue_label{};
int32_t exit_label{};
void gen_function_code(stmt_node* /*body*/) {}
void gen_statements(stmt_node* /*first*/) {}
void gen_return(stmt_node* /*statement*/) {}
void call_runtime_routine(const char* /*name*/) {}
