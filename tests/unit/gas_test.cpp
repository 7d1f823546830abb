// The translator to GNU assembler syntax: each kc68 line of the tables below is
// written as kc68's assembly writer prints it, and the GNU line beside it was
// worked out by hand. The translated lines must also assemble for a plain 68000,
// which is checked with the m68k assembler when it is installed.
#include "gas/gas.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Pairs one kc68 line with the GNU line expected for it; in the rejected table the second field
// holds instead the reason the line must be refused, which only shows in the trace message.
struct line_pair {
    // One line without its line end, as handed to translate_lines.
    const char* kc68;
    // The expected output without its line end, which expect_translations adds; an empty string
    // means the line becomes a blank line, as with "space 0" and comments.
    const char* gnu;
};

// Instruction lines.
const line_pair instructions[] = {
    // moves: sized moves keep their size; the sizeless move is the quick one
    {"\tmov.l\t%d0,-4(%a6)", "\tmove.l\t%d0,-4(%a6)"},
    {"\tmov.b\t-1(%a6),%d0", "\tmove.b\t-1(%a6),%d0"},
    {"\tmov.w\t&7,%a0", "\tmove.w\t#7,%a0"},
    {"\tmov\t&0,%d0", "\tmoveq\t#0,%d0"},
    {"\tmov\t&-128,%d7", "\tmoveq\t#-128,%d7"},
    {"\tmov\t&127,%d1", "\tmoveq\t#127,%d1"},
    {"\tmov.l\t&128,%d1", "\tmove.l\t#128,%d1"},
    {"\tmov.l\t(%a7)+,%d1", "\tmove.l\t(%a7)+,%d1"},
    {"\tmov.l\t%d0,-(%a7)", "\tmove.l\t%d0,-(%a7)"},
    {"\tmov.l\t(%a0),%d0", "\tmove.l\t(%a0),%d0"},
    {"\tmov.l\t%a0,%d2", "\tmove.l\t%a0,%d2"},
    // immediates of label and name addresses
    {"\tmov.l\t&L%3,-(%a7)", "\tmove.l\t#.L3,-(%a7)"},
    {"\tmov.l\t&f,%a2", "\tmove.l\t#f,%a2"},
    {"\tmov.l\t&buf+4,%a0", "\tmove.l\t#buf+4,%a0"},
    {"\tmov.l\t&--3,%d0", "\tmove.l\t#--3,%d0"},
    // absolute operands with sums, differences and negative terms
    {"\tmov.l\tL%4+-2,%d0", "\tmove.l\t.L4+-2,%d0"},
    {"\tmov.l\tbuf-4,%d0", "\tmove.l\tbuf-4,%d0"},
    {"\tmov.l\t%d0,count", "\tmove.l\t%d0,count"},
    {"\tmov.b\t%d0,L%9+1", "\tmove.b\t%d0,.L9+1"},
    // displacement and indexed modes
    {"\tmov.l\t8(%a6),%d3", "\tmove.l\t8(%a6),%d3"},
    {"\tmov.l\t0(%a2,%d3.l),%d0", "\tmove.l\t0(%a2,%d3.l),%d0"},
    {"\tmov.w\t-2(%a1,%a3.l),%d1", "\tmove.w\t-2(%a1,%a3.l),%d1"},
    {"\tmov.l\tL%7(%d1,%pc),%d0", "\tmove.l\t.L7(%pc,%d1),%d0"},
    // arithmetic; GNU picks the quick, immediate and address forms itself
    {"\tadd.l\t&12,%d0", "\tadd.l\t#12,%d0"},
    {"\tadd.l\t&1,%d0", "\tadd.l\t#1,%d0"},
    {"\tadd.w\t&8,%a7", "\tadd.w\t#8,%a7"},
    {"\tadd.w\t&100,%a7", "\tadd.w\t#100,%a7"},
    {"\tadd.l\t&L%3,%a0", "\tadd.l\t#.L3,%a0"},
    {"\tadd.l\t%d1,%d0", "\tadd.l\t%d1,%d0"},
    {"\tadd.b\t&1,c", "\tadd.b\t#1,c"},
    {"\tsub.l\t&4,%d0", "\tsub.l\t#4,%d0"},
    {"\tsub.l\t-8(%a6),%d1", "\tsub.l\t-8(%a6),%d1"},
    {"\tand.l\t&255,%d0", "\tand.l\t#255,%d0"},
    {"\tor.b\t%d1,-1(%a6)", "\tor.b\t%d1,-1(%a6)"},
    {"\teor.l\t%d1,%d0", "\teor.l\t%d1,%d0"},
    {"\tneg.l\t%d0", "\tneg.l\t%d0"},
    {"\tnot.w\t%d1", "\tnot.w\t%d1"},
    {"\tmuls\t&10,%d0", "\tmuls.w\t#10,%d0"},
    {"\tmulu\t%d1,%d0", "\tmulu.w\t%d1,%d0"},
    {"\tdivs\ts,%d0", "\tdivs.w\ts,%d0"},
    {"\tdivu\t-2(%a6),%d0", "\tdivu.w\t-2(%a6),%d0"},
    {"\tasl.l\t&3,%d0", "\tasl.l\t#3,%d0"},
    {"\tasr.l\t%d1,%d0", "\tasr.l\t%d1,%d0"},
    {"\tasl.w\t&8,%d2", "\tasl.w\t#8,%d2"},
    {"\text.w\t%d0", "\text.w\t%d0"},
    {"\text.l\t%d0", "\text.l\t%d0"},
    {"\tswap\t%d0", "\tswap\t%d0"},
    // compares: kc68 writes the destination first, GNU the source first
    {"\tcmp.l\t%d0,&5", "\tcmp.l\t#5,%d0"},
    {"\tcmp.w\t%a1,&3", "\tcmp.w\t#3,%a1"},
    {"\tcmp.l\t%d0,b", "\tcmp.l\tb,%d0"},
    {"\tcmp.l\t%d0,%d1", "\tcmp.l\t%d1,%d0"},
    {"\tcmp.b\t%d2,-1(%a6)", "\tcmp.b\t-1(%a6),%d2"},
    {"\tcmp.l\t%d0,(%a0)+", "\tcmp.l\t(%a0)+,%d0"},
    {"\tcmp.l\t%a2,&L%5", "\tcmp.l\t#.L5,%a2"},
    {"\ttst.l\t%d0", "\ttst.l\t%d0"},
    {"\ttst.b\t-1(%a6)", "\ttst.b\t-1(%a6)"},
    {"\tclr.l\t-(%a7)", "\tclr.l\t-(%a7)"},
    {"\tclr.l\t-4(%a6)", "\tclr.l\t-4(%a6)"},
    // addresses, calls and frames
    {"\tlea\t-4(%a6),%a0", "\tlea\t-4(%a6),%a0"},
    {"\tpea\t5", "\tpea\t5"},
    {"\tpea\t-3", "\tpea\t-3"},
    {"\tjsr\tprintf", "\tjsr\tprintf"},
    {"\tjsr\t(%a2)", "\tjsr\t(%a2)"},
    {"\tjsr\tc%switch", "\tjsr\tc.switch"},
    {"\tjmp\t(%a0)", "\tjmp\t(%a0)"},
    {"\tlink\t%a6,&-8", "\tlink\t%a6,#-8"},
    {"\tlink\t%a6,&0", "\tlink\t%a6,#0"},
    {"\tunlk\t%a6", "\tunlk\t%a6"},
    {"\trts", "\trts"},
    // register masks are passed on as the raw mask word
    {"\tmovm.l\t&0x1c00,-(%a7)", "\tmovem.l\t#0x1c00,-(%a7)"},
    {"\tmovm.l\t(%a7)+,&0x0038", "\tmovem.l\t(%a7)+,#0x0038"},
    {"\tmovm.l\t&0x0020,-(%a7)", "\tmovem.l\t#0x0020,-(%a7)"},
    // every branch, in the span-dependent form the assembler sizes by distance
    {"\tbra\tL%4", "\tjbra\t.L4"},
    {"\tbeq\tL%5", "\tjbeq\t.L5"},
    {"\tbne\tL%5", "\tjbne\t.L5"},
    {"\tblt\tL%5", "\tjblt\t.L5"},
    {"\tble\tL%5", "\tjble\t.L5"},
    {"\tbgt\tL%5", "\tjbgt\t.L5"},
    {"\tbge\tL%5", "\tjbge\t.L5"},
    {"\tbhi\tL%5", "\tjbhi\t.L5"},
    {"\tbhs\tL%5", "\tjbcc\t.L5"},
    {"\tblo\tL%5", "\tjbcs\t.L5"},
    {"\tbls\tL%5", "\tjbls\t.L5"},
};

