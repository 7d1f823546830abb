// Expressions: the untyped expression tree, the expression parser that resolves all
// type questions into node kinds, and the pool of string literals.
#pragma once
#include <cassert>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "decl/decl.h"
#include "driver/driver.h"

// ---- nodes.cpp: expression nodes (the constructors inline here) ---------------------

enum node_kind : int16_t {
    node_seq = 0,
    node_const = 6,
    node_label_addr = 8,
    node_name_addr = 9,
    node_auto_addr = 10,
    node_load_char = 11,
    node_load_short = 12,
    node_load_long = 13,
    node_call = 17,
    node_register = 18,
    node_add = 19,
    node_sub = 20,
    node_mul = 21,
    node_rem = 22,
    node_div = 23,
    node_shl = 24,
    node_shr = 25,
    node_cond = 26,
    node_assign = 27,
    node_eq = 28,
    node_ne = 29,
    node_add_assign = 30,
    node_sub_assign = 31,
    node_mul_assign = 32,
    node_div_assign = 33,
    node_rem_assign = 34,
    node_shr_assign = 35,
    node_shl_assign = 36,
    node_and_assign = 37,
    node_or_assign = 38,
    node_neg = 39,
    node_not = 40,
    node_compl = 41,
    node_lt = 42,
    node_le = 43,
    node_gt = 44,
    node_ge = 45,
    node_and = 46,
    node_or = 47,
    node_log_and = 48,
    node_log_or = 49,
    node_xor = 50,
    node_post_inc = 51,
    node_post_dec = 52,
    node_mul_unsigned = 53,
    node_div_unsigned = 54,
    node_rem_unsigned = 55,
    node_gt_unsigned = 56,
    node_ge_unsigned = 57,
    node_le_unsigned = 58,
    node_lt_unsigned = 59,
};

// One node of an expression tree. Operator nodes use `left` and `right`. Leaves
// keep their value in `value`: the constant (node_const), the label number
// (node_label_addr), the frame offset (node_auto_addr), the register number
// (node_register), or for node_name_addr the place of the name in the function's
// table of node names (see node_name below), which no other leaf needs.
// Postfix steps (node_post_inc, node_post_dec) keep the step count in `value`.
// Only the low 16 bits of a constant take part in code generation, unless the
// constant is `wide`: a byte count the compiler made itself (an element size, a
// member offset, a pointer step, or what folding made of such counts), which
// stands for its whole 32-bit value, so that an offset into an object of more
// than 32767 bytes is not cut to 16 bits.
// `height` counts the nodes on the longest path from this node down to a leaf (1 for
// a leaf), up to max_node_height; the parser keeps every tree it hands on within
// max_expression_height, so that the routines that walk trees recursively need a
// bounded stack.
// The operands are node_links, 32-bit record numbers rather than pointers, and the
// small fields share one word, and a name is a 32-bit index rather than a pointer,
// so that a node takes 16 bytes: a function of many statements holds hundreds of
// thousands of nodes until its code is written, and every byte of them is a byte
// the memory and the processor's caches have to carry.
struct expr_node;

// A link to a node: the number of its record (see pool_record_span), 0 for none.
// Every node that a link names lives in a pool. A link reads and is assigned like an
// expr_node*; a routine that replaces a link in place takes a node_link&.
struct node_link {
    uint32_t record;

    node_link() = default;
    constexpr node_link(std::nullptr_t) : record(0) {}
    node_link(const expr_node* node) : record(pool_record_number(node)) {}

    // The pointer and the number convert by a shift, null to 0 and back.
    operator expr_node*() const { return pool_record_at<expr_node>(record); }
    expr_node* operator->() const { return *this; }
};

struct expr_node {
    node_link left;
    node_link right;
    int32_t value;
    int16_t kind;
    uint16_t height : 15;
    uint16_t wide : 1;  // a node_const that counts bytes in 32 bits (see above)
    static constexpr int16_t design_size = 6;
};
static_assert(sizeof(expr_node) == 16);

