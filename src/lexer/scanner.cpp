// The token scanner: turns the character stream into tokens, one token of
// lookahead in current_token and its attribute variables, and replaces macro
// names by their text.
#include <array>
#include <bit>
#include <cassert>
#include <cstring>
#include <string_view>

#include "driver/driver.h"
#include "lexer/lexer.h"
#include "lexer/text_words.h"

int16_t current_token = tok_eof;
char token_name[20];
int token_name_length = 0;
uint32_t token_name_hash = 0;
char string_text[122];
int32_t int_value = 0;
double real_value = 0.0;
bool expand_macros = true;
const char* token_start = nullptr;
settled_place settled_token = {{"", 0, 1, 0, 0, true}, 0};

namespace {

// What the scanner looks up for its lookahead, in two tables: the character
// classes, one bit each, and for a byte that is a token by itself, whatever
// follows it, that token (0, tok_ident, which is never such a token, for the
// others). Each has an entry for each of the 256 byte values and for the end of
// input (-1), which is in no class and no token: a byte b has its entries at b + 1,
// so that the lookahead is looked up without a test for the end of input first.
constexpr uint8_t class_blank = 1;
constexpr uint8_t class_digit = 2;
constexpr uint8_t class_letter = 4;
constexpr uint8_t class_ident_extra = 8;  // "_" and "$"
// The bytes that end a run of plain characters in a string constant: a quote, an
// escape, a line end, and the zero that may end the text being read.
constexpr uint8_t class_string_stop = 16;
constexpr uint8_t class_quote = 32;  // the quotes of string and character constants

using lookahead_table = std::array<uint8_t, 257>;

constexpr lookahead_table make_character_classes() {
    lookahead_table classes{};
    auto set = [&classes](unsigned char c, uint8_t bits) { classes[c + 1u] |= bits; };
    for (unsigned char c : std::string_view(" \t\n"))
        set(c, class_blank);
    for (unsigned char c = '0'; c <= '9'; ++c)
        set(c, class_digit);
    for (unsigned char c = 'a'; c <= 'z'; ++c) {
        set(c, class_letter);
        set(static_cast<unsigned char>(c - 'a' + 'A'), class_letter);
    }
    set('_', class_ident_extra);
    set('$', class_ident_extra);
    for (unsigned char c : std::string_view("\"\\\n\0", 4))
        set(c, class_string_stop);
    set('"', class_quote);
    set('\'', class_quote);
    return classes;
}

constexpr lookahead_table make_single_tokens() {
    lookahead_table tokens{};
    const struct {
        char c;
        token_code token;
    } singles[] = {
        {'^', tok_caret},         {'~', tok_tilde},       {',', tok_comma},
        {';', tok_semicolon},     {':', tok_colon},       {'?', tok_question},
        {'(', tok_open_paren},    {')', tok_close_paren}, {'[', tok_open_bracket},
        {']', tok_close_bracket}, {'{', tok_open_brace},  {'}', tok_close_brace},
        {'.', tok_dot},
    };
    for (const auto& single : singles)
        tokens[static_cast<unsigned char>(single.c) + 1u] = static_cast<uint8_t>(single.token);
    return tokens;
}

constexpr lookahead_table character_classes = make_character_classes();
constexpr lookahead_table single_tokens = make_single_tokens();

// The entry of the lookahead c, from -1 to 255, in one of the tables.
uint8_t lookahead_entry(const lookahead_table& table, int16_t c) {
    const uint8_t* const by_lookahead = table.data() + 1;
    return by_lookahead[c];
}

uint8_t classes_of(int16_t c) {
    return lookahead_entry(character_classes, c);
}

// The classes of a byte of the text itself, which is never the end of input.
uint8_t byte_classes(unsigned char c) {
    return character_classes[static_cast<size_t>(c) + 1];
}

// The value of every byte as a digit of a number: 0 to 9 for the digits, 10 to 35
// for the letters of either case, and not_a_digit, above every base, for the rest.
constexpr uint8_t not_a_digit = 36;

constexpr std::array<uint8_t, 256> make_digit_values() {
    std::array<uint8_t, 256> values{};
    for (uint8_t& value : values)
        value = not_a_digit;
    for (int c = '0'; c <= '9'; ++c)
        values[c] = static_cast<uint8_t>(c - '0');
    for (int c = 'a'; c <= 'z'; ++c)
        values[c] = values[c - 'a' + 'A'] = static_cast<uint8_t>(c - 'a' + 10);
    return values;
}

constexpr std::array<uint8_t, 256> digit_values = make_digit_values();

bool is_blank_byte(unsigned char c) {
    return (byte_classes(c) & class_blank) != 0;
}

bool is_digit_byte(unsigned char c) {
    return (byte_classes(c) & class_digit) != 0;
}

bool is_ident_byte(unsigned char c) {
    return (byte_classes(c) & (class_digit | class_letter | class_ident_extra)) != 0;
}

constexpr int max_name_length = 19;
constexpr int max_string_length = 120;

struct keyword {
    std::string_view text;
    int16_t token;
};

constexpr keyword keyword_table[] = {
    {"int", tok_int},
    {"char", tok_char},
    {"long", tok_long},
    {"float", tok_float},
    {"double", tok_double},
    {"return", tok_return},
    {"struct", tok_struct},
    {"union", tok_union},
    {"typedef", tok_typedef},
    {"enum", tok_enum},
    {"static", tok_static},
    {"auto", tok_auto},
    {"sizeof", tok_sizeof},
    {"do", tok_do},
    {"if", tok_if},
    {"else", tok_else},
    {"for", tok_for},
    {"switch", tok_switch},
    {"while", tok_while},
    {"short", tok_short},
    {"extern", tok_extern},
    {"case", tok_case},
    {"goto", tok_goto},
    {"default", tok_default},
    {"register", tok_register},
    {"unsigned", tok_unsigned},
    {"break", tok_break},
    {"continue", tok_continue},
    {"void", tok_void},
};

// keyword_table by the hash of the text that names are looked up by, built at
// compile time, so that an identifier is compared with one keyword or two instead
// of all of them. Each slot holds its keyword's text as one word, as
// load_text_word reads it from token_name with the bytes after the keyword
// cleared, so that a name is compared with it at once, and its token; an empty
// slot holds tok_ident.
constexpr size_t keyword_slot_count = 64;

constexpr size_t keyword_slot(uint32_t hash) {
    return hash & (keyword_slot_count - 1);
}

struct keyword_slot_entry {
    uint64_t text;
    int16_t token;
};

struct keyword_index {
    keyword_slot_entry slots[keyword_slot_count];
    size_t shortest;  // the lengths of the keywords
    size_t longest;
};

// A text of at most text_word_size bytes as the word that load_text_word reads
// from memory holding it, the bytes after it zero.
constexpr uint64_t text_as_word(std::string_view text) {
    uint64_t word = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const uint64_t byte = static_cast<unsigned char>(text[i]);
        const size_t place =
            std::endian::native == std::endian::little ? i : text_word_size - 1 - i;
        word |= byte << (8 * place);
    }
    return word;
}

