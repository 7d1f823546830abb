// Large inputs: the buffered writer's own formatting, which every line of the
// assembly file and the listing passes through; label numbers above 32767 and 65535
// in every place a label is written; listing line numbers of a file of a million
// lines; and include files longer than 65536 lines, whose lines are never listed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "driver/driver.h"

namespace {

// The text a writer receives while the callable runs.
std::string written_by(const std::function<void(text_writer&)>& write) {
    static text_writer out;
    std::FILE* file = std::tmpfile();
    EXPECT_NE(file, nullptr);
    attach_writer(out, file);
    write(out);
    flush_writer(out);
    std::fflush(file);
    std::rewind(file);
    std::string text;
    for (int c; (c = std::fgetc(file)) != EOF;)
        text.push_back(static_cast<char>(c));
    close_writer(out);
    return text;
}

struct format_case {
    const char* expected;
    std::function<void(text_writer&)> write;
};

TEST(PutFormat, ConversionsFlagsAndWidths) {
    const format_case cases[] = {
        // The listing's line numbers: right-aligned in six columns, wider numbers
        // push the tab to the right.
        {"    12\t", [](text_writer& w) { put_format(w, "%6d\t", 12); }},
        {" 40000\t", [](text_writer& w) { put_format(w, "%6d\t", 40000); }},
        {"1000000\t", [](text_writer& w) { put_format(w, "%6d\t", 1000000); }},
        // A symbol line: name padded to ten columns, value in six hex digits.
        {"buf        =00fffc ",
         [](text_writer& w) { put_format(w, "%-10s =%06x ", "buf", 0xfffcu); }},
        {"a_much_longer_name =000000 ",
         [](text_writer& w) { put_format(w, "%-10s =%06x ", "a_much_longer_name", 0u); }},
        {"&0x001c", [](text_writer& w) { put_format(w, "&0x%04x", 0x1cu); }},
        {"&0xffff", [](text_writer& w) { put_format(w, "&0x%04x", 0xffffu); }},
        // Signs, both ends of the range, zero.
        {"0", [](text_writer& w) { put_format(w, "%d", 0); }},
        {"-32768", [](text_writer& w) { put_format(w, "%d", -32768); }},
        {"2147483647", [](text_writer& w) { put_format(w, "%d", INT_MAX); }},
        {"-2147483648", [](text_writer& w) { put_format(w, "%d", INT_MIN); }},
        {"4294967295", [](text_writer& w) { put_format(w, "%u", 4294967295u); }},
        {"-0042", [](text_writer& w) { put_format(w, "%05d", -42); }},
        {"   -7|", [](text_writer& w) { put_format(w, "%5d|", -7); }},
        {"-7   |", [](text_writer& w) { put_format(w, "%-5d|", -7); }},
        // Labels and data items as the writer forms them.
        {"L%40000:\n", [](text_writer& w) { put_format(w, "L%%%d:\n", 40000); }},
        {"\tlong\tL%7-2", [](text_writer& w) { put_format(w, "\tlong\tL%%%d%c%d", 7, '-', 2); }},
        {" *** error 23\n", [](text_writer& w) { put_format(w, " *** error %d\n", 23); }},
        {"", [](text_writer& w) { put_format(w, "%s", ""); }},
        // What the writer does not format itself, the C library does, from the
        // first such conversion on.
        {"1 2.5 3", [](text_writer& w) { put_format(w, "%d %.1f %d", 1, 2.5, 3); }},
        {"[5]", [](text_writer& w) { put_format(w, "[%ld]", 5L); }},
    };
    for (const format_case& c : cases)
        EXPECT_EQ(written_by(c.write), c.expected);
}

TEST(PutDecimal, WritesWhatPercentDWrites) {
    struct decimal_case {
        int32_t value;
        int width;
        const char* expected;
    };
    const decimal_case cases[] = {
        {0, 0, "0"},
        {7, 0, "7"},
        {-1, 0, "-1"},
        {32767, 0, "32767"},
        {32768, 0, "32768"},
        {-32768, 0, "-32768"},
        {65536, 0, "65536"},
        {INT32_MAX, 0, "2147483647"},
        {INT32_MIN, 0, "-2147483648"},
        // Right-aligned as the listing's line numbers are; a wider number is whole.
        {7, 6, "     7"},
        {12, 6, "    12"},
        {-5, 3, " -5"},
        {999999, 6, "999999"},
        {1000000, 6, "1000000"},
        // Every count of digits, odd and even, and the zeros inside a number.
        {10, 0, "10"},
        {100, 0, "100"},
        {1009, 0, "1009"},
        {20030, 0, "20030"},
        {-100000, 0, "-100000"},
        // Fields wider than any number.
        {42, 12, "          42"},
        {-42, 15, "            -42"},
    };
    for (const decimal_case& c : cases) {
        EXPECT_EQ(written_by([&c](text_writer& w) { put_decimal(w, c.value, c.width); }),
                  c.expected)
            << c.value << " in " << c.width;
    }
}

// Text longer than the writer's buffer arrives whole and in order.
TEST(PutText, TextsLongerThanTheBuffer) {
    std::string big;
    for (int i = 0; i < 200000; ++i)
        big.push_back(static_cast<char>('a' + i % 26));
    EXPECT_EQ(written_by([&](text_writer& w) {
                  put_text(w, "x");
                  put_text(w, big);
                  put_format(w, "%s|", big.c_str());
              }),
              "x" + big + big + "|");
}

// What a stream with no file behind it receives: the bytes, and where each write
// handed to it ends.
struct received_writes {
    std::string text;
    std::vector<size_t> ends;
};

ssize_t receive_write(void* cookie, const char* data, size_t size) {
    auto* got = static_cast<received_writes*>(cookie);
    got->text.append(data, size);
    got->ends.push_back(got->text.size());
    return static_cast<ssize_t>(size);
}

// The file gets whole blocks, each ending at a multiple of the block size, however
// the pieces stored fall across a block's end; a request for more room than the
// overflow holds writes out everything at once, and the block after it ends at a
// multiple again.
TEST(TextWriter, FileIsWrittenInBlocksEndingAtBlockMultiples) {
    received_writes got;
    cookie_io_functions_t io{nullptr, receive_write, nullptr, nullptr};
    std::FILE* file = fopencookie(&got, "w", io);
    ASSERT_NE(file, nullptr);
    std::setvbuf(file, nullptr, _IONBF, 0);
    static text_writer out;
    attach_writer(out, file);
    std::string expected;
    const auto put_lines = [&](int count) {
        for (int i = 0; i < count; ++i) {
            // Lines of every length from 1 to 150 through a cursor, as the assembly
            // writer and the listing store theirs, and single characters.
            const size_t length = 1 + static_cast<size_t>(i) % 150;
            const char letter = static_cast<char>('a' + i % 26);
            char* at = begin_cursor(out, length);
            std::memset(at, letter, length - 1);
            at[length - 1] = '\n';
            end_cursor(out, at + length);
            put_char(out, ';');
            expected.append(length - 1, letter);
            expected += "\n;";
        }
    };
    put_lines(3000);
    const std::string big(150000, 'b');
    put_text(out, big);
    expected += big;
    put_lines(2000);
    ASSERT_GT(got.ends.size(), 4u);
    for (size_t end : got.ends) EXPECT_EQ(end % writer_block_size, 0u) << end;

    // Half a block past a block's end, room for a whole block: the buffer cannot
    // keep that half and make the room, so all of it is written.
    const std::string filler(
        writer_block_size - (expected.size() + writer_block_size / 2) % writer_block_size, 'x');
    put_text(out, filler);
    expected += filler;
    ASSERT_EQ(expected.size() % writer_block_size, writer_block_size / 2);
    char* at = begin_cursor(out, writer_block_size);
    EXPECT_EQ(got.text, expected);
    const size_t forced_to = got.ends.size();
    std::memset(at, 'c', writer_block_size);
    end_cursor(out, at + writer_block_size);
    expected.append(writer_block_size, 'c');
    put_lines(2000);
    close_writer(out);
    ASSERT_GT(got.ends.size(), forced_to + 3);
    for (size_t i = forced_to; i + 1 < got.ends.size(); ++i)
        EXPECT_EQ(got.ends[i] % writer_block_size, 0u) << got.ends[i];
    EXPECT_EQ(got.text, expected);
}

}  // namespace