// Label, section, data and comment lines.
const line_pair other_lines[] = {
    {"main:", "main:"},
    {"L%12:", ".L12:"},
    {"c%switch:", "c.switch:"},
    {"$tmp:", "$tmp:"},
    {"\ttext", "\t.text"},
    {"\tglobal\tmain", "\t.globl\tmain"},
    {"\tglobal\tc%switch", "\t.globl\tc.switch"},
    {"\tbyte\t97,98,0", "\t.byte\t97,98,0"},
    {"\tbyte\t255", "\t.byte\t255"},
    {"\tshort\t-1,300", "\t.word\t-1,300"},
    {"\tlong\tL%3,1", "\t.long\t.L3,1"},
    {"\tlong\t0,L%5", "\t.long\t0,.L5"},
    {"\tlong\tbuf+0,buf-4,L%3+8", "\t.long\tbuf+0,buf-4,.L3+8"},
    {"\tlong\t-5,32767,-32768", "\t.long\t-5,32767,-32768"},
    {"\tspace\t40", "\t.skip\t40"},
    {"\tspace\t0", ""},
    {"", ""},
    {"# a comment in a hand-written file", ""},
    {"\t# an indented comment", ""},
};

// Lines that are not forms kc68 writes, each with why it must be refused.
const line_pair rejected[] = {
    {"\tmov\t%d0,%d1", "a sizeless move is only the quick move"},
    {"\tmov\t&5,-4(%a6)", "the quick move needs a data register"},
    {"\tmov\t&L%3,%d0", "the quick move needs a number"},
    {"\tadd\t&1,%d0", "add needs a size"},
    {"\text.b\t%d0", "ext has no byte form"},
    {"\tmuls.l\t%d1,%d0", "muls is written without a size"},
    {"\tmov.q\t%d1,%d0", "no such size"},
    {"\tmov.ll\t%d1,%d0", "no such size"},
    {"\tfoo.l\t%d0", "unknown mnemonic"},
    {"\t.l\t%d0", "a line whose mnemonic is missing"},
    {"\tmov.l\t%d0", "too few operands"},
    {"\tneg.l\t%d0,%d1", "too many operands"},
    {"\trts\t%d0", "rts takes no operand"},
    {"\tbra\tL%-1", "the label of a break outside any loop"},
    {"\tmov.l\t%d8,%d0", "no register %d8"},
    {"\tmov.l\t%a0)+,%d0", "unbalanced parenthesis"},
    {"\tmov.l\t-(%a7)+,%d0", "no such mode"},
    {"\tmov.l\t8(%a6,%d1),%d0", "an index register without its .l"},
    {"\tmov.l\t8(%d1),%d0", "a displacement from a data register"},
    {"\tmov.l\t%d0,,%d1", "an empty operand"},
    {"\tmov.l\t%d0, %d1", "white space inside the operands"},
    {"\tmovm.l\t&28,-(%a7)", "a mask is written as four hex digits"},
    {"\tmovm.l\t%d3,-(%a7)", "movm without a mask"},
    {"\tmov.l\t&0x10,%d0", "hex numbers are only masks"},
    {"\tmov.l\t010,%d0", "GNU would read a leading zero as octal"},
    {"\tlong\tL%3+", "a dangling operator"},
    {"\tlong\t+3", "a leading plus"},
    {"\tlong\t3 4", "two values without a comma"},
    {"\tbyte\tL%3", "byte values are numbers"},
    {"\tshort\t1.5", "short values are whole numbers"},
    {"\tspace\t-4", "a negative space"},
    {"\tspace", "space without a count"},
    {"\tglobal\tL%3", "a numbered label is never global"},
    {"\tdata\t3", "only data 2 is written"},
    {"\ttext\t1", "text takes no argument"},
    {"\tjsr\tx%w", "the mapped name x.w would read as a word-sized operand"},
    {"main: rts", "a label line holds only the label"},
    {"mov.l\t%d0,%d1", "an instruction line begins with white space"},
    {"L%x:", "a numbered label needs a number"},
    {"1abc:", "a name cannot begin with a digit"},
};