constexpr keyword_index make_keyword_index() {
    keyword_index index{};
    for (keyword_slot_entry& slot : index.slots)
        slot = {0, tok_ident};
    index.shortest = keyword_table[0].text.size();
    index.longest = index.shortest;
    for (const keyword& k : keyword_table) {
        uint32_t hash = name_hash_start;
        for (char c : k.text)
            hash = name_hash_step(hash, static_cast<unsigned char>(c));
        size_t i = keyword_slot(hash);
        while (index.slots[i].token != tok_ident)
            i = (i + 1) & (keyword_slot_count - 1);
        index.slots[i] = {text_as_word(k.text), k.token};
        if (k.text.size() < index.shortest) index.shortest = k.text.size();
        if (k.text.size() > index.longest) index.longest = k.text.size();
    }
    return index;
}

constexpr keyword_index keyword_slots = make_keyword_index();
static_assert(keyword_slots.shortest > 0 && keyword_slots.longest <= text_word_size);

// The keyword code of the identifier in token_name, `length` characters long and
// of that hash, or tok_ident. Most names are shorter or longer than every keyword
// (one letter, above all), and are no keyword without a look at the slots. The
// name's characters are read as one word from `text`, which holds them as
// token_name does and has room for a word after their start.
[[gnu::always_inline]] inline int16_t keyword_token(int length, uint32_t hash,
                                                    const char* text = token_name) {
    const auto size = static_cast<size_t>(length);
    if (size - keyword_slots.shortest > keyword_slots.longest - keyword_slots.shortest)
        return tok_ident;
    assert(std::memcmp(text, token_name, size) == 0);
    const uint64_t name = load_text_word(text) & first_bytes_mask(size);
    for (size_t i = keyword_slot(hash); keyword_slots.slots[i].token != tok_ident;
         i = (i + 1) & (keyword_slot_count - 1)) {
        if (keyword_slots.slots[i].text == name) return keyword_slots.slots[i].token;
    }
    return tok_ident;
}

