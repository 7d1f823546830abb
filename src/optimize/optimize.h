// Optimization: folding of constant expressions with strength reduction, register
// variables chosen by use counts, and one peephole pass over each function.
#pragma once
#include <cstdint>

#include "output/output.h"

// ---- folding.cpp: expression folding ------------------------------------------------
// An expression is handed over as a link: the place that holds the pointer to its
// root, so that a node can be replaced by one of its operands or by a new node.

void fold_expression(node_link& link);
void fold_constants(node_link& link);
void hoist_constant_terms(node_link& link);
int16_t extract_constant_term(expr_node* node);
int16_t exact_log2(int16_t value);
int16_t low_bit_mask(int16_t bits);

// ---- registers.cpp: register variables ----------------------------------------------

struct use_entry {
    use_entry* next;
    expr_node* node;  // a copy of the first occurrence (children shared)
    int16_t count;
    int16_t address_uses;
    int16_t excluded;
    int16_t reg;  // 3-7 for %d3-%d7, 10-13 for %a2-%a5, -1 for none
    static constexpr int16_t design_size = 12;
};

extern use_entry* use_list;
extern uint16_t saved_register_mask;

void allocate_register_variables(stmt_node* body);
void scan_statements(stmt_node* first);
void count_uses(expr_node* node, int16_t address_flag);
use_entry* add_use(expr_node* node, int16_t address_flag);
int16_t entry_weight(const use_entry* entry);
void assign_registers();
void substitute_registers();
bool same_expression(const expr_node* a, const expr_node* b);

// ---- peephole.cpp: the peephole optimizer -------------------------------------------

// The pass over the instruction list from `from` on. Without `to_end` it stops at the
// last entry, which it cannot judge before the entries after it are known, and
// returns it, to go on from there when the list has grown; with `to_end` it goes to
// the end of the list and charges what it made to the pool (see peephole.cpp).
instruction* improve_instructions(instruction* from, bool to_end);

// The whole pass over the finished list.
void peephole_pass();
bool same_location(const operand* a, const operand* b);
