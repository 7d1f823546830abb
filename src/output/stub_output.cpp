// Placeholder definitions so that the program links while this part is being
// written; the file is deleted when the real code lands.
#include "output/instructions.h"
#pragma GCC diagnostic ignored "-Wunused-parameter"

instruction_chain instruction_list{};
const opcode_entry opcode_table[46]{};
operand* copy_operand(const operand* /*op*/) { return {}; }
instruction* emit_instruction(int16_t /*opc*/, int16_t /*length*/, const operand* /*source*/, const operand* /*destination*/) { return {}; }
instruction* emit_label(int32_t /*label*/) { return {}; }
void append_instruction(instruction* /*entry*/) {}
void flush_instructions() {}
int16_t current_section{};
int16_t data_line_kind{};
int16_t data_line_column{};
void write_instruction(int16_t /*opc*/, int16_t /*length*/, const operand* /*first*/, const operand* /*second*/) {}
void write_mnemonic(int16_t /*opc*/) {}
void write_length_suffix(int16_t /*length*/) {}
void write_operand(const operand* /*op*/) {}
void write_constant(const expr_node* /*node*/) {}
void write_named_label(const char* /*name*/) {}
void write_numbered_label(int32_t /*label*/) {}
void write_data_byte(int16_t /*value*/) {}
void write_data_short(int16_t /*value*/) {}
void write_data_long(int16_t /*value*/) {}
void write_data_label(int32_t /*label*/) {}
void write_data_address(const symbol* /*object*/, int16_t /*offset*/) {}
void write_space(int32_t /*count*/) {}
void end_data_line() {}
void switch_to_text() {}
void switch_to_data() {}
void dump_literal_pool() {}
void reset_writer_state() {}
