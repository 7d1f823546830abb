// The declaration parser: external declarations at file level, parameter
// declarations and the declarations at the start of a function body. It builds the
// type descriptors, enters the symbols, gives each its label, data offset, frame
// offset or member offset, writes the alignment padding of global and static data
// and hands every object to the static initializers and every function definition
// to the function-definition parser.
#include <cstring>
#include <vector>

#include "decl/decl.h"
#include "driver/driver.h"
#include "lexer/lexer.h"
#include "output/output.h"

type_desc* current_type;
const char* declarator_name;
uint32_t declarator_hash;
int16_t data_offset;
int32_t frame_size;

namespace {

// Inside a parenthesized declarator: the pointer, array or function descriptor
// whose target is still open and receives the type built after the closing
// parenthesis; none outside parentheses.
type_desc* group_head;

// Set while a function definition handed on by parse_declaration is being parsed.
// A declarator inside it (a parameter, a local, a member) that looks like another
// definition is taken as a plain function declaration: definitions do not nest, and
// a nested one would release the local pool of the function that contains it.
bool defining_function = false;

// Whether the declarations being read stand at file level, outside every function
// definition: what they declare then goes to the global table.
bool at_file_level() {
    return !defining_function;
}

// Arrays keep their element count in `size` while the declarator is read, because
// inside parentheses the element type is not known until the closing parenthesis
// has been passed; parse_declarator turns the counts into byte sizes once the whole
// chain is built. The chain is walked from its innermost link outward; this holds
// the links on the way down and is reused from one declarator to the next.
std::vector<type_desc*> chain_links;

// Parenthesized declarators and structure bodies are read by recursion. Nesting
// deeper than any program needs is refused before it can exhaust the stack: a "("
// past the limit is reported and passed over, a structure body past it is not read.
constexpr int16_t max_nesting = 500;
int16_t declarator_nesting = 0;
int16_t structure_nesting = 0;

// What a missing structure body is, for its error: a body there, refused past the
// nesting limit, or none.
std::string_view nesting_cause(int16_t token) {
    return token == tok_open_brace ? "structure bodies nested too deep" : std::string_view();
}

bool is_array(const type_desc* type) {
    return type->kind == ty_pointer && type->no_load != 0;
}

bool is_derived(const type_desc* type) {
    return type->kind == ty_pointer || type->kind == ty_function || type->kind == ty_function_def;
}

// Count × element size for every array of the chain, innermost first, so that an
// array of arrays sees the finished size of its element.
void complete_array_sizes(type_desc* type) {
    chain_links.clear();
    for (type_desc* link = type; link != nullptr && is_derived(link); link = link->target) {
        chain_links.push_back(link);
    }
    for (auto it = chain_links.rbegin(); it != chain_links.rend(); ++it) {
        type_desc* link = *it;
        if (!is_array(link)) continue;
        const int64_t element_size = link->target != nullptr ? link->target->size : 0;
        link->size = add_bytes(0, static_cast<int64_t>(link->size) * element_size);
    }
}

bool starts_declarator(int16_t token) {
    return token == tok_ident || token == tok_star || token == tok_open_paren ||
           token == tok_open_bracket;
}

bool is_specifier(int16_t token) {
    switch (token) {
        case tok_int:
        case tok_long:
        case tok_char:
        case tok_short:
        case tok_float:
        case tok_double:
        case tok_unsigned:
        case tok_struct:
        case tok_union:
        case tok_enum:
            return true;
        default:
            return false;
    }
}

// A new tag symbol with its descriptor, named by the current identifier.
symbol* new_tag(int16_t kind, int16_t size) {
    symbol* tag = pool_new<symbol>();
    tag->name = save_string(token_name_text());
    tag->storage = storage_type;
    tag->type = new_type(kind, size);
    tag->type->tag_name = tag->name;
    return tag;
}

// The members of a structure or union, from after its "{" up to and including its
// "}". A structure's members follow one another; a union's all start at 0 and the
// union is as large as its largest member. Either is then rounded up to an even
// size when a member needs an even address. Sizes and member offsets are counted in
// 32 bits, so that a structure may hold more than 32767 bytes.
void read_members(type_desc* type) {
    ++structure_nesting;
    type->no_load = 1;
    int32_t total = 0;
    while (current_token != tok_close_brace && current_token != tok_eof) {
        if (type->kind == ty_union) {
            const int32_t size = parse_declaration(type->members, storage_member, 0, ty_union);
            if (size > total) total = size;
        } else {
            const int32_t size = parse_declaration(type->members, storage_member, total, ty_struct);
            total = add_bytes(total, size);
        }
    }
    type->size = round_aggregate_size(type, total);
    next_token();
    --structure_nesting;
}

// After "struct" or "union": a known tag, a new tag with its body, or a body
// without a tag. A tag and everything reachable from it (its descriptor and its
// members) is made in the global pool, also inside a function body, because the
// tag table outlives the function.
type_desc* parse_struct_or_union(int16_t kind) {
    if (current_token != tok_ident) {
        type_desc* type = new_type(kind, 0);
        if (current_token != tok_open_brace || structure_nesting >= max_nesting) {
            report_error(err_missing_tag_body, nesting_cause(current_token));
            return type;
        }
        next_token();
        read_members(type);
        return type;
    }
    if (symbol* known = find_symbol_hashed(token_name, token_name_hash, tag_table)) {
        next_token();
        return known->type;
    }
    const pool_scope in_global(global_pool);
    symbol* tag = new_tag(kind, 0);
    next_token();
    if (current_token != tok_open_brace || structure_nesting >= max_nesting) {
        // Used without a body: size 0, and the tag is not remembered.
        report_error(err_missing_tag_body, nesting_cause(current_token), tag->name);
    } else {
        // Entered first, so that the members can point to their own structure.
        add_symbol(tag, tag_table);
        next_token();
        read_members(tag->type);
    }
    return tag->type;
}

// After "enum": a known tag, or a new enumeration whose constants 0, 1, 2... are
// entered into the list of the declaration it stands in.
type_desc* parse_enum(symbol_list& list) {
    type_desc* type;
    if (current_token == tok_ident) {
        if (symbol* known = find_symbol_hashed(token_name, token_name_hash, tag_table)) {
            next_token();
            return known->type;
        }
        symbol* tag;
        {
            const pool_scope in_global(global_pool);
            tag = new_tag(ty_enum, 2);
        }
        type = tag->type;
        next_token();
        if (current_token != tok_open_brace) {
            report_error(err_missing_tag_body, {}, tag->name);
            return type;
        }
        add_symbol(tag, tag_table);
    } else {
        // An enumeration without a tag is simply a short.
        type = new_type(ty_short, 2);
        if (current_token != tok_open_brace) {
            report_error(err_missing_tag_body);
            return type;
        }
    }
    next_token();
    int16_t ordinal = 0;
    while (current_token == tok_ident) {
        symbol* constant = pool_new<symbol>();
        constant->name = save_string(token_name_text());
        constant->storage = storage_constant;
        constant->value = ordinal;
        constant->type = &enum_constant_type;
        add_symbol(constant, list);
        next_token();
        ordinal = wrap16(ordinal + 1);
        if (current_token != tok_comma) break;
        next_token();
    }
    expect_token(tok_close_brace);
    return type;
}

// Array and function suffixes after a name or a parenthesized declarator. In a
// run of array suffixes the first is the outermost array: a[3][4] is an array of 3
// arrays of 4. At most one function suffix follows, and it ends the suffixes.
void read_suffixes() {
    type_desc* const element = current_type;
    type_desc* outermost = nullptr;
    type_desc* innermost = nullptr;
    while (current_token == tok_open_bracket) {
        next_token();
        int16_t count = 0;
        if (current_token == tok_close_bracket) {
            next_token();
        } else {
            count = read_constant();
            expect_token(tok_close_bracket);
        }
        type_desc* array = new_type(ty_pointer, count);  // the count, until the chain is complete
        array->no_load = 1;
        array->target = element;
        if (outermost == nullptr) {
            outermost = array;
        } else {
            innermost->target = array;
        }
        innermost = array;
    }
    if (outermost != nullptr) {
        // Inside parentheses the element type is still open: the innermost array
        // receives it when the parentheses close.
        if (element == nullptr && group_head == nullptr) group_head = innermost;
        current_type = outermost;
    }
    if (current_token == tok_open_paren) {
        next_token();
        type_desc* function = new_type(ty_function, 0);
        function->no_load = 1;
        function->target = current_type;
        current_type = function;
        if (group_head == nullptr) group_head = function;
        if (current_token == tok_close_paren) {
            next_token();
            if (current_token == tok_open_brace) function->kind = ty_function_def;
        } else {
            // Parameter names follow: a definition, whose names are read later.
            function->kind = ty_function_def;
        }
    }
}

// One declarator, possibly abstract. A parenthesized declarator is read with the
// type built so far put aside: what it builds is left with an open end
// (`group_head`) that receives the type built by the suffixes after the closing
// parenthesis, so that in (*p)[10] the pointer points to the array.
void read_declarator() {
    for (;;) {
        if (current_token == tok_star) {
            next_token();
            current_type = new_pointer_type(current_type);
            if (group_head == nullptr) group_head = current_type;
        } else if (current_token == tok_open_paren && declarator_nesting >= max_nesting) {
            report_error(err_missing_token, "declarator parentheses nested too deep");
            next_token();
        } else {
            break;
        }
    }
    if (current_token == tok_ident) {
        declarator_name = save_string(token_name_text());
        declarator_hash = token_name_hash;
        // A name declared in the global pool goes into the global table, whose
        // index may be far too large for the processor's caches.
        if (global_alloc_level > 0) prefetch_symbol_slot(global_symbols, declarator_hash);
        next_token();
        read_suffixes();
        return;
    }
    if (current_token != tok_open_paren) {
        read_suffixes();
        return;
    }
    next_token();
    type_desc* const outer_type = current_type;
    type_desc* const outer_head = group_head;
    current_type = nullptr;
    group_head = nullptr;
    ++declarator_nesting;
    read_declarator();
    --declarator_nesting;
    expect_token(tok_close_paren);
    type_desc* const inner_type = current_type;
    type_desc* const inner_head = group_head;
    current_type = outer_type;
    group_head = outer_head;
    read_suffixes();
    if (inner_head != nullptr) {
        inner_head->target = current_type;
        current_type = inner_type;
    }
}

// The storage class a declared name gets. A function declared, not defined, is an
// external reference, at file level and among the local declarations of a function
// body alike.
int16_t declared_storage(const type_desc* type, int16_t storage) {
    if (type->kind == ty_function && (storage == storage_global || storage == storage_auto)) {
        return storage_external;
    }
    return storage;
}

// Grows the declaration's byte count until the object starts at its alignment;
// global and static data also get the padding bytes written.
int32_t pad_to_alignment(const type_desc* type, int16_t storage, int32_t offset, int32_t count) {
    const int16_t alignment = type_alignment(type);
    const int16_t misplaced = static_cast<int16_t>(low16(int64_t{offset} + count) % alignment);
    for (int16_t pad = misplaced == 0 ? 0 : alignment - misplaced; pad > 0; --pad) {
        count = add_bytes(count, 1);
        if (storage == storage_static || storage == storage_global) {
            switch_to_data();
            write_data_byte(0);
        }
    }
    return count;
}

// The label of a static object, the offset of a member, global or external, or the
// frame offset of an automatic variable, just below the bytes already used. A
// member's offset is exact in 32 bits; the data offset of a global or external
// object is informative and kept to 16 bits.
int32_t symbol_value(const symbol* s, int32_t offset, int32_t count, int16_t aggregate_kind) {
    if (s->storage == storage_static) return new_label();
    if (aggregate_kind == ty_union) return offset;
    if (s->storage == storage_auto) {
        return static_cast<int32_t>(-(static_cast<int64_t>(offset) + count + s->type->size));
    }
    if (s->storage == storage_member) return add_bytes(offset, count);
    return wrap16(int64_t{offset} + count);
}

// Enters a function being defined and has its definition parsed. A function
// declared earlier, or called before any declaration, keeps its symbol, which now
// describes the definition.
void define_function(symbol* s, symbol_list& list) {
    symbol* earlier = find_symbol_hashed(s->name, s->hash, list);
    if (earlier != nullptr && earlier->type != nullptr && earlier->type->kind == ty_function) {
        earlier->type = s->type;
        earlier->storage = s->storage;
        earlier->value = s->value;
        s = earlier;
    } else {
        add_hashed_symbol(s, list);
    }
    const bool was_defining = defining_function;
    defining_function = true;
    parse_function_definition(s);
    defining_function = was_defining;
}

// The bytes of a function's automatic variables grown by a declaration's. The
// count stays exact up to sizes no frame can hold and then stops at the largest
// count, so that the function is refused rather than given a frame that wrapped.
int32_t grow_frame(int32_t frame, int32_t size) {
    return size < 0 ? INT32_MAX : add_bytes(frame, size);
}

// A declaration in the context's default form: no storage-class word, or only
// "register".
void parse_plain_declaration(int16_t context) {
    if (context == decl_block) {
        const int32_t size = parse_declaration(local_symbols, storage_auto, frame_size, ty_struct);
        frame_size = grow_frame(frame_size, size);
    } else if (context == decl_params) {
        // The parameter offsets are given by the function definition.
        parse_declaration(local_symbols, storage_auto, 0, ty_struct);
    } else {
        const int32_t size =
            parse_declaration(global_symbols, storage_global, data_offset, ty_struct);
        data_offset = wrap16(int64_t{data_offset} + size);
    }
}

}  // namespace

