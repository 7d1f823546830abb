// Expression folding: the folding table with strength reduction, the gathering of
// constant terms and the identity it keeps, exact_log2 and low_bit_mask.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "driver/driver.h"
#include "expr/expr.h"
#include "optimize/optimize.h"
#include "optimize_trees.h"

namespace {

using optimize_trees::tree;

struct FoldingTest : testing::Test {
    void SetUp() override { reset_pools(); }
    void TearDown() override { reset_pools(); }
};

struct fold_case {
    const char* input;
    const char* folded;
};

// The three passes of fold_expression on a whole expression. In the cases, x and y
// are global long variables: load_long(x) and load_long(y).
TEST_F(FoldingTest, FoldExpressionTable) {
    const fold_case cases[] = {
        // Constant operations, in 16-bit arithmetic.
        {"add(3,mul(4,2))", "11"},
        {"add(32767,1)", "-32768"},
        {"sub(-32768,1)", "32767"},
        {"mul(300,300)", "24464"},
        {"div(-7,2)", "-3"},
        {"div(7,-2)", "-3"},
        {"shl(1,15)", "-32768"},
        {"shr(-32768,15)", "-1"},
        {"and(12,10)", "8"},
        {"or(12,10)", "14"},
        {"xor(12,10)", "6"},
        {"neg(5)", "-5"},
        {"neg(-32768)", "-32768"},
        // Quotients the 68000 cannot form, and shift counts outside 0..15, stay.
        {"div(5,0)", "div(5,0)"},
        {"div(-32768,-1)", "div(-32768,-1)"},
        {"shl(1,16)", "shl(1,16)"},
        {"shr(-1,-1)", "shr(-1,-1)"},
        // Remainders of constants are not folded.
        {"rem(7,2)", "rem(7,2)"},
        // Neutral operands.
        {"mul(load_long(x),1)", "load_long(x)"},
        {"mul(1,load_long(x))", "load_long(x)"},
        {"add(load_long(x),0)", "load_long(x)"},
        {"add(0,load_long(x))", "load_long(x)"},
        {"sub(load_long(x),0)", "load_long(x)"},
        {"sub(0,load_long(x))", "neg(load_long(x))"},
        {"mul(load_long(x),0)", "0"},
        {"mul(0,call(f,-))", "0"},
        {"div(0,load_long(x))", "0"},
        // Powers of two.
        {"mul(8,load_long(x))", "shl(load_long(x),3)"},
        {"mul(load_long(x),8)", "shl(load_long(x),3)"},
        {"mul(load_long(x),16384)", "shl(load_long(x),14)"},
        {"mul(load_long(x),3)", "mul(load_long(x),3)"},
        {"mul(load_long(x),-4)", "mul(load_long(x),-4)"},
        {"div(load_long(x),4)", "shr(load_long(x),2)"},
        {"div(load_long(x),1)", "load_long(x)"},
        {"div(load_long(x),0)", "div(load_long(x),0)"},
        {"rem(load_long(x),8)", "and(load_long(x),7)"},
        {"rem(load_long(x),1)", "rem(load_long(x),1)"},
        {"rem(load_long(x),16384)", "and(load_long(x),16383)"},
        // Gathering the constant terms of sums.
        {"sub(add(load_long(x),3),1)", "sub(load_long(x),-2)"},
        {"sub(5,add(load_long(x),2))", "sub(3,load_long(x))"},
        {"add(add(load_long(x),1),add(load_long(y),2))", "add(3,add(load_long(x),load_long(y)))"},
        {"mul(2,add(load_long(x),3))", "add(6,shl(load_long(x),1))"},
        {"neg(add(load_long(x),5))", "add(-5,neg(load_long(x)))"},
        {"sub(add(load_long(x),4),add(load_long(y),1))", "add(3,sub(load_long(x),load_long(y)))"},
        {"assign(load_long(x),add(add(load_long(y),1),2))",
         "assign(load_long(x),add(load_long(y),3))"},
        // An element of an array of longs at a frame offset: base + (i + 1) * 4.
        {"load_long(add(mul(4,add(load_long(auto(-4)),1)),auto(-40)))",
         "load_long(add(4,add(shl(load_long(auto(-4)),2),auto(-40))))"},
        // Constant factors and shift counts, and constants inside a comparison, are
        // nothing to gather; the terms beside them, before or after, still are.
        {"mul(add(load_long(x),3),5)", "add(15,mul(load_long(x),5))"},
        {"shl(add(load_long(x),1),2)", "add(4,shl(load_long(x),2))"},
        {"add(add(load_long(y),2),mul(load_long(x),3))",
         "add(2,add(load_long(y),mul(load_long(x),3)))"},
        {"seq(add(add(load_long(y),1),2),lt(load_long(x),3))",
         "seq(add(load_long(y),3),lt(load_long(x),3))"},
        // Terms whose sum wraps inside but fits at the end are gathered.
        {"add(add(add(load_long(x),30000),30000),-30000)", "add(load_long(x),30000)"},
        // Left alone: the count of a shift, the inside of a comparison (only folding
        // applies there), unsigned operations, the complement and the logical not.
        {"shl(1,add(load_long(x),2))", "shl(1,add(load_long(x),2))"},
        {"lt(add(load_long(x),1),load_long(y))", "lt(add(load_long(x),1),load_long(y))"},
        {"lt(add(2,3),load_long(y))", "lt(5,load_long(y))"},
        {"mul_unsigned(add(2,3),load_long(x))", "mul_unsigned(add(2,3),load_long(x))"},
        {"compl(0)", "compl(0)"},
        {"not(1)", "not(1)"},
        // Folding reaches the operands of the other kinds.
        {"cond(eq(load_long(x),mul(2,3)),seq(add(1,1),load_long(y)))",
         "cond(eq(load_long(x),6),seq(2,load_long(y)))"},
        {"post_inc(load_long(add(x,mul(2,2))),1)", "post_inc(load_long(add(x,4)),1)"},
    };
    for (const fold_case& c : cases) {
        node_link root = tree(c.input);
        fold_expression(root);
        EXPECT_EQ(format_expr(root), c.folded) << "input " << c.input;
    }
}

// A gathered term that does not fit 16 bits would change the value that the code
// computes in 32 bits: such sums are left as they are.
TEST_F(FoldingTest, TermsThatDoNotFitSixteenBitsStayInPlace) {
    const fold_case cases[] = {
        {"mul(add(load_long(x),10),4000)", "mul(add(load_long(x),10),4000)"},
        {"add(add(load_long(x),30000),30000)", "add(add(load_long(x),30000),30000)"},
        {"sub(-30000,add(load_long(x),10000))", "sub(-30000,add(load_long(x),10000))"},
        {"load_long(add(mul(4000,add(load_long(auto(-4)),10)),auto(-8)))",
         "load_long(add(mul(4000,add(load_long(auto(-4)),10)),auto(-8)))"},
    };
    for (const fold_case& c : cases) {
        node_link root = tree(c.input);
        fold_expression(root);
        EXPECT_EQ(format_expr(root), c.folded) << "input " << c.input;
    }
}

// Byte counts the compiler made (element sizes and member offsets, written
// bytes(n)) fold in 32 bits, while constants of the source keep to 16 bits; a term
// gathered with a byte count in it is a byte count too. So offsets into objects of
// more than 32767 bytes keep their value.
TEST_F(FoldingTest, ByteCountsFoldInThirtyTwoBits) {
    const fold_case cases[] = {
        {"mul(4,9000)", "-29536"},
        {"mul(bytes(4),9000)", "36000"},
        {"add(mul(bytes(14),5999),bytes(8))", "83994"},
        {"sub(bytes(83994),bytes(83986))", "8"},
        {"neg(bytes(40000))", "-40000"},
        {"div(bytes(83994),bytes(14))", "5999"},
        {"shl(bytes(40000),1)", "80000"},
        // w[5999].c and a[x + 9000]: the offsets gather above the addresses.
        {"load_long(add(add(mul(bytes(14),5999),w),bytes(8)))", "load_long(add(w,83994))"},
        {"load_long(add(mul(bytes(4),add(load_long(x),9000)),a))",
         "load_long(add(36000,add(shl(load_long(x),2),a)))"},
        {"sub(add(bytes(83986),w),add(bytes(-4),w))", "add(83990,sub(w,w))"},
        {"add(add(load_long(x),30000),bytes(30000))", "add(load_long(x),60000)"},
        {"add(bytes(-40000),add(load_long(x),30000))", "add(-10000,load_long(x))"},
        // Factors and divisors beyond 16 bits: powers of two become shifts, other
        // factors stay for the code generator, remainders are not reduced.
        {"mul(bytes(32768),load_long(x))", "shl(load_long(x),15)"},
        {"mul(load_long(x),bytes(65536))", "shl(load_long(x),16)"},
        {"div(load_long(x),bytes(65536))", "shr(load_long(x),16)"},
        {"mul(bytes(40004),load_long(x))", "mul(40004,load_long(x))"},
        {"rem(load_long(x),bytes(65536))", "rem(load_long(x),65536)"},
        {"add(bytes(65536),load_long(x))", "add(65536,load_long(x))"},
    };
    for (const fold_case& c : cases) {
        node_link root = tree(c.input);
        fold_expression(root);
        EXPECT_EQ(format_expr(root), c.folded) << "input " << c.input;
    }
    // The folded count stays a byte count, written with all its bits; the product
    // of two constants of the source is a 16-bit constant.
    node_link offset = tree("mul(bytes(4),9000)");
    fold_expression(offset);
    EXPECT_TRUE(is_long_constant(offset));
    node_link product = tree("mul(400,90)");
    fold_expression(product);
    EXPECT_FALSE(is_long_constant(product));
    EXPECT_EQ(constant_value32(product), -29536);
}

// fold_constants alone: bottom-up, and the operand of a replaced node goes into the
// link itself.
TEST_F(FoldingTest, FoldConstantsRewritesTheLink) {
    node_link statement = tree("assign(load_long(x),add(load_long(y),0))");
    fold_constants(statement->right);
    EXPECT_EQ(format_expr(statement), "assign(load_long(x),load_long(y))");

    node_link none = nullptr;
    fold_constants(none);
    hoist_constant_terms(none);
    fold_expression(none);
    EXPECT_EQ(none, nullptr);
}

// The hoisting pass alone leaves the emptied constants as zeros for the second
// folding to remove; a sum without a constant operand gets one new node on top. A
// constant by itself is its own term: the sum it would become is folded at once.
TEST_F(FoldingTest, HoistingLeavesZerosBehind) {
    const fold_case cases[] = {
        {"add(add(load_long(x),1),add(load_long(y),2))",
         "add(3,add(add(load_long(x),0),add(load_long(y),0)))"},
        {"sub(add(load_long(x),3),1)", "sub(add(load_long(x),0),-2)"},
        {"sub(5,add(load_long(x),2))", "sub(3,add(load_long(x),0))"},
        {"add(load_long(x),load_long(y))", "add(load_long(x),load_long(y))"},
        {"7", "7"},
        {"and(load_long(x),6)", "and(load_long(x),6)"},
        {"and(load_long(x),0)", "and(load_long(x),0)"},
        {"and(load_long(x),bytes(70000))", "and(load_long(x),70000)"},
        // Each argument of a call is a sum of its own.
        {"call(f,seq(add(load_long(x),sub(load_long(y),4)),-))",
         "call(f,seq(add(-4,add(load_long(x),sub(load_long(y),0))),-))"},
    };
    for (const fold_case& c : cases) {
        node_link root = tree(c.input);
        hoist_constant_terms(root);
        EXPECT_EQ(format_expr(root), c.folded) << "input " << c.input;
    }
}

// A constant by itself stays where it is, but the two nodes of the sum it would have
// become are charged all the same, one after the other: the new constant first, then
// the sum. `room` is what is left in the pool's current block before hoisting.
TEST_F(FoldingTest, HoistingALoneConstantChargesTheSumItWouldBe) {
    const struct {
        const char* input;
        int32_t room;
        int32_t new_blocks;
        int32_t left;
    } cases[] = {
        {"and(load_long(x),6)", 100, 0, 88},
        {"7", 12, 0, 0},
        // The constant takes the last 6 bytes, the sum starts a new block.
        {"shr(load_long(x),2)", 6, 1, 2042},
        // Neither fits: both go to the new block.
        {"and(load_long(x),bytes(70000))", 4, 1, 2036},
        // Nothing to gather, nothing charged.
        {"and(load_long(x),0)", 100, 0, 100},
    };
    for (const auto& c : cases) {
        node_link root = tree(c.input);
        const std::string before = format_expr(root);
        pool_alloc(pool_block_size);
        pool_alloc(static_cast<int16_t>(pool_block_size - c.room));
        ASSERT_EQ(global_pool.free_bytes, c.room);
        const int32_t blocks = global_pool.blocks;
        hoist_constant_terms(root);
        EXPECT_EQ(format_expr(root), before) << c.input;
        EXPECT_EQ(global_pool.blocks - blocks, c.new_blocks) << c.input;
        EXPECT_EQ(global_pool.free_bytes, c.left) << c.input;
    }
}

// extract_constant_term returns the sum of the additive constants and leaves the
// rest: the node equals the returned constant plus what is left.
TEST_F(FoldingTest, ExtractConstantTermTable) {
    const struct {
        const char* input;
        int16_t taken;
        const char* left;
    } cases[] = {
        {"9", 9, "0"},
        {"sub(add(load_long(x),3),neg(4))", 7, "sub(add(load_long(x),0),neg(0))"},
        {"mul(3,add(load_long(x),5))", 15, "mul(3,add(load_long(x),0))"},
        {"mul(add(load_long(x),5),-2)", -10, "mul(add(load_long(x),0),-2)"},
        {"mul(load_long(x),load_long(y))", 0, "mul(load_long(x),load_long(y))"},
        {"shl(add(load_long(x),1),3)", 8, "shl(add(load_long(x),0),3)"},
        {"shl(add(load_long(x),1),load_long(y))", 0, "shl(add(load_long(x),1),load_long(y))"},
        {"add(add(16384,16384),load_long(x))", -32768, "add(add(0,0),load_long(x))"},
        // Boundaries: their operands are gathered in place, nothing comes out.
        {"load_long(add(add(x,4),4))", 0, "load_long(add(add(x,0),8))"},
        {"assign(load_long(x),add(load_long(y),sub(1,load_long(y))))", 0,
         "assign(load_long(x),add(1,add(load_long(y),sub(0,load_long(y)))))"},
        // Not looked into at all.
        {"lt(add(load_long(x),1),2)", 0, "lt(add(load_long(x),1),2)"},
        {"post_inc(load_long(add(add(x,2),2)),1)", 0, "post_inc(load_long(add(add(x,2),2)),1)"},
        {"shl_assign(load_long(add(add(x,2),2)),1)", 0, "shl_assign(load_long(add(add(x,2),2)),1)"},
        {"auto(-4)", 0, "auto(-4)"},
    };
    for (const auto& c : cases) {
        expr_node* root = tree(c.input);
        EXPECT_EQ(extract_constant_term(root), c.taken) << "input " << c.input;
        EXPECT_EQ(format_expr(root), c.left) << "input " << c.input;
    }
    EXPECT_EQ(extract_constant_term(nullptr), 0);
}

// The identity behind gathering, checked on many generated sums: evaluated with the
// same variable values, every expression has the same value before and after
// fold_expression. Factors up to 4 and shift counts up to 2 at a depth of 4 keep
// every constant subexpression within 16 bits, so the exact values must agree.
struct evaluator {
    int64_t x, y, z;
    bool ok = true;

