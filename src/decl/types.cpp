// Type descriptors: the shared built-in descriptors, the constructors of new ones,
// the alignment rules of the 68000, and the table of structure, union and
// enumeration tags.
#include "decl/decl.h"

#include "driver/driver.h"

// The five descriptors that exist from the start; every use shares them and
// nothing writes to them.
type_desc int_type = {ty_long, 0, 4, {}, nullptr, nullptr};
type_desc char_type = {ty_char, 0, 1, {}, nullptr, nullptr};
type_desc string_type = {ty_pointer, 1, 4, {}, &char_type, nullptr};
type_desc implicit_function_type = {ty_function, 1, 0, {}, &int_type, nullptr};
// Enumeration constants are used by value, never fetched: no_load is set. The tag
// is never printed, since only structures, unions and enumerations show theirs.
type_desc enum_constant_type = {ty_long, 1, 4, {}, nullptr, "stdconst"};

symbol_list tag_table;

void empty_tag_table() {
    tag_table = symbol_list{};
}

type_desc* new_type(int16_t kind, int16_t size) {
    type_desc* type = pool_new<type_desc>();
    type->kind = kind;
    type->size = size;
    return type;
}

type_desc* new_pointer_type(type_desc* target) {
    type_desc* type = new_type(ty_pointer, 4);
    type->target = target;
    return type;
}

// Objects of two or more bytes, structures and unions lie at even offsets; an array
// lies where its innermost element type would.
int16_t type_alignment(const type_desc* type) {
    while (type != nullptr && type->kind == ty_pointer && type->no_load != 0)
        type = type->target;
    if (type == nullptr) return 1;
    switch (type->kind) {
        case ty_char:
        case ty_function:
        case ty_function_def:
            return 1;
        default:
            return 2;
    }
}

// A structure or union with a member that must lie at an even address is as large
// as an even number of bytes: otherwise the second element of an array of it, or a
// pointer stepped past one, would put that member at an odd address, where a word
// or long access is an address error on the 68000. One made of characters alone
// keeps its size, since byte accesses may lie anywhere.
int32_t round_aggregate_size(const type_desc* aggregate, int32_t size) {
    if ((size & 1) == 0) return size;
    for (const symbol* member = aggregate->members.head; member != nullptr; member = member->next) {
        if (member->storage == storage_member && type_alignment(member->type) == 2) {
            return add_bytes(size, 1);  // a size already at the end of the range stays
        }
    }
    return size;
}
