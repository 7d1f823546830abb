// Conditions become branches: a comparison is a cmp and one conditional branch, the
// logical operators are chains of branches that evaluate their operands only as far
// as needed, and any other value is tested against zero.
#include "codegen/codegen_internal.h"
#include "driver/driver.h"

namespace {

struct branch_pair {
    int16_t kind;
    int16_t if_true;
    int16_t if_false;
};

constexpr branch_pair comparison_branches[] = {
    {node_eq, opc_beq, opc_bne},          {node_ne, opc_bne, opc_beq},
    {node_lt, opc_blt, opc_bge},          {node_le, opc_ble, opc_bgt},
    {node_gt, opc_bgt, opc_ble},          {node_ge, opc_bge, opc_blt},
    {node_lt_unsigned, opc_blo, opc_bhs}, {node_le_unsigned, opc_bls, opc_bhi},
    {node_gt_unsigned, opc_bhi, opc_bls}, {node_ge_unsigned, opc_bhs, opc_blo},
};

const branch_pair* find_comparison(int16_t kind) {
    for (const branch_pair& entry : comparison_branches) {
        if (entry.kind == kind) return &entry;
    }
    return nullptr;
}

void emit_branch(int16_t opc, int32_t label) {
    emit_instruction(opc, 0, make_label_operand(label), nullptr);
}

// Emits the cmp of a comparison; false when an operand could not be generated.
bool compare_operands(expr_node* node) {
    int16_t size = natural_size(node);
    operand* left = gen_expr(node->left, accept_dreg | accept_areg, size);
    if (left == nullptr) return false;
    operand* right = gen_expr(node->right, accept_any, size);
    if (right == nullptr) return false;
    restore_temp(left);
    emit_code(opc_cmp, size, right, left);
    free_temp(right);
    free_temp(left);
    return true;
}

}  // namespace

void gen_compare(expr_node* node) {
    if (node != nullptr) compare_operands(node);
}

namespace {

// Any other value is tested against zero. The processor tests neither an address
// register nor an immediate: an address register is compared with zero instead,
// and an immediate is first moved into a data temporary.
bool test_value(expr_node* node) {
    int16_t size = natural_size(node);
    operand* value = gen_expr(node, accept_any, size);
    if (value == nullptr) return false;
    if (is_addr_reg(value)) {
        emit_instruction(opc_cmp, 4, make_immediate(0), value);
    } else {
        if (is_immediate(value)) make_legal(value, accept_dreg, size);
        emit_instruction(opc_tst, size, value, nullptr);
    }
    free_temp(value);
    return true;
}

void gen_jump(expr_node* node, int32_t label, bool when_true) {
    if (node == nullptr) return;
    if (const branch_pair* branches = find_comparison(node->kind)) {
        if (compare_operands(node))
            emit_branch(when_true ? branches->if_true : branches->if_false, label);
        return;
    }
    switch (node->kind) {
        case node_not:
            gen_jump(node->left, label, !when_true);
            return;
        case node_log_and:
            if (when_true) {
                int32_t skip_label = new_label();
                gen_jump_if_false(node->left, skip_label);
                gen_jump_if_true(node->right, label);
                emit_label(skip_label);
            } else {
                gen_jump_if_false(node->left, label);
                gen_jump_if_false(node->right, label);
            }
            return;
        case node_log_or:
            if (when_true) {
                gen_jump_if_true(node->left, label);
                gen_jump_if_true(node->right, label);
            } else {
                int32_t skip_label = new_label();
                gen_jump_if_true(node->left, skip_label);
                gen_jump_if_false(node->right, label);
                emit_label(skip_label);
            }
            return;
        default:
            if (test_value(node)) emit_branch(when_true ? opc_bne : opc_beq, label);
            return;
    }
}

}  // namespace

void gen_jump_if_true(expr_node* node, int32_t label) {
    gen_jump(node, label, true);
}

void gen_jump_if_false(expr_node* node, int32_t label) {
    gen_jump(node, label, false);
}
