// Declarations: type descriptors, the declaration parser with the data layout of
// globals, structures and frames, static initializers, function definitions and the
// symbol-table listing.
#pragma once
#include <cstdint>

#include "driver/driver.h"

// ---- types.cpp: type descriptors ----------------------------------------------------

enum type_kind : int16_t {
    ty_char = 0,
    ty_short = 1,
    ty_long = 2,
    ty_float = 3,
    ty_double = 4,
    ty_pointer = 5,  // pointer (no_load 0) or array (no_load 1)
    ty_unsigned = 6,
    ty_struct = 7,
    ty_union = 8,
    ty_enum = 9,
    ty_function = 10,
    ty_function_def = 11,
};

struct type_desc {
    int16_t kind;          // type_kind
    uint8_t no_load;       // the value is an address or constant, never fetched
    int32_t size;          // bytes
    symbol_list members;   // structure and union members, in order
    type_desc* target;     // pointed-to, element or result type
    const char* tag_name;  // structure, union or enumeration tag
    static constexpr int16_t design_size = 16;
};

// The shared built-in descriptors; nothing modifies them.
extern type_desc int_type;
extern type_desc char_type;
extern type_desc string_type;
extern type_desc implicit_function_type;
extern type_desc enum_constant_type;

// Structure, union and enumeration tags of the source file, in definition order.
extern symbol_list tag_table;

// Byte counts of objects, members and frames are 32-bit. A count that would leave
// that range stops at its end instead of wrapping around: no 68000 object comes
// near it, and a count that wrapped could turn a huge object into a small one.
inline int32_t add_bytes(int32_t count, int64_t more) {
    const int64_t sum = int64_t{count} + more;
    return static_cast<int32_t>(sum > INT32_MAX ? INT32_MAX : sum < INT32_MIN ? INT32_MIN : sum);
}

// Empties tag_table, whose tags go with the global pool.
void empty_tag_table();

// A new descriptor from the current pool; size is a 16-bit count, sign-extended.
type_desc* new_type(int16_t kind, int16_t size);
type_desc* new_pointer_type(type_desc* target);
int16_t type_alignment(const type_desc* type);
// The size of a completed structure or union whose members end at size bytes:
// rounded up to even when a member needs an even address.
int32_t round_aggregate_size(const type_desc* aggregate, int32_t size);

// ---- declarations.cpp: the declaration parser ---------------------------------------

enum decl_context : int16_t {
    decl_block = 1,   // after the { of a function body
    decl_file = 2,    // at file level
    decl_params = 6,  // between the ) of a function header and its {
};

extern type_desc* current_type;
extern const char* declarator_name;
extern uint32_t declarator_hash;  // the name_hash of declarator_name
extern int16_t data_offset;  // global and static data written so far in this file
extern int32_t frame_size;   // automatic variables of the function being compiled

void parse_external_declarations();
void parse_declarations(int16_t context);
int32_t parse_declaration(symbol_list& list, int16_t storage, int32_t offset,
                          int16_t aggregate_kind);
void parse_specifiers(symbol_list& list);
void parse_declarator();
int16_t read_constant();

// Reads a type name (specifiers and an abstract declarator) for a cast or sizeof;
// returns the type, or null when none results.
type_desc* parse_type_name();

// How declare_external_function keeps the name it is given.
enum name_keeping : int16_t {
    name_copied = 0,    // copied into the global pool: a name read from the source
    name_as_given = 1,  // kept as it is: a constant text of the compiler's own
};

// Enters a function that is defined elsewhere and returns int into the global
// table, made in the global pool whatever pool is selected, so that it outlives the
// function being compiled: a called function that nobody declared, or a run-time
// routine that the generated code calls.
symbol* declare_external_function(const char* name, name_keeping keeping);

// Resets the declaration state for a new source file.
void reset_declaration_state();

// ---- initializers.cpp: static initializers ------------------------------------------

int32_t define_data(symbol* object);
int32_t initialize(type_desc* type);

// ---- functions.cpp: function definitions --------------------------------------------

void parse_function_definition(symbol* function);
void compile_function_body();
void finish_function();

// ---- listing.cpp: the symbol-table listing ------------------------------------------

void print_symbol_list(const symbol_list& list, int16_t depth);
void print_symbol(const symbol* s, int16_t depth);
void print_storage_class(int16_t storage);
void print_type(const type_desc* type);

