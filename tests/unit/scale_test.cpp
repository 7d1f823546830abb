// The buffered writer's own formatting, which every line of the assembly file and
// the listing passes through: each conversion, flag and width the compiler uses,
// numbers at the edges of their range, and conversions it hands on to the C library.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <functional>
#include <string>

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
    };
    for (const decimal_case& c : cases) {
        EXPECT_EQ(written_by([&c](text_writer& w) { put_decimal(w, c.value, c.width); }), c.expected)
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

}  // namespace
