// The line reader: numbered listing lines, lines split at 130 characters, the error
// list under each line, and the limits of the error list.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "lexer/lexer.h"
#include "lexer_support.h"

namespace {

struct listing_case {
    const char* name;
    std::string text;
    std::string listing;
};

class ListingTable : public testing::TestWithParam<listing_case> {};

TEST_P(ListingTable, Listing) {
    const listing_case& c = GetParam();
    EXPECT_EQ(scan_text(c.text).listing, c.listing);
}

const std::string x129(129, 'x');
const std::string x130(130, 'x');
const std::string y70(70, 'y');

const listing_case listing_cases[] = {
    {"Numbered", "a\nb\n\nc\n", "     1\ta\n     2\tb\n     3\t\n     4\tc\n"},
    {"Empty", "", ""},
    // The last line is listed as read, without a newline.
    {"LastLineWithoutNewline", "a\nb", "     1\ta\n     2\tb"},
    // Two errors on a line: the later one first.
    {"ErrorsLatestFirst", "@ 'a\nb\n", "     1\t@ 'a\n *** error 0\n *** error 1\n     2\tb\n"},
    // A line of 129 characters and its newline fits the limit of 130.
    {"FitsTheLimit", x129 + "\nb\n", "     1\t" + x129 + "\n     2\tb\n"},
    // 130 characters and a newline: the newline is a line of its own.
    {"NewlineAlone", x130 + "\nb\n", "     1\t" + x130 + "     2\t\n     3\tb\n"},
    // 200 characters: 130 without a newline, then 70 with it; later lines count on.
    {"LongLine", x130 + y70 + "\nb\n", "     1\t" + x130 + "     2\t" + y70 + "\n     3\tb\n"},
    // A carriage return before the newline belongs to the line end.
    {"CarriageReturnLineEnds", "a\r\nb\r\n", "     1\ta\n     2\tb\n"},
};
INSTANTIATE_TEST_SUITE_P(Reader, ListingTable, testing::ValuesIn(listing_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LineReader, NumbersCountOnAcrossTheirColumns) {
    // The number column is counted up from line to line: across a 9, across a
    // column the number grows into, and past the six columns of the format.
    const int32_t lines = 1000001;
    const lexed_text result = scan_text(std::string(static_cast<size_t>(lines), '\n'));
    std::string expected;
    char column[16];
    for (int32_t number = 1; number <= lines; ++number) {
        std::snprintf(column, sizeof column, "%6d\t\n", number);
        expected += column;
    }
    ASSERT_EQ(result.listing.size(), expected.size());
    const auto differ = std::mismatch(expected.begin(), expected.end(), result.listing.begin());
    EXPECT_TRUE(differ.first == expected.end())
        << "listing differs at byte " << (differ.first - expected.begin()) << ": "
        << result.listing.substr(static_cast<size_t>(differ.second - result.listing.begin()), 20);
}

TEST(LineReader, ErrorListHoldsEighty) {
    // Every error is counted; the first 80 of a line are listed, the latest first.
    std::string text(85, '@');
    text += "\n";
    lexed_text result = scan_text(text);
    EXPECT_EQ(result.error_count, 85);
    std::string eighty;
    for (int i = 0; i < 80; ++i)
        eighty += i == 0 ? "1" : " 1";
    EXPECT_EQ(result.errors, eighty);
}

TEST(LineReader, ErrorsAfterTheLastLineAreCountedOnly) {
    // The character constant runs into the end of input after the last line has
    // been listed.
    lexed_text result = scan_text("x 'a");
    EXPECT_EQ(result.tokens, "id:x #97");
    EXPECT_EQ(result.listing, "     1\tx 'a");
    EXPECT_EQ(result.error_count, 1);
}

TEST(LineReader, ErrorListStartsEmptyForEachFile) {
    {
        lexer_session session("@\n");
        next_char();
        next_token();
        EXPECT_EQ(error_count, 1);
        session.finish();
    }
    lexed_text result = scan_text("a\n");
    EXPECT_EQ(result.error_count, 0);
    EXPECT_EQ(result.listing, "     1\ta\n");
}

TEST(LineReader, FirstCharacterReadsLineOne) {
    lexer_session session("ab\ncd\n");
    EXPECT_EQ(line_number, 0);
    EXPECT_EQ(next_char(), 'a');
    EXPECT_EQ(line_number, 1);
    EXPECT_EQ(next_char(), 'b');
    EXPECT_EQ(next_char(), '\n');
    EXPECT_EQ(next_char(), 'c');
    EXPECT_EQ(line_number, 2);
    session.finish();
}

}  // namespace