// Ends every line with "\n", the last one too, so {"\trts"} becomes "\trts\n" and an empty vector
// gives empty text.
std::string join_lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

// The file name given here is what each error message begins with, as in "test.s:2: ".
gas_result translate_lines(const std::vector<std::string>& lines) {
    return translate_text(join_lines(lines), "test.s");
}

// Translates each pair on its own, so a failure names only its own line through SCOPED_TRACE. The
// pair must give no errors and exactly the GNU line plus one line end.
void expect_translations(const line_pair* begin, const line_pair* end) {
    for (const line_pair* pair = begin; pair != end; ++pair) {
        SCOPED_TRACE(pair->kc68);
        const gas_result result = translate_lines({pair->kc68});
        // gtest evaluates the streamed message only when the expectation fails, so front() is
        // reached only when errors holds at least one entry.
        EXPECT_TRUE(result.errors.empty()) << result.errors.front();
        // Even a line that translates to nothing still yields its own line end: "\tspace\t0"
        // becomes "\n".
        EXPECT_EQ(result.text, std::string(pair->gnu) + "\n");
    }
}

// Every instruction pair must translate without error to its GNU form.
TEST(GasTranslation, Instructions) {
    expect_translations(std::begin(instructions), std::end(instructions));
}

// Label, section, data and comment lines must translate to their GNU forms, blank lines included.
TEST(GasTranslation, LabelsSectionsAndData) {
    expect_translations(std::begin(other_lines), std::end(other_lines));
}