void reset_declaration_state() {
    current_type = nullptr;
    group_head = nullptr;
    declarator_name = nullptr;
    data_offset = 0;
    frame_size = 0;
    defining_function = false;
    declarator_nesting = 0;
    structure_nesting = 0;
}

void parse_external_declarations() {
    data_offset = 0;
    while (current_token != tok_eof) {
        parse_declarations(decl_file);
        // A token that starts no declaration is passed over without a word.
        if (current_token != tok_eof) next_token();
    }
    dump_literal_pool();
}

void parse_declarations(int16_t context) {
    for (;;) {
        switch (current_token) {
            case tok_ident:
                // In a function body a name begins the statements.
                if (context == decl_block) return;
                parse_plain_declaration(context);
                break;
            case tok_int:
            case tok_void:
            case tok_char:
            case tok_float:
            case tok_double:
            case tok_struct:
            case tok_union:
            case tok_long:
            case tok_short:
            case tok_unsigned:
            case tok_enum:
                parse_plain_declaration(context);
                break;
            case tok_register:
                next_token();
                if (context == decl_file) {
                    report_error(err_misplaced_storage_class, "register outside a function");
                }
                parse_plain_declaration(context);
                break;
            case tok_static: {
                next_token();
                if (context == decl_params) {
                    report_error(err_misplaced_storage_class, "static for a parameter");
                }
                // Outside a function body the object goes to the global table, and so it
                // is made in the global pool, also among the parameter declarations
                // (which are read while the local pool is selected).
                const bool global = context != decl_block;
                const pool_scope chosen(global ? global_pool : selected_pool());
                // The size is added after the call: a static function definition may
                // itself declare static objects, which advance data_offset meanwhile.
                const int32_t size = parse_declaration(global ? global_symbols : local_symbols,
                                                       storage_static, data_offset, ty_struct);
                data_offset = wrap16(int64_t{data_offset} + size);
                break;
            }
            case tok_extern: {
                next_token();
                if (context == decl_params) {
                    report_error(err_misplaced_storage_class, "extern for a parameter");
                }
                // Made in the global pool and entered into the global table, also inside
                // a function body.
                const pool_scope in_global(global_pool);
                parse_declaration(global_symbols, storage_external, 0, ty_struct);
                break;
            }
            default:
                return;
        }
    }
}

