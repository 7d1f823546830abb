// The peephole pass: each rule on instruction lists written in the assembly
// writer's own syntax, the deletions of tests and of unreachable code, and
// same_location.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "codegen/codegen.h"
#include "driver/driver.h"
#include "expr/expr.h"
#include "optimize/optimize.h"
#include "output/output.h"
#include "output_capture.h"

namespace {

// Reads one operand in the writer's syntax: %d0, %a1, (%a2), (%a7)+, -(%a7),
// -4(%a6), 2(%a0,%d1.l), 2(%a0,%a1.l), &5, &L%3, &name, 5, L%3, name, &0x1c00.
// A number outside -32768..32767 is a byte count beyond 16 bits (a wide
// constant), the only constant the writer prints so.
struct operand_reader {
    std::string_view text;
    size_t at = 0;
    bool failed = false;

    char peek() const { return at < text.size() ? text[at] : '\0'; }
    bool take(std::string_view s) {
        if (text.substr(at, s.size()) != s) return false;
        at += s.size();
        return true;
    }
    int number() {
        size_t start = at;
        if (peek() == '-') ++at;
        while (std::isdigit(static_cast<unsigned char>(peek())))
            ++at;
        if (start == at) failed = true;
        return std::atoi(std::string(text.substr(start, at - start)).c_str());
    }
    int8_t reg(char cls) {
        if (!take(std::string("%") + cls)) failed = true;
        return static_cast<int8_t>(number());
    }
    expr_node* constant() {
        if (take("L%")) return new_value_node(node_label_addr, number());
        if (peek() == '-' || std::isdigit(static_cast<unsigned char>(peek()))) {
            const int value = number();
            if (value < -32768 || value > 32767) return new_offset_node(value);
            return new_value_node(node_const, value);
        }
        size_t start = at;
        while (std::isalnum(static_cast<unsigned char>(peek())) || peek() == '_')
            ++at;
        if (start == at) failed = true;
        return new_name_node(save_string(text.substr(start, at - start)));
    }
    operand* read() {
        operand* op = make_data_reg(0);
        if (take("&0x")) {
            op->mode = mode_register_mask;
            size_t start = at;
            while (std::isxdigit(static_cast<unsigned char>(peek())))
                ++at;
            op->mask = static_cast<uint16_t>(
                std::strtoul(std::string(text.substr(start, at - start)).c_str(), nullptr, 16));
        } else if (take("&")) {
            op->mode = mode_immediate;
            op->value = constant();
        } else if (text.substr(at, 2) == "%d") {
            op->reg = reg('d');
        } else if (text.substr(at, 2) == "%a") {
            op->mode = mode_addr_reg;
            op->reg = reg('a');
        } else if (take("-(")) {
            op->mode = mode_pre_decrement;
            op->reg = reg('a');
            if (!take(")")) failed = true;
        } else if (take("(")) {
            op->reg = reg('a');
            if (!take(")")) failed = true;
            op->mode = take("+") ? mode_post_increment : mode_addr_indirect;
        } else {
            op->value = constant();
            op->mode = mode_absolute;
            if (take("(")) {
                op->mode = mode_displacement;
                op->reg = reg('a');
                if (take(",")) {
                    op->mode = text.substr(at, 2) == "%d" ? mode_index_data : mode_index_addr;
                    op->index_reg = reg(op->mode == mode_index_data ? 'd' : 'a');
                    if (!take(".l")) failed = true;
                }
                if (!take(")")) failed = true;
            }
        }
        return op;
    }
};

// Appends one line in the writer's syntax to the instruction list: a label line
// L%n:, or TAB-less "mnemonic[.size] operands". The general opcode of a mnemonic
// is the first the opcode table gives (mov is opc_move, add opc_add, cmp opc_cmp);
// the operands of cmp are written in reverse order, as the writer prints them.
instruction* emit_line(std::string_view line) {
    if (line.substr(0, 2) == "L%" && line.back() == ':') {
        return emit_label(std::atoi(std::string(line.substr(2, line.size() - 3)).c_str()));
    }
    size_t space = line.find(' ');
    std::string_view word = line.substr(0, space);
    std::string_view rest =
        space == std::string_view::npos ? std::string_view{} : line.substr(space + 1);
    int16_t length = 0;
    size_t dot = word.find('.');
    if (dot != std::string_view::npos) {
        const char suffix = word[dot + 1];
        length = suffix == 'b' ? 1 : suffix == 'w' ? 2 : 4;
        word = word.substr(0, dot);
    }
    int16_t opc = -1;
    for (const opcode_entry* e = opcode_table; e->mnemonic != nullptr; ++e) {
        if (word == e->mnemonic) {
            opc = e->code;
            break;
        }
    }
    EXPECT_NE(opc, -1) << "unknown mnemonic in " << line;
    operand_reader reader{rest};
    operand* first = nullptr;
    operand* second = nullptr;
    if (!rest.empty()) {
        first = reader.read();
        if (reader.take(",")) second = reader.read();
    }
    EXPECT_FALSE(reader.failed || reader.at != rest.size()) << "cannot read operands of " << line;
    if (opc == opc_cmp) std::swap(first, second);
    return emit_instruction(opc, length, first, second);
}

// One line, the text the pass leaves of it and the opcode it ends with.
struct opcode_case {
    const char* line;
    const char* text;
    int16_t opcode;
};

struct PeepholeTest : AsmOutputTest {
    // Emits the lines, runs the pass, and writes the list as it is left.
    std::string optimized(const std::vector<std::string_view>& lines) {
        for (std::string_view line : lines)
            emit_line(line);
        flush_instructions();
        return take_asm();
    }