// next_char for the common case, a character of the text being read; the end of
// that text is left to next_char itself. For the rarer tokens, which are read
// through the globals.
inline void take_char() {
    auto c = static_cast<unsigned char>(*line_cursor);
    if (c == 0) {
        next_char();
        return;
    }
    ++line_cursor;
    current_char = c;
}

// take_char on a cursor p and lookahead c kept in locals; the end of the text is
// left to next_char, with line_cursor brought up to date before and taken back
// after it.
[[gnu::always_inline]] inline void take_local(const char*& p, int16_t& c) {
    const auto b = static_cast<unsigned char>(*p);
    if (b == 0) {
        line_cursor = p;
        c = next_char();
        p = line_cursor;
        return;
    }
    ++p;
    c = b;
}

// The reading of a run in place ends at p: a byte inside the text becomes the
// lookahead and true is returned; at the end of the text the cursor stays there and
// the caller goes on through next_char.
inline bool resume_in_text(const char* p) {
    if (*p == '\0') {
        line_cursor = p;
        return false;
    }
    line_cursor = p + 1;
    current_char = static_cast<unsigned char>(*p);
    return true;
}

// Digits of the given base as a 16-bit number; overflow wraps. A letter or digit
// that is not below the base ends the number and starts the next token.
[[gnu::always_inline]] inline int16_t read_digits(const char*& p, int16_t& c, int16_t base) {
    int16_t value = 0;
    while (c >= 0 && digit_values[c] < base) {
        value = wrap16(value * base + digit_values[c]);
        take_local(p, c);
    }
    return value;
}

[[gnu::noinline]] void read_fraction() {
    double scale = 0.1;
    while (is_digit(current_char)) {
        real_value = real_value + digit_value(current_char) * scale;
        take_char();
        scale = 0.1 * scale;
    }
}

// After "e" or "E": scales real_value by a power of ten from 0 to 255; a "+" is
// not part of the exponent.
[[gnu::noinline]] void read_exponent() {
    if (current_token != tok_real_const) real_value = int_value;
    double factor = 10.0;
    if (current_char == '-') {
        factor = 0.1;
        take_char();
    }
    double multiplier = 1.0;
    const char* p = line_cursor;
    int16_t c = current_char;
    int16_t n = read_digits(p, c, 10);
    line_cursor = p;
    current_char = c;
    if (n < 0 || n > 255) {
        report_error(err_exponent_too_large);
    } else {
        for (int16_t i = 0; i < n; ++i)
            multiplier *= factor;
    }
    real_value = multiplier * real_value;
    current_token = tok_real_const;
}

// Whether a byte after the digits of a decimal number makes it a real constant:
// its point or the "e" or "E" of its exponent.
constexpr bool begins_real_part(int c) {
    return c == '.' || c == 'e' || c == 'E';
}

// The rest of a real constant: its integer part is in int_value, and current_char
// is the point or the "e" or "E" after it.
[[gnu::noinline]] void scan_real_constant() {
    if (current_char == '.') {
        take_char();
        real_value = int_value;
        read_fraction();
        current_token = tok_real_const;
    }
    if (current_char == 'e' || current_char == 'E') {
        take_char();
        read_exponent();
    }
}