int32_t parse_declaration(symbol_list& list, int16_t storage, int32_t offset,
                          int16_t aggregate_kind) {
    int32_t count = 0;
    parse_specifiers(list);
    type_desc* const base = current_type;
    for (;;) {
        declarator_name = nullptr;
        parse_declarator();
        if (declarator_name != nullptr) {
            type_desc* const type = current_type;
            if (type->kind == ty_function_def && (defining_function || storage == storage_member)) {
                type->kind = ty_function;
            }
            symbol* s = pool_new<symbol>();
            s->name = declarator_name;
            s->hash = declarator_hash;
            s->type = type;
            s->storage = declared_storage(type, storage);

            count = pad_to_alignment(type, storage, offset, count);
            s->value = symbol_value(s, offset, count, aggregate_kind);

            const int32_t size = type->size;
            if (aggregate_kind == ty_union) {
                if (size > count) count = size;
            } else if (s->storage != storage_external) {
                count = add_bytes(count, size);
            }

            if (type->kind == ty_function_def) {
                define_function(s, list);
                return count;
            }
            // A duplicate is reported and left out of the list, but its storage is
            // still written, so that the data offsets stay true.
            add_hashed_symbol(s, list);

            if ((s->storage == storage_global || s->storage == storage_static) &&
                type->kind != ty_function) {
                const int32_t written = define_data(s);
                if (written > type->size) count = add_bytes(count, int64_t{written} - type->size);
            }
        }
        if (current_token == tok_semicolon) {
            next_token();
            return count;
        }
        expect_token(tok_comma);
        if (!starts_declarator(current_token)) {
            next_token();
            return count;
        }
        current_type = base;
    }
}

