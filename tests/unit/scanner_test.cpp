// The token scanner: operators with the longest match, integer constants in three
// bases with 16-bit wrap, real constants, character and string constants with
// their escapes, identifiers, comments and illegal characters.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <ostream>
#include <string>

#include "lexer/lexer.h"
#include "lexer/text_words.h"
#include "lexer_support.h"

namespace {

struct scan_case {
    const char* name;  // what the case tests, its name in the test list
    const char* text;
    const char* tokens;
    const char* errors;  // listed error numbers, latest first per line
};

// The case's text with its control characters and other bytes escaped, as a
// failure message shows it.
void PrintTo(const scan_case& c, std::ostream* out) {
    *out << '"';
    for (const char* p = c.text; *p != '\0'; ++p) {
        auto b = static_cast<unsigned char>(*p);
        if (b == '\n') {
            *out << "\\n";
        } else if (b < 32 || b >= 127) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", b);
            *out << hex;
        } else {
            *out << static_cast<char>(b);
        }
    }
    *out << '"';
}

// Each case is named after what it tests.
std::string case_name(const testing::TestParamInfo<scan_case>& info) {
    return info.param.name;
}

class ScannerTable : public testing::TestWithParam<scan_case> {};

TEST_P(ScannerTable, Tokens) {
    const scan_case& c = GetParam();
    lexed_text result = scan_text(c.text);
    EXPECT_EQ(result.tokens, c.tokens);
    EXPECT_EQ(result.errors, c.errors);
}

const scan_case operator_cases[] = {
    {"OperatorsWithAssigningForms",
     "+ - * / % == != < <= > >= = += -= *= /= %= <<= >>= &= |= ++ --\n",
     "+ - * / % == != < <= > >= = += -= *= /= %= <<= >>= &= |= ++ --", ""},
    {"PunctuationAndOtherOperators", "? ~ , : ; ^ [ ] { } ( ) -> . || && ! | & << >>\n",
     "? ~ , : ; ^ [ ] { } ( ) -> . || && ! | & << >>", ""},
    {"AssignmentWithoutBlanks", "x=y\n", "id:x = id:y", ""},
    // No token for ^=: a caret and an assignment.
    {"NoCaretAssignment", "a^=b\n", "id:a ^ = id:b", ""},
    // Longest match of the fixed forms, never backing up.
    {"LongestMatchOfPlusSigns", "a+++b\n", "id:a ++ + id:b", ""},
    {"ShiftsAndTheirAssignments", "a<<=b>>=c<<d>>e\n", "id:a <<= id:b >>= id:c << id:d >> id:e",
     ""},
    {"LongestMatchNeverBacksUp", "&&& ||| !== === --> ->- <=> ** +-\n",
     "&& & || | != = == = -- > -> - <= > * * + -", ""},
    {"MemberSelection", "p->q.r\n", "id:p -> id:q . id:r", ""},
};
INSTANTIATE_TEST_SUITE_P(Operators, ScannerTable, testing::ValuesIn(operator_cases), case_name);

// A number that the end of a 130-character piece of line cuts in two.
const std::string number_across_pieces = std::string(127, 'n') + " 12345;\n";
const std::string number_across_pieces_tokens = "id:" + std::string(19, 'n') + " #12345 ;";