// A number whose first digit is current_char: an integer constant, read with the
// cursor and the lookahead in locals, or a real constant, whose point or exponent
// is left to scan_real_constant. A 0 begins an octal or hexadecimal constant,
// never a real one. Kept out of next_token, like the other scanners of rarer
// tokens, so that next_token saves no registers for them.
[[gnu::noinline]] void scan_number() {
    const char* p = line_cursor;
    int16_t c = current_char;
    int16_t base = 10;
    if (c == '0') {
        take_local(p, c);
        base = 8;
        if (c == 'x' || c == 'X') {
            take_local(p, c);
            base = 16;
        }
    }
    int_value = read_digits(p, c, base);
    line_cursor = p;
    current_char = c;
    current_token = tok_int_const;
    if (base == 10 && begins_real_part(c)) scan_real_constant();
}

// Copies the name characters of the text being read, from p on, to token_name,
// of which the first max_name_length are kept, and adds the kept ones to the
// name's hash; p is left at the first byte that is no name character.
[[gnu::always_inline]] inline void copy_name_run(const char*& p, int& length, uint32_t& hash) {
    // One index serves the text and token_name alike, so that a character costs
    // one count and one test of the limit.
    const size_t room = static_cast<size_t>(max_name_length - length);
    char* to = token_name + length;
    const char* from = p;
    size_t i = 0;
    for (; i < room; ++i) {
        const auto c = static_cast<unsigned char>(from[i]);
        if (!is_ident_byte(c)) break;
        to[i] = static_cast<char>(c);
        hash = name_hash_step(hash, c);
    }
    length += static_cast<int>(i);
    while (is_ident_byte(static_cast<unsigned char>(from[i])))
        ++i;
    p = from + i;
}

// Ends the name in token_name after `length` characters, whose hash is `hash`.
void finish_name(int length, uint32_t hash) {
    token_name[length] = '\0';
    token_name_length = length;
    token_name_hash = hash;
}

// The rest of a name that goes on past the end of the text being read, where
// next_char decides how it goes on. The line it reads may be a directive line,
// whose scanning overwrites token_name: the name and its hash are taken from what
// token_name holds at the end.
[[gnu::noinline]] void scan_name_past_text_end(int length) {
    next_char();
    uint32_t ignored = 0;
    while (is_ident_char(current_char)) {
        if (length < max_name_length) token_name[length++] = static_cast<char>(current_char);
        const char* p = line_cursor;
        copy_name_run(p, length, ignored);
        if (resume_in_text(p)) break;
        next_char();
    }
    token_name[length] = '\0';
    finish_name(static_cast<int>(std::strlen(token_name)), name_hash(token_name));
}

// One character of a character or string constant, with its escapes. False at a
// newline (not consumed) or at the end of input; otherwise the character's value,
// signed, is stored in value.
bool read_constant_char(int16_t& value) {
    for (;;) {
        if (current_char == '\n' || current_char == -1) return false;
        if (current_char != '\\') {
            value = sign_extend8(static_cast<uint8_t>(current_char));
            take_char();
            return true;
        }
        take_char();
        if (is_digit(current_char)) {
            int16_t octal = 0;
            for (int digits = 0; digits < 3 && current_char >= '0' && current_char <= '7';
                 ++digits) {
                octal = wrap16(octal * 8 + (current_char - '0'));
                take_char();
            }
            value = octal;
            return true;
        }
        int16_t c = current_char;
        if (c == -1) return false;
        take_char();
        switch (c) {
            case 'n':
                value = 10;
                return true;
            case 't':
                value = 9;
                return true;
            case 'b':
                value = 8;
                return true;
            case 'r':
                value = 13;
                return true;
            case 'f':
                value = 12;
                return true;
            case '\n':
                continue;  // the constant goes on with the next line
            default:
                value = sign_extend8(static_cast<uint8_t>(c));
                return true;
        }
    }
}

[[gnu::noinline]] void scan_char_constant() {
    take_char();
    int16_t value = -1;
    read_constant_char(value);
    int_value = value;
    if (current_char == '\'') {
        take_char();
    } else {
        report_error(err_bad_constant, "a character constant not closed by its quote");
    }
    current_token = tok_int_const;
}