void parse_specifiers(symbol_list& list) {
    switch (current_token) {
        case tok_ident:
            // A declaration that begins with a name declares an int; the name is the
            // declarator's.
            current_type = new_type(ty_long, 4);
            return;
        case tok_int:
        case tok_long:
            current_type = new_type(ty_long, 4);
            break;
        case tok_char:
            current_type = new_type(ty_char, 1);
            break;
        case tok_short:
            current_type = new_type(ty_short, 2);
            break;
        case tok_float:
            current_type = new_type(ty_float, 4);
            break;
        case tok_double:
            current_type = new_type(ty_double, 8);
            break;
        case tok_unsigned:
            current_type = new_type(ty_unsigned, 4);
            next_token();
            if (current_token == tok_int) next_token();
            return;
        case tok_struct:
        case tok_union: {
            const int16_t kind = current_token == tok_struct ? ty_struct : ty_union;
            next_token();
            current_type = parse_struct_or_union(kind);
            return;
        }
        case tok_enum:
            next_token();
            current_type = parse_enum(list);
            return;
        default:
            // Neither a type word nor a name (extern *p; or a cast to (*)): an int.
            current_type = new_type(ty_long, 4);
            return;
    }
    next_token();
}

void parse_declarator() {
    group_head = nullptr;
    read_declarator();
    complete_array_sizes(current_type);
}

