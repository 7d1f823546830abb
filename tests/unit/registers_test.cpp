// Register variables: the counting of candidates, their weights, the sorting, the
// choice of data or address registers, the save masks, the initial loads and the
// rewriting of the tree.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>

#include "codegen/codegen.h"
#include "driver/driver.h"
#include "expr/expr.h"
#include "optimize/optimize.h"
#include "optimize_trees.h"
#include "output/output.h"
#include "output_capture.h"
#include "stmt/stmt.h"

namespace {

using optimize_trees::tree;

// Builds one pooled statement of the given kind; when an expression text is given, tree() parses
// it into a fresh node tree, so two statements never share nodes.
stmt_node* statement(int16_t kind, const char* expr = nullptr) {
    stmt_node* s = pool_new<stmt_node>();
    s->kind = kind;
    if (expr != nullptr) s->expr = tree(expr);
    return s;
}

stmt_node* expr_statement(const char* expr) {
    return statement(stmt_expr, expr);
}
stmt_node* return_statement(const char* expr) {
    return statement(stmt_return, expr);
}

// Links the given statements in order and returns the first, or nullptr for an empty list. Each
// element may already be a list, as from repeated(); chain({repeated(6, e), repeated(2, e)})
// yields eight statements.
stmt_node* chain(std::initializer_list<stmt_node*> statements) {
    stmt_node* first = nullptr;
    stmt_node* last = nullptr;
    for (stmt_node* s : statements) {
        if (last == nullptr) {
            first = s;
        } else {
            last->next = s;
        }
        // Walking to the tail of s's own list is what keeps a whole list: linking only s would let
        // the next element overwrite s->next and drop the rest.
        for (last = s; last->next != nullptr;)
            last = last->next;
    }
    return first;
}

// Statements repeating one expression. A chain of statements given to chain() may
// be such a list: it is linked in whole.
stmt_node* repeated(int times, const char* expr) {
    // Each new statement is pushed on the front. Every statement gets its own parse, so the pass
    // must match repeated uses by comparing expressions, not pointers. A count of zero or less
    // gives nullptr.
    stmt_node* first = nullptr;
    for (int i = 0; i < times; ++i) {
        stmt_node* s = expr_statement(expr);
        s->next = first;
        first = s;
    }
    return first;
}

// The use list, one entry per line: the candidate, c count, a address uses, x when
// excluded, and the register (r-1 for none). An entry's node is a copy of the first
// occurrence whose operands are shared with the tree, so once the tree is
// rewritten the copy of a load shows its rewritten address: load_long(reg(10)).
std::string use_list_text() {
    std::string out;
    for (const use_entry* e = use_list; e != nullptr; e = e->next) {
        // The fields follow the format in the comment above; reg is printed as stored, so an entry
        // without a register shows r-1.
        out += format_expr(e->node) + " c" + std::to_string(e->count) + " a" +
               std::to_string(e->address_uses) + (e->excluded != 0 ? " x" : "") + " r" +
               std::to_string(e->reg) + "\n";
    }
    return out;
}

// SetUp empties the use list so entries from an earlier test are never counted again.
struct RegistersTest : AsmOutputTest {
    void SetUp() override {
        AsmOutputTest::SetUp();
        use_list = nullptr;
        // 0xffff is a mask no case expects, so a pass that leaves the mask untouched fails the
        // check.
        saved_register_mask = 0xffff;  // every function sets it afresh
    }