// A byte that stands for itself in a string constant: no quote, escape or line
// end, and not the zero that may end the text being read.
bool is_plain_string_byte(unsigned char c) {
    return (byte_classes(c) & class_string_stop) == 0;
}

// The bytes of a block that end a run of plain string characters, marked: those of
// class_string_stop, as is_plain_string_byte tells them one at a time.
uint32_t string_stop_marks(text_block block) {
    return block_byte_marks(block, '\0') | block_byte_marks(block, '\n') |
           block_byte_marks(block, '"') | block_byte_marks(block, '\\');
}

// Whether the text at `at` lies in line_buffer, where it can be looked through a
// block at a time: every block read starts at or before the zero that ends the
// line, and the buffer has room for the rest of it.
bool in_line_text(const char* at) {
    return at >= line_buffer && at <= line_buffer + line_read_limit;
}

// The number of plain bytes of a string constant from run on, at most room. In the
// line buffer they are looked through a block at a time; other texts (a macro's)
// byte by byte.
size_t plain_run_length(const char* run, size_t room) {
    size_t length = 0;
    if (in_line_text(run)) {
        for (; length < room; length += text_block_size) {
            const uint32_t stops = string_stop_marks(load_text_block(run + length));
            if (stops != 0) {
                length += first_block_mark(stops);
                break;
            }
        }
        return length < room ? length : room;
    }
    while (length < room && is_plain_string_byte(static_cast<unsigned char>(run[length])))
        ++length;
    return length;
}

// The common string constant, which lies in line_buffer with its closing quote,
// holds no escape or line end and is shorter than the blocks of
// string_text: read at once, its blocks copied to string_text while its closing
// quote is looked for. The cursor is after the opening quote. False for any
// other, with nothing consumed (string_text may have been written).
bool scan_plain_string_in_place() {
    const char* from = line_cursor;
    if (!in_line_text(from)) return false;
    for (size_t i = 0; i + text_block_size <= sizeof(string_text); i += text_block_size) {
        const text_block block = load_text_block(from + i);
        store_text_block(string_text + i, block);
        const uint32_t stops = string_stop_marks(block);
        if (stops == 0) continue;
        const size_t length = i + first_block_mark(stops);
        if (from[length] != '"') return false;
        string_text[length] = '\0';
        current_token = tok_string_const;
        line_cursor = from + length + 1;
        take_char();
        return true;
    }
    return false;
}

// Any other string constant, from its opening quote in current_char on.
[[gnu::noinline]] void scan_string_constant_by_runs() {
    take_char();
    int count = 0;
    while (count < max_string_length && current_char != '"') {
        if (current_char >= 0 && is_plain_string_byte(static_cast<unsigned char>(current_char))) {
            // A run of plain characters is copied from the text in place: its
            // length is found first, then it is copied at once.
            string_text[count++] = static_cast<char>(current_char);
            const char* run = line_cursor;
            const size_t room = static_cast<size_t>(max_string_length - count);
            const size_t length = plain_run_length(run, room);
            std::memcpy(string_text + count, run, length);
            count += static_cast<int>(length);
            line_cursor = run + length;
            take_char();
            continue;
        }
        int16_t value;
        if (!read_constant_char(value)) break;
        string_text[count++] = static_cast<char>(low16(value) & 0xFF);
    }
    string_text[count] = '\0';
    current_token = tok_string_const;
    if (current_char == '"') {
        take_char();
    } else {
        const bool too_long =
            count == max_string_length && current_char != '\n' && current_char != -1;
        report_error(err_bad_constant, too_long ? "a string constant longer than 120 characters"
                                                : "a string constant not closed on its line");
    }
}

// A string constant, from its opening quote in current_char on. The common one
// is read apart from the others, so that it saves no registers for them.
[[gnu::noinline]] void scan_string_constant() {
    if (!scan_plain_string_in_place()) scan_string_constant_by_runs();
}

// Skips a comment whose "/*" has been read, up to and including the first "*/";
// the end of input also ends it.
[[gnu::noinline]] void skip_comment() {
    take_char();
    while (current_char != -1) {
        if (current_char == '*') {
            take_char();
            if (current_char == '/') {
                take_char();
                return;
            }
        } else {
            // Up to the next star, or to the end of the text being read.
            const char* p = line_cursor;
            while (*p != '*' && *p != 0)
                ++p;
            line_cursor = p;
            take_char();
        }
    }
}

