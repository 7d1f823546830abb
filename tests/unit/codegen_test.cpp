// Expression, condition and assignment code on trees built by hand: the operand
// forms of loads and register variables, the narrowing of memory operands, the
// natural sizes, the diagnostics, and every place where the code is changed so
// that a plain 68000 can execute it.
#include <gtest/gtest.h>

#include <string>

#include "codegen_support.h"

namespace {

using ExprCodeTest = CodegenTest;

// The operand that gen_expr yields, and the code emitted on the way.
struct yielded {
    std::string code;
    std::string operand;
};

// One row of an operand table: a label for failures, a function that builds the tree, the set and
// size handed to gen_expr, the instructions expected on the way and the text of the operand it
// yields.
struct operand_case {
    // Streamed into every failed expectation, so a failure names its row.
    const char* what;
    // A captureless lambda turned into a function pointer. The tree is built only when
    // expect_operand calls it, so no row shares nodes with another.
    expr_node* (*tree)();
    // In the rows below, 0x01 yields %d0, 0x02 yields %a0, 0x0F leaves an operand where it lies,
    // 0x11 forces a copy and 0x2F marks a value that is thrown away.
    int16_t set;
    // The width in bytes that the value is wanted at: 1, 2 or 4.
    int16_t size;
    // Each instruction written as a tab, the opcode, a tab and the operands, ending in a newline.
    const char* code;
    // The operand as it would be written as the source of a move.
    const char* operand;
};

// Runs one operand_case. Temporaries are reset first, so every case starts with %d0 and %a0 free,
// as its expected text assumes. The emitted code is read before the operand's text, because
// operand_text calls code() itself and would otherwise throw the instructions away.
void expect_operand(CodegenTest& t, const operand_case& c) {
    reset_temps();
    // The tree is built only here, after the reset.
    operand* op = gen_expr(c.tree(), c.set, c.size);
    // On null this ASSERT returns from expect_operand alone, so the test goes on with its next
    // row.
    ASSERT_NE(op, nullptr) << c.what;
    // code() empties the instruction list, which leaves operand_text only the operand to write.
    EXPECT_EQ(t.code(), c.code) << c.what;
    EXPECT_EQ(t.operand_text(op), c.operand) << c.what;
}

// Register variables are numbered 0-7 for %d0-%d7 and 8-15 for %a0-%a7, so reg(10) is %a2 and
// reg(3) is %d3.
TEST_F(ExprCodeTest, OperandFormsOfLoadsAndRegisterVariables) {
    // On a big-endian word, the low-order bytes lie at the high addresses. A long at x used as a
    // word is x+2. A long at -8 used as a byte is -8 + 3 = -5(%a6). A word at (%a0) used as a byte
    // is 1(%a0).
    const operand_case cases[] = {
        {"data register variable", [] { return reg(3); }, 0x0F, 4, "", "%d3"},
        {"copied when it must be overwritable", [] { return reg(3); }, 0x11, 4,
         "\tmov.l\t%d3,%d0\n", "%d0"},
        {"address register variable into a data register", [] { return reg(10); }, 0x01, 4,
         "\tmov.l\t%a2,%d0\n", "%d0"},
        {"index: address base, data index", [] { return llong(op2(node_add, reg(10), reg(3))); },
         0x0F, 4, "", "0(%a2,%d3.l)"},
        {"index: data left, address right", [] { return llong(op2(node_add, reg(3), reg(11))); },
         0x0F, 4, "", "0(%a3,%d3.l)"},
        {"index: two address registers", [] { return llong(op2(node_add, reg(10), reg(11))); },
         0x0F, 4, "", "0(%a2,%a3.l)"},
        {"constant displacement", [] { return lshort(op2(node_add, num(6), reg(10))); }, 0x0F, 2,
         "", "6(%a2)"},
        {"frame slot", [] { return lchar(frame(-3)); }, 0x0F, 1, "", "-3(%a6)"},
        {"global by name", [] { return llong(name("x")); }, 0x0F, 4, "", "x"},
        {"through a pointer", [] { return llong(llong(name("p"))); }, 0x0F, 4, "\tmov.l\tp,%a0\n",
         "(%a0)"},
        {"address plus a register index", [] { return llong(op2(node_add, reg(3), name("t"))); },
         0x0F, 4, "\tmov.l\t%d3,%a0\n\tadd.l\t&t,%a0\n", "(%a0)"},
        {"address register plus a constant", [] { return llong(op2(node_add, reg(10), num(8))); },
         0x0F, 4, "", "8(%a2)"},
        {"byte into an address register", [] { return lchar(name("c")); }, 0x02, 1,
         "\tmov.b\tc,%d0\n\text.w\t%d0\n\tmov.w\t%d0,%a0\n", "%a0"},
        {"byte widened to a long", [] { return lchar(name("c")); }, 0x0F, 4,
         "\tmov.b\tc,%d0\n\text.w\t%d0\n\text.l\t%d0\n", "%d0"},
        {"word widened into an address register", [] { return lshort(name("s")); }, 0x02, 4,
         "\tmov.w\ts,%a0\n", "%a0"},
        {"frame address", [] { return frame(-8); }, 0x0F, 4, "\tlea\t-8(%a6),%a0\n", "%a0"},
        {"constant", [] { return num(-5); }, 0x0F, 4, "", "&-5"},
        {"constant into a data register", [] { return num(-5); }, 0x01, 2, "\tmov.w\t&-5,%d0\n",
         "%d0"},
        // A memory operand used at a smaller size addresses the low-order bytes.
        {"long used as a word", [] { return llong(name("x")); }, 0x0F, 2, "", "x+2"},
        {"long used as a byte", [] { return llong(frame(-8)); }, 0x0F, 1, "", "-5(%a6)"},
        {"word used as a byte", [] { return lshort(llong(name("p"))); }, 0x0F, 1,
         "\tmov.l\tp,%a0\n", "1(%a0)"},
        {"long at a label used as a word", [] { return llong(new_value_node(node_label_addr, 7)); },
         0x0F, 2, "", "L%7+2"},
    };
    // The fixture is shared by every row; expect_operand resets only the temporaries, and none of
    // these rows emits a label.
    for (const operand_case& c : cases)
        expect_operand(*this, c);
}

// A plain assignment yields the operand it read from, unless the store replaced a
// register that operand reads through: then the stored register is the value.
TEST_F(ExprCodeTest, AssignmentValuesReadThroughTheStoredRegister) {
    // If s = s->next yielded 4(%a2), a loop testing it would read through the new %a2 instead of
    // testing it. So the stored register is yielded whenever the operand read from uses it as base
    // or index.
    const operand_case cases[] = {
        {"s = s->next replaces the base",
         [] { return op2(node_assign, reg(10), llong(op2(node_add, reg(10), num(4)))); }, 0x0F, 4,
         "\tmov.l\t4(%a2),%a2\n", "%a2"},
        {"p = *p wanted in a data register",
         [] { return op2(node_assign, reg(10), llong(reg(10))); }, 0x01, 4,
         "\tmov.l\t(%a2),%a2\n\tmov.l\t%a2,%d0\n", "%d0"},
        {"the data index replaced",
         [] { return op2(node_assign, reg(3), llong(op2(node_add, reg(10), reg(3)))); }, 0x0F, 4,
         "\tmov.l\t0(%a2,%d3.l),%d3\n", "%d3"},
        {"the base of a data index replaced",
         [] { return op2(node_assign, reg(10), llong(op2(node_add, reg(10), reg(3)))); }, 0x0F, 4,
         "\tmov.l\t0(%a2,%d3.l),%a2\n", "%a2"},
        {"the address index replaced",
         [] { return op2(node_assign, reg(11), llong(op2(node_add, reg(10), reg(11)))); }, 0x0F, 4,
         "\tmov.l\t0(%a2,%a3.l),%a3\n", "%a3"},
        {"the base of an address index replaced",
         [] { return op2(node_assign, reg(10), llong(op2(node_add, reg(10), reg(11)))); }, 0x0F, 4,
         "\tmov.l\t0(%a2,%a3.l),%a2\n", "%a2"},
        // Other registers, or the same number in the other class, leave the
        // operand read from as the value.
        {"another address register stored",
         [] { return op2(node_assign, reg(11), llong(op2(node_add, reg(10), num(4)))); }, 0x0F, 4,
         "\tmov.l\t4(%a2),%a3\n", "4(%a2)"},
        {"a data register numbered as the base",
         [] { return op2(node_assign, reg(3), llong(op2(node_add, reg(11), reg(4)))); }, 0x0F, 4,
         "\tmov.l\t0(%a3,%d4.l),%d3\n", "0(%a3,%d4.l)"},
        {"an address register numbered as the data index",
         [] { return op2(node_assign, reg(11), llong(op2(node_add, reg(10), reg(3)))); }, 0x0F, 4,
         "\tmov.l\t0(%a2,%d3.l),%a3\n", "0(%a2,%d3.l)"},
        {"memory stored through the register",
         [] { return op2(node_assign, llong(reg(10)), llong(op2(node_add, reg(10), num(4)))); },
         0x0F, 4, "\tmov.l\t4(%a2),(%a2)\n", "4(%a2)"},
    };
    // Each row runs in turn with the temporaries reset, as in the table above.
    for (const operand_case& c : cases)
        expect_operand(*this, c);
}

// An assignment to a char or short wanted wider than its target yields what the
// target holds: a value the store may have cut is cut and extended again. A value
// that fits the target, one wanted no wider than the target and one thrown away
// keep their code.
TEST_F(ExprCodeTest, AssignmentValuesWantedWiderThanANarrowTarget) {
    // Worked numbers: 300 stored as a char keeps 300 - 256 = 44, so the value is &44. 200 is
    // stored as &200, but wanted as a word it is the char's value, 200 - 256 = -56.
    const operand_case cases[] = {
        {"a long register into a char", [] { return op2(node_assign, lchar(name("c")), reg(3)); },
         0x0F, 4, "\tmov.b\t%d3,c\n\tmov.l\t%d3,%d0\n\text.w\t%d0\n\text.l\t%d0\n", "%d0"},
        {"a long in memory into a short, read again at its low-order word",
         [] { return op2(node_assign, lshort(name("s")), llong(name("x"))); }, 0x0F, 4,
         "\tmov.w\tx+2,s\n\tmov.w\tx+2,%d0\n\text.l\t%d0\n", "%d0"},
        {"an address register into a short",
         [] { return op2(node_assign, lshort(name("s")), reg(10)); }, 0x0F, 4,
         "\tmov.w\t%a2,s\n\tmov.l\t%a2,%d0\n\text.l\t%d0\n", "%d0"},
        {"a constant beyond a byte", [] { return op2(node_assign, lchar(name("c")), num(300)); },
         0x0F, 4, "\tmov.b\t&44,c\n", "&44"},
        {"a constant beyond a char's range",
         [] { return op2(node_assign, lchar(name("c")), num(200)); }, 0x0F, 2, "\tmov.b\t&200,c\n",
         "&-56"},
        // A sum of chars has the natural size of a char but is computed as wide as
        // it is wanted.
        {"a sum of chars into a char",
         [] {
             // The sum is computed as a long in %d0. Its low byte is stored, then the same
             // register is extended again from the byte.
             return op2(node_assign, lchar(name("c")),
                        op2(node_add, lchar(name("d")), lchar(name("e"))));
         },
         0x0F, 4,
         "\tmov.b\td,%d0\n\text.w\t%d0\n\text.l\t%d0\n\tmov.b\te,%d1\n\text.w\t%d1\n\text.l\t%d1\n"
         "\tadd.l\t%d1,%d0\n\tmov.b\t%d0,c\n\text.w\t%d0\n\text.l\t%d0\n",
         "%d0"},
        {"a short's value into a char",
         [] {
             // The inner short store leaves its value extended to a long in %d0. The outer char
             // store then cuts that to a byte and extends it again.
             return op2(node_assign, lchar(name("c")),
                        op2(node_assign, lshort(name("s")), llong(name("x"))));
         },
         0x0F, 4,
         "\tmov.w\tx+2,s\n\tmov.w\tx+2,%d0\n\text.l\t%d0\n\tmov.b\t%d0,c\n\text.w\t%d0\n\text.l\t%"
         "d0\n",
         "%d0"},
        {"a product stored into a char",
         [] { return op2(node_mul_assign, lchar(name("c")), num(3)); }, 0x0F, 4,
         "\tmov.w\t&3,%d0\n\tmov.b\tc,%d1\n\text.w\t%d1\n\tmuls\t%d1,%d0\n\tmov.b\t%d0,c\n"
         "\text.w\t%d0\n\text.l\t%d0\n",
         "%d0"},
        {"a quotient stored into a char",
         [] { return op2(node_div_assign, lchar(name("c")), num(-1)); }, 0x0F, 4,
         "\tmov.b\tc,%d0\n\text.w\t%d0\n\text.l\t%d0\n\tdivs\t&-1,%d0\n\text.l\t%d0\n"
         "\tmov.b\t%d0,c\n\text.w\t%d0\n\text.l\t%d0\n",
         "%d0"},
        // Kept as they were.
        {"a char into a char", [] { return op2(node_assign, lchar(name("c")), lchar(name("d"))); },
         0x0F, 4, "\tmov.b\td,%d0\n\text.w\t%d0\n\text.l\t%d0\n\tmov.b\t%d0,c\n", "%d0"},
        {"a constant within a char", [] { return op2(node_assign, lchar(name("c")), num(-5)); },
         0x0F, 4, "\tmov.b\t&-5,c\n", "&-5"},
        {"a char's value into a short",
         [] {
             // A char's value always fits a short, so the short store writes %d0 as the char store
             // left it, with no second extension.
             return op2(node_assign, lshort(name("s")), op2(node_assign, lchar(name("c")), reg(3)));
         },
         0x0F, 4, "\tmov.b\t%d3,c\n\tmov.l\t%d3,%d0\n\text.w\t%d0\n\text.l\t%d0\n\tmov.w\t%d0,s\n",
         "%d0"},
        {"a comparison into a char",
         [] { return op2(node_assign, lchar(name("c")), op2(node_lt, reg(3), reg(4))); }, 0x0F, 4,
         "\tcmp.l\t%d3,%d4\n\tbge\tL%0\n\tmov\t&1,%d0\n\tbra\tL%1\nL%0:\n\tclr.l\t%d0\nL%1:\n"
         "\tmov.b\t%d0,c\n",
         "%d0"},
        {"wanted no wider than the target",
         [] { return op2(node_assign, lchar(name("c")), reg(3)); }, 0x0F, 1, "\tmov.b\t%d3,c\n",
         "%d3"},
        {"thrown away", [] { return op2(node_assign, lchar(name("c")), reg(3)); }, 0x2F, 4,
         "\tmov.b\t%d3,c\n", "%d3"},
        {"a product thrown away", [] { return op2(node_mul_assign, lchar(name("c")), num(3)); },
         0x2F, 4,
         "\tmov.w\t&3,%d0\n\tmov.b\tc,%d1\n\text.w\t%d1\n\tmuls\t%d1,%d0\n\tmov.b\t%d0,c\n", "%d0"},
        {"a remainder stored into a char",
         [] { return op2(node_rem_assign, lchar(name("c")), num(3)); }, 0x0F, 4,
         "\tmov.b\tc,%d0\n\text.w\t%d0\n\text.l\t%d0\n\tdivs\t&3,%d0\n\tswap\t%d0\n\text.l\t%d0\n"
         "\tmov.b\t%d0,c\n",
         "%d0"},
    };
    for (const operand_case& c : cases)
        expect_operand(*this, c);
}

// natural_size gives the width in bytes an expression needs. Constants are judged by their
// low-order 16 bits, read as signed.
TEST_F(ExprCodeTest, NaturalSizes) {
    // One tree and the width natural_size should give for it.
    struct size_case {
        expr_node* tree;
        int16_t size;
    };
    // As the rows show, a sequence takes the size of its last operand and an assignment takes its
    // target's size. An add or comparison takes the wider of its operands: char beside 1000 gives
    // 2. Negation keeps its operand's size.
    const size_case cases[] = {
        {nullptr, 0},
        {num(127), 1},
        {num(-128), 1},
        {num(128), 2},
        {num(-129), 2},
        {num(70000), 2},  // only the low-order 16 bits count: 4464
        {num(65535), 1},  // -1
        {frame(-4), 4},
        {op2(node_call, name("f"), nullptr), 4},
        {lshort(name("s")), 2},
        {op2(node_seq, llong(name("x")), lchar(name("c"))), 1},
        {op2(node_cond, num(1), op2(node_seq, llong(name("x")), lshort(name("s")))), 2},
        {op2(node_assign, lchar(name("c")), llong(name("x"))), 1},
        {op2(node_add, lchar(name("c")), lshort(name("s"))), 2},
        {op2(node_lt_unsigned, lchar(name("c")), num(1000)), 2},
        {op1(node_neg, lchar(name("c"))), 1},
    };
    // format_expr prints the failing tree beside the mismatch.
    for (const size_case& c : cases)
        EXPECT_EQ(natural_size(c.tree), c.size) << format_expr(c.tree);
    // Preset to -1, so the check below proves that natural_size returned 0 and did not leave size
    // alone.
    int16_t size = -1;
    // natural_size reports a node of kind 7 as an error on the console.
    std::string said = console_of([&] { size = natural_size(new_node(7, nullptr, nullptr)); });
    // The diagnostic text is compared exactly, newline included.
    EXPECT_EQ(said, "DIAG - natural size error.\n");
    // A failed size comes back as 0.
    EXPECT_EQ(size, 0);
    // Inside an operator the failed operand counts as 0 beside the other one.
    said = console_of(
        [&] { size = natural_size(op2(node_add, new_node(7, nullptr, nullptr), num(300))); });
    EXPECT_EQ(said, "DIAG - natural size error.\n");
    // The add still gets the size of its good operand, after the diagnostic.
    EXPECT_EQ(size, 2);
}

// gen_expr returns null for a null tree or an uncoded node, and the null reaches the top through
// operators and assignments.
TEST_F(ExprCodeTest, MissingOperandsPrintTheirDiagnosticAndYieldNothing) {
    // A non-null pointer value that is never dereferenced, so each check proves gen_expr wrote
    // null.
    operand* result = reinterpret_cast<operand*>(1);
    // A null tree at the top is reported at once.
    std::string said = console_of([&] { result = gen_expr(nullptr, 0x2F, 4); });
    EXPECT_EQ(said, "DIAG - null node in gen_expr.\n");
    EXPECT_EQ(result, nullptr);

    // The same bad node serves in both trees that follow.
    expr_node* bad = new_node(7, nullptr, nullptr);
    // The bad node as the left operand of an add; the diagnostic names the uncoded node, not the
    // add.
    said = console_of([&] { result = gen_expr(op2(node_add, bad, num(1)), 0x0F, 4); });
    EXPECT_EQ(said, "DIAG - uncoded node in gen_expr.\n");
    EXPECT_EQ(result, nullptr);
    // The bad node as the value of an assignment: nothing is stored, and the result is null as
    // well.
    said = console_of([&] { result = gen_expr(op2(node_assign, llong(name("x")), bad), 0x2F, 4); });
    EXPECT_EQ(said, "DIAG - uncoded node in gen_expr.\n");
    EXPECT_EQ(result, nullptr);
    // code() is first called here, so this shows that none of the three calls left an instruction
    // in the list.
    EXPECT_EQ(code(), "");
}

// Like operand_case without the operand, for rows where only the emitted instructions are
// compared.
struct code_case {
    const char* what;
    expr_node* (*tree)();
    int16_t set;
    int16_t size;
    const char* code;
};

// Also resets label_counter, so the labels in each row's text start at L%0. The operand gen_expr
// yields is not checked.
void expect_code(CodegenTest& t, const code_case& c) {
    reset_temps();
    label_counter = 0;
    gen_expr(c.tree(), c.set, c.size);
    EXPECT_EQ(t.code(), c.code) << c.what;
}

// Example: in the call row, a is live in %d0 across the call, so it is pushed. The result moves to
// %d1 before the pop brings a back, and add.l &4,%a7 drops the one argument pushed.
TEST_F(ExprCodeTest, PatternsAsGiven) {
    const code_case cases[] = {
        {"multiply with the constant first exchanges the operands",
         [] { return op2(node_mul, num(3), lshort(name("s"))); }, 0x0F, 4,
         "\tmov.w\ts,%d0\n\tmuls\t&3,%d0\n"},
        {"unsigned remainder", [] { return op2(node_rem_unsigned, llong(name("u")), num(10)); },
         0x0F, 4, "\tmov.l\tu,%d0\n\tdivu\t&10,%d0\n\tswap\t%d0\n\text.l\t%d0\n"},
        {"exclusive or takes its right operand in a data register",
         [] { return op2(node_xor, llong(name("x")), llong(name("y"))); }, 0x0F, 4,
         "\tmov.l\tx,%d0\n\tmov.l\ty,%d1\n\teor.l\t%d1,%d0\n"},
        {"complement", [] { return op1(node_compl, lshort(name("s"))); }, 0x0F, 2,
         "\tmov.w\ts,%d0\n\tnot.w\t%d0\n"},
        {"a call saves the live temporary and pops it where it is used",
         [] {
             // The arguments of a call are a chain of node_seq ending in nullptr, here with b as
             // the only argument.
             return op2(node_add, llong(name("a")),
                        op2(node_call, name("f"), op2(node_seq, llong(name("b")), nullptr)));
         },
         0x0F, 4,
         "\tmov.l\ta,%d0\n\tmov.l\t%d0,-(%a7)\n\tmov.l\tb,-(%a7)\n\tjsr\tf\n\tadd.l\t&4,%a7\n"
         "\tmov.l\t%d0,%d1\n\tmov.l\t(%a7)+,%d0\n\tadd.l\t%d1,%d0\n"},
        {"a call wanted in an address register", [] { return op2(node_call, name("g"), nullptr); },
         0x02, 4, "\tjsr\tg\n\tmov.l\t%d0,%a0\n"},
        {"postfix step as a value", [] { return step(node_post_dec, lshort(name("s")), 1); }, 0x0F,
         4, "\tmov.w\ts,%d0\n\tsub.w\t&1,s\n\text.l\t%d0\n"},
        {"divide-assignment of a char",
         [] { return op2(node_div_assign, lchar(name("c")), num(3)); }, 0x2F, 1,
         "\tmov.b\tc,%d0\n\text.w\t%d0\n\text.l\t%d0\n\tdivs\t&3,%d0\n\text.l\t%d0\n\tmov.b\t%d0,"
         "c\n"},
        {"and-assignment of an address register variable",
         [] { return op2(node_and_assign, reg(10), num(-4)); }, 0x2F, 4,
         "\tmov.l\t%a2,%d0\n\tand.l\t&-4,%d0\n\tmov.l\t%d0,%a2\n"},
        {"add-assignment of a word whose value is used",
         [] { return op2(node_add_assign, lshort(name("s")), llong(name("x"))); }, 0x0F, 4,
         "\tmov.l\tx,%d0\n\tadd.w\t%d0,s\n\tmov.w\ts,%a0\n"},
    };
    // Each row runs with fresh temporaries and labels.
    for (const code_case& c : cases)
        expect_code(*this, c);
}

// The patterns change only where the processor lacks the instruction they name.
TEST_F(ExprCodeTest, InstructionsAPlain68000Lacks) {
    // On a plain 68000, an immediate shift count runs from 1 to 8, so 0, 9 and 12 go through %d1.
    // and, muls and divs take no address register as source, and no byte operation names an
    // address register. Immediates below -128 wrap: -200 + 256 = 56. muls reads 16 bits, so a long
    // in memory is read at x+2.
    const code_case cases[] = {
        {"immediate shift count 9 goes through a register",
         [] { return op2(node_shl, llong(name("x")), num(9)); }, 0x0F, 4,
         "\tmov.l\tx,%d0\n\tmov.l\t&9,%d1\n\tasl.l\t%d1,%d0\n"},
        {"immediate shift count 8 stays", [] { return op2(node_shr, llong(name("x")), num(8)); },
         0x0F, 4, "\tmov.l\tx,%d0\n\tasr.l\t&8,%d0\n"},
        {"immediate shift count 0 goes through a register",
         [] { return op2(node_shr, lshort(name("s")), num(0)); }, 0x0F, 2,
         "\tmov.w\ts,%d0\n\tmov.l\t&0,%d1\n\tasr.w\t%d1,%d0\n"},
        {"shift-assignment by 12", [] { return op2(node_shl_assign, llong(name("x")), num(12)); },
         0x2F, 4, "\tmov.l\tx,%d0\n\tmov.l\t&12,%d1\n\tasl.l\t%d1,%d0\n\tmov.l\t%d0,x\n"},
        {"and with an address register source",
         [] { return op2(node_and, llong(name("x")), frame(-4)); }, 0x0F, 4,
         "\tmov.l\tx,%d0\n\tlea\t-4(%a6),%a0\n\tmov.l\t%a0,%d1\n\tand.l\t%d1,%d0\n"},
        {"byte add of an address register", [] { return op2(node_add, lchar(name("c")), reg(10)); },
         0x0F, 1, "\tmov.b\tc,%d0\n\tmov.l\t%a2,%d1\n\tadd.b\t%d1,%d0\n"},
        {"multiply by an address register", [] { return op2(node_mul, llong(name("x")), reg(10)); },
         0x0F, 4, "\tmov.w\tx+2,%d0\n\tmov.l\t%a2,%d1\n\tmuls\t%d1,%d0\n"},
        {"divide by an address register", [] { return op2(node_div, llong(name("x")), reg(11)); },
         0x0F, 4, "\tmov.l\tx,%d0\n\tmov.l\t%a3,%d1\n\tdivs\t%d1,%d0\n\text.l\t%d0\n"},
        {"byte stored from an address register",
         [] { return op2(node_assign, lchar(name("c")), reg(10)); }, 0x2F, 1,
         "\tmov.l\t%a2,%d0\n\tmov.b\t%d0,c\n"},
        {"address register added to memory",
         [] { return op2(node_add_assign, llong(name("x")), reg(10)); }, 0x2F, 4,
         "\tmov.l\t%a2,%d0\n\tadd.l\t%d0,x\n"},
        {"address register added to an address register",
         [] { return op2(node_add_assign, reg(11), reg(10)); }, 0x2F, 4, "\tadd.l\t%a2,%a3\n"},
        {"byte immediate beyond a byte takes the low-order byte",
         [] { return op2(node_assign, lchar(name("c")), num(300)); }, 0x2F, 1, "\tmov.b\t&44,c\n"},
        {"byte immediate below -128",
         [] { return op2(node_add_assign, lchar(name("c")), num(-200)); }, 0x2F, 1,
         "\tadd.b\t&56,c\n"},
        {"byte immediate 200 is written as it is",
         [] { return op2(node_assign, lchar(name("c")), num(200)); }, 0x2F, 1, "\tmov.b\t&200,c\n"},
        {"the stored byte of a long held in memory is its low-order byte, and so is the value",
         [] { return op2(node_assign, lchar(name("c")), llong(name("x"))); }, 0x0F, 4,
         "\tmov.b\tx+3,c\n\tmov.b\tx+3,%d0\n\text.w\t%d0\n\text.l\t%d0\n"},
        {"multiply-assignment of a long in memory reads its low-order word",
         [] { return op2(node_mul_assign, llong(name("x")), lshort(name("s"))); }, 0x2F, 4,
         "\tmov.w\ts,%d0\n\tmuls\tx+2,%d0\n\tmov.l\t%d0,x\n"},
        {"a postfix byte wanted in an address register",
         [] { return step(node_post_inc, lchar(name("c")), 1); }, 0x02, 4,
         "\tmov.b\tc,%d0\n\text.w\t%d0\n\tmov.w\t%d0,%a0\n\tadd.b\t&1,c\n"},
    };
    // Each row runs with fresh temporaries and labels.
    for (const code_case& c : cases)
        expect_code(*this, c);
}

// gen_jump_if_false and gen_jump_if_true branch to the numbered label given; the number is written
// into the text as L%n.
TEST_F(ExprCodeTest, TestsOfAddressRegistersAndConstants) {
    // An address register is compared with zero rather than tested with tst.
    gen_jump_if_false(reg(10), 5);
    EXPECT_EQ(code(), "\tcmp.l\t%a2,&0\n\tbeq\tL%5\n");
    // A frame address is computed into %a0 with lea and then compared with zero in the same way.
    gen_jump_if_true(frame(-4), 6);
    EXPECT_EQ(code(), "\tlea\t-4(%a6),%a0\n\tcmp.l\t%a0,&0\n\tbne\tL%6\n");
    // Temporaries are reset before each constant test, so each starts again at %d0.
    reset_temps();
    gen_jump_if_false(num(1), 7);
    // The constant 1 has natural size 1, so it is moved and tested as a byte.
    EXPECT_EQ(code(), "\tmov.b\t&1,%d0\n\ttst.b\t%d0\n\tbeq\tL%7\n");
    reset_temps();
    gen_jump_if_true(name("f"), 8);
    // A bare name tests its address, &f, moved and tested as a long.
    EXPECT_EQ(code(), "\tmov.l\t&f,%d0\n\ttst.l\t%d0\n\tbne\tL%8\n");
    // A null condition emits no instructions on either kind of jump.
    gen_jump_if_true(nullptr, 9);
    gen_jump_if_false(nullptr, 9);
    EXPECT_EQ(code(), "");
}

// Checks the order of the push and pop around the computation of the shift count.
TEST_F(ExprCodeTest, ShiftAssignmentRestoresTheTargetsAddressBeforeStoring) {
    // *p <<= rr[0][i]... written as the tree of the count *(*rr + i * 4): its
    // address needs two address temporaries while %a0 holds p, so %a0 is pushed
    // and must come back before the shifted value is stored through it.
    expr_node* count =
        llong(op2(node_add, op2(node_mul, num(4), llong(name("i"))), llong(llong(name("rr")))));
    // Thrown away (0x2F), so only the store through %a0 is needed after the shift.
    gen_expr(op2(node_shl_assign, llong(llong(name("p"))), count), 0x2F, 4);
    // %a0 is pushed just before rr is loaded into it, and popped after the shift, before the store
    // through it.
    EXPECT_EQ(code(),
              "\tmov.l\tp,%a0\n"
              "\tmov.l\t(%a0),%d0\n"
              "\tmov.w\ti+2,%d1\n"
              "\tmuls\t&4,%d1\n"
              "\tmov.l\t%d1,%a1\n"
              "\tmov.l\t%a0,-(%a7)\n"
              "\tmov.l\trr,%a0\n"
              "\tadd.l\t(%a0),%a1\n"
              "\tmov.l\t(%a1),%d1\n"
              "\tasl.l\t%d1,%d0\n"
              "\tmov.l\t(%a7)+,%a0\n"
              "\tmov.l\t%d0,(%a0)\n");
}

// The first case has a temporary live across the call; the second has none.
TEST_F(ExprCodeTest, PushesInsideConditionalCodeMoveBeforeIt) {
    // x + (c && f(1)): the call pushes the live %d0 on one path only; the push
    // moves before the test of c so that both paths reach the pop alike.
    expr_node* call = op2(node_call, name("f"), op2(node_seq, num(1), nullptr));
    // %d0 holds x across the whole && expression.
    gen_expr(op2(node_add, llong(name("x")), op2(node_log_and, llong(name("c")), call)), 0x0F, 4);
    // The push sits before tst.l c, so the pop after L%1 balances the stack on both paths,
    // including the path where c is zero and f is never called.
    EXPECT_EQ(code(),
              "\tmov.l\tx,%d0\n"
              "\tmov.l\t%d0,-(%a7)\n"
              "\ttst.l\tc\n"
              "\tbeq\tL%0\n"
              "\tmov.l\t&1,-(%a7)\n"
              "\tjsr\tf\n"
              "\tadd.l\t&4,%a7\n"
              "\tmov.l\t%d0,%d1\n"
              "\ttst.l\t%d1\n"
              "\tbeq\tL%0\n"
              "\tmov\t&1,%d1\n"
              "\tbra\tL%1\n"
              "L%0:\n"
              "\tclr.l\t%d1\n"
              "L%1:\n"
              "\tmov.l\t(%a7)+,%d0\n"
              "\tadd.l\t%d1,%d0\n");
    // Without live temporaries nothing moves.
    reset_temps();
    // Reset so the second expectation again starts at L%0.
    label_counter = 0;
    // No temporary is live when the call is reached, so the call emits no push and no pop.
    gen_expr(op2(node_log_and, llong(name("c")), op2(node_call, name("f"), nullptr)), 0x0F, 4);
    // With nothing to save, the && result lands in %d0 itself.
    EXPECT_EQ(code(),
              "\ttst.l\tc\n"
              "\tbeq\tL%0\n"
              "\tjsr\tf\n"
              "\ttst.l\t%d0\n"
              "\tbeq\tL%0\n"
              "\tmov\t&1,%d0\n"
              "\tbra\tL%1\n"
              "L%0:\n"
              "\tclr.l\t%d0\n"
              "L%1:\n");
}

}  // namespace