const scan_case integer_cases[] = {
    {"HexOctalAndDecimal", "0x1F 0X1f 017 0 7\n", "#31 #31 #15 #0 #7", ""},
    // A digit that is not below the base ends the number and starts the next token.
    {"DigitOutsideTheBaseEndsTheNumber", "09 08 0x1g 0x\n", "#0 #9 #0 #8 #1 id:g #0", ""},
    // A 0 never begins a real constant.
    {"ZeroNeverBeginsARealConstant", "0.5 0e5\n", "#0 . #5 #0 id:e5", ""},
    // Values are computed in 16 bits and sign-extended.
    {"DecimalWrapsAtSixteenBits", "32767 32768 40000 65535 65536 65537\n",
     "#32767 #-32768 #-25536 #-1 #0 #1", ""},
    {"HexAndOctalWrapAtSixteenBits", "0xFFFF 0x8000 0177777 0x12345\n", "#-1 #-32768 #-1 #9029",
     ""},
    // No suffixes.
    {"NoSuffixes", "10L 10u\n", "#10 id:L #10 id:u", ""},
    // A number that ends the input, or that the end of a piece of line cuts in two.
    {"AtTheEndOfInput", "x 123", "id:x #123", ""},
    {"AcrossTwoPiecesOfALine", number_across_pieces.c_str(), number_across_pieces_tokens.c_str(),
     ""},
};
INSTANTIATE_TEST_SUITE_P(Integers, ScannerTable, testing::ValuesIn(integer_cases), case_name);

const scan_case real_cases[] = {
    {"FractionsAndExponents", "1.5 1.5e2 25e-1 3E2 1. 12.25\n", "~1.5 ~150 ~2.5 ~300 ~1 ~12.25",
     ""},
    // A "+" ends the constant; an exponent outside 0..255 keeps the mantissa.
    {"PlusEndsTheConstant", "1e+5\n", "~1 + #5", ""},
    {"ExponentAbove255", "2e300\n", "~2", "2"},
    {"ExponentLimits", "7e255 1e256 1e-255\n", "~7e+255 ~1 ~1e-255", "2"},
    {"SecondPointAndEmptyExponent", "1.5.5 1e\n", "~1.5 . #5 ~1", ""},
};
INSTANTIATE_TEST_SUITE_P(Reals, ScannerTable, testing::ValuesIn(real_cases), case_name);

const scan_case character_cases[] = {
    {"PlainOctalAndEscapedCharacters", "'A' '\\101' '\\n' '\\q' ' '\n", "#65 #65 #10 #113 #32", ""},
    {"EscapedQuotesAndControls", "'\\t' '\\b' '\\r' '\\f' '\\\\' '\\'' '\\\"' '\"'\n",
     "#9 #8 #13 #12 #92 #39 #34 #34", ""},
    // There are no escapes beyond n, t, b, r, f and octal digits.
    {"NoOtherEscapes", "'\\a' '\\v' '\\x' '\\0'\n", "#97 #118 #120 #0", ""},
    // Octal escapes take at most three digits; the value is 16 bits wide.
    {"OctalEscapeOfThreeDigits", "'\\777' '\\12' '\\0101'\n", "#511 #10 #8 #1 #-1", "0 0"},
    // 8 and 9 end an octal escape that then has no digits.
    {"EightEndsAnOctalEscape", "'\\8'\n", "#0 #8 #-1", "0 0"},
    // A character above 127 is negative.
    {"BytesAbove127AreNegative", "'\xe9' '\xff'\n", "#-23 #-1", ""},
    // One character only: in 'ab' the b is not consumed.
    {"OneCharacterOnly", "'ab'\n", "#97 id:b #-1", "0 0"},
    // Not closed on its line.
    {"NotClosedOnItsLine", "'a\nx\n", "#97 id:x", "0"},
    // A backslash and newline continue the constant on the next line.
    {"BackslashNewlineContinues", "'\\\nA'\n", "#65", ""},
};
INSTANTIATE_TEST_SUITE_P(Characters, ScannerTable, testing::ValuesIn(character_cases), case_name);

const std::string a120(120, 'a');
const std::string a120_quoted = "\"" + a120 + "\"\n";
const std::string a120_tokens = "\"" + a120 + "\"";
const std::string a121_quoted = "\"" + a120 + "1\"\n";
const std::string a121_tokens = "\"" + a120 + "\" #1 \"\"";

const std::string a118_escape = "\"" + std::string(118, 'a') + "\\nbc\"\n";
const std::string a118_escape_tokens = "\"" + std::string(118, 'a') + "\\x0ab\" id:c \"\"";