// Each rejected line sits second, between a valid "text" and "rts", so exactly one error tagged
// ":2:" shows both that the neighbours are accepted and that lines are counted from 1.
TEST(GasTranslation, RejectedLinesNameTheirLineNumber) {
    for (const line_pair& pair : rejected) {
        // The trace shows the refused line with its reason in parentheses.
        SCOPED_TRACE(std::string(pair.kc68) + " (" + pair.gnu + ")");
        const gas_result result = translate_lines({"\ttext", pair.kc68, "\trts"});
        // ASSERT_EQ returns from the whole test on failure, so the rejected lines after the first
        // failing one go unchecked in that run.
        ASSERT_EQ(result.errors.size(), 1u);
        EXPECT_TRUE(result.errors[0].starts_with("test.s:2: ")) << result.errors[0];
    }
}

// The first "data 2" turns into ".data" with ".balign 2" after a semicolon on the same line; the
// second, after a return to text, is a plain ".data".
TEST(GasTranslation, OnlyTheFirstDataDirectiveAligns) {
    const gas_result result =
        translate_lines({"\tdata\t2", "\tbyte\t1", "\ttext", "\tdata\t2", "\tbyte\t2"});
    EXPECT_TRUE(result.errors.empty());
    EXPECT_EQ(result.text, "\t.data; .balign 2\n\t.byte\t1\n\t.text\n\t.data\n\t.byte\t2\n");
}

