// The token scanner: turns the character stream into tokens, one token of
// lookahead in current_token and its attribute variables, and replaces macro
// names by their text.
#include <array>
#include <cstring>
#include <iterator>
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

// The character classes, one bit each, for the 256 byte values; the end of input
// (-1) is in none.
constexpr uint8_t class_blank = 1;
constexpr uint8_t class_digit = 2;
constexpr uint8_t class_letter = 4;
constexpr uint8_t class_ident_extra = 8;  // "_" and "$"
// The bytes that end a run of plain characters in a string constant: a quote, an
// escape, a line end, and the zero that may end the text being read.
constexpr uint8_t class_string_stop = 16;

constexpr std::array<uint8_t, 256> make_character_classes() {
    std::array<uint8_t, 256> classes{};
    classes[' '] = classes['\t'] = classes['\n'] = class_blank;
    for (int c = '0'; c <= '9'; ++c)
        classes[c] = class_digit;
    for (int c = 'a'; c <= 'z'; ++c)
        classes[c] = classes[c - 'a' + 'A'] = class_letter;
    classes['_'] = classes['$'] = class_ident_extra;
    classes['"'] = classes['\\'] = classes[0] = class_string_stop;
    classes['\n'] |= class_string_stop;
    return classes;
}

constexpr std::array<uint8_t, 256> character_classes = make_character_classes();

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

bool in_class(int16_t c, uint8_t classes) {
    return c >= 0 && c <= 255 && (character_classes[c] & classes) != 0;
}

// The same classes for a byte of the text itself, which is never the end of input.
bool is_blank_byte(unsigned char c) {
    return (character_classes[c] & class_blank) != 0;
}

bool is_ident_byte(unsigned char c) {
    return (character_classes[c] & (class_digit | class_letter | class_ident_extra)) != 0;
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
// of all of them. Each slot holds the hash of its keyword, so that the text is
// compared only where the hashes agree, and an index into keyword_table, or -1.
constexpr size_t keyword_slot_count = 64;

constexpr size_t keyword_slot(uint32_t hash) {
    return hash & (keyword_slot_count - 1);
}

struct keyword_slot_entry {
    uint32_t hash;
    int8_t keyword;
};

struct keyword_index {
    keyword_slot_entry slots[keyword_slot_count];
    size_t shortest;  // the lengths of the keywords
    size_t longest;
};

constexpr keyword_index make_keyword_index() {
    keyword_index index{};
    for (keyword_slot_entry& slot : index.slots)
        slot = {0, -1};
    index.shortest = keyword_table[0].text.size();
    index.longest = index.shortest;
    for (size_t k = 0; k < std::size(keyword_table); ++k) {
        const std::string_view text = keyword_table[k].text;
        uint32_t hash = name_hash_start;
        for (char c : text)
            hash = name_hash_step(hash, static_cast<unsigned char>(c));
        size_t i = keyword_slot(hash);
        while (index.slots[i].keyword != -1)
            i = (i + 1) & (keyword_slot_count - 1);
        index.slots[i] = {hash, static_cast<int8_t>(k)};
        if (text.size() < index.shortest) index.shortest = text.size();
        if (text.size() > index.longest) index.longest = text.size();
    }
    return index;
}

constexpr keyword_index keyword_slots = make_keyword_index();


// Whether two texts of the same length hold the same characters. Keywords are a
// few characters long: a plain loop does, where a library comparison is a call.
bool same_characters(std::string_view a, std::string_view b) {
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i]) return false;
    }
    return true;
}

// The keyword code of the identifier in token_name, or tok_ident. Most names are
// shorter or longer than every keyword (one letter, above all), and are no keyword
// without a look at the slots.
int16_t keyword_token() {
    const std::string_view name = token_name_text();
    if (name.size() - keyword_slots.shortest > keyword_slots.longest - keyword_slots.shortest)
        return tok_ident;
    for (size_t i = keyword_slot(token_name_hash); keyword_slots.slots[i].keyword != -1;
         i = (i + 1) & (keyword_slot_count - 1)) {
        if (keyword_slots.slots[i].hash != token_name_hash) continue;
        const keyword& k = keyword_table[keyword_slots.slots[i].keyword];
        if (k.text.size() == name.size() && same_characters(k.text, name)) return k.token;
    }
    return tok_ident;
}