// Plain strings of lengths around the last sixteen-byte block that string_text has
// room for, which ends after 112 bytes (ExactlyTheLimit below is one longer), each
// on a line of its own.
const std::string a111(111, 'a'), a112(112, 'a'), a113(113, 'a'), a119(119, 'a');
const std::string plain_lengths =
    "\"" + a111 + "\"\n\"" + a112 + "\"\n\"" + a113 + "\"\n\"" + a119 + "\"\n";
const std::string plain_lengths_tokens =
    "\"" + a111 + "\" \"" + a112 + "\" \"" + a113 + "\" \"" + a119 + "\"";
// A string that the end of a 130-character piece of line cuts in two.
const std::string name120(120, 'n');
const std::string across_pieces = name120 + " \"0123456789abcdefghij\"\n";
const std::string across_pieces_tokens = "id:" + std::string(19, 'n') + " \"0123456789abcdefghij\"";

const scan_case string_cases[] = {
    {"PlainLengthsAroundTheLastBlock", plain_lengths.c_str(), plain_lengths_tokens.c_str(), ""},
    {"AcrossTwoPiecesOfALine", across_pieces.c_str(), across_pieces_tokens.c_str(), ""},
    // A control character other than the newline stands for itself.
    {"TabAmongPlainCharacters", "\"ab\tcd\001e\"\n", "\"ab\\x09cd\\x01e\"", ""},
    // The closing quote is the last character of the input.
    {"ClosedAtTheEndOfInput", "\"ab\"", "\"ab\"", ""},
    // Escapes and quotes a block or more into the plain characters.
    {"EscapeAmongPlainCharacters", "\"0123456789abcdefghij\\nk\"\n",
     "\"0123456789abcdefghij\\x0ak\"", ""},
    {"EscapedQuoteAmongPlainCharacters", "\"01234567\\\"x\" \"012345678\"\n",
     "\"01234567\"x\" \"012345678\"", ""},
    // The limit of 120 characters falls inside the plain characters after an escape.
    {"LimitAfterAnEscape", a118_escape.c_str(), a118_escape_tokens.c_str(), "0 0"},
    // In a macro's text.
    {"InAMacroText", "#define S \"xyz0123456789\\tw\"\nS\n", "\"xyz0123456789\\x09w\"", ""},
    {"EmptyAndEscapedQuotes", "\"ab\\n\" \"\" \"a\\\"b\"\n", "\"ab\\x0a\" \"\" \"a\"b\"", ""},
    // A string that runs into the end of its line keeps what was read.
    {"RunsIntoTheLineEnd", "\"abc\nx\n", "\"abc\" id:x", "0"},
    // An escape of value 0 ends the text for its users.
    {"EscapedZeroEndsTheText", "\"a\\0b\"\n", "\"a\"", ""},
    // Bytes above 127 are kept, 255 included.
    {"BytesAbove127Kept", "\"\xe9\xff\"\n", "\"\\xe9\\xff\"", ""},
    // Continued over a line.
    {"ContinuedOverALine", "\"ab\\\ncd\"\n", "\"abcd\"", ""},
    // Exactly 120 characters are complete; the 121st is scanned as ordinary input.
    {"ExactlyTheLimit", a120_quoted.c_str(), a120_tokens.c_str(), ""},
    {"OneOverTheLimit", a121_quoted.c_str(), a121_tokens.c_str(), "0 0"},
};
INSTANTIATE_TEST_SUITE_P(Strings, ScannerTable, testing::ValuesIn(string_cases), case_name);

