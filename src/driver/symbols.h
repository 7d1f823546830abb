// Symbol tables: every name the compiler knows is a `symbol` on a `symbol_list`
// kept in declaration order.
#pragma once
#include <cstdint>

struct type_desc;

enum storage_class : int16_t {
    storage_static = 0,           // value: label number of the object
    storage_auto = 1,             // value: offset from the frame pointer
    storage_global = 2,           // value: data offset (informative)
    storage_external = 3,         // value: not used
    storage_type = 4,             // tags in the tag table
    storage_constant = 5,         // value: enumeration constant
    storage_member = 6,           // value: byte offset in the structure
    storage_label = 7,            // value: label number of a defined label
    storage_undefined_label = 8,  // value: label number, label not yet defined
};

struct symbol {
    symbol* next;      // next symbol of the same list
    const char* name;  // zero-terminated pool copy
    int16_t storage;   // storage_class
    int32_t value;     // by storage class, see above
    type_desc* type;   // null for labels and macros
    const char* text;  // a macro's replacement text
    uint32_t hash = 0;  // name_hash of the name, set by add_symbol
    static constexpr int16_t design_size = 12;
};

struct symbol_index;

// A list in declaration order. Once it holds more than a few symbols, a hash index
// by name is kept beside it (in the pool the list's symbols live in), so that a
// look-up costs the same in a table of ten names as in one of a hundred thousand.
// Assigning an empty list drops the index with the entries.
struct symbol_list {
    symbol* head;
    symbol* tail;  // valid only while head is not null
    uint32_t count;
    symbol_index* index;
    static constexpr int16_t design_size = 4;
};

extern symbol_list global_symbols;
extern symbol_list local_symbols;
extern symbol_list macro_table;
// tag_table is declared with the type descriptors (decl/decl.h).

// The hash by which names are looked up, taken one character at a time so that
// the scanner can compute it while it reads a name: name_hash_start, then
// name_hash_step for every character.
constexpr uint32_t name_hash_start = 2166136261u;
constexpr uint32_t name_hash_step(uint32_t hash, unsigned char c) {
    return (hash ^ c) * 16777619u;
}
uint32_t name_hash(const char* name);

// First symbol of the list whose name equals the given name, or null.
symbol* find_symbol(const char* name, const symbol_list& list);

// The same, for a name whose name_hash is known already.
symbol* find_symbol_hashed(const char* name, uint32_t hash, const symbol_list& list);

// The local table first, then the global table.
symbol* lookup_symbol(const char* name);
symbol* lookup_symbol_hashed(const char* name, uint32_t hash);

// Appends the symbol; a name already in the list reports error 5 and leaves the
// list unchanged. Returns true when the symbol was appended.
bool add_symbol(symbol* s, symbol_list& list);
