// The assembly writer and the instruction list: the text of every addressing mode,
// constant form and opcode, the DIAG messages, the filling of data lines, sections,
// the string literals at the end of a file, and the list that flush writes out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codegen/codegen.h"
#include "driver/driver.h"
#include "expr/expr.h"
#include "output/output.h"
#include "output_capture.h"

namespace {

using WriterTest = AsmOutputTest;
using LiteralPoolTest = AsmOutputTest;
using InstructionListTest = AsmOutputTest;

// These are the four console messages the writer prints for a fault. Captured stdout is compared
// with them exactly, newline included, and with two in a row where two faults meet.
const char* const illegal_mode = "DIAG - illegal address mode.\n";
const char* const illegal_constant = "DIAG - illegal constant node.\n";
const char* const illegal_opcode = "DIAG - illegal opcode.\n";
const char* const illegal_length = "DIAG - illegal length field.\n";

// These are shorthands for three kinds of leaf that write_constant accepts; ConstantForms shows
// how each is written.
expr_node* constant(int32_t value) {
    return new_value_node(node_const, value);
}
expr_node* label_node(int32_t label) {
    return new_value_node(node_label_addr, label);
}
expr_node* frame_offset(int32_t offset) {
    return new_value_node(node_auto_addr, offset);
}

// Starts from make_data_reg, so is_temp and temp_depth keep the 0 that a constructor leaves. It
// then overwrites mode, register, index register and value. The mode may be any int8_t, including
// values that are no addressing mode.
operand* make_operand(int8_t mode, int8_t reg, int8_t index_reg, expr_node* value) {
    operand* op = make_data_reg(0);
    op->mode = mode;
    op->reg = reg;
    op->index_reg = index_reg;
    op->value = value;
    return op;
}

// A frame slot is a displacement from %a6; an offset of -4 is written -4(%a6).
operand* frame_operand(int32_t offset) {
    return make_operand(mode_displacement, 6, 0, frame_offset(offset));
}

// ---- Operands and constants -------------------------------------------------------------

TEST_F(WriterTest, EveryAddressingModeAndTheIllegalOnes) {
    // A register mask has neither register nor value node, so it comes from its own constructor
    // and not from make_operand.
    operand* mask = make_register_mask(0x8001);
    const struct {
        operand* op;
        const char* text;
        const char* console;
    } cases[] = {
        {make_operand(mode_data_reg, 3, 0, nullptr), "%d3", ""},
        {make_operand(mode_addr_reg, 5, 0, nullptr), "%a5", ""},
        {make_operand(mode_addr_indirect, 2, 0, nullptr), "(%a2)", ""},
        {make_operand(mode_post_increment, 7, 0, nullptr), "(%a7)+", ""},
        {make_operand(mode_pre_decrement, 7, 0, nullptr), "-(%a7)", ""},
        {frame_operand(-4), "-4(%a6)", ""},
        {make_operand(mode_displacement, 2, 0, constant(0)), "0(%a2)", ""},
        {make_operand(mode_index_data, 0, 1, constant(2)), "2(%a0,%d1.l)", ""},
        {make_operand(mode_pc_index, 2, 0, constant(6)), "6(%d2,%pc)", ""},
        {make_operand(mode_absolute, 0, 0, new_name_node("buf")), "buf", ""},
        {make_operand(mode_absolute, 0, 0, label_node(7)), "L%7", ""},
        {make_operand(mode_immediate, 0, 0, constant(65535)), "&-1", ""},
        {mask, "&0x8001", ""},
        {make_operand(mode_index_addr, 3, 4, constant(-2)), "-2(%a3,%a4.l)", ""},
        // 11 is no mode, and nothing outside 0..12 is one (the mode is signed).
        {make_operand(11, 1, 0, constant(1)), "", illegal_mode},
        {make_operand(13, 1, 0, constant(1)), "", illegal_mode},
        {make_operand(127, 1, 0, constant(1)), "", illegal_mode},
        {make_operand(-1, 1, 0, constant(1)), "", illegal_mode},
        {make_operand(-128, 1, 0, constant(1)), "", illegal_mode},
    };
    // Each case checks the file text and the console together. An illegal mode writes nothing to
    // the file and one DIAG line to the console. The immediate of 65535 shows that immediates are
    // written as 16-bit signed values, &-1.
    for (const auto& c : cases) {
        EXPECT_EQ(console_of([&] { write_operand(c.op); }), c.console) << c.text;
        EXPECT_EQ(take_asm(), c.text);
    }
}

// write_constant accepts const, frame-offset, label and name leaves, and add, sub and neg nodes
// over them. Any other node, null included, prints one illegal-constant line and is left out,
// while its siblings are still written. So add(register 3, 4) gives +4, and a sub over two bad
// children gives just the minus and two DIAG lines.
TEST_F(WriterTest, ConstantForms) {
    const struct {
        expr_node* node;
        const char* text;
        const char* console;
    } cases[] = {
        {constant(100), "100", ""},
        {constant(0), "0", ""},
        {constant(-1), "-1", ""},
        // Only the low 16 bits are written, as a signed number.
        {constant(65535), "-1", ""},
        {constant(70000), "4464", ""},
        {constant(32768), "-32768", ""},
        {frame_offset(-8), "-8", ""},
        {frame_offset(65528), "-8", ""},
        {label_node(4), "L%4", ""},
        {new_name_node("start"), "start", ""},
        // Sums, differences and negations nest without parentheses.
        {new_node(node_add, label_node(4), constant(-2)), "L%4+-2", ""},
        {new_node(node_sub, new_name_node("buf"), constant(3)), "buf-3", ""},
        {new_node(node_neg, constant(5), nullptr), "-5", ""},
        {new_node(node_neg, constant(-5), nullptr), "--5", ""},
        {new_node(node_add, new_node(node_add, new_name_node("a"), constant(1)),
                  new_node(node_neg, label_node(2), nullptr)),
         "a+1+-L%2", ""},
        // A node of another kind is reported and skipped; the rest is written.
        {new_node(node_mul, constant(2), constant(3)), "", illegal_constant},
        {new_node(node_add, constant(1), new_node(node_load_long, frame_offset(8), nullptr)), "1+",
         illegal_constant},
        {new_node(node_add, new_value_node(node_register, 3), constant(4)), "+4", illegal_constant},
        {new_node(node_sub, new_node(node_call, nullptr, nullptr),
                  new_node(node_seq, nullptr, nullptr)),
         "-", "DIAG - illegal constant node.\nDIAG - illegal constant node.\n"},
        {nullptr, "", illegal_constant},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(console_of([&] { write_constant(c.node); }), c.console) << c.text;
        EXPECT_EQ(take_asm(), c.text);
    }
}

// A displacement whose value is null is reported as an illegal constant. The register part is
// still written, so the text is (%a6) with no number in front.
TEST_F(WriterTest, DisplacementWithoutConstantIsReportedNotFollowed) {
    EXPECT_EQ(console_of([&] { write_operand(make_operand(mode_displacement, 6, 0, nullptr)); }),
              illegal_constant);
    EXPECT_EQ(take_asm(), "(%a6)");
}

// ---- Instruction lines --------------------------------------------------------------------

TEST_F(WriterTest, MnemonicOfEveryOpcode) {
    // Index = opcode; null where the code has no entry in the table.
    const char* const mnemonics[] = {
        "mov",  "mov",  "add",  "add",   "add",   "sub",   "sub", "sub",  "muls", "mulu",  // 0-9
        "divs", "divu", "and",  nullptr, "or",    nullptr, "eor", "asl",  "asr",  "jmp",   // 10-19
        "jsr",  "movm", "rts",  "bra",   "beq",   "bne",   "blt", "ble",  "bgt",  "bge",   // 20-29
        "bhi",  "bhs",  "blo",  "bls",   "tst",   "ext",   "lea", "swap", "neg",  "not",   // 30-39
        "cmp",  "clr",  "link", "unlk",  nullptr, "pea",   "cmp", "dc",                    // 40-47
    };
    // The table must cover exactly opcodes 0 to 47, the range the loop walks.
    static_assert(std::size(mnemonics) == 48);
    for (int16_t opc = 0; opc < 48; ++opc) {
        const char* expected = mnemonics[opc];
        // A mnemonic is written as a tab and its name. An opcode without an entry (13, 15 and 44
        // in the table) writes nothing and prints illegal_opcode.
        EXPECT_EQ(console_of([&] { write_mnemonic(opc); }), expected ? "" : illegal_opcode) << opc;
        EXPECT_EQ(take_asm(), expected ? std::string("\t") + expected : "") << opc;
    }
    // Codes below or past the table are reported just like the gaps inside it.
    for (int16_t opc : {-1, 48, 1000}) {
        EXPECT_EQ(console_of([&] { write_mnemonic(opc); }), illegal_opcode) << opc;
        EXPECT_EQ(take_asm(), "") << opc;
    }
}

// Lengths are byte counts: 1, 2 and 4 give .b, .w and .l. 0 gives no suffix and no message. Any
// other length, such as 3, 8 or -1, writes nothing and is reported.
TEST_F(WriterTest, LengthSuffixes) {
    const struct {
        int16_t length;
        const char* text;
        const char* console;
    } cases[] = {
        {0, "", ""},
        {1, ".b", ""},
        {2, ".w", ""},
        {4, ".l", ""},
        {3, "", illegal_length},
        {8, "", illegal_length},
        {-1, "", illegal_length},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(console_of([&] { write_length_suffix(c.length); }), c.console) << c.length;
        EXPECT_EQ(take_asm(), c.text) << c.length;
    }
}

// write_instruction writes the mnemonic, the suffix, a tab, the operands with a comma between
// them, and a newline. Each faulty piece is reported and skipped on its own, so opcode 13 with
// length 4 starts the line at .l. cmp and cmpi write their operands swapped: &5 then %d0 becomes
// %d0,&5. For opc_dc the directive comes from the length, and a length of 0 or 3 leaves only the
// operand, with no message.
TEST_F(WriterTest, InstructionLines) {
    operand* d0 = make_data_reg(0);
    operand* d1 = make_data_reg(1);
    operand* five = make_immediate(5);
    operand* seven = make_number_operand(7);
    // Mode 11 is no addressing mode. This operand is written as nothing and prints illegal_mode,
    // so only the comma and the other operand remain.
    operand* bad = make_operand(11, 0, 0, nullptr);
    const struct {
        int16_t opc;
        int16_t length;
        operand* first;
        operand* second;
        const char* text;
        const char* console;
    } cases[] = {
        {opc_move, 4, d0, frame_operand(-4), "\tmov.l\t%d0,-4(%a6)\n", ""},
        {opc_rts, 0, nullptr, nullptr, "\trts\n", ""},
        // Without a first operand nothing is written for the operands.
        {opc_rts, 0, nullptr, d0, "\trts\n", ""},
        // Compares take their operands the other way round.
        {opc_cmp, 4, five, d0, "\tcmp.l\t%d0,&5\n", ""},
        {opc_cmpi, 2, five, d0, "\tcmp.w\t%d0,&5\n", ""},
        {opc_sub, 4, five, d0, "\tsub.l\t&5,%d0\n", ""},
        {opc_moveq, 0, make_immediate(-1), d1, "\tmov\t&-1,%d1\n", ""},
        {opc_movem, 4, make_register_mask(0x00f8), &push_operand, "\tmovm.l\t&0x00f8,-(%a7)\n", ""},
        {opc_jsr, 0, make_name_operand("printf"), nullptr, "\tjsr\tprintf\n", ""},
        {opc_link, 0, make_addr_reg(6), make_immediate(-12), "\tlink\t%a6,&-12\n", ""},
        {opc_tst, 1, frame_operand(-1), nullptr, "\ttst.b\t-1(%a6)\n", ""},
        {opc_bra, 0, make_label_operand(12), nullptr, "\tbra\tL%12\n", ""},
        // Data inside the code: the directive comes from the length alone.
        {opc_dc, 1, seven, nullptr, "\tbyte\t7\n", ""},
        {opc_dc, 2, make_number_operand(-3), nullptr, "\tshort\t-3\n", ""},
        {opc_dc, 4, make_label_operand(12), nullptr, "\tlong\tL%12\n", ""},
        {opc_dc, 0, seven, nullptr, "\t7\n", ""},
        {opc_dc, 3, seven, nullptr, "\t7\n", ""},
        // Reported faults: the rest of the line is still written.
        {13, 4, d0, d1, ".l\t%d0,%d1\n", illegal_opcode},
        {15, 0, d0, nullptr, "\t%d0\n", illegal_opcode},
        {opc_label, 0, nullptr, nullptr, "\n", illegal_opcode},
        {opc_move, 3, d0, d1, "\tmov\t%d0,%d1\n", illegal_length},
        // Opcodes and lengths just past the legal ones, and negative ones.
        {opc_move, 8, d0, d1, "\tmov\t%d0,%d1\n", illegal_length},
        {opc_cmp, 5, five, d0, "\tcmp\t%d0,&5\n", illegal_length},
        {opc_move, -1, d0, d1, "\tmov\t%d0,%d1\n", illegal_length},
        {48, 0, d0, d1, "\t%d0,%d1\n", illegal_opcode},
        {64, 4, d0, d1, ".l\t%d0,%d1\n", illegal_opcode},
        {-1, 2, d0, nullptr, ".w\t%d0\n", illegal_opcode},
        {13, 3, nullptr, nullptr, "\n", "DIAG - illegal opcode.\nDIAG - illegal length field.\n"},
        {opc_move, 4, bad, d1, "\tmov.l\t,%d1\n", illegal_mode},
        {opc_cmp, 4, five, bad, "\tcmp.l\t,&5\n", illegal_mode},
    };
    // Each case writes one line, so take_asm returns exactly that line. When both opcode and
    // length are wrong, both messages appear, opcode first. opc_label passed here is an illegal
    // opcode, and only the newline is written.
    for (const auto& c : cases) {
        EXPECT_EQ(console_of([&] { write_instruction(c.opc, c.length, c.first, c.second); }),
                  c.console)
            << c.text;
        EXPECT_EQ(take_asm(), c.text);
    }
}

// The register operands of every mode and register as operands of instruction lines,
// and registers out of the range 0 to 7 written with all their digits.
TEST_F(WriterTest, RegisterOperandsOfInstructionLines) {
    // Registers are written with every digit of their value, so 8, 12 and -1 appear as %d8, %d12
    // and %d-1. Each operand is used alone in a tst and as both operands of a mov.
    const struct {
        int8_t mode;
        const char* before;
        const char* after;
    } modes[] = {
        {mode_data_reg, "%d", ""},           {mode_addr_reg, "%a", ""},
        {mode_addr_indirect, "(%a", ")"},    {mode_post_increment, "(%a", ")+"},
        {mode_pre_decrement, "-(%a", ")"},
    };
    for (const auto& m : modes) {
        for (int8_t reg : {0, 1, 2, 3, 4, 5, 6, 7, 8, 12, -1}) {
            operand* op = make_operand(m.mode, reg, 0, nullptr);
            const std::string text = m.before + std::to_string(reg) + m.after;
            write_instruction(opc_tst, 2, op, nullptr);
            write_instruction(opc_move, 4, op, op);
            EXPECT_EQ(take_asm(), "\ttst.w\t" + text + "\n\tmov.l\t" + text + "," + text + "\n");
        }
    }
}

// Numbers at the edges of each way of writing them: below a thousand, in two groups
// of up to three digits (the last with its zeros) with either sign, and the longer
// ones.
TEST_F(WriterTest, NumbersOfEveryLength) {
    // The values straddle every change of digit count and sign, up to the int32_t limits, and each
    // must match std::to_string. The lowest is written -2147483647 - 1 because 2147483648 does not
    // fit an int literal.
    for (int32_t value : {0, 9, 10, 99, 100, 101, 999, 1000, 1001, 1009, 9999, 10000, 10001, 65535,
                          99999, 100000, 100010, 100099, 123456, 999999, 1000000, -1, -9, -10,
                          -99, -100, -999, -1000, -1001, -9999, -10000, -100000, -123456, -999999,
                          -1000000, 2147483647, -2147483647 - 1}) {
        write_numbered_label(value);
        EXPECT_EQ(take_asm(), "L%" + std::to_string(value) + ":\n");
    }
}

// A named label is its name and a colon. A numbered label gets L% and keeps values past 16 bits,
// as 40000 shows.
TEST_F(WriterTest, Labels) {
    write_named_label("main");
    write_numbered_label(12);
    write_numbered_label(40000);
    EXPECT_EQ(take_asm(), "main:\nL%12:\nL%40000:\n");
}

// Lines are put together in the writer's buffer; those that reach its end continue
// in the next buffer without a character lost, repeated or reordered.
TEST_F(WriterTest, LinesRunOnAcrossTheBufferEnd) {
    // Twenty thousand rounds of four kinds of line. EXPECT_GT keeps the text longer than three
    // times 65536 bytes, so it crosses the buffer end at many different points within a line.
    std::string expected;
    for (int32_t i = 0; i < 20000; ++i) {
        write_numbered_label(100000 + i);
        // Immediates are 16-bit values, hence the cast. i stays below 32768 and -i above -32768,
        // so both are written unchanged.
        write_instruction(opc_move, 4, make_immediate(static_cast<int16_t>(i)), frame_operand(-i));
        write_instruction(opc_jsr, 0, make_name_operand("a_long_function_name"), nullptr);
        // Each round closes its byte line at once, so every round ends with a full byte line.
        write_data_byte(static_cast<int16_t>(i % 256));
        end_data_line();
        expected += "L%" + std::to_string(100000 + i) + ":\n\tmov.l\t&" + std::to_string(i) + "," +
                    std::to_string(-i) + "(%a6)\n\tjsr\ta_long_function_name\n\tbyte\t" +
                    std::to_string(i % 256) + "\n";
    }
    EXPECT_GT(expected.size(), 3u * 65536u);
    EXPECT_EQ(take_asm(), expected);
}

// ---- Data lines -----------------------------------------------------------------------------

TEST_F(WriterTest, LinesHoldTwelveBytesEightShortsFiveLongsSevenLabels) {
    // The twelfth byte fills the line and the thirteenth starts a new one. That line stays open,
    // without its newline, until end_data_line.
    for (int16_t v = 1; v <= 13; ++v)
        write_data_byte(v);
    EXPECT_EQ(take_asm(), "\tbyte\t1,2,3,4,5,6,7,8,9,10,11,12\n\tbyte\t13");
    end_data_line();
    EXPECT_EQ(take_asm(), "\n");

    // A short line holds eight values, so the ninth starts a new line. The -1 first checks that a
    // negative short keeps its sign.
    write_data_short(-1);
    for (int16_t v = 2; v <= 9; ++v)
        write_data_short(v);
    end_data_line();
    EXPECT_EQ(take_asm(), "\tshort\t-1,2,3,4,5,6,7,8\n\tshort\t9\n");

    // A long line holds five values, so the sixth wraps; values at both 16-bit limits keep their
    // sign.
    for (int16_t v : {100, -100, 32767, -32768, 0, 7})
        write_data_long(v);
    end_data_line();
    EXPECT_EQ(take_asm(), "\tlong\t100,-100,32767,-32768,0\n\tlong\t7\n");

    // A label line holds seven labels, so the eighth wraps.
    for (int32_t label = 1; label <= 8; ++label)
        write_data_label(label);
    end_data_line();
    EXPECT_EQ(take_asm(), "\tlong\tL%1,L%2,L%3,L%4,L%5,L%6,L%7\n\tlong\tL%8\n");
}

// Bytes keep only their low eight bits, read unsigned. -1 is 255, 256 is 0, -128 is 128, and 1000
// is 1000 - 3*256 = 232.
TEST_F(WriterTest, ByteValuesAreTheirLowEightBitsUnsigned) {
    for (int16_t v : {-1, 255, 256, -128, 1000, 0})
        write_data_byte(v);
    end_data_line();
    EXPECT_EQ(take_asm(), "\tbyte\t255,255,0,128,232,0\n");
}

// A change of kind ends the open line even after a single item, so each item here gets a line of
// its own.
TEST_F(WriterTest, KindsNeverShareALine) {
    write_data_byte(1);
    write_data_short(2);
    write_data_long(3);
    write_data_byte(4);
    write_data_label(5);
    write_data_short(6);
    end_data_line();
    EXPECT_EQ(take_asm(), "\tbyte\t1\n\tshort\t2\n\tlong\t3\n\tbyte\t4\n\tlong\tL%5\n\tshort\t6\n");
}

// Longs, labels and addresses join the same long line. The line breaks by column, not by count,
// and the column limit depends on the item that comes next.
TEST_F(WriterTest, LongsLabelsAndAddressesShareTheLongKind) {
    symbol a{nullptr, "a", storage_global, 0, nullptr, nullptr};
    // Columns: 25, 31, 43, 55, then 65 is past the label limit 58.
    write_data_long(1);
    write_data_label(3);
    write_data_address(&a, 0);
    write_data_address(&a, 0);
    write_data_long(2);
    write_data_label(4);
    end_data_line();
    EXPECT_EQ(take_asm(), "\tlong\t1,L%3,a+0,a+0,2\n\tlong\tL%4\n");

    // After a label (column 22) four longs still fit under 56.
    write_data_label(1);
    for (int16_t v = 2; v <= 6; ++v)
        write_data_long(v);
    end_data_line();
    EXPECT_EQ(take_asm(), "\tlong\tL%1,2,3,4,5\n\tlong\t6\n");

    // Four longs reach column 55, past the limit 54 of a one-letter address.
    for (int16_t v = 1; v <= 4; ++v)
        write_data_long(v);
    write_data_address(&a, 0);
    end_data_line();
    EXPECT_EQ(take_asm(), "\tlong\t1,2,3,4\n\tlong\ta+0\n");
}

// The cases set how many addresses fit a line: a name of 1 letter fits four; 2 and 5 letters fit
// three; 6 and 14 fit two; 15 and 19 fit one.
TEST_F(WriterTest, AddressesPerLineDependOnNameLength) {
    const struct {
        int16_t storage;
        size_t name_length;
        int per_line;
    } cases[] = {
        {storage_global, 1, 4},
        {storage_global, 2, 3},
        {storage_global, 5, 3},
        {storage_global, 6, 2},
        {storage_external, 14, 2},
        {storage_external, 15, 1},
        {storage_global, 19, 1},
        // The label form of a static object is measured by its name as well.
        {storage_static, 1, 4},
        {storage_static, 6, 2},
        {storage_static, 15, 1},
    };
    for (const auto& c : cases) {
        const std::string name(c.name_length, 'x');
        // A static object is written by its label, L%9, taken from the number given here. Globals
        // and externals are written by name.
        symbol object{nullptr, name.c_str(), c.storage, 9, nullptr, nullptr};
        const std::string item = c.storage == storage_static ? "L%9+0" : name + "+0";
        std::string expected;
        for (int i = 0; i < 5; ++i) {
            // Five items, with a new line every per_line items. With per_line 2, for example, the
            // lines hold 2, 2 and 1.
            expected += i % c.per_line == 0 ? (i == 0 ? "\tlong\t" : "\n\tlong\t") : ",";
            expected += item;
        }
        expected += "\n";
        for (int i = 0; i < 5; ++i)
            write_data_address(&object, 0);
        end_data_line();
        EXPECT_EQ(take_asm(), expected) << c.name_length << " storage " << c.storage;
    }
}

// An address is the symbol's name, or L% and its number for a static object, then the offset with
// its sign. So zero is written +0, and negatives down to -32768 keep their minus.
TEST_F(WriterTest, AddressForms) {
    symbol buf{nullptr, "buf", storage_global, 0, nullptr, nullptr};
    symbol ext{nullptr, "ext", storage_external, 0, nullptr, nullptr};
    symbol local{nullptr, "table", storage_static, 3, nullptr, nullptr};
    const struct {
        const symbol* object;
        int16_t offset;
        const char* text;
    } cases[] = {
        {&buf, 0, "\tlong\tbuf+0\n"},         {&buf, -4, "\tlong\tbuf-4\n"},
        {&buf, 32767, "\tlong\tbuf+32767\n"}, {&buf, -32768, "\tlong\tbuf-32768\n"},
        {&ext, 2, "\tlong\text+2\n"},         {&local, 8, "\tlong\tL%3+8\n"},
        {&local, -2, "\tlong\tL%3-2\n"},
    };
    for (const auto& c : cases) {
        write_data_address(c.object, c.offset);
        end_data_line();
        EXPECT_EQ(take_asm(), c.text);
    }
}

// A name longer than half the writer's buffer is written whole, with its offset after
// it, and the line after it begins anew; a run of addresses crosses the buffer's end.
TEST_F(WriterTest, AddressesWithLongNamesAndAcrossTheBufferEnd) {
    // The long name breaks the line both before and after it, so buf+1 and buf+2 each stand on a
    // line of their own.
    const std::string long_name(40000, 'n');
    symbol big{nullptr, long_name.c_str(), storage_global, 0, nullptr, nullptr};
    symbol buf{nullptr, "buf", storage_global, 0, nullptr, nullptr};
    write_data_address(&buf, 1);
    write_data_address(&big, -3);
    write_data_address(&buf, 2);
    end_data_line();
    EXPECT_EQ(take_asm(), "\tlong\tbuf+1\n\tlong\t" + long_name + "-3\n\tlong\tbuf+2\n");
    std::string expected;
    // Each address gets its own line, and the run goes past three times 65536 bytes, so lines
    // cross the buffer end.
    for (int16_t i = 0; i < 20000; ++i) {
        write_data_address(&buf, i);
        end_data_line();
        expected += "\tlong\tbuf+" + std::to_string(i) + "\n";
    }
    EXPECT_GT(expected.size(), 3u * 65536u);
    EXPECT_EQ(take_asm(), expected);
}

// write_space ends the open byte line and writes the count as it is, 0 and 100000 included. The
// byte after it opens a new line.
TEST_F(WriterTest, SpaceClosesTheOpenLine) {
    write_data_byte(1);
    write_space(10);
    write_space(100000);
    write_space(0);
    write_data_byte(2);
    end_data_line();
    end_data_line();  // nothing open: nothing written
    EXPECT_EQ(take_asm(), "\tbyte\t1\n\tspace\t10\n\tspace\t100000\n\tspace\t0\n\tbyte\t2\n");
}

// ---- Sections -------------------------------------------------------------------------------

TEST_F(WriterTest, SectionsAreWrittenOnceEachTimeTheyChange) {
    // A section line is written only when the section really changes. Repeated switches to the
    // current section write nothing.
    switch_to_data();
    switch_to_data();
    write_data_byte(1);
    switch_to_data();  // already in data: the open line goes on
    write_data_byte(2);
    switch_to_text();  // a switch closes the open line
    switch_to_text();
    switch_to_data();
    end_data_line();
    EXPECT_EQ(take_asm(), "\tdata\t2\n\tbyte\t1,2\n\ttext\n\tdata\t2\n");
}

// reset_writer_state forgets the current section and the open data line, and empties the
// instruction list. The pending rts is never written, the open byte line gets no newline, and the
// next switch writes its section line again.
TEST_F(WriterTest, EveryAssemblyFileGetsItsOwnSectionLines) {
    switch_to_data();
    write_data_byte(1);
    emit_instruction(opc_rts, 0, nullptr, nullptr);
    EXPECT_EQ(take_asm(), "\tdata\t2\n\tbyte\t1");
    reset_writer_state();  // a new assembly file begins: nothing carries over
    EXPECT_EQ(instruction_list.head, nullptr);
    switch_to_data();
    switch_to_text();
    EXPECT_EQ(take_asm(), "\tdata\t2\n\ttext\n");
    reset_writer_state();
    switch_to_text();
    EXPECT_EQ(take_asm(), "\ttext\n");
}

// ---- String literals ------------------------------------------------------------------------

TEST_F(LiteralPoolTest, EqualLiteralsGetTwoLabelsAndTheNewestIsWrittenFirst) {
    // Each new_literal takes the next number from label_counter, even for a text already pooled,
    // so equal texts get 7 and 8 and the counter ends at 9. The dump enters text, writes the
    // newest first and empties the pool, so a second dump writes nothing.
    label_counter = 7;
    EXPECT_EQ(new_literal("ab"), 7);
    EXPECT_EQ(new_literal("ab"), 8);
    EXPECT_EQ(label_counter, 9);
    // Outside any pool_scope, literals go to the global pool.
    EXPECT_EQ(&selected_pool(), &global_pool);
    dump_literal_pool();
    EXPECT_EQ(take_asm(), "\ttext\nL%8:\n\tbyte\t97,98,0\nL%7:\n\tbyte\t97,98,0\n");
    EXPECT_EQ(literal_pool, nullptr);
    dump_literal_pool();
    EXPECT_EQ(take_asm(), "");
}

// A literal is read as a C string: "a\0b" stops after the a, and the empty text is just its 0.
// "hello, world" has twelve characters, so its 0 starts a second line.
TEST_F(LiteralPoolTest, TextsEndAtTheirFirstZeroCharacter) {
    label_counter = 1;
    new_literal("");
    new_literal("a\0b");
    new_literal("\xff");
    new_literal("hello, world");
    dump_literal_pool();
    EXPECT_EQ(take_asm(),
              "\ttext\n"
              "L%4:\n\tbyte\t104,101,108,108,111,44,32,119,111,114,108,100\n\tbyte\t0\n"
              "L%3:\n\tbyte\t255,0\n"
              "L%2:\n\tbyte\t97,0\n"
              "L%1:\n\tbyte\t0\n");
}

// Literals of every byte value and of lengths around the twelve values of a line are
// written as the same lines that writing their bytes one at a time makes.
TEST_F(LiteralPoolTest, BytesOfALiteralAreTheLinesOfItsBytesWrittenSingly) {
    // Bytes run from 255 down to 1, since 0 would end the text. The lengths 10, 11, 12, 23 and 24
    // end just before, at and just past a twelve-byte line break once the 0 is added.
    std::string every_byte;
    for (int value = 255; value >= 1; --value)
        every_byte += static_cast<char>(value);
    std::vector<std::string> texts = {every_byte};
    for (size_t length : {10u, 11u, 12u, 23u, 24u})
        texts.push_back(std::string(length, static_cast<char>('a' + length % 26)));
    // The text section is entered, and its line taken away, ahead of time. The dump then writes no
    // section line, and its output is the label and the bytes alone.
    switch_to_text();
    take_asm();
    for (const std::string& text : texts) {
        for (char c : text)
            write_data_byte(static_cast<unsigned char>(c));
        write_data_byte(0);
        end_data_line();
        const std::string expected = take_asm();
        // Resetting the counter makes every literal L%5. Each dump empties the pool, so each round
        // writes exactly one literal.
        label_counter = 5;
        new_literal(text.c_str());
        dump_literal_pool();
        EXPECT_EQ(take_asm(), "L%5:\n" + expected) << text.size();
    }
}

// A pool of many literals fills the buffer several times over; each line continues
// in the next buffer without a character lost or repeated.
TEST_F(LiteralPoolTest, LiteralsRunOnAcrossTheBufferEnd) {
    // Each literal goes in front of the text built so far, since the dump writes the newest first.
    // Seventeen letters and the 0 make a full line of twelve and one of six.
    label_counter = 0;
    std::string expected;
    for (int32_t i = 0; i < 3000; ++i) {
        new_literal("abcdefghijklmnopq");
        expected = "L%" + std::to_string(i) +
                   ":\n\tbyte\t97,98,99,100,101,102,103,104,105,106,107,108\n"
                   "\tbyte\t109,110,111,112,113,0\n" + expected;
    }
    dump_literal_pool();
    EXPECT_GT(expected.size(), 3u * 65536u);
    EXPECT_EQ(take_asm(), "\ttext\n" + expected);
}

// An empty pool does not even switch to text, so current_section stays section_none.
TEST_F(LiteralPoolTest, EmptyPoolWritesNothing) {
    dump_literal_pool();
    EXPECT_EQ(take_asm(), "");
    EXPECT_EQ(current_section, section_none);
}

// The dump closes the open data byte line and enters text before the first label. A
// data_line_column of 0 afterwards shows that no data line is left open.
TEST_F(LiteralPoolTest, WrittenInTheTextSectionAfterOpenData) {
    label_counter = 20;
    switch_to_data();
    write_data_byte(5);
    new_literal("x");
    dump_literal_pool();
    EXPECT_EQ(take_asm(), "\tdata\t2\n\tbyte\t5\n\ttext\nL%20:\n\tbyte\t120,0\n");
    EXPECT_EQ(data_line_column, 0);
}

// A literal made while the local pool is selected is still written after release_local_pool. The
// console output of the release is captured and not checked.
TEST_F(LiteralPoolTest, LiteralOfAFunctionOutlivesItsLocalPool) {
    label_counter = 3;
    {
        const pool_scope in_function(local_pool);
        EXPECT_EQ(new_literal("kept"), 3);
        EXPECT_EQ(&selected_pool(), &local_pool);
        console_of([] { release_local_pool(); });
    }
    dump_literal_pool();
    EXPECT_EQ(take_asm(), "\ttext\nL%3:\n\tbyte\t107,101,112,116,0\n");
}

// ---- The instruction list --------------------------------------------------------------------

TEST_F(InstructionListTest, EmittedInstructionsKeepCopiesOfTheirOperands) {
    // Changes made to the caller's operands after emit_instruction do not reach the flushed line,
    // because the entry holds copies. Even giving destination a new value node leaves the copy
    // with the old one.
    operand* source = make_data_reg(0);
    operand* destination = frame_operand(-4);
    instruction* entry = emit_instruction(opc_move, 4, source, destination);
    EXPECT_NE(entry->operand1, source);
    EXPECT_NE(entry->operand2, destination);
    source->mode = mode_addr_reg;
    source->reg = 5;
    destination->reg = 2;
    destination->value = constant(99);
    flush_instructions();
    EXPECT_EQ(take_asm(), "\tmov.l\t%d0,-4(%a6)\n");
}

TEST_F(InstructionListTest, ConstantNodesAreSharedWithTheCopies) {
    // The peephole pass changes constants in place through the copies.
    operand* amount = make_immediate(3);
    instruction* entry = emit_instruction(opc_add, 4, amount, make_data_reg(0));
    EXPECT_EQ(entry->operand1->value, amount->value);
    // The change made through the caller's node shows in the flushed line, 8 instead of 3.
    amount->value->value = 8;
    flush_instructions();
    EXPECT_EQ(take_asm(), "\tadd.l\t&8,%d0\n");
}

// emit_instruction and emit_label append at the tail and link prev and next both ways. A label
// entry gets opc_label, its number in label, length 0 and no operands.
TEST_F(InstructionListTest, EntriesAreLinkedInOrder) {
    instruction* first = emit_instruction(opc_move, 4, make_data_reg(0), make_data_reg(1));
    instruction* label = emit_label(12);
    instruction* last = emit_instruction(opc_rts, 0, nullptr, nullptr);
    EXPECT_EQ(instruction_list.head, first);
    EXPECT_EQ(instruction_list.tail, last);
    EXPECT_EQ(first->prev, nullptr);
    EXPECT_EQ(first->next, label);
    EXPECT_EQ(label->prev, first);
    EXPECT_EQ(label->next, last);
    EXPECT_EQ(last->prev, label);
    EXPECT_EQ(last->next, nullptr);
    EXPECT_EQ(last->operand1, nullptr);
    EXPECT_EQ(last->operand2, nullptr);

    EXPECT_EQ(label->opcode, opc_label);
    EXPECT_EQ(label->label, 12);
    EXPECT_EQ(label->length, 0);
    EXPECT_EQ(label->operand1, nullptr);
    EXPECT_EQ(label->operand2, nullptr);
}

// flush writes the entries in list order, a label entry as its label line, prints nothing, and
// leaves the list empty.
TEST_F(InstructionListTest, FlushWritesLabelLinesBetweenInstructions) {
    emit_instruction(opc_move, 4, make_data_reg(0), make_data_reg(1));
    emit_label(12);
    emit_instruction(opc_rts, 0, nullptr, nullptr);
    EXPECT_EQ(console_of([] { flush_instructions(); }), "");
    EXPECT_EQ(take_asm(), "\tmov.l\t%d0,%d1\nL%12:\n\trts\n");
    EXPECT_EQ(instruction_list.head, nullptr);
}

// In a list, an entry the writer cannot write is reported as it is on its own and
// the lines after it follow; a label entry is a label line whatever its length.
TEST_F(InstructionListTest, FaultyEntriesOfAListAreReportedAndPassed) {
    // Opcode 13 writes only its suffix and operand. The label entry with length 9 still gives L%7:
    // without a message, while the move with length 9 reports its length. So the two DIAG lines
    // come in this order.
    emit_instruction(opc_move, 4, make_data_reg(0), make_data_reg(1));
    emit_instruction(13, 4, make_data_reg(2), nullptr);
    emit_label(7)->length = 9;
    emit_instruction(opc_move, 9, make_data_reg(3), make_data_reg(4));
    emit_instruction(opc_rts, 0, nullptr, nullptr);
    EXPECT_EQ(console_of([] { flush_instructions(); }), std::string(illegal_opcode) + illegal_length);
    EXPECT_EQ(take_asm(), "\tmov.l\t%d0,%d1\n.l\t%d2\nL%7:\n\tmov\t%d3,%d4\n\trts\n");
}

TEST_F(InstructionListTest, FlushingAnEmptyListWritesNothing) {
    flush_instructions();
    EXPECT_EQ(take_asm(), "");
    EXPECT_EQ(instruction_list.head, nullptr);
}

TEST_F(InstructionListTest, SecondFunctionStartsAFreshList) {
    // The first function's entries live in the local pool and are gone after it;
    // the list is emptied whole, its tail with its head, so that appending never
    // reaches them.
    const pool_scope in_function(local_pool);
    emit_instruction(opc_unlk, 0, make_addr_reg(6), nullptr);
    emit_instruction(opc_rts, 0, nullptr, nullptr);
    // The list is flushed before the local pool is released, so the first function's lines are
    // already written.
    flush_instructions();
    EXPECT_EQ(instruction_list.head, nullptr);
    EXPECT_EQ(instruction_list.tail, nullptr);
    console_of([] { release_local_pool(); });

    instruction* first = emit_label(5);
    EXPECT_EQ(instruction_list.head, first);
    EXPECT_EQ(instruction_list.tail, first);
    EXPECT_EQ(first->prev, nullptr);
    EXPECT_EQ(first->next, nullptr);
    instruction* second = emit_instruction(opc_rts, 0, nullptr, nullptr);
    EXPECT_EQ(first->next, second);
    EXPECT_EQ(second->prev, first);
    flush_instructions();
    // The first function's lines, flushed before its entries were released, come ahead of the
    // second function's.
    EXPECT_EQ(take_asm(), "\tunlk\t%a6\n\trts\nL%5:\n\trts\n");
}

}  // namespace