    // Each line on its own through the pass: its text and its final opcode, read
    // before the flush empties the storage the entry lives in (the flush's own pass
    // finds nothing more to change).
    void check_opcodes(std::initializer_list<opcode_case> cases) {
        for (const opcode_case& c : cases) {
            const instruction* entry = emit_line(c.line);
            peephole_pass();
            const int16_t opcode = entry->opcode;
            flush_instructions();
            EXPECT_EQ(take_asm(), c.text) << c.line;
            EXPECT_EQ(opcode, c.opcode) << c.line;
        }
    }
};

struct rule_case {
    std::vector<std::string_view> input;
    const char* output;
};

void check_cases(PeepholeTest& test, const std::vector<rule_case>& cases) {
    for (const rule_case& c : cases) {
        EXPECT_EQ(test.optimized(c.input), c.output) << "input starting " << c.input.front();
    }
}

TEST_F(PeepholeTest, MoveRule) {
    check_cases(*this, {
                           // Quick moves into data registers.
                           {{"mov.l &0,%d0"}, "\tmov\t&0,%d0\n"},
                           {{"mov.l &127,%d1"}, "\tmov\t&127,%d1\n"},
                           {{"mov.w &-128,%d1"}, "\tmov\t&-128,%d1\n"},
                           {{"mov.l &128,%d1"}, "\tmov.l\t&128,%d1\n"},
                           {{"mov.l &-129,%d1"}, "\tmov.l\t&-129,%d1\n"},
                           // A word into an address register, never a clear.
                           {{"mov.l &7,%a0"}, "\tmov.w\t&7,%a0\n"},
                           {{"mov.l &0,%a0"}, "\tmov.w\t&0,%a0\n"},
                           {{"mov.l &-1000,%a3"}, "\tmov.w\t&-1000,%a3\n"},
                           // Clears of memory and of the stack.
                           {{"mov.l &0,-4(%a6)"}, "\tclr.l\t-4(%a6)\n"},
                           {{"mov.l &0,-(%a7)"}, "\tclr.l\t-(%a7)\n"},
                           {{"mov.b &0,count"}, "\tclr.b\tcount\n"},
                           // Pushes of a long constant.
                           {{"mov.l &5,-(%a7)"}, "\tpea\t5\n"},
                           {{"mov.l &-3,-(%a7)"}, "\tpea\t-3\n"},
                           // A word push is not a pea, which always pushes a long.
                           {{"mov.w &5,-(%a7)"}, "\tmov.w\t&5,-(%a7)\n"},
                           {{"mov.l &5,-(%a0)"}, "\tmov.l\t&5,-(%a0)\n"},
                           // Addresses, other memory destinations and registers as sources stay.
                           {{"mov.l &L%3,-(%a7)"}, "\tmov.l\t&L%3,-(%a7)\n"},
                           {{"mov.l &buf,%d0"}, "\tmov.l\t&buf,%d0\n"},
                           {{"mov.l &buf,%a0"}, "\tmov.l\t&buf,%a0\n"},
                           {{"mov.l &5,-4(%a6)"}, "\tmov.l\t&5,-4(%a6)\n"},
                           {{"mov.l %d1,%d0"}, "\tmov.l\t%d1,%d0\n"},
                           {{"mov.l 8(%a6),%d3"}, "\tmov.l\t8(%a6),%d3\n"},
                       });
}

TEST_F(PeepholeTest, MoveRuleOpcodes) {
    const struct {
        const char* line;
        int16_t opcode;
        int16_t length;
    } cases[] = {
        {"mov.l &0,%d0", opc_moveq, 0},   {"mov.l &7,%a0", opc_move, 2},
        {"mov.l &0,-4(%a6)", opc_clr, 4}, {"mov.l &5,-(%a7)", opc_pea, 0},
        {"mov.l &200,%d0", opc_move, 4},
    };
    for (const auto& c : cases) {
        instruction* entry = emit_line(c.line);
        peephole_pass();
        EXPECT_EQ(entry->opcode, c.opcode) << c.line;
        EXPECT_EQ(entry->length, c.length) << c.line;
        instruction_list = instruction_chain{nullptr, nullptr};
    }
}

TEST_F(PeepholeTest, AddAndSubtractRules) {
    check_opcodes({
        {"add.l &-4,%d0", "\tsub.l\t&4,%d0\n", opc_subq},
        {"add.l &3,%d0", "\tadd.l\t&3,%d0\n", opc_addq},
        {"add.b &-8,%d0", "\tsub.b\t&8,%d0\n", opc_subq},
        {"add.l &1,-4(%a6)", "\tadd.l\t&1,-4(%a6)\n", opc_addq},
        {"add.l &12,%d0", "\tadd.l\t&12,%d0\n", opc_addi},
        {"add.l &-9,%d0", "\tadd.l\t&-9,%d0\n", opc_addi},
        {"add.l &0,%d0", "\tadd.l\t&0,%d0\n", opc_addi},
        {"add.l &L%3,%d0", "\tadd.l\t&L%3,%d0\n", opc_addi},
        {"add.l &8,%a7", "\tadd.w\t&8,%a7\n", opc_addq},
        {"add.l &-2,%a0", "\tsub.w\t&2,%a0\n", opc_subq},
        {"add.l &100,%a7", "\tadd.w\t&100,%a7\n", opc_add},
        {"add.l &L%3,%a0", "\tadd.l\t&L%3,%a0\n", opc_add},
        {"add.l %d1,%d0", "\tadd.l\t%d1,%d0\n", opc_add},
        {"sub.l &-2,%d1", "\tadd.l\t&2,%d1\n", opc_addq},
        {"sub.l &8,%d1", "\tsub.l\t&8,%d1\n", opc_subq},
        {"sub.l &20,%d0", "\tsub.l\t&20,%d0\n", opc_subi},
        {"sub.l &3,%a0", "\tsub.w\t&3,%a0\n", opc_subq},
        {"sub.l &-1000,%a0", "\tsub.w\t&-1000,%a0\n", opc_sub},
        {"sub.l &buf,%a0", "\tsub.l\t&buf,%a0\n", opc_sub},
        {"sub.l 8(%a6),%d0", "\tsub.l\t8(%a6),%d0\n", opc_sub},
    });
}

// A byte count beyond 16 bits (an offset into a large object) keeps the long
// form: the quick, clear, word and test forms read only the low 16 bits, which
// here are 4, 0, 2 or 1.
TEST_F(PeepholeTest, ByteCountsBeyondSixteenBitsKeepLongForms) {
    check_opcodes({
        {"mov.l &65540,%d0", "\tmov.l\t&65540,%d0\n", opc_move},
        {"mov.l &65536,-4(%a6)", "\tmov.l\t&65536,-4(%a6)\n", opc_move},
        {"mov.l &65536,%a0", "\tmov.l\t&65536,%a0\n", opc_move},
        {"mov.l &-65536,-(%a7)", "\tmov.l\t&-65536,-(%a7)\n", opc_move},
        {"add.l &65538,%d0", "\tadd.l\t&65538,%d0\n", opc_addi},
        {"add.l &40004,%a2", "\tadd.l\t&40004,%a2\n", opc_add},
        {"sub.l &-65535,%a0", "\tsub.l\t&-65535,%a0\n", opc_sub},
        {"cmp.l %d0,&65536", "\tcmp.l\t%d0,&65536\n", opc_cmpi},
        {"cmp.l %a0,&131072", "\tcmp.l\t%a0,&131072\n", opc_cmp},
    });
}

// The negated constant of a quick form is the instruction's own: another
// instruction naming the same constant node keeps its value.
TEST_F(PeepholeTest, NegatedConstantIsNotShared) {
    operand* minus_four = make_immediate(-4);
    emit_instruction(opc_add, 4, minus_four, make_data_reg(0));
    emit_instruction(opc_add, 4, minus_four, make_data_reg(1));
    emit_instruction(opc_sub, 4, minus_four, make_data_reg(2));
    // The operand is the code generator's: it lives until the flush.
    peephole_pass();
    EXPECT_EQ(node_value16(minus_four->value), -4);
    flush_instructions();
    EXPECT_EQ(take_asm(), "\tsub.l\t&4,%d0\n\tsub.l\t&4,%d1\n\tadd.l\t&4,%d2\n");
}

TEST_F(PeepholeTest, CompareRule) {
    check_opcodes({
        {"cmp.l %d0,&0", "\ttst.l\t%d0\n", opc_tst},
        {"cmp.w -4(%a6),&0", "\ttst.w\t-4(%a6)\n", opc_tst},
        {"cmp.l %d1,&3", "\tcmp.l\t%d1,&3\n", opc_cmpi},
        {"cmp.l %d1,&L%2", "\tcmp.l\t%d1,&L%2\n", opc_cmpi},
        {"cmp.l %a1,&3", "\tcmp.w\t%a1,&3\n", opc_cmp},
        {"cmp.l %a1,&0", "\tcmp.w\t%a1,&0\n", opc_cmp},
        {"cmp.l %a1,&L%2", "\tcmp.l\t%a1,&L%2\n", opc_cmp},
        {"cmp.l %d0,%d1", "\tcmp.l\t%d0,%d1\n", opc_cmp},
        {"cmp.l %d0,-4(%a6)", "\tcmp.l\t%d0,-4(%a6)\n", opc_cmp},
    });
}

// A test is deleted only when the instruction before it set the flags it would set
// for the same value at the same size.
TEST_F(PeepholeTest, TestDeletion) {
    check_cases(
        *this,
        {
            // The value was just loaded, or a move stored it.
            {{"mov.l -4(%a6),%d0", "cmp.l %d0,&0", "bne L%1"},
             "\tmov.l\t-4(%a6),%d0\n\tbne\tL%1\n"},
            {{"mov.l %d0,-8(%a6)", "cmp.l %d0,&0", "bge L%1"},
             "\tmov.l\t%d0,-8(%a6)\n\tbge\tL%1\n"},
            {{"mov.l %d0,%d1", "cmp.l %d1,&0", "blt L%1"}, "\tmov.l\t%d0,%d1\n\tblt\tL%1\n"},
            {{"mov.l (%a7)+,%d0", "cmp.l %d0,&0", "bgt L%1"}, "\tmov.l\t(%a7)+,%d0\n\tbgt\tL%1\n"},
            {{"mov.l &5,%d0", "cmp.w %d0,&0", "beq L%1"}, "\tmov\t&5,%d0\n\tbeq\tL%1\n"},
            {{"and.l %d1,%d0", "cmp.l %d0,&0", "blt L%1"}, "\tand.l\t%d1,%d0\n\tblt\tL%1\n"},
            {{"muls %d1,%d0", "cmp.l %d0,&0", "ble L%1"}, "\tmuls\t%d1,%d0\n\tble\tL%1\n"},
            // An add or subtract sets Z from its result, but V and C from the arithmetic.
            {{"add.l %d1,%d0", "cmp.l %d0,&0", "bne L%1"}, "\tadd.l\t%d1,%d0\n\tbne\tL%1\n"},
            {{"sub.l &1,%d0", "cmp.l %d0,&0", "beq L%1"}, "\tsub.l\t&1,%d0\n\tbeq\tL%1\n"},
            {{"add.l %d1,%d0", "cmp.l %d0,&0", "blt L%1"},
             "\tadd.l\t%d1,%d0\n\ttst.l\t%d0\n\tblt\tL%1\n"},
            {{"add.l %d1,%d0", "cmp.l %d0,&0", "bhi L%1"},
             "\tadd.l\t%d1,%d0\n\ttst.l\t%d0\n\tbhi\tL%1\n"},
            // Two tests in a row after a load both go.
            {{"mov.l -4(%a6),%d0", "cmp.l %d0,&0", "cmp.l %d0,&0", "bne L%1"},
             "\tmov.l\t-4(%a6),%d0\n\tbne\tL%1\n"},
            // Kept: another path reaches the test, or the flags are not those of the test.
            {{"L%1:", "cmp.l %d0,&0", "bne L%1"}, "L%1:\n\ttst.l\t%d0\n\tbne\tL%1\n"},
            {{"mov.l %d0,%a0", "cmp.l %d0,&0", "bne L%1"},
             "\tmov.l\t%d0,%a0\n\ttst.l\t%d0\n\tbne\tL%1\n"},
            {{"mov.w %d0,-8(%a6)", "cmp.l %d0,&0", "bne L%1"},
             "\tmov.w\t%d0,-8(%a6)\n\ttst.l\t%d0\n\tbne\tL%1\n"},
            {{"mov.b -1(%a6),%d0", "cmp.l %d0,&0", "bne L%1"},
             "\tmov.b\t-1(%a6),%d0\n\ttst.l\t%d0\n\tbne\tL%1\n"},
            {{"mov.l -4(%a6),%d1", "cmp.l %d0,&0", "bne L%1"},
             "\tmov.l\t-4(%a6),%d1\n\ttst.l\t%d0\n\tbne\tL%1\n"},
            {{"ext.w %d0", "cmp.l %d0,&0", "bne L%1"}, "\text.w\t%d0\n\ttst.l\t%d0\n\tbne\tL%1\n"},
            {{"swap %d0", "cmp.w %d0,&0", "bne L%1"}, "\tswap\t%d0\n\ttst.w\t%d0\n\tbne\tL%1\n"},
            {{"muls %d1,%d0", "cmp.w %d0,&0", "bne L%1"},
             "\tmuls\t%d1,%d0\n\ttst.w\t%d0\n\tbne\tL%1\n"},
            {{"divs %d1,%d0", "cmp.w %d0,&0", "bne L%1"},
             "\tdivs\t%d1,%d0\n\ttst.w\t%d0\n\tbne\tL%1\n"},
            {{"asl.l &2,%d0", "cmp.l %d0,&0", "bne L%1"},
             "\tasl.l\t&2,%d0\n\ttst.l\t%d0\n\tbne\tL%1\n"},
            {{"lea -4(%a6),%a0", "cmp.l %d0,&0", "bne L%1"},
             "\tlea\t-4(%a6),%a0\n\ttst.l\t%d0\n\tbne\tL%1\n"},
            {{"mov.l %d0,-4(%a6)", "cmp.l -4(%a6),&0", "bne L%1"},
             "\tmov.l\t%d0,-4(%a6)\n\ttst.l\t-4(%a6)\n\tbne\tL%1\n"},
            {{"cmp.l %d0,&0", "bne L%1"}, "\ttst.l\t%d0\n\tbne\tL%1\n"},
        });
}

TEST_F(PeepholeTest, MultiplyRule) {
    check_cases(*this,
                {
                    {{"muls &8,%d0"}, "\text.l\t%d0\n\tasl.l\t&3,%d0\n"},
                    {{"muls &2,%d1"}, "\text.l\t%d1\n\tasl.l\t&1,%d1\n"},
                    {{"mov.w -2(%a6),%d0", "muls &256,%d0", "mov.l %d0,-8(%a6)"},
                     "\tmov.w\t-2(%a6),%d0\n\text.l\t%d0\n\tasl.l\t&8,%d0\n\tmov.l\t%d0,-8(%a6)\n"},
                    // Counts above 8 cannot be written as an immediate shift.
                    {{"muls &512,%d0"}, "\tmuls\t&512,%d0\n"},
                    {{"muls &16384,%d0"}, "\tmuls\t&16384,%d0\n"},
                    {{"muls &10,%d0"}, "\tmuls\t&10,%d0\n"},
                    {{"muls &1,%d0"}, "\tmuls\t&1,%d0\n"},
                    {{"muls &-8,%d0"}, "\tmuls\t&-8,%d0\n"},
                    {{"muls %d1,%d0"}, "\tmuls\t%d1,%d0\n"},
                    {{"mulu &8,%d0"}, "\tmulu\t&8,%d0\n"},
                });
}

TEST_F(PeepholeTest, UnreachableCode) {
    check_cases(*this,
                {
                    {{"bra L%4", "mov.l &1,%d0", "add.l %d1,%d0", "L%5:", "rts"},
                     "\tbra\tL%4\nL%5:\n\trts\n"},
                    {{"rts", "unlk %a6", "rts"}, "\trts\n"},
                    {{"jmp (%a0)", "mov.l %d0,%d1", "L%2:"}, "\tjmp\t(%a0)\nL%2:\n"},
                    // The instructions after the label are examined as usual; deleted ones are not.
                    {{"bra L%4", "muls &8,%d0", "L%5:", "mov.l &0,%d0"},
                     "\tbra\tL%4\nL%5:\n\tmov\t&0,%d0\n"},
                    {{"mov.l %d0,%d1", "rts"}, "\tmov.l\t%d0,%d1\n\trts\n"},
                });
}

// Deleting the last entries leaves the list's tail on the entry before them.
TEST_F(PeepholeTest, DeletionsKeepTheListConsistent) {
    emit_line("mov.l &1,%d0");
    instruction* transfer = emit_line("rts");
    emit_line("mov.l %d0,%d1");
    emit_line("mov.l %d1,%d2");
    peephole_pass();
    EXPECT_EQ(transfer->next, nullptr);
    EXPECT_EQ(instruction_list.tail, transfer);
    EXPECT_EQ(transfer->prev, instruction_list.head);

    instruction_list = instruction_chain{nullptr, nullptr};
    instruction* load = emit_line("mov.l -4(%a6),%d0");
    emit_line("cmp.l %d0,&0");
    peephole_pass();
    EXPECT_EQ(load->next, nullptr);
    EXPECT_EQ(instruction_list.tail, load);

    instruction_list = instruction_chain{nullptr, nullptr};
    instruction* product = emit_line("muls &4,%d0");
    peephole_pass();
    ASSERT_NE(instruction_list.head, product);
    EXPECT_EQ(instruction_list.head->opcode, opc_ext);
    EXPECT_EQ(instruction_list.head->next, product);
    EXPECT_EQ(product->prev, instruction_list.head);
    instruction_list = instruction_chain{nullptr, nullptr};
}

TEST_F(PeepholeTest, SameLocation) {
    const struct {
        const char* a;
        const char* b;
        bool same;
    } cases[] = {
        {"%d3", "%d3", true},        {"%d3", "%d4", false},      {"%a2", "%a2", true},
        {"%d2", "%a2", false},       {"(%a7)+", "(%a7)+", true}, {"-(%a7)", "-(%a7)", true},
        {"-(%a7)", "(%a7)+", false}, {"(%a0)", "(%a0)", false},  {"-4(%a6)", "-4(%a6)", false},
        {"buf", "buf", false},       {"&1", "&1", false},
    };
    for (const auto& c : cases) {
        operand_reader a{c.a};
        operand_reader b{c.b};
        EXPECT_EQ(same_location(a.read(), b.read()), c.same) << c.a << " " << c.b;
    }
    EXPECT_FALSE(same_location(nullptr, make_data_reg(0)));
    EXPECT_FALSE(same_location(make_data_reg(0), nullptr));
}

}  // namespace