    // The instructions emitted so far, written as they are (without the peephole
    // pass, so that they show what the register pass itself produced).
    std::string emitted() {
        // Labels and instructions are written straight from the chain, in the order they were
        // appended.
        for (const instruction* e = instruction_list.head; e != nullptr; e = e->next) {
            if (e->opcode == opc_label) {
                write_numbered_label(e->label);
            } else {
                write_instruction(e->opcode, e->length, e->operand1, e->operand2);
            }
        }
        // The chain is emptied so that a later call, or the next case, prints only its own
        // instructions.
        instruction_list = instruction_chain{nullptr, nullptr};
        return take_asm();
    }
};

// One whole-function case for check_function: a label for failure messages, the body, and the four
// results expected after allocate_register_variables.
struct function_case {
    const char* what;
    stmt_node* body;
    const char* sorted_uses;  // the use list after assign_registers
    const char* code;         // save and initial loads
    // Bit n stands for reg(n): the loads show 3 to 7 are %d3 to %d7 and 10 to 13 are %a2 to %a5,
    // so %d3 with %a2 gives 0x0408.
    uint16_t mask;
    const char* rewritten;
};

// The checks run in this order on purpose: emitted() drains the instruction list, and format_stmt
// reads the body only after the pass has rewritten it in place.
void check_function(RegistersTest& test, const function_case& c) {
    allocate_register_variables(c.body);
    EXPECT_EQ(use_list_text(), c.sorted_uses) << c.what;
    EXPECT_EQ(test.emitted(), c.code) << c.what;
    EXPECT_EQ(saved_register_mask, c.mask) << c.what;
    EXPECT_EQ(format_stmt(c.body), c.rewritten) << c.what;
}

// Parameters and locals: weight twice the count, a register from weight 3 on; a
// parameter is loaded at entry, a local is not.
TEST_F(RegistersTest, VariablesByUseCount) {
    // Worked weights: auto(-4) is used twice (post_inc and add), weight 4, and gets %d3; auto(8)
    // also weighs 4 but was seen earlier, so it comes later in the newest-first list and gets %d4;
    // auto(-8) is used once, weight 2, below 3, and stays. Only the parameter at the positive
    // offset 8 is loaded at entry. The movm mask 0x1800 is the save mask 0x0018 bit-reversed: bit
    // n becomes bit 15-n.
    check_function(*this,
                   {
                       "a local used twice, a parameter twice, a local once",
                       chain({expr_statement("assign(load_long(auto(-8)),load_long(auto(8)))"),
                              expr_statement("post_inc(load_long(auto(-4)),1)"),
                              return_statement("add(load_long(auto(-4)),load_long(auto(8)))")}),
                       "load_long(auto(-4)) c2 a0 r3\n"
                       "load_long(auto(8)) c2 a0 r4\n"
                       "load_long(auto(-8)) c1 a0 r-1\n",
                       "\tmovm.l\t&0x1800,-(%a7)\n"
                       "\tmov.l\t8(%a6),%d4\n",
                       0x0018,
                       "expr(assign(load_long(auto(-8)),reg(4))); expr(post_inc(reg(3),1)); "
                       "return(add(reg(3),reg(4)))",
                   });
}

TEST_F(RegistersTest, ConstantsAndAddresses) {
    // 100 is used three times and, being above 15, weighs its count, 3, so it gets %d3 and is
    // loaded with mov.l &100. Each global is used twice as an address (a2), weight 2, so it stays
    // in memory. 5 weighs nothing however often it appears.
    check_function(*this,
                   {
                       "100 three times, 5 three times, three globals twice each",
                       chain({expr_statement("assign(load_long(x),100)"),
                              expr_statement("assign(load_long(y),100)"),
                              expr_statement("assign(load_long(z),100)"),
                              expr_statement("add_assign(load_long(x),5)"),
                              expr_statement("mul_assign(load_long(y),5)"),
                              expr_statement("div_assign(load_long(z),5)")}),
                       "100 c3 a0 r3\n"
                       "z c2 a2 r-1\n"
                       "y c2 a2 r-1\n"
                       "x c2 a2 r-1\n"
                       "5 c3 a0 r-1\n",
                       "\tmovm.l\t&0x1000,-(%a7)\n"
                       "\tmov.l\t&100,%d3\n",
                       0x0008,
                       "expr(assign(load_long(x),reg(3))); expr(assign(load_long(y),reg(3))); "
                       "expr(assign(load_long(z),reg(3))); expr(add_assign(load_long(x),5)); "
                       "expr(mul_assign(load_long(y),5)); expr(div_assign(load_long(z),5))",
                   });
}

TEST_F(RegistersTest, NegativeConstantGetsARegister) {
    // -1 weighs its count like any constant outside 0 to 15: weight 3 gives %d4. The local
    // auto(-4) gets %d3 but is not loaded at entry.
    check_function(
        *this,
        {
            "-1 three times",
            repeated(3, "assign(load_long(auto(-4)),-1)"),
            "load_long(auto(-4)) c3 a0 r3\n"
            "-1 c3 a0 r4\n",
            "\tmovm.l\t&0x1800,-(%a7)\n"
            "\tmov.l\t&-1,%d4\n",
            0x0018,
            "expr(assign(reg(3),reg(4))); expr(assign(reg(3),reg(4))); expr(assign(reg(3),reg(4)))",
        });
}

TEST_F(RegistersTest, PointersUsedAsAddresses) {
    // The three address uses of auto(8) are the dereference, the char load through add(...,4) and
    // the call target; the return counts as a value use only. Three address uses out of four give
    // %a2 (r10).
    check_function(
        *this,
        {
            "four uses, three dereferenced: an address register",
            chain(
                {expr_statement("assign(load_long(load_long(auto(8))),load_long(auto(12)))"),
                 expr_statement("assign(load_char(add(load_long(auto(8)),4)),load_long(auto(12)))"),
                 expr_statement("call(load_long(auto(8)),-)"),
                 return_statement("load_long(auto(8))")}),
            "load_long(auto(8)) c4 a3 r10\n"
            "load_long(auto(12)) c2 a0 r3\n"
            "4 c1 a1 r-1\n",
            "\tmovm.l\t&0x1020,-(%a7)\n"
            "\tmov.l\t8(%a6),%a2\n"
            "\tmov.l\t12(%a6),%d3\n",
            0x0408,
            "expr(assign(load_long(reg(10)),reg(3))); "
            "expr(assign(load_char(add(reg(10),4)),reg(3))); "
            "expr(call(reg(10),-)); return(reg(10))",
        });
    // Each further case in one test starts from reset pools.
    reset_pools();
    // Here only two of eight uses dereference auto(8), so it takes %d3, and the two dereferences
    // become load_long(reg(3)).
    check_function(
        *this,
        {
            "eight uses, two dereferenced: a data register",
            chain({repeated(6, "assign(load_long(auto(-4)),load_long(auto(8)))"),
                   repeated(2, "assign(load_long(auto(-4)),load_long(load_long(auto(8))))")}),
            "load_long(auto(8)) c8 a2 r3\n"
            "load_long(auto(-4)) c8 a0 r4\n",
            "\tmovm.l\t&0x1800,-(%a7)\n"
            "\tmov.l\t8(%a6),%d3\n",
            0x0018,
            "expr(assign(reg(4),reg(3))); expr(assign(reg(4),reg(3))); "
            "expr(assign(reg(4),reg(3))); "
            "expr(assign(reg(4),reg(3))); expr(assign(reg(4),reg(3))); "
            "expr(assign(reg(4),reg(3))); "
            "expr(assign(reg(4),load_long(reg(3)))); expr(assign(reg(4),load_long(reg(3))))",
        });
}

// A function called three times is called through an address register.
TEST_F(RegistersTest, FunctionCalledThreeTimes) {
    // f, called three times, weighs 3 and is loaded into %a2 with mov.l &f; g weighs 2 and stays.
    // The parameter, used three times, weighs 6 and comes first.
    check_function(
        *this,
        {
            "f called three times, g twice",
            chain({repeated(3, "call(f,seq(load_long(auto(8)),-))"), repeated(2, "call(g,-)")}),
            "load_long(auto(8)) c3 a0 r3\n"
            "f c3 a3 r10\n"
            "g c2 a2 r-1\n",
            "\tmovm.l\t&0x1020,-(%a7)\n"
            "\tmov.l\t8(%a6),%d3\n"
            "\tmov.l\t&f,%a2\n",
            0x0408,
            "expr(call(reg(10),seq(reg(3),-))); expr(call(reg(10),seq(reg(3),-))); "
            "expr(call(reg(10),seq(reg(3),-))); expr(call(g,-)); expr(call(g,-))",
        });
}

TEST_F(RegistersTest, RunningOutOfRegisters) {
    // Five data registers, %d3 to %d7, exist for six candidates of weight 4. The stable sort keeps
    // the newest-first order, so auto(8), scanned first in each sum, is last and keeps r-1.
    const char* six =
        "add(add(add(add(add(load_long(auto(8)),load_long(auto(12))),load_long(auto(16))),"
        "load_long(auto(20))),load_long(auto(24))),load_long(auto(28)))";
    check_function(*this, {
                              "six data candidates of equal weight: the oldest stays in memory",
                              chain({return_statement(six), return_statement(six)}),
                              "load_long(auto(28)) c2 a0 r3\n"
                              "load_long(auto(24)) c2 a0 r4\n"
                              "load_long(auto(20)) c2 a0 r5\n"
                              "load_long(auto(16)) c2 a0 r6\n"
                              "load_long(auto(12)) c2 a0 r7\n"
                              "load_long(auto(8)) c2 a0 r-1\n",
                              "\tmovm.l\t&0x1f00,-(%a7)\n"
                              "\tmov.l\t28(%a6),%d3\n"
                              "\tmov.l\t24(%a6),%d4\n"
                              "\tmov.l\t20(%a6),%d5\n"
                              "\tmov.l\t16(%a6),%d6\n"
                              "\tmov.l\t12(%a6),%d7\n",
                              0x00f8,
                              "return(add(add(add(add(add(load_long(auto(8)),reg(7)),reg(6)),reg(5)"
                              "),reg(4)),reg(3))); "
                              "return(add(add(add(add(add(load_long(auto(8)),reg(7)),reg(6)),reg(5)"
                              "),reg(4)),reg(3)))",
                          });
    reset_pools();
    // Four address registers, %a2 to %a5, go to the four newest candidates, and the fifth,
    // auto(8), falls back to %d3; the mask 0x3c08 sets bits 10 to 13 and bit 3.
    const char* five =
        "add(add(add(add(load_long(load_long(auto(8))),load_long(load_long(auto(12)))),"
        "load_long(load_long(auto(16)))),load_long(load_long(auto(20)))),load_long(load_long(auto("
        "24))))";
    check_function(
        *this, {
                   "five address candidates: the fifth gets a data register",
                   chain({return_statement(five), return_statement(five), return_statement(five)}),
                   "load_long(auto(24)) c3 a3 r10\n"
                   "load_long(auto(20)) c3 a3 r11\n"
                   "load_long(auto(16)) c3 a3 r12\n"
                   "load_long(auto(12)) c3 a3 r13\n"
                   "load_long(auto(8)) c3 a3 r3\n",
                   "\tmovm.l\t&0x103c,-(%a7)\n"
                   "\tmov.l\t24(%a6),%a2\n"
                   "\tmov.l\t20(%a6),%a3\n"
                   "\tmov.l\t16(%a6),%a4\n"
                   "\tmov.l\t12(%a6),%a5\n"
                   "\tmov.l\t8(%a6),%d3\n",
                   0x3c08,
                   "return(add(add(add(add(load_long(reg(3)),load_long(reg(13))),load_long(reg(12))"
                   "),load_long(reg(11))),"
                   "load_long(reg(10)))); "
                   "return(add(add(add(add(load_long(reg(3)),load_long(reg(13))),load_long(reg(12))"
                   "),load_long(reg(11))),"
                   "load_long(reg(10)))); "
                   "return(add(add(add(add(load_long(reg(3)),load_long(reg(13))),load_long(reg(12))"
                   "),load_long(reg(11))),"
                   "load_long(reg(10))))",
               });
}

TEST_F(RegistersTest, SaveMasks) {
    // Three data registers give the save mask 0x0038, whose reversal is the movm mask 0x1c00.
    check_function(*this, {
                              "%d3, %d4 and %d5",
                              repeated(2,
                                       "call(f,seq(load_long(auto(8)),seq(load_long(auto(12)),seq("
                                       "load_long(auto(16)),-))))"),
                              "load_long(auto(16)) c2 a0 r3\n"
                              "load_long(auto(12)) c2 a0 r4\n"
                              "load_long(auto(8)) c2 a0 r5\n"
                              "f c2 a2 r-1\n",
                              "\tmovm.l\t&0x1c00,-(%a7)\n"
                              "\tmov.l\t16(%a6),%d3\n"
                              "\tmov.l\t12(%a6),%d4\n"
                              "\tmov.l\t8(%a6),%d5\n",
                              0x0038,
                              "expr(call(f,seq(reg(5),seq(reg(4),seq(reg(3),-))))); "
                              "expr(call(f,seq(reg(5),seq(reg(4),seq(reg(3),-)))))",
                          });
    reset_pools();
    // A label used as an address three times takes %a2 alone: save mask 0x0400, movm mask 0x0020.
    check_function(*this,
                   {
                       "%a2 alone",
                       repeated(3, "assign(load_long(L%7),0)"),
                       "L%7 c3 a3 r10\n"
                       "0 c3 a0 r-1\n",
                       "\tmovm.l\t&0x0020,-(%a7)\n"
                       "\tmov.l\t&L%7,%a2\n",
                       0x0400,
                       "expr(assign(load_long(reg(10)),0)); expr(assign(load_long(reg(10)),0)); "
                       "expr(assign(load_long(reg(10)),0))",
                   });
    reset_pools();
    // The only candidate is 0, which weighs nothing, so no register is saved and no code is
    // emitted.
    check_function(*this,
                   {"no candidates", return_statement("0"), "0 c1 a0 r-1\n", "", 0, "return(0)"});
    reset_pools();
    // With a null body nothing is counted, nothing is emitted, the mask is 0 and the body prints
    // as an empty string.
    check_function(*this, {"an empty body", nullptr, "", "", 0, ""});
}

// x = 1; p = &x; x = x + 1: the address of x is seen after its first use as a
// value, so x stays in memory and its address gets an address register.
TEST_F(RegistersTest, AddressTakenAfterFirstUse) {
    // lea forms the frame address -4(%a6) in %a0, which is then copied to %a2. The first
    // assignment, made before the address was taken, is also rewritten to load_long(reg(10)), so
    // the exclusion holds for the whole function.
    check_function(
        *this,
        {
            "address after value",
            chain({expr_statement("assign(load_long(auto(-4)),1)"),
                   expr_statement("assign(load_long(auto(-8)),auto(-4))"),
                   expr_statement("assign(load_long(auto(-4)),add(load_long(auto(-4)),1))")}),
            "auto(-4) c3 a3 r10\n"
            "load_long(auto(-8)) c1 a0 r-1\n"
            "1 c2 a0 r-1\n"
            "load_long(reg(10)) c3 a0 x r-1\n",
            "\tmovm.l\t&0x0020,-(%a7)\n"
            "\tlea\t-4(%a6),%a0\n"
            "\tmov.l\t%a0,%a2\n",
            0x0400,
            "expr(assign(load_long(reg(10)),1)); expr(assign(load_long(auto(-8)),reg(10))); "
            "expr(assign(load_long(reg(10)),add(load_long(reg(10)),1)))",
        });
}

// The address used before the first use as a value excludes the variable as well.
TEST_F(RegistersTest, AddressTakenBeforeFirstUse) {
    // The same result as above: the load entry is marked x and all four loads go through %a2.
    check_function(
        *this, {
                   "address before value",
                   chain({expr_statement("assign(load_long(auto(-8)),auto(-4))"),
                          expr_statement("assign(load_long(auto(-4)),1)"),
                          expr_statement("assign(load_long(auto(-4)),add(load_long(auto(-4)),1))"),
                          return_statement("load_long(auto(-4))")}),
                   "auto(-4) c5 a4 r10\n"
                   "load_long(auto(-8)) c1 a0 r-1\n"
                   "1 c2 a0 r-1\n"
                   "load_long(reg(10)) c4 a0 x r-1\n",
                   "\tmovm.l\t&0x0020,-(%a7)\n"
                   "\tlea\t-4(%a6),%a0\n"
                   "\tmov.l\t%a0,%a2\n",
                   0x0400,
                   "expr(assign(load_long(auto(-8)),reg(10))); expr(assign(load_long(reg(10)),1)); "
                   "expr(assign(load_long(reg(10)),add(load_long(reg(10)),1))); "
                   "return(load_long(reg(10)))",
               });
}

// A long read as a short through a cast of its address: both widths reach the same
// memory, so neither lives in a register.
TEST_F(RegistersTest, LoadsOfTwoWidthsShareMemory) {
    // Both the load_short and the load_long entry are marked excluded, and every load of either
    // width goes through the frame address in %a2.
    check_function(*this,
                   {
                       "long and short at one offset",
                       chain({expr_statement("assign(load_long(auto(-4)),100)"),
                              expr_statement("assign(load_long(auto(-8)),load_short(auto(-4)))"),
                              return_statement("add(load_short(auto(-4)),load_long(auto(-4)))")}),
                       "auto(-4) c3 a3 r10\n"
                       "load_long(auto(-8)) c1 a0 r-1\n"
                       "100 c1 a0 r-1\n"
                       "load_short(reg(10)) c2 a0 x r-1\n"
                       "load_long(reg(10)) c2 a0 x r-1\n",
                       "\tmovm.l\t&0x0020,-(%a7)\n"
                       "\tlea\t-4(%a6),%a0\n"
                       "\tmov.l\t%a0,%a2\n",
                       0x0400,
                       "expr(assign(load_long(reg(10)),100)); "
                       "expr(assign(load_long(auto(-8)),load_short(reg(10)))); "
                       "return(add(load_short(reg(10)),load_long(reg(10))))",
                   });
}

// A register holds a long: a char or short variable that is only read (a parameter)
// may live there, one that is stored to stays in memory.
TEST_F(RegistersTest, NarrowVariables) {
    // The char parameter at 11(%a6) is read with mov.b into %d0, sign-extended to a word and then
    // to a long, and only then copied to %d3, since the register holds a long.
    check_function(*this, {
                              "a char parameter only read",
                              repeated(2, "call(f,seq(load_char(auto(11)),-))"),
                              "load_char(auto(11)) c2 a0 r3\n"
                              "f c2 a2 r-1\n",
                              "\tmovm.l\t&0x1000,-(%a7)\n"
                              "\tmov.b\t11(%a6),%d0\n"
                              "\text.w\t%d0\n"
                              "\text.l\t%d0\n"
                              "\tmov.l\t%d0,%d3\n",
                              0x0008,
                              "expr(call(f,seq(reg(3),-))); expr(call(f,seq(reg(3),-)))",
                          });
    // Each entry stores to a char or short object: a plain assignment, an increment and two
    // compound assignments.
    const char* stores[] = {
        "assign(load_short(auto(-2)),load_long(auto(8)))",
        "post_inc(load_char(auto(-1)),1)",
        "add_assign(load_char(auto(11)),load_long(auto(8)))",
        "shl_assign(load_short(auto(-2)),load_long(auto(8)))",
    };
    for (const char* store : stores) {
        reset_pools();
        use_list = nullptr;
        // The stored object is the left operand of the store.
        const expr_node* object = tree(store)->left;
        const std::string variable = format_expr(object);
        // The store plus three reads give the variable four uses, the count checked below.
        stmt_node* body =
            chain({expr_statement(store), return_statement(variable.c_str()),
                   return_statement(variable.c_str()), return_statement(variable.c_str())});
        allocate_register_variables(body);
        // Its three later uses count for its frame address, which gets %a2.
        int found = 0;
        // Only entries of the object's load kind are checked; load_long(auto(8)) in some stores
        // has another kind and is skipped.
        for (const use_entry* e = use_list; e != nullptr; e = e->next) {
            if (e->node->kind != object->kind) continue;
            ++found;
            EXPECT_EQ(e->count, 4) << store;
            EXPECT_EQ(e->excluded, 1) << store;
            EXPECT_EQ(e->reg, -1) << store;
        }
        // Exactly one entry of that kind must exist, so the store and the reads were merged into
        // one entry.
        EXPECT_EQ(found, 1) << store;
        const std::string in_memory =
            std::string(object->kind == node_load_char ? "load_char" : "load_short") + "(reg(10))";
        // Only the three returns are compared; the rewritten store is left unchecked.
        EXPECT_EQ(format_stmt(body->next),
                  "return(" + in_memory + "); return(" + in_memory + "); return(" + in_memory + ")")
            << store;
        // The output is discarded; draining it keeps one iteration's code out of the next.
        emitted();
    }
}

TEST_F(RegistersTest, UnsignedOperationsAreCountedAndRewritten) {
    // Operands of the unsigned product, quotient and comparison are counted and rewritten like any
    // other: 1000 appears three times, weighs 3 and gets %d5, while the local auto(-4) gets %d3
    // without a load.
    check_function(
        *this, {
                   "unsigned product, quotient and comparison",
                   chain({expr_statement(
                              "assign(load_long(auto(-4)),mul_unsigned(load_long(auto(8)),1000))"),
                          expr_statement(
                              "assign(load_long(auto(-4)),div_unsigned(load_long(auto(-4)),1000))"),
                          return_statement("lt_unsigned(load_long(auto(8)),1000)")}),
                   "load_long(auto(-4)) c3 a0 r3\n"
                   "load_long(auto(8)) c2 a0 r4\n"
                   "1000 c3 a0 r5\n",
                   "\tmovm.l\t&0x1c00,-(%a7)\n"
                   "\tmov.l\t8(%a6),%d4\n"
                   "\tmov.l\t&1000,%d5\n",
                   0x0038,
                   "expr(assign(reg(3),mul_unsigned(reg(4),reg(5)))); "
                   "expr(assign(reg(3),div_unsigned(reg(3),reg(5)))); "
                   "return(lt_unsigned(reg(4),reg(5)))",
               });
}

// Every statement kind is folded, counted and rewritten, in the order for (the
// initialization, the condition, the body, the step), if, do (condition first),
// switch with its clauses, while, return.
TEST_F(RegistersTest, StatementsInScanOrder) {
    // v[0] to v[3] fill the for loop (init, condition, body, step), v[4] to v[6] the if, v[7] and
    // v[8] the do condition and body, v[9] to v[11] the switch with case 1 and default, v[12] and
    // v[13] the while, v[14] the return. The goto and the label carry no expression.
    auto build = [](const char* v[15]) {
        stmt_node* loop = statement(stmt_for, v[1]);
        loop->init = tree(v[0]);
        loop->body = expr_statement(v[2]);
        loop->step = tree(v[3]);
        stmt_node* choice = statement(stmt_if, v[4]);
        choice->body = expr_statement(v[5]);
        choice->alt = expr_statement(v[6]);
        stmt_node* repeat = statement(stmt_do, v[7]);
        repeat->body = expr_statement(v[8]);
        stmt_node* clause = statement(stmt_case);
        clause->extra = 1;
        clause->body = expr_statement(v[10]);
        stmt_node* fallback = statement(stmt_case);
        fallback->is_default = 1;
        fallback->body = chain({expr_statement(v[11]), statement(stmt_break)});
        clause->next = fallback;
        stmt_node* selection = statement(stmt_switch, v[9]);
        selection->body = clause;
        stmt_node* loop2 = statement(stmt_while, v[12]);
        loop2->body = chain({expr_statement(v[13]), statement(stmt_continue)});
        stmt_node* jump = statement(stmt_goto);
        jump->extra = 4;
        stmt_node* target = statement(stmt_label);
        target->extra = 4;
        return chain(
            {loop, choice, repeat, selection, loop2, jump, target, return_statement(v[14])});
    };
    // Fifteen distinct globals, each read once: every read is one use and one address use of the
    // name.
    const char* names[15] = {"load_long(a)", "load_long(b)", "load_long(c)", "load_long(d)",
                             "load_long(e)", "load_long(f)", "load_long(g)", "load_long(h)",
                             "load_long(i)", "load_long(j)", "load_long(k)", "load_long(l)",
                             "load_long(m)", "load_long(n)", "load_long(o)"};
    stmt_node* body = build(names);
    // Only the counting is run here: no weights, no registers, no rewriting, so every entry keeps
    // r-1.
    scan_statements(body);
    // The newest-first list, read backwards, shows a to o in slot order, so the scan follows the
    // order of build's slots, with the do condition h before the do body i.
    EXPECT_EQ(use_list_text(),
              "o c1 a1 r-1\nn c1 a1 r-1\nm c1 a1 r-1\nl c1 a1 r-1\nk c1 a1 r-1\nj c1 a1 r-1\ni c1 "
              "a1 r-1\n"
              "h c1 a1 r-1\ng c1 a1 r-1\nf c1 a1 r-1\ne c1 a1 r-1\nd c1 a1 r-1\nc c1 a1 r-1\nb c1 "
              "a1 r-1\n"
              "a c1 a1 r-1\n");

    reset_pools();
    use_list = nullptr;
    // All slots hold one expression, so one entry gathers fifteen uses.
    const char* sums[15];
    for (const char*& s : sums)
        s = "add(load_long(auto(8)),mul(20,30))";
    body = build(sums);
    // mul(20,30) is folded before counting: neither 20 nor 30 shows up, while 600 appears fifteen
    // times, weighs 15 and gets %d4.
    allocate_register_variables(body);
    EXPECT_EQ(use_list_text(), "load_long(auto(8)) c15 a0 r3\n600 c15 a0 r4\n");
    EXPECT_EQ(emitted(), "\tmovm.l\t&0x1800,-(%a7)\n\tmov.l\t8(%a6),%d3\n\tmov.l\t&600,%d4\n");
    const std::string r = "add(reg(3),reg(4))";
    // Every slot of every statement kind is rewritten to the same registers; the goto and label
    // print as L%4.
    EXPECT_EQ(format_stmt(body),
              "for(" + r + ";" + r + ";" + r + "){expr(" + r + ")}; if(" + r + "){expr(" + r +
                  ")}else{expr(" + r + ")}; do{expr(" + r + ")}while(" + r + "); switch(" + r +
                  "){case(1){expr(" + r + ")}; default{expr(" + r + "); break}}; while(" + r +
                  "){expr(" + r + "); continue}; goto(L%4); label(L%4); return(" + r + ")");
}

// Sorting by weight keeps the order of equal weights, as the exchanges of adjacent
// entries that are strictly lighter do.
TEST_F(RegistersTest, SortingIsStableByWeight) {
    // Constants above 15 weigh their count; made so that the list (newest first)
    // reads 300 (3), 400 (5), 500 (3), 600 (5), 700 (1), 800 (5).
    const std::pair<int, int> made[] = {{800, 5}, {700, 1}, {600, 5}, {500, 3}, {400, 5}, {300, 3}};
    // Each value's node is reused for all its uses, so add_use accumulates one entry per value.
    for (auto [value, count] : made) {
        expr_node* constant = new_value_node(node_const, value);
        for (int i = 0; i < count; ++i)
            add_use(constant, 0);
    }
    // Sorted by weight: the three of weight 5 keep their list order (400, 600, 800), then 300 and
    // 500; five data registers run out before 700, weight 1.
    assign_registers();
    EXPECT_EQ(
        use_list_text(),
        "400 c5 a0 r3\n600 c5 a0 r4\n800 c5 a0 r5\n300 c3 a0 r6\n500 c3 a0 r7\n700 c1 a0 r-1\n");
    emitted();
}

TEST_F(RegistersTest, AddUseAndWeights) {
    // add_use puts a new entry at the head and returns it; a nonzero second argument also counts
    // an address use.
    use_entry* first = add_use(tree("load_long(auto(8))"), 1);
    EXPECT_EQ(use_list, first);
    EXPECT_EQ(first->count, 1);
    EXPECT_EQ(first->address_uses, 1);
    EXPECT_EQ(first->excluded, 0);
    // A separately parsed but equal expression is matched to the existing entry, so its count and
    // address uses grow instead of a new entry appearing.
    EXPECT_EQ(add_use(tree("load_long(auto(8))"), 0), first);
    EXPECT_EQ(add_use(tree("load_long(auto(8))"), 1), first);
    EXPECT_EQ(first->count, 3);
    EXPECT_EQ(first->address_uses, 2);
    // Another width at the same offset is a different expression and gets its own entry at the
    // head.
    use_entry* second = add_use(tree("load_short(auto(8))"), 0);
    EXPECT_NE(second, first);
    EXPECT_EQ(use_list, second);
    EXPECT_EQ(second->next, first);

    // The weights as the cases show them: a load weighs twice its count, an excluded entry 0, a
    // frame address, a label or a name its count, a constant from 0 to 15 nothing and others, such
    // as 16 or -1, their count. 20000 loads give 40000, capped at 32767.
    const struct {
        const char* node;
        int16_t count;
        int16_t excluded;
        int16_t weight;
    } cases[] = {
        {"load_long(auto(-4))", 3, 0, 6},
        {"load_char(auto(11))", 1, 0, 2},
        {"load_long(auto(-4))", 3, 1, 0},
        {"auto(-40)", 3, 0, 3},
        {"15", 9, 0, 0},
        {"0", 9, 0, 0},
        {"16", 9, 0, 9},
        {"-1", 3, 0, 3},
        {"L%4", 2, 0, 2},
        {"f", 4, 0, 4},
        {"load_long(auto(8))", 20000, 0, 32767},
    };
    for (const auto& c : cases) {
        // The entry is value-initialized and only the fields that entry_weight is tested on are
        // filled in.
        use_entry e{};
        e.node = tree(c.node);
        e.count = c.count;
        e.excluded = c.excluded;
        EXPECT_EQ(entry_weight(&e), c.weight) << c.node << " count " << c.count;
    }
}

TEST_F(RegistersTest, SameExpression) {
    // Constants compare by their low 16 bits (65541 is 65536 + 5) and frame offsets likewise
    // (65532 is 65536 - 4); label numbers compare whole; names compare by content; loads need the
    // same kind and operand. add and reg nodes never match, even when printed alike.
    const struct {
        const char* a;
        const char* b;
        bool same;
    } cases[] = {
        {"5", "5", true},
        {"5", "65541", true},  // the same low 16 bits
        {"5", "6", false},
        {"5", "L%5", false},
        {"L%3", "L%3", true},
        {"L%5", "L%65541", false},  // label numbers do not wrap
        {"f", "f", true},           // two copies of the name
        {"f", "g", false},
        {"auto(-4)", "auto(65532)", true},
        {"auto(-4)", "auto(-8)", false},
        {"load_long(auto(-4))", "load_long(auto(-4))", true},
        {"load_long(auto(-4))", "load_short(auto(-4))", false},
        {"load_long(auto(-4))", "load_long(auto(-8))", false},
        {"load_long(x)", "load_long(x)", true},
        {"add(1,2)", "add(1,2)", false},
        {"reg(3)", "reg(3)", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(same_expression(tree(c.a), tree(c.b)), c.same) << c.a << " " << c.b;
    // A null operand on either side never matches.
    EXPECT_FALSE(same_expression(nullptr, tree("5")));
    EXPECT_FALSE(same_expression(tree("5"), nullptr));
}

}  // namespace