    int64_t operator()(const expr_node* node) {
        if (node == nullptr) {
            ok = false;
            return 0;
        }
        switch (node->kind) {
            case node_const:
                return node_value16(node);
            case node_load_long:
                if (node->left->kind != node_name_addr) break;
                return node_name(node->left)[0] == 'x'   ? x
                       : node_name(node->left)[0] == 'y' ? y
                                                         : z;
            case node_add:
                return (*this)(node->left) + (*this)(node->right);
            case node_sub:
                return (*this)(node->left) - (*this)(node->right);
            case node_mul:
                return (*this)(node->left) * (*this)(node->right);
            case node_neg:
                return -(*this)(node->left);
            case node_shl:
                return (*this)(node->left) * (int64_t{1} << (*this)(node->right));
            default:
                break;
        }
        ok = false;
        return 0;
    }
};

struct expression_maker {
    uint32_t seed = 12345;

    uint32_t next(uint32_t range) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % range;
    }

    std::string make(int depth) {
        if (depth == 0 || next(4) == 0) {
            switch (next(4)) {
                case 0:
                    return "load_long(x)";
                case 1:
                    return "load_long(y)";
                case 2:
                    return "load_long(z)";
                default:
                    return std::to_string(static_cast<int>(next(41)) - 20);
            }
        }
        switch (next(6)) {
            case 0:
            case 1:
                return "add(" + make(depth - 1) + "," + make(depth - 1) + ")";
            case 2:
                return "sub(" + make(depth - 1) + "," + make(depth - 1) + ")";
            case 3:
                return "mul(" + std::to_string(next(5)) + "," + make(depth - 1) + ")";
            case 4:
                return "shl(" + make(depth - 1) + "," + std::to_string(next(3)) + ")";
            default:
                return "neg(" + make(depth - 1) + ")";
        }
    }
};