constexpr int32_t max_expression_height = 2000;
// The largest height a node records; a taller tree records this, which is still
// beyond max_expression_height.
constexpr int32_t max_node_height = 0x7fff;

// The constant nodes made so far (new_value_node of a node_const, new_offset_node),
// counted as they are made: a tree read while the count stayed where it was holds
// no constant, and folding, which only ever rewrites around a constant, would leave
// it as it is.
extern uint32_t constant_nodes_made;

// Where the storage of a new node comes from: the selected pool (pool_space), or,
// for the nodes the code generator makes for its operands' constants, the scratch
// storage (scratch_space), where they are charged to the pool all the same. The node
// constructors below take it as their template argument, the pool by default.
using node_storage = void* (*)();
constexpr node_storage in_pool = pool_space<expr_node>;

// A new operator node (from the local pool inside a function body, so the tree goes
// with the function's other records).
template <node_storage take = in_pool>
inline expr_node* new_node(int16_t kind, expr_node* left, expr_node* right) {
    // The node constructors are inline and write every field once: the parser
    // makes a node for nearly every token of an expression, and a call plus a
    // cleared record overwritten field by field cost more than the node itself.
    int32_t below = 0;
    if (left != nullptr) below = left->height;
    if (right != nullptr && right->height > below) below = right->height;
    const auto height = static_cast<uint16_t>(below < max_node_height ? below + 1 : below);
    return new (take()) expr_node{left, right, 0, kind, height, 0};
}

// A new leaf holding a value: a constant, a label number, a frame offset, a register
// number, or the step of a postfix increment.
template <node_storage take = in_pool>
inline expr_node* new_value_node(int16_t kind, int32_t value) {
    if (kind == node_const) ++constant_nodes_made;
    return new (take()) expr_node{nullptr, nullptr, value, kind, 1, 0};
}

// A leaf and a load of the address it holds (node_load_char, node_load_short or
// node_load_long), taken together from the pool where both fit the current block
// of the selected pool, which charges and places them exactly as one after the
// other: the parser makes one for nearly every variable it reads.
// The pair itself, in space taken for both from pool_take.
inline expr_node* place_loaded_leaf(void* space, int16_t leaf_kind, int32_t value, int16_t load_kind) {
    auto* leaf = new (space) expr_node{nullptr, nullptr, value, leaf_kind, 1, 0};
    return new (leaf + 1) expr_node{leaf, nullptr, 0, load_kind, 2, 0};
}

inline expr_node* new_loaded_leaf(int16_t leaf_kind, int32_t value, int16_t load_kind) {
    void* space = pool_take(2 * pool_charge<expr_node>, 2 * pool_room<expr_node>);
    if (space == nullptr) return new_node(load_kind, new_value_node(leaf_kind, value), nullptr);
    return place_loaded_leaf(space, leaf_kind, value, load_kind);
}

// The names that the node_name_addr nodes of the function being compiled refer to;
// a node holds the index of its name here. Expressions are read only in function
// bodies, and their trees live in the local pool until the function's code is
// written: the table is emptied with that pool, so that it holds no more than the
// names of one function. A name is entered once for each symbol (the symbol keeps
// its index).
extern std::vector<const char*> node_names;

// The index of a new entry for the given text; the caller keeps the text alive.
int32_t enter_node_name(const char* name);

// The index of the symbol's name, entered at the symbol's first reference in the
// function.
int32_t symbol_name_index(symbol* s);

// Empties node_names; the release of the local pool does it with the trees.
void empty_node_names();

// The name text of a node_name_addr node.
inline const char* node_name(const expr_node* node) {
    return node_names[static_cast<size_t>(node->value)];
}

// A new address leaf for a global or external name, referring to the given text,
// which gets an entry of its own; the caller keeps the text alive.
template <node_storage take = in_pool>
inline expr_node* new_name_node(const char* name) {
    const int32_t index = enter_node_name(name);
    return new (take()) expr_node{nullptr, nullptr, index, node_name_addr, 1, 0};
}

