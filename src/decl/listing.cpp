// The symbol-table listing: one line per symbol with its name, value, storage class
// and type, the members of structure and union tags indented below them. Printing
// a global or external name also writes its `global` line to the assembly file.
#include <array>
#include <cstring>
#include <string_view>

#include "decl/decl.h"
#include "driver/driver.h"

namespace {

// Indexed by storage class; the first seven are padded to twelve columns.
constexpr std::string_view storage_class_texts[] = {
    "Static      ",     // storage_static
    "Auto        ",     // storage_auto
    "Global      ",     // storage_global
    "External    ",     // storage_external
    "Type        ",     // storage_type
    "Constant    ",     // storage_constant
    "Member      ",     // storage_member
    "Label",            // storage_label
    "Undefined label",  // storage_undefined_label
};

// Indexed by type kind: the words of the kinds that stand alone or lead a tag.
constexpr std::string_view type_kind_words[] = {
    "Char",                 // ty_char
    "Short",                // ty_short
    "Long",                 // ty_long
    "Float",                // ty_float
    "Double",               // ty_double
    "Pointer to ",          // ty_pointer (an array prints "Array of ")
    "unsigned long",        // ty_unsigned
    "struct ",              // ty_struct
    "union ",               // ty_union
    "enum ",                // ty_enum
    "Function returning ",  // ty_function
    "Function returning ",  // ty_function_def
};

constexpr int16_t last_type_kind = ty_function_def;

}  // namespace

void print_storage_class(int16_t storage) {
    if (storage < storage_static || storage > storage_undefined_label) return;
    put_text(listing_file, storage_class_texts[storage]);
}

// Derived types print their word and then the type they are derived from; the
// chain is followed in a loop so that a long chain of pointers needs no deep stack.
void print_type(const type_desc* type) {
    while (type != nullptr && type->kind >= ty_char && type->kind <= last_type_kind) {
        switch (type->kind) {
            case ty_pointer:
                put_text(listing_file, type->no_load != 0 ? "Array of " : "Pointer to ");
                type = type->target;
                continue;
            case ty_function:
            case ty_function_def:
                put_text(listing_file, type_kind_words[type->kind]);
                type = type->target;
                continue;
            case ty_struct:
            case ty_union:
            case ty_enum:
                put_text(listing_file, type_kind_words[type->kind]);
                if (type->tag_name != nullptr) {
                    put_text(listing_file, type->tag_name);
                    put_char(listing_file, ' ');
                } else {
                    put_text(listing_file, "<no name> ");
                }
                return;
            default:
                put_text(listing_file, type_kind_words[type->kind]);
                return;
        }
    }
}

namespace {

// The value column: the low 16 bits of the value, except that a label number is
// shown whole, so that the labels of a large file above 65535 keep their numbers.
unsigned listed_value(const symbol* s) {
    const bool label_number = s->storage == storage_static || s->storage == storage_label ||
                              s->storage == storage_undefined_label;
    return label_number ? static_cast<unsigned>(s->value) : low16(s->value);
}

// The two hexadecimal digits of every byte, "00" to "ff".
constexpr std::array<char, 512> hex_pairs = [] {
    std::array<char, 512> pairs{};
    for (int n = 0; n < 256; ++n) {
        pairs[2 * n] = "0123456789abcdef"[n >> 4];
        pairs[2 * n + 1] = "0123456789abcdef"[n & 0xF];
    }
    return pairs;
}();

// The name left-aligned in ten columns, then "=" and the value in at least six
// hexadecimal digits. The blanks come from a row of ten and the digits a byte at a
// time.
void print_name_and_value(const char* name, unsigned value) {
    std::string_view text(name);
    put_text(listing_file, text);
    // The columns go straight into the listing's buffer. Put together in a local
    // array, they would be read back as whole words just after being written a byte
    // or two at a time, which stalls the processor on every line.
    char* at = begin_cursor(listing_file, 24);  // up to 10 blanks, " =", 8 digits, a blank
    std::memcpy(at, "          ", 10);
    at += text.size() < 10 ? 10 - text.size() : 0;
    *at++ = ' ';
    *at++ = '=';
    if (value > 0xFFFFFF) {
        if (value > 0xFFFFFFF) *at++ = hex_pairs[2 * (value >> 24)];
        *at++ = hex_pairs[2 * (value >> 24) + 1];
    }
    for (int shift = 16; shift >= 0; shift -= 8) {
        std::memcpy(at, &hex_pairs[2 * ((value >> shift) & 0xFF)], 2);
        at += 2;
    }
    *at++ = ' ';
    end_cursor(listing_file, at);
}

}  // namespace

void print_symbol(const symbol* s, int16_t depth) {
    for (int16_t i = 0; i < depth; ++i)
        put_text(listing_file, "    ");
    print_name_and_value(s->name, listed_value(s));
    if (s->storage == storage_external || s->storage == storage_global) {
        put_text(asm_file, "\tglobal\t");
        put_text(asm_file, s->name);
        put_char(asm_file, '\n');
    }
    print_storage_class(s->storage);
    print_type(s->type);
    put_char(listing_file, '\n');
    if (s->type != nullptr && (s->type->kind == ty_struct || s->type->kind == ty_union) &&
        s->storage == storage_type) {
        print_symbol_list(s->type->members, static_cast<int16_t>(depth + 1));
    }
}

void print_symbol_list(const symbol_list& list, int16_t depth) {
    for (const symbol* s = list.head; s != nullptr; s = s->next)
        print_symbol(s, depth);
}