TEST(GasTranslation, EveryErrorOfAFileIsReported) {
    const gas_result result = translate_lines({"\trts", "\tfoo", "\trts", "\tbar"});
    ASSERT_EQ(result.errors.size(), 2u);
    EXPECT_TRUE(result.errors[0].starts_with("test.s:2: ")) << result.errors[0];
    EXPECT_TRUE(result.errors[1].starts_with("test.s:4: ")) << result.errors[1];
}

// The output has exactly one line end per input line: a missing final line end is added ("\trts"
// gives "\trts\n"), blank lines are kept, and empty text stays empty.
TEST(GasTranslation, OneLineForEachLineWhateverTheLastLineEnd) {
    EXPECT_EQ(translate_text("\trts", "t.s").text, "\trts\n");
    EXPECT_EQ(translate_text("\n\n", "t.s").text, "\n\n");
    EXPECT_EQ(translate_text("", "t.s").text, "");
    // A line end of two characters is one line end; the carriage return is blank.
    EXPECT_EQ(translate_text("main:\r\n\trts\r\n", "t.s").text, "main:\n\trts\n");
}

// A message reads file:line: reason, then the line itself in quotes with its tabs written as \t.
TEST(GasTranslation, MessagesQuoteTheLine) {
    const gas_result result = translate_text("\tfoo\t%d0\n", "x.s");
    ASSERT_EQ(result.errors.size(), 1u);
    EXPECT_EQ(result.errors[0], "x.s:1: unknown mnemonic 'foo': '\\tfoo\\t%d0'");
}

// ---- With the GNU assembler ------------------------------------------------------------

// A scratch folder for the assembler's files, removed with what it holds.
struct scratch_folder {
    // Stays empty when mkdtemp fails, and the destructor then removes nothing.
    std::string path;
    scratch_folder() {
        // mkdtemp overwrites the trailing XXXXXX in place, so the template has to be a writable
        // array rather than a string literal.
        char name[] = "/tmp/gas_test.XXXXXX";
        if (::mkdtemp(name) != nullptr) path = name;
    }
    ~scratch_folder() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        if (!path.empty()) std::filesystem::remove_all(path, ignored);
    }
};

// std::system returns 0 only when the shell's command -v finds the assembler; its output is
// discarded.
bool have_assembler() {
    return std::system("command -v m68k-linux-gnu-as >/dev/null 2>&1") == 0;
}

// Translates and assembles the lines, with warnings (such as truncated values) as
// errors; the object file's name, or empty when a step failed.
std::string assemble(const scratch_folder& folder, const std::vector<std::string>& lines,
                     const std::string& name) {
    // Translation errors are recorded as test failures, but the text is still written and
    // assembled.
    const gas_result result = translate_lines(lines);
    EXPECT_TRUE(result.errors.empty());
    const std::string source = folder.path + "/" + name + ".s";
    const std::string object = folder.path + "/" + name + ".o";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the assembler reads it.
    std::ofstream(source) << result.text;
    // -m68000 makes the assembler refuse instructions and modes that the plain 68000 lacks, and
    // --fatal-warnings turns warnings into a nonzero exit. Both paths are single-quoted for the
    // shell.
    const std::string command =
        "m68k-linux-gnu-as -m68000 --fatal-warnings -o '" + object + "' '" + source + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return object;
}

