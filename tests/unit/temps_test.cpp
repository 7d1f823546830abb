// Temporary registers: the window of registers over the two temporary stacks, the
// pushes when a register is taken again, the pops when a value is needed, and the
// operands that free nothing.
#include <gtest/gtest.h>

#include "codegen_support.h"

namespace {

using TempsTest = CodegenTest;

TEST_F(TempsTest, DataWindowPushesTheFourthAndFifthAndPopsThemWhenUsed) {
    operand* t[5];
    for (operand*& op : t)
        op = alloc_data_temp();
    const int8_t regs[5] = {0, 1, 2, 0, 1};
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(t[k]->mode, mode_data_reg);
        EXPECT_EQ(t[k]->reg, regs[k]);
        EXPECT_EQ(t[k]->temp_depth, k);
        EXPECT_EQ(t[k]->is_temp, 0);
    }
    EXPECT_EQ(code(), "\tmov.l\t%d0,-(%a7)\n\tmov.l\t%d1,-(%a7)\n");
    EXPECT_EQ(data_window_top, 4);

    free_temp(t[4]);
    free_temp(t[3]);
    EXPECT_EQ(data_temp_depth, 3);
    EXPECT_EQ(code(), "");

    restore_temp(t[2]);  // still in its register
    EXPECT_EQ(code(), "");
    restore_temp(t[1]);
    EXPECT_EQ(code(), "\tmov.l\t(%a7)+,%d1\n");
    EXPECT_EQ(data_window_top, 3);
    restore_temp(t[0]);
    EXPECT_EQ(code(), "\tmov.l\t(%a7)+,%d0\n");
    EXPECT_EQ(data_window_top, 2);
    restore_temp(t[0]);  // a second restore finds the value in place
    restore_temp(t[1]);
    EXPECT_EQ(code(), "");
}

TEST_F(TempsTest, ThirdAddressTemporaryTakesA0AndPushesIt) {
    operand* a = alloc_addr_temp();
    operand* b = alloc_addr_temp();
    EXPECT_EQ(code(), "");
    operand* c = alloc_addr_temp();
    EXPECT_EQ(c->mode, mode_addr_reg);
    EXPECT_EQ(c->reg, 0);
    EXPECT_EQ(c->temp_depth, 2);
    EXPECT_EQ(code(), "\tmov.l\t%a0,-(%a7)\n");
    EXPECT_EQ(addr_window_top, 2);

    // A memory operand on a temporary address register is that temporary.
    c->mode = mode_addr_indirect;
    free_temp(c);
    EXPECT_EQ(addr_temp_depth, 2);
    restore_temp(b);
    EXPECT_EQ(code(), "");
    restore_temp(a);
    EXPECT_EQ(code(), "\tmov.l\t(%a7)+,%a0\n");
    EXPECT_EQ(addr_window_top, 1);
}

TEST_F(TempsTest, OperandsThatHoldNoTemporaryFreeNothing) {
    alloc_data_temp();
    alloc_addr_temp();
    operand* immediate = make_immediate(0);
    operand* absolute = make_name_operand("x");
    absolute->reg = 0;  // the register field of an absolute operand means nothing
    operand* frame_slot = make_addr_reg(6);
    frame_slot->mode = mode_displacement;
    const operand* others[] = {immediate,        absolute,   make_data_reg(3),
                               make_addr_reg(2), frame_slot, make_addr_reg(7)};
    for (const operand* op : others) {
        free_temp(op);
        restore_temp(op);
    }
    EXPECT_EQ(data_temp_depth, 1);
    EXPECT_EQ(addr_temp_depth, 1);
    EXPECT_EQ(code(), "");
}

TEST_F(TempsTest, ResetEmitsNothingEvenWithValuesOnTheStack) {
    for (int k = 0; k < 4; ++k)
        alloc_data_temp();
    code();
    reset_temps();
    EXPECT_EQ(code(), "");
    EXPECT_EQ(data_temp_depth, 0);
    EXPECT_EQ(addr_temp_depth, 0);
    EXPECT_EQ(data_window_top, 2);
    EXPECT_EQ(addr_window_top, 1);
    operand* t = alloc_data_temp();
    EXPECT_EQ(t->reg, 0);
    EXPECT_EQ(code(), "");
}

}  // namespace