// The token of a one-character operator, or of its form with "=" when the
// lookahead c is "=", which is then taken.
[[gnu::always_inline]] inline int16_t with_assign(const char*& p, int16_t& c, int16_t plain,
                                                  int16_t assign) {
    if (c != '=') return plain;
    take_local(p, c);
    return assign;
}

// Value of operator_token for a byte that begins no token.
constexpr int16_t no_token = -1;

// The operator whose first character, `first`, has been taken, c being the
// lookahead after it; the characters of longer forms are taken too. no_token for
// a byte that begins no token. Quotes, the start of a comment and the bytes of
// single_tokens are the caller's.
[[gnu::always_inline]] inline int16_t operator_token(int16_t first, const char*& p, int16_t& c) {
    switch (first) {
        case '=':
            return with_assign(p, c, tok_assign, tok_equal);
        case '+':
            if (c == '+') {
                take_local(p, c);
                return tok_increment;
            }
            return with_assign(p, c, tok_plus, tok_plus_assign);
        case '-':
            if (c == '-') {
                take_local(p, c);
                return tok_decrement;
            }
            if (c == '>') {
                take_local(p, c);
                return tok_arrow;
            }
            return with_assign(p, c, tok_minus, tok_minus_assign);
        case '*':
            return with_assign(p, c, tok_star, tok_star_assign);
        case '/':
            return with_assign(p, c, tok_slash, tok_slash_assign);
        case '%':
            return with_assign(p, c, tok_percent, tok_percent_assign);
        case '!':
            return with_assign(p, c, tok_not, tok_not_equal);
        case '<':
            if (c == '<') {
                take_local(p, c);
                return with_assign(p, c, tok_shift_left, tok_shift_left_assign);
            }
            return with_assign(p, c, tok_less, tok_less_equal);
        case '>':
            if (c == '>') {
                take_local(p, c);
                return with_assign(p, c, tok_shift_right, tok_shift_right_assign);
            }
            return with_assign(p, c, tok_greater, tok_greater_equal);
        case '&':
            if (c == '&') {
                take_local(p, c);
                return tok_and_and;
            }
            return with_assign(p, c, tok_ampersand, tok_and_assign);
        case '|':
            if (c == '|') {
                take_local(p, c);
                return tok_or_or;
            }
            return with_assign(p, c, tok_bar, tok_or_assign);
        default:
            return no_token;
    }
}

// A name that names a macro is replaced by the macro's text, unless the nesting
// limit, the line's budget of replacements or the file's credit of replacement
// text (see push_macro_text) forbids it: true when reading goes on in the text,
// whose tokens are placed at the name. The cursor and the lookahead are those
// after the name, stored.
[[gnu::noinline]] bool replace_macro_name() {
    const symbol* macro = find_symbol_hashed(token_name, token_name_hash, macro_table);
    if (macro == nullptr || !push_macro_text(macro->text)) return false;
    settle_token_position();
    take_char();
    return true;
}

// The end of input is placed right after the last character of the file's last
// line, before its newline.
[[gnu::noinline]] void note_input_end() {
    const text_piece& piece = current_piece;
    const int32_t end = piece.end_column - (piece.ends_line ? 1 : 0);
    set_token_position({piece.file_name, piece.line_offset, piece.line > 0 ? piece.line : 1,
                        end + 1});
}

// The lookahead after a token that ends where the text being read ends: next_char
// takes it, and may read a directive line, whose scanning sets current_token; the
// token is set after it.
[[gnu::noinline]] void set_token_after_text_end(int16_t token) {
    next_char();
    current_token = token;
}

// Reads the operator whose first character is the lookahead c, the cursor p being
// after it. False for the start of a comment, which is skipped, and for a byte
// that begins no token, which is reported. The cursor and the lookahead after it
// are stored.
[[gnu::always_inline]] inline bool scan_operator(const char* p, int16_t c) {
    const int16_t first = c;
    take_local(p, c);
    if (first == '/' && c == '*') {
        line_cursor = p;
        current_char = c;
        skip_comment();
        return false;
    }
    const int16_t token = operator_token(first, p, c);
    line_cursor = p;
    current_char = c;
    if (token == no_token) {
        report_error(err_illegal_character);
        return false;
    }
    // Set after the lookahead is taken, which may read a directive line.
    current_token = token;
    return true;
}

