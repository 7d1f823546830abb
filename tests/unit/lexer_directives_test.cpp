// The define directive and macro replacement as the scanner delivers them, and the
// errors of both directives. Include files and the listing of directive lines are
// shown by the golden cases.
#include <gtest/gtest.h>

#include <string>

#include "driver/driver.h"
#include "lexer/lexer.h"
#include "lexer_support.h"

namespace {

struct directive_case {
    const char* name;
    const char* text;
    const char* tokens;
    const char* errors;
};

class DirectiveTable : public testing::TestWithParam<directive_case> {};

TEST_P(DirectiveTable, Tokens) {
    const directive_case& c = GetParam();
    lexed_text result = scan_text(c.text);
    EXPECT_EQ(result.tokens, c.tokens);
    EXPECT_EQ(result.errors, c.errors);
}

const std::string twenty_expansions = [] {
    std::string s;
    for (int i = 0; i < 20; ++i)
        s += "#1 + ";
    return s + "id:A";
}();

// A line is read in pieces of 130 characters, and a piece that begins with "#" is
// a directive line. Here one comes in the middle of a name, whose scanning goes on
// after it: the name is what the directive left in token_name, a macro it defined.
const std::string define_inside_a_name = std::string(130, 'a') + "#define X 5\nX\n";

const directive_case define_cases[] = {
    {"Plain", "#define N 10\nN\n", "#10", ""},
    // The text begins with the second character after the name.
    {"SecondCharacter", "#define N=5\nN\n", "#5", ""},
    {"TwoBlanks", "#define N  -1\nN\n", "- #1", ""},
    {"NoParameters", "#define F(x) x\nF\n", "id:x ) id:x", ""},
    {"EmptyText", "#define E\na E b\n", "id:a id:b", ""},
    {"EmptyAtEndOfInput", "#define E", "", ""},
    {"CommentInText", "#define N 10 /* ten */\nN N\n", "#10 #10", ""},
    {"BlanksAfterHash", "#   define X 3\nX\n", "#3", ""},
    // Known from the line after the definition on.
    {"UsedBeforeDefinition", "X\n#define X 3\nX\n", "id:X #3", ""},
    // Macro names are replaced before keywords are recognized.
    {"NamedLikeKeyword", "#define int long\nint x\n", "long id:x", ""},
    {"TextIsKeyword", "#define T int\nT\n", "int", ""},
    {"NestedNames", "#define A B+1\n#define B 2\nA\n", "#2 + #1", ""},
    // The character after a macro name is delivered again once its text is used up.
    {"ResumesAfterName", "#define N 7\n(N)\n", "( #7 )", ""},
    {"AtEndOfInput", "#define N 7\nN", "#7", ""},
    // A macro whose text names itself nests 20 deep; then the name stands for itself.
    {"SelfReference", "#define A 1+A\nA\n", twenty_expansions.c_str(), ""},
    {"SelfReferenceKeyword", "#define int int\nint\n", "int", ""},
    // A second definition keeps the first.
    {"Redefined", "#define A 1\n#define A 2\nA\n", "#1", "5"},
    {"RedefinedKeywordName", "#define char int\n#define char short\nchar\n", "int", "5"},
    // The directive name may come from a macro.
    {"DirectiveFromMacro", "#define D define\n#D X 4\nX\n", "#4", ""},
    // A directive line is one even inside a comment.
    {"InsideComment", "/*\n#define X 5\n*/ X\n", "#5", ""},
    // Only a "#" at the start of a line begins a directive.
    {"BlankBeforeHash", " #define X 1\n", "id:define id:X #1", "1"},
    {"DefineInsideAName", define_inside_a_name.c_str(), "#5", ""},
};
INSTANTIATE_TEST_SUITE_P(Define, DirectiveTable, testing::ValuesIn(define_cases),
                         [](const auto& info) { return std::string(info.param.name); });

const directive_case error_cases[] = {
    {"UnknownDirective", "#if X\nx\n", "id:x", "25"},
    {"NumberAsDirective", "#1\nx\n", "id:x", "25"},
    // A "#" alone: the first token of the next line is taken as the directive name,
    // and that line goes with the directive.
    {"HashAlone", "#\nint x;\ny\n", "id:y", "25"},
    {"IncludeWithoutString", "#include x\ny\n", "id:y", "26"},
    {"IncludeAngleBrackets", "#include <stdio.h>\ny\n", "id:y", "26"},
    {"IncludeMissingFile", "#include \"/nonexistent/kc68.h\"\ny\n", "id:y", "27"},
    {"DefineWithoutName", "#define 3 4\ny\n", "id:y", "28"},
    {"DefineString", "#define \"s\"\ny\n", "id:y", "28"},
    // A directive line abandoned while a macro's text is still being read.
    {"AbandonedInsideMacro", "#define I include \"/nonexistent/kc68.h\" z\n#I\nx\n", "id:x", "27"},
    {"ErrorsOfDirectiveLines", "#x\n#include 1\n#define\n", "", "25 26"},
};
INSTANTIATE_TEST_SUITE_P(Errors, DirectiveTable, testing::ValuesIn(error_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Directives, MacroLivesInTheGlobalPool) {
    // Even inside a function (local allocation), a macro is made in the global pool.
    lexer_session session("#define N 1\nN\n");
    {
        const pool_scope in_function(local_pool);
        next_char();
        next_token();
    }
    EXPECT_EQ(current_token, tok_int_const);
    ASSERT_NE(macro_table.head, nullptr);
    EXPECT_STREQ(macro_table.head->name, "N");
    EXPECT_STREQ(macro_table.head->text, "1\n");
    std::fflush(stdout);
    testing::internal::CaptureStdout();
    release_local_pool();
    std::fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), " releasing 0 bytes local tables.\n");
    session.finish();
}

