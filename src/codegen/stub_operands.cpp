// Placeholder definitions so that the program links while this part is being
// written; the file is deleted when the real code lands.
#include "codegen/operands.h"
#pragma GCC diagnostic ignored "-Wunused-parameter"

operand* make_label_operand(int32_t /*label*/) { return {}; }
operand* make_immediate(int16_t /*value*/) { return {}; }
operand* make_absolute(expr_node* /*constant*/) { return {}; }
operand* make_number_operand(int16_t /*value*/) { return {}; }
operand* make_name_operand(const char* /*name*/) { return {}; }
operand* make_data_reg(int16_t /*reg*/) { return {}; }
operand* make_addr_reg(int16_t /*reg*/) { return {}; }
operand* make_register_mask(uint16_t /*mask*/) { return {}; }
bool is_integer_constant(const expr_node* /*node*/) { return false; }
operand push_operand{};
operand pop_operand{};