// An operator whose first character ends the text being read: its next character
// comes through next_char. Apart, so that the common operators are read without a
// call, and without saving the first character across one.
[[gnu::noinline]] bool scan_operator_at_text_end(const char* p, int16_t c) {
    return scan_operator(p, c);
}

// Reads the token whose first character is the lookahead c, not a blank, or the
// end of input; the cursor p is after c, and `classes` are c's. False when none is
// read: a comment was skipped, a macro name replaced by its text, or a byte that
// begins no token reported; the scanner then goes on from line_cursor and
// current_char. The cursor and the lookahead after the token are stored.
[[gnu::always_inline]] inline bool scan_token(const char* p, int16_t c, uint8_t classes) {
    // Where the token begins: one move for each token, none for each character.
    // While a macro's text is read the cursor is outside line_buffer, and the
    // place settled for the macro name stays.
    token_start = p;
    if ((classes & (class_letter | class_ident_extra)) != 0) {
        // A name nearly always lies whole in the text being read and is taken from
        // it in place, with its hash; the byte after it becomes the lookahead.
        token_name[0] = static_cast<char>(c);
        int length = 1;
        uint32_t hash = name_hash_step(name_hash_start, static_cast<unsigned char>(c));
        copy_name_run(p, length, hash);
        if (resume_in_text(p)) {
            finish_name(length, hash);
            // A name in line_buffer (nearly every one) is compared with the keywords
            // where it lies in the line: token_name has just been written a byte at
            // a time, and a word read back from it at once would wait for those
            // stores to be done. token_start is the cursor after the name's first
            // character.
            current_token = keyword_token(
                length, hash, in_line_buffer(token_start) ? token_start - 1 : token_name);
        } else {
            scan_name_past_text_end(length);
            current_token = keyword_token(token_name_length, token_name_hash);
        }
        // A macro name is replaced by its text, whose tokens then replace the
        // token just set: macros are looked for before the keywords, so a macro
        // may be named like a keyword.
        return macro_table.head == nullptr || !expand_macros || !replace_macro_name();
    }
    const int16_t single = lookahead_entry(single_tokens, c);
    if (single != tok_ident) {
        if (resume_in_text(p)) {
            current_token = single;
        } else {
            set_token_after_text_end(single);
        }
        return true;
    }
    if ((classes & class_digit) != 0) {
        // A decimal integer constant that lies whole in the text being read is
        // read in place; octal, hexadecimal and real constants, and one that
        // reaches the end of the text, are read by scan_number from their start.
        if (c != '0') {
            int16_t value = digit_values[static_cast<unsigned char>(c)];
            const char* end = p;
            while (is_digit_byte(static_cast<unsigned char>(*end))) {
                value = wrap16(value * 10 + digit_values[static_cast<unsigned char>(*end)]);
                ++end;
            }
            const auto after = static_cast<unsigned char>(*end);
            if (after != '\0' && !begins_real_part(after)) {
                line_cursor = end + 1;
                current_char = after;
                int_value = value;
                current_token = tok_int_const;
                return true;
            }
        }
        line_cursor = p;
        current_char = c;
        scan_number();
        return true;
    }
    if ((classes & class_quote) != 0) {
        line_cursor = p;
        current_char = c;
        if (c == '"') {
            scan_string_constant();
        } else {
            scan_char_constant();
        }
        return true;
    }
    if (c == -1) {
        note_input_end();
        current_token = tok_eof;
        return true;
    }
    if (*p == '\0') return scan_operator_at_text_end(p, c);
    return scan_operator(p, c);
}

// Skips the blanks of the text being read from p on. True when the text goes on
// after them: c is then the byte after them and p is after it; false at the end of
// the text, where p is left.
[[gnu::always_inline]] inline bool skip_blanks_in_text(const char*& p, int16_t& c) {
    while (is_blank_byte(static_cast<unsigned char>(*p)))
        ++p;
    if (*p == '\0') return false;
    c = static_cast<unsigned char>(*p++);
    return true;
}