TEST_F(FoldingTest, GatheringKeepsTheValue) {
    expression_maker maker;
    const int64_t values[][3] = {{0, 0, 0}, {1, -1, 7}, {-300, 1234, 55}};
    int gathered = 0;
    for (int i = 0; i < 300; ++i) {
        const std::string text = maker.make(4);
        node_link root = tree(text);
        fold_expression(root);
        if (root->kind == node_add && root->left->kind == node_const) ++gathered;
        for (const auto& v : values) {
            evaluator before{v[0], v[1], v[2]};
            evaluator after{v[0], v[1], v[2]};
            const int64_t expected = before(tree(text));
            EXPECT_EQ(after(root), expected) << text << " became " << format_expr(root);
            EXPECT_TRUE(before.ok && after.ok) << text;
        }
    }
    // The generated sums do exercise the gathering.
    EXPECT_GT(gathered, 30);
}

TEST(ExactLog2Test, PowersOfTwoFrom2To16384) {
    const struct {
        int16_t value;
        int16_t log;
    } cases[] = {
        {2, 1},      {4, 2},       {8, 3},      {256, 8},    {512, 9},    {8192, 13},
        {16384, 14}, {1, -1},      {0, -1},     {3, -1},     {6, -1},     {-2, -1},
        {-4, -1},    {-32768, -1}, {32767, -1}, {16383, -1}, {12288, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(exact_log2(c.value), c.log) << "value " << c.value;
}

TEST(LowBitMaskTest, LowestBitsSet) {
    const struct {
        int16_t bits;
        int16_t mask;
    } cases[] = {{0, 0}, {1, 1}, {3, 7}, {8, 255}, {14, 16383}, {15, 32767}, {16, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(low_bit_mask(c.bits), c.mask) << "bits " << c.bits;
}

}  // namespace