TEST(Directives, ManyDirectiveLines) {
    // Consecutive directive lines are handled one after another, not one inside the
    // other: a long run of them must not exhaust the stack.
    std::string text;
    for (int i = 0; i < 20000; ++i)
        text += "#bad\n";
    text += "x\n";
    lexed_text result = scan_text(text);
    EXPECT_EQ(result.tokens, "id:x");
    EXPECT_EQ(result.error_count, 20000);
}

TEST(Directives, ManyLoneHashLines) {
    // Each "#" alone reads on into the next line, which is itself a directive;
    // the run ends, every line is listed, and each is reported.
    std::string text;
    for (int i = 0; i < 5000; ++i)
        text += "#\n";
    text += "x\n";
    lexed_text result = scan_text(text);
    EXPECT_EQ(result.tokens, "");
    EXPECT_NE(result.listing.find("  5001\tx\n"), std::string::npos);
    EXPECT_GT(result.error_count, 0);
}

// How many blank-separated tokens of the list are exactly the given one.
int count_tokens(const std::string& tokens, const std::string& token) {
    int count = 0;
    size_t at = 0;
    while (at <= tokens.size()) {
        size_t end = tokens.find(' ', at);
        if (end == std::string::npos) end = tokens.size();
        if (tokens.compare(at, end - at, token) == 0) ++count;
        at = end + 1;
    }
    return count;
}

TEST(Directives, ReplacementTextIsPaidFromTheFileCredit) {
    // The file starts with 65 536 characters of credit and earns 64 for each
    // character read; a replacement costs its text (newline included) and one more.
    // W is a name of 100 characters (cost 102), M names W ten times and N names M
    // ten times (21 each), so a line "N" costs 21 + 10 * 21 + 100 * 102 = 10 431
    // and earns 128. The three definitions earn 111, 30 and 30 times 64.
    // Before the k-th line "N" is replaced the credit is 86 911 - 10 303 k when the
    // lines before it were paid in full: lines 1 to 7 are, and line 8 starts with
    // 4 487. It pays N, four M with their ten W (1 041 each), leaving 302, then
    // M and two of its W (77 left); the other 8 W of that M stand for themselves,
    // M6 to M8 are paid (14 left) but none of their W, and M9 and M10 stand.
    const std::string long_name = std::string(100, 'w');
    std::string text = "#define W " + long_name + "\n";
    text += "#define M W W W W W W W W W W\n";
    text += "#define N M M M M M M M M M M\n";
    for (int line = 0; line < 8; ++line)
        text += "N\n";
    lexed_text result = scan_text(text);
    EXPECT_EQ(count_tokens(result.tokens, "id:" + long_name.substr(0, 19)), 7 * 100 + 42);
    EXPECT_EQ(count_tokens(result.tokens, "id:W"), 8 + 3 * 10);
    EXPECT_EQ(count_tokens(result.tokens, "id:M"), 2);
    EXPECT_EQ(count_tokens(result.tokens, "id:N"), 0);
    EXPECT_EQ(result.errors, "");
}

}  // namespace