// A new address leaf for the name of a global or external symbol.
template <node_storage take = in_pool>
inline expr_node* new_name_node(symbol* s) {
    const int32_t index = symbol_name_index(s);
    return new (take()) expr_node{nullptr, nullptr, index, node_name_addr, 1, 0};
}

// A byte count made by the compiler (an element size, a member offset, a pointer
// step): a wide constant, exact in 32 bits.
template <node_storage take = in_pool>
inline expr_node* new_offset_node(int32_t bytes) {
    ++constant_nodes_made;
    return new (take()) expr_node{nullptr, nullptr, bytes, node_const, 1, 1};
}

// The low 16 bits of a leaf's value, as a signed number.
int16_t node_value16(const expr_node* node);

// node_assign and the compound assignments, node_add_assign to node_or_assign: the
// kinds that store into the object their left operand loads.
inline bool is_assignment_kind(int16_t kind) {
    return kind == node_assign || (kind >= node_add_assign && kind <= node_or_assign);
}

// The value a constant stands for: the whole value of a wide constant, the low 16
// bits (signed) of any other.
int32_t constant_value32(const expr_node* node);

// k when value is 2 to the power k for k from 1 to 30, -1 for any other value: the
// byte counts of more than 16 bits that a shift can multiply or divide by.
constexpr int16_t long_power_of_two(int32_t value) {
    for (int16_t k = 1; k <= 30; ++k) {
        if (value == int32_t{1} << k) return k;
    }
    return -1;
}

// A wide constant whose value lies outside -32768..32767: it fits no 16-bit
// immediate or displacement and is written and used with all its 32 bits.
inline bool is_long_constant(const expr_node* node) {
    return node != nullptr && node->kind == node_const && node->wide != 0 &&
           (node->value < INT16_MIN || node->value > INT16_MAX);
}

// node_load_char, node_load_short or node_load_long.
inline bool is_load(const expr_node* node) {
    // Inline: the optimizer asks it of nearly every node it visits.
    return node != nullptr && (node->kind == node_load_char || node->kind == node_load_short ||
                               node->kind == node_load_long);
}

// ---- print_tree.cpp: the printed form of a tree -------------------------------------

// A compact printed form of a tree for tests and debugging. Operators print as
// their kind name without the node_ prefix and their operands in parentheses
// (add(a,b), neg(a)); a missing operand prints as "-". Leaves: a constant prints as
// its decimal value (4, -1), a label address as L%3, a name address as the name, a
// frame address as auto(-8), a register as reg(3); a postfix step prints its count
// last: post_inc(load_long(auto(8)),4). Example:
// load_long(add(mul(4,load_long(auto(-8))),auto(-48))).
std::string format_expr(const expr_node* node);

// ---- primary.cpp: the parser of primary and unary expressions -----------------------
// Each parse_ routine of the expression parser (here and in binary.cpp) stores the
// root of the tree it built into `result` and returns the type of the value, or
// null (storing nothing) when no expression could be read.

type_desc* parse_primary(expr_node*& result);
type_desc* parse_unary(expr_node*& result);
type_desc* load_value(expr_node*& address, type_desc* type);
bool is_lvalue(const expr_node* node);

// ---- binary.cpp: the parser of binary, conditional, assignment and comma expressions ----

type_desc* parse_expression(expr_node*& result);
type_desc* parse_assignment_expr(expr_node*& result);
type_desc* combine_types(type_desc* left, type_desc* right);
bool is_integral(const type_desc* type);

// ---- literals.cpp: the string literal pool ------------------------------------------

struct literal_entry {
    literal_entry* next;  // the entry made before this one
    int32_t label;
    const char* text;
    static constexpr int16_t design_size = 6;
};

extern literal_entry* literal_pool;  // newest first

int32_t new_literal(const char* text);

// Empties literal_pool, whose entries go with the global pool.
void empty_literal_pool();