// Skips the blanks from the end of the text being read (at p) on, through
// next_char, which moves on to the next line, and those of the text it goes on
// with in place; the cursor and the lookahead after them are stored. The blanks
// lie between the token before and the next, whose place is noted after them:
// the place of the one before is given up here rather than settled at every line
// end. Apart from read_token, which needs no call for the blanks within a line.
[[gnu::noinline]] void skip_blanks_past_text_end(const char* p) {
    int16_t c;
    do {
        line_cursor = p;
        token_start = nullptr;
        c = next_char();
        p = line_cursor;
    } while ((classes_of(c) & class_blank) != 0 && !skip_blanks_in_text(p, c));
    line_cursor = p;
    current_char = c;
}

// Skips the blanks from the lookahead on and reads the token after them, or the
// end of input; false when it reads none (see scan_token). The cursor and the
// lookahead are kept in the locals p and c meanwhile, and stored once the token
// is read.
[[gnu::always_inline]] inline bool read_token() {
    const char* p = line_cursor;
    int16_t c = current_char;
    uint8_t classes = classes_of(c);
    if ((classes & class_blank) != 0) {
        // Blanks in the text are skipped in place; the classes of the byte after
        // them are the ones looked up last.
        while (((classes = byte_classes(static_cast<unsigned char>(*p))) & class_blank) != 0)
            ++p;
        if (*p != '\0') {
            c = static_cast<unsigned char>(*p++);
        } else {
            skip_blanks_past_text_end(p);
            p = line_cursor;
            c = current_char;
            classes = classes_of(c);
        }
    }
    return scan_token(p, c, classes);
}

// Scans on after a comment, a macro name replaced or a byte that begins no token,
// until a token is read. Apart from next_token, which reads most tokens at the
// first try and then needs no loop.
[[gnu::noinline]] void scan_on() {
    while (!read_token()) {
    }
}

// The public tests of a character take any value; only -1 to 255 is in a class.
bool in_class(int16_t c, uint8_t classes) {
    return c >= -1 && c <= 255 && (classes_of(c) & classes) != 0;
}

}  // namespace

bool is_blank(int16_t c) {
    return in_class(c, class_blank);
}

bool is_digit(int16_t c) {
    return in_class(c, class_digit);
}

bool is_letter_or_digit(int16_t c) {
    return in_class(c, class_digit | class_letter);
}

bool is_ident_char(int16_t c) {
    return in_class(c, class_digit | class_letter | class_ident_extra);
}

int16_t digit_value(int16_t c) {
    if (is_digit(c)) return static_cast<int16_t>(c - '0');
    if (c >= 'a' && c <= 'z') return static_cast<int16_t>(c - 'a' + 10);
    if (c >= 'A' && c <= 'Z') return static_cast<int16_t>(c - 'A' + 10);
    return -1;
}

void next_token() {
    if (read_token()) return;
    scan_on();
}

source_position token_position() {
    if (in_line_buffer(token_start)) return position_in_line(token_start - 1);
    const text_piece& piece = settled_token.piece;
    return {piece.file_name, piece.line_offset, piece.line,
            piece.column + settled_token.offset + 1};
}

void set_token_position(const source_position& at) {
    settled_token = {{at.file_name, at.line_offset, at.line, at.column - 1, at.column - 1, true}, 0};
    token_start = nullptr;
}

void expect_token(int16_t token) {
    if (current_token == token) {
        next_token();
    } else {
        report_error(err_missing_token, expected_token_text(token));
    }
}

std::string_view expected_token_text(int16_t token) {
    switch (token) {
        case tok_semicolon:
            return "expected ';'";
        case tok_comma:
            return "expected ','";
        case tok_colon:
            return "expected ':'";
        case tok_open_paren:
            return "expected '('";
        case tok_close_paren:
            return "expected ')'";
        case tok_close_bracket:
            return "expected ']'";
        case tok_open_brace:
            return "expected '{'";
        case tok_close_brace:
            return "expected '}'";
        default:
            return error_meaning(err_missing_token);
    }
}
