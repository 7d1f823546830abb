// Placeholder definitions so that the program links while this part is being
// written; the file is deleted when the real code lands.
#include "decl/types.h"
#include "lexer/tokens.h"
#include "output/instructions.h"
#pragma GCC diagnostic ignored "-Wunused-parameter"

type_desc int_type{};
type_desc char_type{};
type_desc string_type{};
type_desc implicit_function_type{};
type_desc enum_constant_type{};
symbol_list tag_table{};
type_desc* new_type(int16_t /*kind*/, int16_t /*size*/) { return {}; }
type_desc* new_pointer_type(type_desc* /*target*/) { return {}; }
int16_t type_alignment(const type_desc* /*type*/) { return {}; }
type_desc* current_type{};
type_desc* group_head{};
const char* declarator_name{};
// Temporary file-level parse until the declaration parser lands: reads tokens to the
// end of input, then writes the literal pool.
void parse_external_declarations() {
    while (current_token != tok_eof) next_token();
    dump_literal_pool();
}
void parse_declarations(int16_t /*context*/) {}
int16_t parse_declaration(symbol_list& /*list*/, int16_t /*storage*/, int16_t /*offset*/, int16_t /*aggregate_kind*/) { return {}; }
void parse_specifiers(symbol_list& /*list*/) {}
void parse_declarator() {}
int16_t read_constant() { return {}; }
type_desc* parse_type_name() { return {}; }
int32_t define_data(symbol* /*object*/) { return {}; }
int16_t initialize(type_desc* /*type*/) { return {}; }
void print_symbol_list(const symbol_list& /*list*/, int16_t /*depth*/) {}
void print_symbol(const symbol* /*s*/, int16_t /*depth*/) {}
void print_storage_class(int16_t /*storage*/) {}
void print_type(const type_desc* /*type*/) {}
void reset_declaration_state() {}
int16_t data_offset{};
int16_t frame_size{};