const scan_case identifier_cases[] = {
    // Known by the first 19 characters.
    {"FirstNineteenCharacters", "abcdefghijklmnopqrstuvwxy abcdefghijklmnopqrsZZ\n",
     "id:abcdefghijklmnopqrs id:abcdefghijklmnopqrs", ""},
    {"DollarUnderscoreAndCase", "$ $a a$b _x x_1 Int INT int\n",
     "id:$ id:$a id:a$b id:_x id:x_1 id:Int id:INT int", ""},
    {"TypeAndStorageKeywords",
     "int void char float double struct union long short unsigned auto extern register\n",
     "int void char float double struct union long short unsigned auto extern register", ""},
    {"StatementKeywords",
     "typedef static goto return sizeof break continue if else for do while switch case default "
     "enum\n",
     "typedef static goto return sizeof break continue if else for do while switch case default "
     "enum",
     ""},
    // Names that begin like keywords.
    {"NamesThatBeginLikeKeywords", "integer do_it ifx\n", "id:integer id:do_it id:ifx", ""},
    // A keyword or a name after a longer name, whose characters token_name still
    // holds after its end; names one shorter or longer than keywords of eight.
    {"KeywordsAfterLongerNames",
     "integers int in doubled do d unsignedx unsigned continu continue registe registex\n",
     "id:integers int id:in id:doubled do id:d id:unsignedx unsigned id:continu continue "
     "id:registe id:registex",
     ""},
    // Names that end with the input, with no line end after them.
    {"NamesAtTheEndOfInput", "a bc", "id:a id:bc", ""},
    {"LongNameAtTheEndOfInput", "x abcdefghijklmnopqrstuvwxy", "id:x id:abcdefghijklmnopqrs", ""},
};
INSTANTIATE_TEST_SUITE_P(Identifiers, ScannerTable, testing::ValuesIn(identifier_cases), case_name);

const scan_case comment_cases[] = {
    {"BetweenNames", "a/* x */b\n", "id:a id:b", ""},
    // Comments do not nest.
    {"DoNotNest", "a/* /* x */b */\n", "id:a id:b * /", ""},
    {"StarsInside", "a/**/b/***/c/* ** / * */d\n", "id:a id:b id:c id:d", ""},
    {"OverSeveralLines", "a/* one\ntwo\n*/b\n", "id:a id:b", ""},
    {"SlashAndStarApart", "a / *b*/\n", "id:a / * id:b * /", ""},
    // The end of input ends an open comment, with no error.
    {"OpenAtTheEndOfInput", "a /* open\nb\n", "id:a", ""},
    {"OpenWithAStarAtTheEnd", "a /* open *", "id:a", ""},
};
INSTANTIATE_TEST_SUITE_P(Comments, ScannerTable, testing::ValuesIn(comment_cases), case_name);

const scan_case illegal_cases[] = {
    // Each illegal character is skipped with error 1.
    {"CharactersThatBeginNoToken", "a @ b ` c \\ d\n", "id:a id:b id:c id:d", "1 1 1"},
    {"HashInsideALine", "a # b\n", "id:a id:b", "1"},
    {"FormFeed", "x\fy\n", "id:x id:y", "1"},
    {"BytesAbove126", "x\x80y\x7f\n", "id:x id:y", "1 1"},
    // A carriage return before the newline is part of the line end; elsewhere it
    // is illegal.
    {"CarriageReturnBeforeNewline", "a\r\nb\r\n", "id:a id:b", ""},
    {"CarriageReturnInsideALine", "a\rb\n", "id:a id:b", "1"},
};
INSTANTIATE_TEST_SUITE_P(Illegal, ScannerTable, testing::ValuesIn(illegal_cases), case_name);

TEST(Scanner, NulByteInsideALine) {
    // A NUL byte is an illegal character like any other (inside a string it ends
    // the text); the line goes on after it and is listed whole.
    lexed_text result = scan_text(std::string_view("a\0b \"x\0y\"\n", 10));
    EXPECT_EQ(result.tokens, "id:a id:b \"x\"");
    EXPECT_EQ(result.errors, "1");
    EXPECT_EQ(result.listing, "     1\t" + std::string("a\0b \"x\0y\"\n", 10) + " *** error 1\n");
}