int16_t read_constant() {
    if (current_token == tok_ident) {
        const symbol* s = lookup_symbol_hashed(token_name, token_name_hash);
        if (s != nullptr && s->storage == storage_constant) {
            next_token();
            return wrap16(s->value);
        }
        if (s == nullptr) {
            report_error(err_undeclared_name, "undeclared identifier", token_name_text());
        } else {
            report_error(err_bad_constant, "not a constant", token_name_text());
        }
        next_token();
        return 0;
    }
    if (current_token == tok_int_const) {
        const int16_t value = wrap16(int_value);
        next_token();
        return value;
    }
    // The error is found once the token is passed, and is shown at the token.
    const source_position at = token_position();
    next_token();
    report_error_at(at, err_bad_constant, "a constant expected");
    return 0;
}

symbol* declare_external_function(const char* name, name_keeping keeping) {
    const pool_scope in_global(global_pool);
    symbol* function = pool_new<symbol>();
    function->name = keeping == name_copied ? save_string(name) : name;
    function->storage = storage_external;
    function->type = &implicit_function_type;
    add_symbol(function, global_symbols);
    return function;
}

type_desc* parse_type_name() {
    // An empty type name, as in sizeof(), gives no type.
    if (!is_specifier(current_token) && !starts_declarator(current_token)) return nullptr;
    // An enumeration in the type name declares its constants in the current scope.
    parse_specifiers(at_file_level() ? global_symbols : local_symbols);
    declarator_name = nullptr;
    parse_declarator();
    return current_type;
}