// next_char for the common case, a character of the text being read; the end of
// that text is left to next_char itself.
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
inline void take_local(const char*& p, int16_t& c) {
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

// Skips the blanks from current_char on: those of the text being read in place,
// the rest through next_char, which also moves on to the next line. The blanks lie
// between the token before and the next, whose place is noted after them: the
// place of the one before is given up here rather than settled at every line end.
void skip_blanks() {
    while (is_blank(current_char)) {
        const char* p = line_cursor;
        while (is_blank_byte(static_cast<unsigned char>(*p)))
            ++p;
        if (resume_in_text(p)) return;
        token_start = nullptr;
        next_char();
    }
}

// Digits of the given base as a 16-bit number; overflow wraps. A letter or digit
// that is not below the base ends the number and starts the next token.
// The cursor and the lookahead are kept in locals while the digits are read, and
// stored once after them.
int16_t read_digits(int16_t base) {
    int16_t value = 0;
    const char* p = line_cursor;
    int16_t c = current_char;
    while (c >= 0 && digit_values[c] < base) {
        value = wrap16(value * base + digit_values[c]);
        take_local(p, c);
    }
    line_cursor = p;
    current_char = c;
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
    int16_t n = read_digits(10);
    if (n < 0 || n > 255) {
        report_error(err_exponent_too_large);
    } else {
        for (int16_t i = 0; i < n; ++i)
            multiplier *= factor;
    }
    real_value = multiplier * real_value;
    current_token = tok_real_const;
}

// Kept out of next_token, like the other scanners of rarer tokens, so that
// next_token saves no more registers than names and operators need.
[[gnu::noinline]] void scan_number() {
    if (current_char == '0') {
        take_char();
        int16_t base = 8;
        if (current_char == 'x' || current_char == 'X') {
            take_char();
            base = 16;
        }
        int_value = read_digits(base);
        current_token = tok_int_const;
        return;
    }
    int_value = read_digits(10);
    current_token = tok_int_const;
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

// Copies the name characters of the text being read, from p on, to token_name,
// of which the first max_name_length are kept, and adds the kept ones to the
// name's hash; p is left at the first byte that is no name character.
inline void copy_name_run(const char*& p, int& length, uint32_t& hash) {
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

// A name whose first character is current_char; the caller sets its token.
// Nearly always the whole name lies in the text being read and is taken from it
// in place, with its hash; the byte after it becomes the lookahead.
void scan_identifier() {
    token_name[0] = static_cast<char>(current_char);
    int length = 1;
    uint32_t hash = name_hash_step(name_hash_start, static_cast<unsigned char>(current_char));
    const char* p = line_cursor;
    copy_name_run(p, length, hash);
    if (resume_in_text(p)) {
        finish_name(length, hash);
    } else {
        scan_name_past_text_end(length);
    }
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
    return (character_classes[c] & class_string_stop) == 0;
}

// The bytes of a word that end a run of plain string characters, marked.
uint64_t string_stop_marks(uint64_t word) {
    return zero_byte_marks(word) | byte_marks(word, '"') | byte_marks(word, '\\') |
           byte_marks(word, '\n');
}

// The number of plain bytes of a string constant from run on, at most room. In the
// line buffer they are looked through a word at a time: every word read starts at
// or before the zero that ends the line, and the buffer has room for the rest of
// it. Other texts (a macro's) are looked through byte by byte.
size_t plain_run_length(const char* run, size_t room) {
    size_t length = 0;
    if (run >= line_buffer && run <= line_buffer + line_read_limit) {
        for (; length < room; length += text_word_size) {
            const uint64_t stops = string_stop_marks(load_text_word(run + length));
            if (stops != 0) {
                length += first_marked(stops);
                break;
            }
        }
        return length < room ? length : room;
    }
    while (length < room && is_plain_string_byte(static_cast<unsigned char>(run[length])))
        ++length;
    return length;
}

[[gnu::noinline]] void scan_string_constant() {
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

// The token of a one-character operator followed by an optional "=" form.
int16_t with_assign(int16_t plain, int16_t assign) {
    if (current_char != '=') return plain;
    take_char();
    return assign;
}

// Scans an operator or punctuation token whose first character is current_char.
// Returns false for a comment (skipped) or for a character that begins no token
// (skipped with error 1); the caller then scans on.
bool scan_operator() {
    int16_t first = current_char;
    if (first == '\'') {
        scan_char_constant();
        return true;
    }
    if (first == '"') {
        scan_string_constant();
        return true;
    }
    take_char();
    switch (first) {
        case '+':
            if (current_char == '+') {
                take_char();
                current_token = tok_increment;
            } else {
                current_token = with_assign(tok_plus, tok_plus_assign);
            }
            return true;
        case '-':
            if (current_char == '-') {
                take_char();
                current_token = tok_decrement;
            } else if (current_char == '>') {
                take_char();
                current_token = tok_arrow;
            } else {
                current_token = with_assign(tok_minus, tok_minus_assign);
            }
            return true;
        case '*':
            current_token = with_assign(tok_star, tok_star_assign);
            return true;
        case '/':
            if (current_char == '*') {
                skip_comment();
                return false;
            }
            current_token = with_assign(tok_slash, tok_slash_assign);
            return true;
        case '%':
            current_token = with_assign(tok_percent, tok_percent_assign);
            return true;
        case '=':
            current_token = with_assign(tok_assign, tok_equal);
            return true;
        case '!':
            current_token = with_assign(tok_not, tok_not_equal);
            return true;
        case '<':
            if (current_char == '<') {
                take_char();
                current_token = with_assign(tok_shift_left, tok_shift_left_assign);
            } else {
                current_token = with_assign(tok_less, tok_less_equal);
            }
            return true;
        case '>':
            if (current_char == '>') {
                take_char();
                current_token = with_assign(tok_shift_right, tok_shift_right_assign);
            } else {
                current_token = with_assign(tok_greater, tok_greater_equal);
            }
            return true;
        case '&':
            if (current_char == '&') {
                take_char();
                current_token = tok_and_and;
            } else {
                current_token = with_assign(tok_ampersand, tok_and_assign);
            }
            return true;
        case '|':
            if (current_char == '|') {
                take_char();
                current_token = tok_or_or;
            } else {
                current_token = with_assign(tok_bar, tok_or_assign);
            }
            return true;
        case '^':
            current_token = tok_caret;
            return true;
        case '~':
            current_token = tok_tilde;
            return true;
        case ',':
            current_token = tok_comma;
            return true;
        case ';':
            current_token = tok_semicolon;
            return true;
        case ':':
            current_token = tok_colon;
            return true;
        case '?':
            current_token = tok_question;
            return true;
        case '(':
            current_token = tok_open_paren;
            return true;
        case ')':
            current_token = tok_close_paren;
            return true;
        case '[':
            current_token = tok_open_bracket;
            return true;
        case ']':
            current_token = tok_close_bracket;
            return true;
        case '{':
            current_token = tok_open_brace;
            return true;
        case '}':
            current_token = tok_close_brace;
            return true;
        case '.':
            current_token = tok_dot;
            return true;
        default:
            report_error(err_illegal_character);
            return false;
    }
}

// A name: an identifier or a keyword, or a macro name, which is replaced by its
// text (false is returned then, and the scanner goes on in that text). The macro
// is looked for before the keywords, so a macro may be named like a keyword. Past
// the nesting limit, the line's budget of replacements or the file's credit of
// replacement text (see push_macro_text), the name stands for itself.
bool scan_name() {
    scan_identifier();
    if (macro_table.head != nullptr && expand_macros) {
        const symbol* macro = find_symbol_hashed(token_name, token_name_hash, macro_table);
        if (macro != nullptr && push_macro_text(macro->text)) {
            // The tokens of the text are placed at the name.
            settle_token_position();
            take_char();
            return false;
        }
    }
    current_token = keyword_token();
    return true;
}

// Notes where the token whose first character is current_char begins: one move
// for each token, none for each character. While a macro's text is read the cursor
// is outside line_buffer, and the place settled for the macro name stays.
inline void note_token_start() {
    token_start = line_cursor;
}

// The end of input is placed right after the last character of the file's last
// line, before its newline.
[[gnu::noinline]] void note_input_end() {
    const text_piece& piece = current_piece;
    const int32_t end = piece.end_column - (piece.ends_line ? 1 : 0);
    set_token_position({piece.file_name, piece.line_offset, piece.line > 0 ? piece.line : 1,
                        end + 1});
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
    for (;;) {
        skip_blanks();
        if (current_char == -1) {
            note_input_end();
            current_token = tok_eof;
            return;
        }
        note_token_start();
        if (is_digit(current_char)) {
            scan_number();
            return;
        }
        if (is_ident_char(current_char)) {
            if (scan_name()) return;
            continue;
        }
        if (scan_operator()) return;
    }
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