TEST(Scanner, EndOfInputRepeats) {
    lexer_session session("x\n");
    next_char();
    next_token();
    EXPECT_EQ(current_token, tok_ident);
    next_token();
    EXPECT_EQ(current_token, tok_eof);
    next_token();
    EXPECT_EQ(current_token, tok_eof);
    EXPECT_EQ(next_char(), -1);
    EXPECT_EQ(next_char(), -1);
    EXPECT_EQ(current_char, -1);
    session.finish();
}

TEST(Scanner, ExpectToken) {
    lexer_session session("( x\n");
    next_char();
    next_token();
    expect_token(tok_open_paren);  // consumed
    EXPECT_EQ(current_token, tok_ident);
    expect_token(tok_semicolon);  // missing: error 6, nothing consumed
    EXPECT_EQ(current_token, tok_ident);
    EXPECT_STREQ(token_name, "x");
    EXPECT_EQ(error_count, 1);
    next_token();
    EXPECT_EQ(current_token, tok_eof);
    EXPECT_EQ(listed_errors(session.finish()), "6");
}

TEST(Scanner, AttributesKeepTheirValues) {
    // A keyword leaves token_name as its text; other attributes keep the value of
    // the last token that set them.
    lexer_session session("7 while \"s\"\n");
    next_char();
    next_token();
    next_token();
    EXPECT_EQ(current_token, tok_while);
    EXPECT_STREQ(token_name, "while");
    EXPECT_EQ(int_value, 7);
    next_token();
    EXPECT_EQ(int_value, 7);
    EXPECT_STREQ(string_text, "s");
    session.finish();
}

TEST(Scanner, CharacterClasses) {
    struct cls {
        int16_t c;
        bool blank, digit, letter_or_digit, ident;
        int16_t value;
    };
    const cls cases[] = {
        {' ', true, false, false, false, -1},   {'\t', true, false, false, false, -1},
        {'\n', true, false, false, false, -1},  {'\r', false, false, false, false, -1},
        {'\f', false, false, false, false, -1}, {'0', false, true, true, true, 0},
        {'9', false, true, true, true, 9},      {'a', false, false, true, true, 10},
        {'z', false, false, true, true, 35},    {'A', false, false, true, true, 10},
        {'Z', false, false, true, true, 35},    {'_', false, false, false, true, -1},
        {'$', false, false, false, true, -1},   {'@', false, false, false, false, -1},
        {-1, false, false, false, false, -1},   {0xe9, false, false, false, false, -1},
    };
    for (const cls& c : cases) {
        SCOPED_TRACE(c.c);
        EXPECT_EQ(is_blank(c.c), c.blank);
        EXPECT_EQ(is_digit(c.c), c.digit);
        EXPECT_EQ(is_letter_or_digit(c.c), c.letter_or_digit);
        EXPECT_EQ(is_ident_char(c.c), c.ident);
        EXPECT_EQ(digit_value(c.c), c.value);
    }
}

// The block search (sixteen bytes compared at once where the processor can) marks
// the same bytes as a search byte by byte, for every byte value at every place of
// a block.
TEST(TextBlocks, MarksMatchTheByteByByteSearch) {
    // Slid over this text, the block meets every byte value at each of its places.
    char text[256 + text_block_size];
    for (size_t i = 0; i < sizeof text; ++i)
        text[i] = static_cast<char>(i * 7 + 3);
    const char sought[] = {'\n', '"', '\\', '\0', '\x80', '\xff', '\x7f'};
    for (size_t from = 0; from + text_block_size <= sizeof text; ++from) {
        const text_block block = load_text_block(text + from);
        for (char c : sought)
            ASSERT_EQ(block_byte_marks(block, c), byte_marks_one_by_one(text + from, c))
                << "from " << from << " byte " << static_cast<int>(c);
    }
    // The byte-by-byte search itself, on a block worked out by hand.
    const char hand[text_block_size + 1] = "a\nb\n\x01 \x80\xff\\\"zzzzzz";
    EXPECT_EQ(byte_marks_one_by_one(hand, '\n'), 0b1010u);
    EXPECT_EQ(byte_marks_one_by_one(hand, '\xff'), 0b10000000u);
}

}  // namespace
