// The symbol-table listing: one line per symbol with its name, value, storage class
// and type, the members of structure and union tags indented below them. Printing
// a global or external name also writes its `global` line to the assembly file.
//
// A symbol line is written straight into the listing's buffer through a cursor, its
// words copied as records of fixed size: a few moves each, where a copy of each
// word's own length would be a branching copy of unknown size.
#include <array>
#include <cstring>
#include <string_view>

#include "decl/decl.h"
#include "driver/driver.h"

namespace {

// A word of the listing and its length, in a record of fixed size that is copied
// whole; what follows the word's length is written over or lies past the line's end.
struct listing_word {
    char text[23];
    uint8_t length;
};

constexpr listing_word make_word(std::string_view text) {
    listing_word word{};
    for (size_t i = 0; i < text.size(); ++i)
        word.text[i] = text[i];
    word.length = static_cast<uint8_t>(text.size());
    return word;
}

// Indexed by storage class; the first seven are padded to twelve columns.
constexpr listing_word storage_class_texts[] = {
    make_word("Static      "),     // storage_static
    make_word("Auto        "),     // storage_auto
    make_word("Global      "),     // storage_global
    make_word("External    "),     // storage_external
    make_word("Type        "),     // storage_type
    make_word("Constant    "),     // storage_constant
    make_word("Member      "),     // storage_member
    make_word("Label"),            // storage_label
    make_word("Undefined label"),  // storage_undefined_label
};

// Indexed by type kind: the words of the kinds that stand alone or lead a tag.
constexpr listing_word type_kind_words[] = {
    make_word("Char"),                 // ty_char
    make_word("Short"),                // ty_short
    make_word("Long"),                 // ty_long
    make_word("Float"),                // ty_float
    make_word("Double"),               // ty_double
    make_word("Pointer to "),          // ty_pointer (an array prints array_word)
    make_word("unsigned long"),        // ty_unsigned
    make_word("struct "),              // ty_struct
    make_word("union "),               // ty_union
    make_word("enum "),                // ty_enum
    make_word("Function returning "),  // ty_function
    make_word("Function returning "),  // ty_function_def
};

constexpr listing_word array_word = make_word("Array of ");
constexpr listing_word no_tag_word = make_word("<no name> ");

constexpr int16_t last_type_kind = ty_function_def;

// Room for one word with the line's end after it.
constexpr size_t word_room = sizeof(listing_word) + 1;

char* put_word(char* at, const listing_word& word) {
    std::memcpy(at, &word, sizeof word);
    return at + word.length;
}

// The storage class at a cursor with word_room characters of room.
char* put_storage_class(char* at, int16_t storage) {
    if (storage < storage_static || storage > storage_undefined_label) return at;
    return put_word(at, storage_class_texts[storage]);
}

// The type at a cursor with word_room characters of room. Derived types print their
// word and then the type they are derived from; the chain is followed in a loop so
// that a long chain of pointers needs no deep stack. Room is made before every word
// after the first.
char* put_type(char* at, const type_desc* type) {
    while (type != nullptr && type->kind >= ty_char && type->kind <= last_type_kind) {
        const int16_t kind = type->kind;
        switch (kind) {
            case ty_pointer:
                at = put_word(at, type->no_load != 0 ? array_word : type_kind_words[ty_pointer]);
                break;
            case ty_function:
            case ty_function_def:
                at = put_word(at, type_kind_words[kind]);
                break;
            case ty_struct:
            case ty_union:
            case ty_enum:
                at = put_word(at, type_kind_words[kind]);
                if (type->tag_name == nullptr) return put_word(at, no_tag_word);
                at = store_name(listing_file, at, type->tag_name, 2);
                *at++ = ' ';
                return at;
            default:
                return put_word(at, type_kind_words[kind]);
        }
        type = type->target;
        at = room_at(listing_file, at, word_room);
    }
    return at;
}

}  // namespace

void print_storage_class(int16_t storage) {
    end_cursor(listing_file, put_storage_class(begin_cursor(listing_file, word_room), storage));
}

void print_type(const type_desc* type) {
    end_cursor(listing_file, put_type(begin_cursor(listing_file, word_room), type));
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

// Room after the name for the columns up to the storage class and the first word of
// the type: blanks to column ten, " =", eight digits, a blank, two words.
constexpr size_t columns_room = 10 + 2 + 8 + 1 + 2 * word_room;

// After a name of `length` characters: blanks up to column ten, then "=" and the
// value in at least six hexadecimal digits and a blank. The blanks come from a row
// of ten and the digits a byte at a time.
char* put_value_column(char* at, size_t length, unsigned value) {
    std::memcpy(at, "          ", 10);
    at += length < 10 ? 10 - length : 0;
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
    return at;
}

// The `global` line of a global or external name, in the assembly file.
void write_global_line(const char* name) {
    char* at = begin_cursor(asm_file, 8 + 1);
    std::memcpy(at, "\tglobal\t", 8);
    at = store_name(asm_file, at + 8, name, 1);
    *at++ = '\n';
    end_cursor(asm_file, at);
}

}  // namespace

namespace {

// The line of a symbol (and its `global` line); returns the members to list below
// it, those of a structure or union tag, or null. Always inline: the loop of
// print_symbol_list then keeps the listing's cursor and tables at hand from one
// line to the next.
[[gnu::always_inline]] inline const symbol_list* put_symbol_line(const symbol* s, int16_t depth) {
    // Read before the line is written: a store of a character could change any
    // field, as far as the compiler knows, and it would be read again.
    const type_desc* const type = s->type;
    const bool lists_members = type != nullptr && (type->kind == ty_struct || type->kind == ty_union) &&
                               s->storage == storage_type;
    char* at = listing_file.buffer + listing_file.used;
    for (int16_t i = 0; i < depth; ++i) {
        at = room_at(listing_file, at, 4);
        std::memcpy(at, "    ", 4);
        at += 4;
    }
    // The name's own room checks leave room for the columns after it, the storage
    // class and the first word of the type.
    size_t length;
    at = store_name(listing_file, at, s->name, columns_room, &length);
    if (s->storage == storage_external || s->storage == storage_global)
        write_global_line(s->name);
    at = put_value_column(at, length, listed_value(s));
    at = put_storage_class(at, s->storage);
    // Every word of the type leaves room for the line's end.
    at = put_type(at, type);
    *at++ = '\n';
    end_cursor(listing_file, at);
    return lists_members ? &type->members : nullptr;
}

}  // namespace

void print_symbol(const symbol* s, int16_t depth) {
    if (const symbol_list* members = put_symbol_line(s, depth))
        print_symbol_list(*members, static_cast<int16_t>(depth + 1));
}

void print_symbol_list(const symbol_list& list, int16_t depth) {
    for (const symbol* s = list.head; s != nullptr; s = s->next) {
        // The symbols of a list were made one after another, so they lie in their
        // pool in that order, a few hundred bytes apart; in a long list they have
        // left the caches long ago. The memory some ten symbols on is asked for now,
        // so that the walk does not wait for every one.
        __builtin_prefetch(reinterpret_cast<const char*>(s) + 2048);
        if (const symbol_list* members = put_symbol_line(s, depth))
            print_symbol_list(*members, static_cast<int16_t>(depth + 1));
    }
}
