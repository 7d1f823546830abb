// Expression node constructors, the operand constructors and the fixed stack
// operands, checked by their fields and by the text the writer makes of them.
#include "codegen/codegen.h"

#include <gtest/gtest.h>

#include <string>

#include "driver/driver.h"
#include "expr/expr.h"
#include "output_capture.h"

namespace {

using OperandTest = AsmOutputTest;

// Builds a two-leaf sum to check that new_node stores the kind and both children and leaves value
// at 0. It also checks that new_value_node leaves both children null and that new_name_node keeps
// the caller's pointer.
TEST_F(OperandTest, NodeConstructorsSetOnlyTheirFields) {
    expr_node* a = new_value_node(node_const, 1);
    expr_node* b = new_value_node(node_const, 2);
    expr_node* sum = new_node(node_add, a, b);
    EXPECT_EQ(sum->kind, node_add);
    EXPECT_EQ(sum->left, a);
    EXPECT_EQ(sum->right, b);
    EXPECT_EQ(sum->value, 0);

    // A frame offset of -4 is one 32-bit value: low word 65532, high word 65535.
    expr_node* frame = new_value_node(node_auto_addr, -4);
    EXPECT_EQ(frame->kind, node_auto_addr);
    EXPECT_EQ(low16(frame->value), 65532);
    EXPECT_EQ(low16(frame->value >> 16), 65535);
    EXPECT_EQ(frame->left, nullptr);
    EXPECT_EQ(frame->right, nullptr);

    const char* text = "counter";
    expr_node* name = new_name_node(text);
    EXPECT_EQ(name->kind, node_name_addr);
    EXPECT_EQ(node_name(name), text);  // refers to the text, no copy
    EXPECT_EQ(name->left, nullptr);
    EXPECT_EQ(name->right, nullptr);
}

// node_value16 keeps the low 16 bits and reads them as two's complement. 65535 is 0xFFFF, so -1;
// 0x12345 loses its 0x10000 bit and leaves 0x2345; -32769 is 0xFFFF7FFF, whose low word 0x7FFF is
// 32767.
TEST_F(OperandTest, NodeValue16IsTheLowWordSigned) {
    const struct {
        int32_t value;
        int16_t low;
    } cases[] = {
        {100, 100},        {-4, -4},        {65535, -1},     {65536, 0},
        {0x12345, 0x2345}, {32768, -32768}, {-32769, 32767},
    };
    for (const auto& c : cases) {
        // Streaming the value names the failing case, since one loop checks every row.
        EXPECT_EQ(node_value16(new_value_node(node_const, c.value)), c.low) << c.value;
    }
}

// Only the three load kinds count, whatever child they are given. The other kinds are built with
// null children, because only the kind decides, and a null node gives false.
TEST_F(OperandTest, IsLoadOnlyForTheThreeLoadKinds) {
    for (int16_t kind : {node_load_char, node_load_short, node_load_long}) {
        EXPECT_TRUE(is_load(new_node(kind, new_value_node(node_auto_addr, 8), nullptr))) << kind;
    }
    for (int16_t kind : {node_auto_addr, node_call, node_register, node_add, node_assign}) {
        EXPECT_FALSE(is_load(new_node(kind, nullptr, nullptr))) << kind;
    }
    EXPECT_FALSE(is_load(nullptr));
}

// Each constructor is checked for its mode, for is_temp and temp_depth left at 0, and for the text
// write_operand makes with nothing printed. The two stack operands are fixed objects taken by
// address rather than made.
TEST_F(OperandTest, ConstructorsAndTheirText) {
    const char* const printf_name = "printf";
    const struct {
        operand* op;
        int8_t mode;
        const char* text;
    } cases[] = {
        {make_immediate(-8), mode_immediate, "&-8"},
        {make_immediate(-32768), mode_immediate, "&-32768"},
        {make_number_operand(3), mode_absolute, "3"},
        {make_label_operand(12), mode_absolute, "L%12"},
        // Label numbers do not wrap at 16 bits.
        {make_label_operand(40000), mode_absolute, "L%40000"},
        {make_name_operand(printf_name), mode_absolute, "printf"},
        {make_register_mask(0x00f8), mode_register_mask, "&0x00f8"},
        {make_register_mask(0xfc3c), mode_register_mask, "&0xfc3c"},
        {make_data_reg(7), mode_data_reg, "%d7"},
        {make_addr_reg(6), mode_addr_reg, "%a6"},
        {&push_operand, mode_pre_decrement, "-(%a7)"},
        {&pop_operand, mode_post_increment, "(%a7)+"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.op->mode, c.mode) << c.text;
        EXPECT_EQ(c.op->is_temp, 0) << c.text;
        EXPECT_EQ(c.op->temp_depth, 0) << c.text;
        // console_of runs write_operand with stdout captured. take_asm then returns only this
        // call's text, because the fixture keeps the file offset where the previous read stopped.
        EXPECT_EQ(console_of([&] { write_operand(c.op); }), "") << c.text;
        EXPECT_EQ(take_asm(), c.text);
    }
}

// An immediate keeps its value in a node_const, a label in a node_label_addr, and a name in a
// node_name_addr that points at the caller's text. make_absolute stores the given node itself. A
// register mask keeps its bits in mask and has no value node. Both stack operands use register 7.
TEST_F(OperandTest, ConstructorsBuildTheirConstantNodes) {
    operand* immediate = make_immediate(-8);
    EXPECT_EQ(immediate->value->kind, node_const);
    EXPECT_EQ(immediate->value->value, -8);

    operand* label = make_label_operand(12);
    EXPECT_EQ(label->value->kind, node_label_addr);
    EXPECT_EQ(label->value->value, 12);

    const char* text = "buffer";
    operand* name = make_name_operand(text);
    EXPECT_EQ(name->value->kind, node_name_addr);
    EXPECT_EQ(node_name(name->value), text);

    expr_node* target = new_name_node("main");
    EXPECT_EQ(make_absolute(target)->value, target);

    operand* mask = make_register_mask(0x00f8);
    EXPECT_EQ(mask->mask, 0x00f8);
    EXPECT_EQ(mask->value, nullptr);

    EXPECT_EQ(push_operand.reg, 7);
    EXPECT_EQ(pop_operand.reg, 7);
}

// Any node_const counts, whatever its value, zero and negatives included. Label, frame-offset and
// name nodes do not count, and null gives false.
TEST_F(OperandTest, IsIntegerConstantWhateverTheValue) {
    EXPECT_TRUE(is_integer_constant(new_value_node(node_const, 0)));
    EXPECT_TRUE(is_integer_constant(new_value_node(node_const, -1)));
    EXPECT_TRUE(is_integer_constant(new_value_node(node_const, 100000)));
    EXPECT_FALSE(is_integer_constant(new_value_node(node_label_addr, 3)));
    EXPECT_FALSE(is_integer_constant(new_value_node(node_auto_addr, -4)));
    EXPECT_FALSE(is_integer_constant(new_name_node("x")));
    EXPECT_FALSE(is_integer_constant(nullptr));
}

// An instruction without operands stores null for them. With operands it stores copies, while the
// value pointer is taken as it is, so the constant node stays shared.
TEST_F(OperandTest, AnInstructionCopiesEveryFieldOfItsOperandsAndSharesTheConstant) {
    EXPECT_EQ(make_instruction(opc_rts, 0, nullptr, nullptr)->operand1, nullptr);

    // The initializers follow the field order: mode, reg, index_reg, is_temp, temp_depth, mask,
    // value. Each field gets a value other than zero, so a field the copy skipped would show.
    operand original{mode_index_data, 3, 2, 1, 2, 0x1234, new_value_node(node_const, 6)};
    operand other{mode_data_reg, 1, 0, 0, 0, 0, nullptr};
    const instruction* entry = make_instruction(opc_move, 4, &original, &other);
    ASSERT_NE(entry->operand2, nullptr);
    // The second operand is copied too, not kept by address, though only its register is checked.
    EXPECT_NE(entry->operand2, &other);
    EXPECT_EQ(entry->operand2->reg, 1);
    const operand* copy = entry->operand1;
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, &original);
    EXPECT_EQ(copy->mode, mode_index_data);
    EXPECT_EQ(copy->reg, 3);
    EXPECT_EQ(copy->index_reg, 2);
    EXPECT_EQ(copy->is_temp, 1);
    EXPECT_EQ(copy->temp_depth, 2);
    EXPECT_EQ(copy->value, original.value);
    EXPECT_EQ(copy->mask, 0x1234);
}

}  // namespace
