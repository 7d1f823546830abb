// Static initializers: the storage of every global and static object, written into
// the data section as the object is declared. An object gets its label and then
// either a space directive or the values of its initializer, item by item: single
// constants, strings, brace lists, and addresses of named objects.
#include <cstring>

#include "decl/decl.h"
#include "driver/driver.h"
#include "expr/expr.h"
#include "lexer/lexer.h"
#include "output/output.h"

namespace {

// Tokens consumed by the routines below. A brace list compares it before and after
// an element to see whether the element used up anything; one that did not is
// passed over, so that a list of elements nobody can read still ends. At the end
// of the input nothing is consumed, however often it is asked for.
uint32_t tokens_taken = 0;

// Brace lists are read by recursion along the type; an initializer nested deeper
// than any program needs is refused before it can exhaust the stack.
constexpr int16_t max_initializer_nesting = 500;
int16_t initializer_nesting = 0;

void take_token() {
    if (current_token != tok_eof) ++tokens_taken;
    next_token();
}

// read_constant always consumes exactly one token.
int16_t take_constant() {
    if (current_token != tok_eof) ++tokens_taken;
    return read_constant();
}

void expect(int16_t token) {
    if (current_token == token) {
        take_token();
    } else {
        report_error(err_missing_token, expected_token_text(token));
    }
}

// Zero space for the bytes from `count` up to `size`, if any are missing.
void write_missing(int32_t count, int32_t size) {
    if (count < size) write_space(add_bytes(size, -int64_t{count}));
}

bool ends_initializer(int16_t token) {
    return token == tok_comma || token == tok_semicolon || token == tok_close_brace;
}

// An initializer must be followed by ",", ";" or "}"; anything else is reported
// and passed over up to one of them, which stays current.
void check_initializer_end() {
    if (ends_initializer(current_token)) return;
    report_error(err_missing_token, "expected ',', ';' or '}'");
    while (!ends_initializer(current_token) && current_token != tok_eof)
        take_token();
}

// A brace list of elements or, for an array of char, a string. What the
// initializer leaves short of the declared size is zero space. Bytes are counted
// in 32 bits: a table may hold more than 32767 of them.
int32_t initialize_array(const type_desc* type) {
    type_desc* const element = type->target;
    const int32_t declared = type->size;
    int32_t count = 0;
    if (current_token == tok_open_brace) {
        take_token();
        while (current_token != tok_close_brace && current_token != tok_eof) {
            const uint32_t before = tokens_taken;
            count = add_bytes(count, initialize(element));
            if (current_token == tok_comma) {
                take_token();
            } else if (current_token == tok_close_brace) {
                break;
            } else {
                report_error(err_missing_token, "expected ',' or '}' in an initializer");
                if (tokens_taken == before) take_token();
            }
        }
        take_token();
    } else if (current_token == tok_string_const && element != nullptr &&
               element->kind == ty_char) {
        const size_t length = std::strlen(string_text);
        for (size_t i = 0; i < length; ++i)
            write_data_byte(static_cast<unsigned char>(string_text[i]));
        write_data_byte(0);
        count = static_cast<int32_t>(length + 1);
        take_token();
    } else if (current_token != tok_semicolon) {
        report_error(err_array_initializer);
    }
    if (count < declared) {
        write_missing(count, declared);
        count = declared;
    } else if (declared != 0 && count > declared) {
        report_error(err_too_many_initializers);
    }
    return count;
}

// A brace list with one item per member, in member order; the padding between
// members is written as zero bytes and the members left out at the end are zero
// space. After a member that consumed nothing and is not followed by "," or "}",
// the next member would find the same token again, and so would every member of
// every structure nested in it (a structure that contains itself, or a tree of
// structures, repeats that without end): the list ends there.
int32_t initialize_struct(const type_desc* type) {
    expect(tok_open_brace);
    int32_t count = 0;
    for (const symbol* member = type->members.head; member != nullptr; member = member->next) {
        if (member->storage != storage_member) continue;  // enumeration constants
        // The padding before a member is a byte; a wider gap, left by a member
        // that takes no initializer, is zero space.
        if (int64_t{count} + 1 == member->value) {
            write_data_byte(0);
        } else {
            write_missing(count, member->value);
        }
        if (count < member->value) count = member->value;
        const uint32_t before = tokens_taken;
        count = add_bytes(count, initialize(member->type));
        if (current_token == tok_comma) {
            take_token();
        } else if (current_token == tok_close_brace) {
            break;
        } else {
            report_error(err_missing_token, "expected ',' or '}' in an initializer");
            if (tokens_taken == before) break;
        }
    }
    write_missing(count, type->size);
    expect(tok_close_brace);
    return type->size;
}

// The address of a named object plus a byte offset, a string (pooled and written at
// the end of the file), or a constant.
int32_t initialize_pointer() {
    if (current_token == tok_ampersand) {
        take_token();
        if (current_token != tok_ident) {
            report_error(err_missing_operand, "a name expected after &");
        } else if (const symbol* object = lookup_symbol_hashed(token_name, token_name_hash);
                   object == nullptr) {
            report_error(err_undeclared_name, "undeclared identifier", token_name_text());
        } else {
            take_token();
            int16_t offset = 0;
            if (current_token == tok_plus || current_token == tok_minus) {
                const bool negative = current_token == tok_minus;
                take_token();
                offset = take_constant();
                if (negative) offset = wrap16(-static_cast<int32_t>(offset));
            }
            if (object->storage == storage_static && object->type != nullptr &&
                (object->type->kind == ty_function || object->type->kind == ty_function_def)) {
                // A static function is labelled by its name, not by its number.
                symbol by_name = *object;
                by_name.storage = storage_global;
                write_data_address(&by_name, offset);
            } else {
                write_data_address(object, offset);
            }
            // An automatic variable has no fixed address.
            if (object->storage == storage_auto) {
                report_error(err_cannot_initialize, "the address of an automatic variable");
            }
        }
    } else if (current_token == tok_string_const) {
        write_data_label(new_literal(string_text));
        take_token();
    } else {
        write_data_long(take_constant());
    }
    check_initializer_end();
    return 4;
}

// One object of the given type, by its kind.
int32_t initialize_object(type_desc* type) {
    switch (type->kind) {
        case ty_char:
            write_data_byte(take_constant());
            return 1;
        case ty_short:
        case ty_enum:
            write_data_short(take_constant());
            return 2;
        case ty_long:
            write_data_long(take_constant());
            return 4;
        case ty_pointer:
            return type->no_load != 0 ? initialize_array(type) : initialize_pointer();
        case ty_struct:
            return initialize_struct(type);
        default:
            // Floating, unsigned, union and function objects take no initializer.
            report_error(err_cannot_initialize, "an object of this type takes no initializer");
            return 0;
    }
}

}  // namespace

int32_t define_data(symbol* object) {
    switch_to_data();
    end_data_line();
    if (object->storage == storage_static) {
        write_numbered_label(object->value);
    } else {
        write_named_label(object->name);
    }
    int32_t written;
    if (current_token == tok_assign) {
        take_token();
        written = initialize(object->type);
    } else {
        written = object->type->size;
        write_space(written);
    }
    check_initializer_end();
    return written;
}

int32_t initialize(type_desc* type) {
    if (initializer_nesting >= max_initializer_nesting) {
        report_error(err_cannot_initialize, "initializer braces nested too deep");
        return 0;
    }
    ++initializer_nesting;
    const int32_t written = initialize_object(type);
    --initializer_nesting;
    return written;
}