// Puts every instruction and other line into one text section, then repeats the data lines in a
// data section, so that every translated form gets assembled.
TEST(GasAssembles, TheTablesAssembleForThe68000) {
    if (!have_assembler()) GTEST_SKIP() << "m68k-linux-gnu-as is missing";
    std::vector<std::string> lines = {"\ttext"};
    for (const line_pair& pair : instructions)
        lines.push_back(pair.kc68);
    for (const line_pair& pair : other_lines)
        lines.push_back(pair.kc68);
    lines.push_back("\tdata\t2");
    // Only the byte, short, long and space lines are repeated, so each data directive is also
    // assembled inside a data section.
    for (const line_pair& pair : other_lines) {
        const std::string_view kc68 = pair.kc68;
        if (kc68.starts_with("\tbyte") || kc68.starts_with("\tshort") ||
            kc68.starts_with("\tlong") || kc68.starts_with("\tspace"))
            lines.push_back(pair.kc68);
    }
    // The numbered labels that the tables refer to but do not define.
    for (const char* label : {"L%3:", "L%4:", "L%5:", "L%7:", "L%9:"})
        lines.push_back(label);
    // The folder and the files the assembler writes into it are removed when the test ends.
    scratch_folder folder;
    assemble(folder, lines, "table");
}

// Each branch kind appears twice before the gap: one forward to L%2 past 40000 bytes, one backward
// to the nearby L%1. After the gap, three branches go back over those 40000 bytes.
TEST(GasAssembles, BranchesReachPast32Kilobytes) {
    if (!have_assembler()) GTEST_SKIP() << "m68k-linux-gnu-as is missing";
    // A function of more than 32 KB (one switch of 30 000 cases makes one): a 68000
    // branch has a 16-bit displacement, so the far ones become jumps.
    std::vector<std::string> lines = {"\ttext", "f:", "L%1:"};
    for (const char* branch :
         {"bra", "beq", "bne", "blt", "ble", "bgt", "bge", "bhi", "bhs", "blo", "bls"}) {
        // These forward branches cross the whole 40000-byte gap, more than the 32767 bytes a
        // 16-bit displacement reaches.
        lines.push_back(std::string("\t") + branch + "\tL%2");
        // These backward branches stay short, so both the near and the far sizing of each mnemonic
        // get assembled.
        lines.push_back(std::string("\t") + branch + "\tL%1");
    }
    // "space 40000" becomes ".skip 40000" and places L%2 beyond the reach of a 16-bit
    // displacement.
    lines.insert(lines.end(), {"\tspace\t40000", "L%2:"});
    for (const char* branch : {"bra", "beq", "bls"})
        lines.push_back(std::string("\t") + branch + "\tL%1");
    lines.push_back("\trts");
    scratch_folder folder;
    assemble(folder, lines, "far");
}

// Both objects define .L1. After they are linked into one relocatable file, nm must list f and g
// but no .L1, which shows that numbered labels never become symbols.
TEST(GasAssembles, NumberedLabelsStayInTheirFile) {
    if (!have_assembler()) GTEST_SKIP() << "m68k-linux-gnu-as is missing";
    // Two separate compilations may both use L%1; only names are global.
    scratch_folder folder;
    const std::string first =
        assemble(folder, {"\ttext", "f:", "L%1:", "\tbra\tL%1", "\tglobal\tf"}, "first");
    const std::string second = assemble(
        folder, {"\ttext", "g:", "L%1:", "\tjsr\tf", "\tbra\tL%1", "\tglobal\tg"}, "second");
    const std::string combined = folder.path + "/both.o";
    const std::string symbols = folder.path + "/symbols";
    // ld -r merges the two objects without a full link; because of &&, nm runs only when ld
    // succeeds, and its listing goes to the symbols file.
    ASSERT_EQ(std::system(("m68k-linux-gnu-ld -r -o '" + combined + "' '" + first + "' '" + second +
                           "' && m68k-linux-gnu-nm '" + combined + "' > '" + symbols + "'")
                              .c_str()),
              0);
    std::ifstream listed(symbols);
    std::vector<std::string> names;
    // Reads whitespace-separated words, so addresses and type letters land in names alongside the
    // symbol names; only exact matches count below.
    for (std::string word; listed >> word;)
        names.push_back(word);
    EXPECT_NE(std::find(names.begin(), names.end(), "f"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "g"), names.end());
    // A ".L1" in the list would mean the numbered label had been written out as a symbol.
    EXPECT_EQ(std::find(names.begin(), names.end(), ".L1"), names.end());
}

}  // namespace
