// Hostile input that must end in bounded time: macro texts that multiply, and the
// count of errors of a file that has more than a 16-bit number can hold.
#include <gtest/gtest.h>

#include <string>

#include "lexer/lexer.h"
#include "lexer_support.h"

namespace {

// n copies of the word, separated by blanks.
std::string repeated(const std::string& word, int n) {
    std::string s;
    for (int i = 0; i < n; ++i)
        s += (i == 0 ? "" : " ") + word;
    return s;
}

TEST(MacroBudget, MultiplyingTextsStopAfterTenThousandReplacements) {
    // D1 names D0 ten times, D2 names D1 ten times, and so on: D4 on one line would
    // need 1 + 10 + 100 + 1000 + 10000 = 11111 replacements. A full D3 costs
    // 1 + 10 * (1 + 10 * (1 + 10)) = 1111, so after D4 itself and nine D3s the
    // budget of 10000 is used up: the tenth D3 stands for itself. The next line
    // has a budget of its own.
    std::string text = "#define D0 x\n";
    for (int i = 1; i <= 4; ++i)
        text += "#define D" + std::to_string(i) + " " + repeated("D" + std::to_string(i - 1), 10) +
                "\n";
    text += "D4\nD1\n";
    lexed_text result = scan_text(text);
    std::string expected = repeated("id:x", 9000) + " id:D3 " + repeated("id:x", 10);
    EXPECT_EQ(result.tokens, expected);
    EXPECT_EQ(result.errors, "");
}

TEST(ErrorCount, GoesPastThe16BitRange) {
    // Every "@" is an illegal character (error 1); 70000 of them are counted in
    // full, not modulo 65536.
    std::string text;
    for (int i = 0; i < 700; ++i)
        text += std::string(100, '@') + "\n";
    lexer_session session(text);
    next_char();
    next_token();
    EXPECT_EQ(current_token, tok_eof);
    EXPECT_EQ(error_count, 70000);
    session.finish();
}

}  // namespace