namespace {

// A scratch folder (without dots in its path, since output names are cut at the
// first dot) in which whole compilations run.
struct ScaleCompileTest : testing::Test {
    std::string folder;
    int32_t saved_label_counter = 0;

    void SetUp() override {
        char pattern[] = "/tmp/kc68scaleXXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        saved_label_counter = label_counter;
    }

    void TearDown() override {
        label_counter = saved_label_counter;
        std::system(("rm -rf " + folder).c_str());
    }

    std::string path(const std::string& name) const { return folder + "/" + name; }

    void write_file(const std::string& name, const std::string& text) const {
        std::ofstream(path(name), std::ios::binary) << text;
    }

    std::string read_file(const std::string& name) const {
        std::ifstream in(path(name), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Compiles NAME.c with label numbers starting at first_label; returns the console.
    std::string compile(const std::string& name, int32_t first_label) {
        label_counter = first_label;
        const std::string source = path(name + ".c");
        const char* argv[] = {"kc68", source.c_str()};
        std::fflush(stdout);
        testing::internal::CaptureStdout();
        run_compiler(2, argv);
        std::fflush(stdout);
        return testing::internal::GetCapturedStdout();
    }
};

// Static objects and string literals take their labels as they are declared, and
// the numbers go on past 65535 without wrapping: the data lines, the literals at the
// end of the file and the value column of the listing all show them whole.
TEST_F(ScaleCompileTest, DataLabelsPast65535) {
    write_file("data.c",
               "static int a;\n"
               "char *p = \"xy\";\n"
               "static char *q = \"z\";\n"
               "static int b;\n");
    EXPECT_EQ(compile("data", 65534),
              "\n -- 0 errors found. releasing 2048 bytes global tables.\n");
    EXPECT_EQ(read_file("data.s"),
              "\tdata\t2\n"
              "L%65534:\n"
              "\tspace\t4\n"
              "p:\n"
              "\tlong\tL%65535\n"
              "L%65536:\n"
              "\tlong\tL%65537\n"
              "L%65538:\n"
              "\tspace\t4\n"
              "\ttext\n"
              "L%65537:\n"
              "\tbyte\t122,0\n"
              "L%65535:\n"
              "\tbyte\t120,121,0\n"
              "\tglobal\tp\n");
    EXPECT_EQ(read_file("data.lis"),
              "     1\tstatic int a;\n"
              "     2\tchar *p = \"xy\";\n"
              "     3\tstatic char *q = \"z\";\n"
              "     4\tstatic int b;\n"
              "\f\n *** global scope symbol table ***\n\n"
              "a          =00fffe Static      Long\n"
              "p          =000004 Global      Pointer to Char\n"
              "q          =010000 Static      Pointer to Char\n"
              "b          =010002 Static      Long\n"
              "\n *** structures and unions ***\n\n");
}

// Every label of a function (loops, conditions, switch tables and clauses, goto
// targets, undefined labels, local statics, literals, the return label) is a number
// taken from the one counter, so a compilation that starts counting at B writes
// exactly what one that starts at 0 writes with every label number raised by B.
// Starting just below 65536 makes the labels of this file cross it.
TEST_F(ScaleCompileTest, EveryLabelKindCountsOnPast65535) {
    write_file("labels.c",
               "static int s;\n"
               "char *m = \"mm\";\n"
               "f(x)\n"
               "{\n"
               "\tstatic int t;\n"
               "\tint i;\n"
               "\tchar *p;\n"
               "\tp = \"lit\";\n"
               "\ti = 0;\n"
               "\twhile (i < x) {\n"
               "\t\tif (i == 3)\n"
               "\t\t\tgoto out;\n"
               "\t\telse\n"
               "\t\t\ti = i + 1;\n"
               "\t\tswitch (i) {\n"
               "\t\tcase 1:\n"
               "\t\t\tt = 2;\n"
               "\t\t\tbreak;\n"
               "\t\tcase 2:\n"
               "\t\t\tcontinue;\n"
               "\t\tdefault:\n"
               "\t\t\ts = i;\n"
               "\t\t}\n"
               "\t}\n"
               "\tdo i--; while (i > 0);\n"
               "\tfor (i = 0; i < 2; i++)\n"
               "\t\tif (i && x || !i) s = *p;\n"
               "out:\n"
               "\treturn i ? x : s;\n"
               "}\n"
               "g() { goto nowhere; }\n");
    const std::string console0 = compile("labels", 0);
    const std::string asm0 = read_file("labels.s");
    const std::string listing0 = read_file("labels.lis");
    constexpr int32_t base = 65520;
    EXPECT_EQ(compile("labels", base), console0);
    const std::string asm_high = read_file("labels.s");
    const std::string listing_high = read_file("labels.lis");

    // The labels of this file cross 65535.
    EXPECT_NE(asm_high.find("L%65535"), std::string::npos);
    EXPECT_NE(asm_high.find("L%65536"), std::string::npos);

    std::string expected_asm;
    const std::regex label("L%([0-9]+)");
    auto last = asm0.cbegin();
    for (std::sregex_iterator it(asm0.begin(), asm0.end(), label), end; it != end; ++it) {
        expected_asm.append(last, (*it)[0].first);
        expected_asm += "L%" + std::to_string(std::stol((*it)[1].str()) + base);
        last = (*it)[0].second;
    }
    expected_asm.append(last, asm0.cend());
    EXPECT_EQ(asm_high, expected_asm);

    // In the listing, the value column of statics and labels is their label number.
    std::string expected_listing;
    const std::regex symbol_line(
        "^(\\s*\\S+\\s*=)([0-9a-f]{6,})( (Static|Label|Undefined label).*)$");
    std::istringstream lines(listing0);
    int raised = 0;
    for (std::string line; std::getline(lines, line);) {
        std::smatch parts;
        if (std::regex_match(line, parts, symbol_line)) {
            char value[16];
            std::snprintf(value, sizeof value, "%06lx",
                          std::stol(parts[2].str(), nullptr, 16) + base);
            line = parts[1].str() + value + parts[3].str();
            ++raised;
        }
        expected_listing += line + "\n";
    }
    EXPECT_GE(raised, 4);  // s, t, out and nowhere
    EXPECT_EQ(listing_high, expected_listing);
}

// A source of a million lines and one more: the listing numbers every line of the
// main file with its own number, the column of six widening for the seventh digit,
// and an error on the millionth line is listed under it.
TEST_F(ScaleCompileTest, ListingOfAMillionLines) {
    std::string source(999999, '\n');
    source += "@\n";
    source += "int y;\n";
    write_file("million.c", source);
    EXPECT_EQ(compile("million", 0), "\n -- 1 errors found. releasing 2048 bytes global tables.\n");
    const std::string listing = "\n" + read_file("million.lis");
    for (const char* line : {"     1\t\n", " 32767\t\n", " 32768\t\n", " 65535\t\n", " 65536\t\n",
                             " 99999\t\n", "100000\t\n", "999999\t\n"}) {
        EXPECT_NE(listing.find(std::string("\n") + line), std::string::npos) << line;
    }
    EXPECT_EQ(listing.find("\n     0\t"), std::string::npos);
    EXPECT_EQ(listing.find("\n    -"), std::string::npos);
    const std::string tail = "999999\t\n1000000\t@\n *** error 1\n1000001\tint y;\n\f\n";
    EXPECT_NE(listing.find(tail), std::string::npos);
    // Every one of the empty lines shows its own number, as "%6d" writes it.
    size_t at = 1;
    for (int number = 1; number <= 999999; ++number) {
        char expected[16];
        std::snprintf(expected, sizeof expected, "%6d\t\n", number);
        ASSERT_EQ(listing.compare(at, 8, expected), 0) << number;
        at += 8;
    }
}

// The lines of an include file are never listed, however many there are: with
// 16-bit numbers counted up from -32768 its 32769th line would have been line 1.
// An error inside it is listed after the next listed line of the main file.
TEST_F(ScaleCompileTest, IncludeFileOfMoreThan65536LinesIsNotListed) {
    std::string included(70000, '\n');
    included[40000] = '@';
    write_file("long.h", included);
    write_file("main.c", "#include \"" + path("long.h") + "\"\nint z;\n");
    EXPECT_EQ(compile("main", 0), "\n -- 1 errors found. releasing 2048 bytes global tables.\n");
    EXPECT_EQ(read_file("main.lis"), "     1\t#include \"" + path("long.h") +
                                         "\"\n"
                                         "     2\tint z;\n"
                                         " *** error 1\n"
                                         "\f\n *** global scope symbol table ***\n\n"
                                         "z          =000000 Global      Long\n"
                                         "\n *** structures and unions ***\n\n");
}

// A function of thousands of instructions is improved and written in pieces while
// its code is generated, and the code generator's records are dropped after each
// piece; a file with an error is written as a whole at the function's end. Both
// must give the same code. The function has every kind of statement, calls,
// strings, constants of every width (byte counts beyond 16 bits among them),
// register variables, labels and gotos, and a stretch of code after a goto that
// the peephole pass drops up to the next label, which holds the last entries of
// the list back over several pieces. In the test build the emptied storage is
// poisoned, so that a record used after it was dropped stops the test.
TEST_F(ScaleCompileTest, FunctionWrittenInPiecesEqualsItWrittenWhole) {
    std::string body;
    for (int k = 0; k < 60; ++k) {
        const std::string n = std::to_string(k);
        body += "\tswitch (x + " + n + ") {\n"
                "\tcase 1: t = t + 70000; break;\n"
                "\tcase 2: t = h(t, \"s" + n + "\", " + n + "); break;\n"
                "\tcase 3: c = 300; s = c; lb[19000 + " + n + "] = c; break;\n"
                "\tcase 4: p = &cb[i + 2000];\n"
                "\tdefault: t = t - 5;\n"
                "\t}\n"
                "\tfor (i = 0; i < 10; i++) t = t + lb[i + 18000] * 12;\n"
                "\twhile (t > 1000) { t = t / 3; if (t == 7) continue; t = t % 100; }\n"
                "\tdo t--; while (t & 1);\n"
                "\tif (t > 100 && x || !p) goto skip" + n + ";\n"
                "\tg = t * 12 + (t << 3) - (t >> 11);\n"
                "skip" + n + ":\n"
                "\tp[" + n + "] = c ? s : -129;\n";
        if (k == 30) {
            body += "\tgoto after;\n";
            for (int d = 0; d < 400; ++d)
                body += "\tx = x + " + std::to_string(d * 3) + ";\n";
            body += "after:\n";
        }
    }
    const std::string program = "int g;\n"
                                "long lb[20000];\n"
                                "char cb[3000];\n"
                                "f(x, p)\n"
                                "char *p;\n"
                                "{\n"
                                "\tint i, t;\n"
                                "\tchar c;\n"
                                "\tshort s;\n"
                                "\tt = x;\n" +
                                body +
                                "\treturn t + h(p, \"end\");\n"
                                "}\n";
    write_file("pieces.c", program);
    // An unknown directive is an error that adds nothing to the assembly.
    write_file("whole.c", "#undef X\n" + program);
    compile("pieces", 0);
    EXPECT_NE(compile("whole", 0).find(" -- 1 errors found."), std::string::npos);
    std::istringstream pieces(read_file("pieces.s"));
    std::istringstream whole(read_file("whole.s"));
    int lines = 0;
    for (std::string piece_line, whole_line; std::getline(pieces, piece_line);) {
        ++lines;
        ASSERT_TRUE(std::getline(whole, whole_line)) << "line " << lines;
        ASSERT_EQ(piece_line, whole_line) << "line " << lines;
    }
    EXPECT_TRUE(whole.eof() || whole.peek() == EOF);
    // Many pieces' worth of lines (a piece is some hundreds of entries).
    EXPECT_GT(lines, 5000);
}

}  // namespace
