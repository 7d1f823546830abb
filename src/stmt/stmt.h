// Statements: the statement tree of one function body and its parser.
#pragma once
#include <cstdint>
#include <string>

#include "expr/expr.h"

// ---- statement_parser.cpp: the statement tree and its parser ------------------------

enum stmt_kind : int16_t {
    stmt_expr = 0,
    stmt_while = 1,
    stmt_for = 2,
    stmt_do = 3,
    stmt_if = 4,
    stmt_switch = 5,
    stmt_case = 6,
    stmt_goto = 7,
    stmt_break = 8,
    stmt_continue = 9,
    stmt_label = 10,
    stmt_return = 11,
};

// One statement. A statement list is a chain linked by `next`; a compound statement
// has no node of its own. Fields by kind:
//   stmt_expr     expr (null if none)
//   stmt_while    expr condition, body
//   stmt_for      init, expr condition, step, body (each may be null)
//   stmt_do       body, expr condition
//   stmt_if       expr condition, body then-part, alt else-part
//   stmt_switch   expr value, body the chain of stmt_case clauses
//   stmt_case     body statements, is_default, extra case value (16-bit); the code
//                 generator later stores the clause's label number in extra
//   stmt_goto     extra label number of the target
//   stmt_label    extra label number
//   stmt_return   expr (null if none)
// `constant_free` marks the expressions (expr, init, step) that the parser read
// without making a constant node: folding passes them over.
// The pointers come first, the trees are node_links, and the small fields come
// after them, which saves the padding after `kind` (48 bytes a statement).
struct stmt_node {
    stmt_node* next;
    stmt_node* body;
    stmt_node* alt;
    node_link expr;
    node_link init;
    node_link step;
    int16_t kind;
    uint8_t is_default;
    uint8_t constant_free;  // constant_free_expr, constant_free_init, constant_free_step
    int32_t extra;
    static constexpr int16_t design_size = 12;
};

static_assert(sizeof(stmt_node) == 48);

// The marks of constant_free.
constexpr uint8_t constant_free_expr = 1;
constexpr uint8_t constant_free_init = 2;
constexpr uint8_t constant_free_step = 4;

// Asks for the memory of a statement and of the records parsed after it. The
// parser makes a statement's record first, then the nodes of its expressions, then
// the next statements, so a function's records lie in the pool in the order the
// passes walk them. A pass over the statements calls it for the next statement
// while it works on one: the kilobyte from there on (a few statements with their
// trees) is on its way while the caches, which hold little of a long function's
// trees by the time a pass comes back to them, would otherwise make every statement
// wait for memory. Only a hint: a statement whose trees lie elsewhere is simply
// slower to reach.
inline void prefetch_statement(const stmt_node* statement) {
    if (statement == nullptr) return;
    const char* const at = reinterpret_cast<const char*>(statement);
    constexpr int lines = 16;
    for (int i = 0; i < lines; ++i)
        __builtin_prefetch(at + 64 * i);
}

stmt_node* parse_statement();
stmt_node* parse_statement_list();

// ---- print_stmt.cpp: the printed form of a statement chain --------------------------

// A compact printed form of a statement chain for tests, using format_expr for the
// expressions: statements are separated by "; " and lists are written in braces, for
// example while(lt(load_long(auto(-4)),10)){expr(post_inc(load_long(auto(-4)),1))}.
std::string format_stmt(const stmt_node* first);
