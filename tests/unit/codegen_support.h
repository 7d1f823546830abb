// Test support for the code generator: trees built by hand, and the instruction
// list written as text exactly as the patterns left it (the peephole pass is not
// run, so the expectations are the patterns' own instruction sequences).
#pragma once
#include <string>

#include "codegen/codegen.h"
#include "expr/expr.h"
#include "output/output.h"
#include "output_capture.h"

struct CodegenTest : AsmOutputTest {
    void SetUp() override {
        AsmOutputTest::SetUp();
        reset_temps();
        label_counter = 0;
    }

    // The emitted instructions as assembly text; the list is emptied.
    std::string code() {
        for (instruction* i = instruction_list.head; i != nullptr; i = i->next) {
            if (i->opcode == opc_label) {
                write_numbered_label(i->label);
            } else {
                write_instruction(i->opcode, i->length, i->operand1, i->operand2);
            }
        }
        instruction_list = instruction_chain{nullptr, nullptr};
        return take_asm();
    }

    // The text of one operand, written as the source of a move.
    std::string operand_text(const operand* op) {
        code();
        write_operand(op);
        return take_asm();
    }
};

inline expr_node* num(int32_t v) {
    return new_value_node(node_const, v);
}
inline expr_node* name(const char* n) {
    return new_name_node(n);
}
inline expr_node* frame(int32_t offset) {
    return new_value_node(node_auto_addr, offset);
}
inline expr_node* reg(int32_t r) {
    return new_value_node(node_register, r);
}
inline expr_node* op1(int16_t kind, expr_node* l) {
    return new_node(kind, l, nullptr);
}
inline expr_node* op2(int16_t kind, expr_node* l, expr_node* r) {
    return new_node(kind, l, r);
}
inline expr_node* step(int16_t kind, expr_node* object, int32_t count) {
    expr_node* n = new_node(kind, object, nullptr);
    n->value = count;
    return n;
}
inline expr_node* lchar(expr_node* a) {
    return op1(node_load_char, a);
}
inline expr_node* lshort(expr_node* a) {
    return op1(node_load_short, a);
}
inline expr_node* llong(expr_node* a) {
    return op1(node_load_long, a);
}
