// Function definitions, old style: the parameter names, their declarations and the
// body. The parameters are laid out in the caller's argument slots, the body is
// parsed into a statement tree and compiled, and after it the undefined labels and
// the local table are listed and the local pool is released. Everything made while
// the definition is read lives in the local pool.
#include <algorithm>
#include <vector>

#include "codegen/codegen.h"
#include "decl/decl.h"
#include "driver/driver.h"
#include "lexer/lexer.h"
#include "output/output.h"
#include "stmt/stmt.h"

namespace {

// The first argument lies above the return address and the saved frame pointer.
constexpr int32_t first_parameter_offset = 8;

// The 68000 reaches the frame through 16-bit displacements from %a6, and link
// reserves at most 32768 bytes below it: automatic variables may take at most that
// many bytes (after the frame is rounded to an even size), and no parameter may
// lie further than 32767 bytes above %a6.
constexpr int32_t max_frame_size = 32768;
constexpr int32_t max_parameter_offset = 32767;

// Set by lay_out_parameters when a parameter lies beyond max_parameter_offset.
bool parameter_out_of_reach = false;

// The names of the parameter list of the definition being read, in order, as pool
// copies. Definitions do not nest, so one list serves them all, and its storage is
// reused from one definition to the next.
std::vector<const char*> parameter_names;

void read_parameter_names() {
    std::vector<const char*>& names = parameter_names;
    names.clear();
    for (;;) {
        names.push_back(save_string(token_name_text()));
        next_token();
        if (current_token != tok_comma) break;
        next_token();
        if (current_token != tok_ident) break;
    }
}

// A parameter named in the list but declared nowhere is an int.
symbol* default_parameter(const char* name) {
    symbol* parameter = pool_new<symbol>();
    parameter->name = name;
    parameter->storage = storage_auto;
    parameter->type = new_type(ty_long, 4);
    add_symbol(parameter, local_symbols);
    return parameter;
}

// What the caller passes for an array or a function is its address, so a parameter
// declared as an array of T is a pointer to T, and one declared as a function is a
// pointer to that function; either takes one 4-byte slot.
void adjust_parameter_type(symbol* parameter) {
    type_desc* type = parameter->type;
    if (type->kind == ty_pointer && type->no_load) {
        parameter->type = new_pointer_type(type->target);
    } else if (type->kind == ty_function || type->kind == ty_function_def) {
        parameter->type = new_pointer_type(type);
    }
}

// Gives each parameter its offset in list order. Every argument is pushed as 4
// bytes with its most significant byte first, so a char or short parameter lies at
// the low-order end of its slot; larger objects take their whole size.
void lay_out_parameters(const std::vector<const char*>& names) {
    int64_t offset = first_parameter_offset;
    for (const char* name : names) {
        symbol* parameter = find_symbol(name, local_symbols);
        if (parameter == nullptr) parameter = default_parameter(name);
        adjust_parameter_type(parameter);
        const int32_t size = parameter->type->size;
        const int64_t place = size >= 4 ? offset : offset + 4 - size;
        offset += size >= 4 ? size : 4;
        if (place > max_parameter_offset) parameter_out_of_reach = true;
        parameter->value = static_cast<int32_t>(std::min<int64_t>(place, INT32_MAX));
        parameter->storage = storage_auto;
    }
}

// Whether the function's frame can be addressed (see max_frame_size); a function
// whose frame cannot is reported with error 29.
bool frame_within_reach() {
    if (frame_size <= max_frame_size && !parameter_out_of_reach) return true;
    report_error(err_frame_out_of_reach);
    return false;
}

void list_undefined_labels() {
    for (const symbol* s = local_symbols.head; s != nullptr; s = s->next) {
        if (s->storage == storage_undefined_label) {
            put_format(listing_file, "*** UNDEFINED LABEL - %s\n", s->name);
        }
    }
}

}  // namespace

void parse_function_definition(symbol* function) {
    // Everything made while the definition is read lives as long as the function.
    const pool_scope in_function(local_pool);
    parameter_out_of_reach = false;
    if (current_token == tok_ident) {
        read_parameter_names();
        expect_token(tok_close_paren);
        parse_declarations(decl_params);
        lay_out_parameters(parameter_names);
    }
    if (current_token == tok_open_brace) {
        switch_to_text();
        write_named_label(function->name);
        compile_function_body();
        finish_function();
    } else {
        report_error(err_missing_function_body);
        // The definition is abandoned. Its parameters must not stay in the local
        // table, where the next function would find them as its own.
        empty_local_symbols();
    }
}

// The body is read into a tree and then passed on in two calls, which hold the
// passes over it (the first is left out for a frame out of reach):
// gen_function_code emits the frame set-up, has allocate_register_variables fold
// every expression (fold_expression), choose the register variables and rewrite
// the tree, generates the statements into the instruction list (gen_statements)
// and appends the return sequence; flush_instructions runs the peephole pass over
// the list (peephole_pass) and has the assembly writer write it out
// (write_instruction_list). docs/internals.md draws the whole road.
void compile_function_body() {
    expect_token(tok_open_brace);
    parse_declarations(decl_block);
    // A frame the processor cannot address gets no code at all: code that reserved
    // or reached less than the variables need would overwrite the caller's frame.
    const bool compiled = frame_within_reach();
    switch_to_text();
    stmt_node* body = parse_statement_list();
    if (compiled) gen_function_code(body);
    flush_instructions();
}

void finish_function() {
    end_data_line();
    list_undefined_labels();
    frame_size = 0;
    put_text(listing_file, "\n\n*** local symbol table ***\n\n");
    print_symbol_list(local_symbols, 0);
    put_text(listing_file, "\n\n\n");
    release_local_pool();
}
