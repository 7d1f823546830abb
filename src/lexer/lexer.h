// Lexical analysis: the line reader with the listing and the error list, the token
// scanner with its one token of lookahead, and the include and define directives.
// text_words.h is this folder's own.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>

// ---- line_reader.cpp: source input, the listing of lines and the error list ---------

// A line is read with a limit of 130 characters; the buffer has room for the end
// zero and for the sixteen-byte blocks that copy a line or look through it, whose
// last may go past it: each begins at or before the end zero.
constexpr int line_buffer_size = 160;
constexpr int line_read_limit = 130;
constexpr int max_line_errors = 80;
constexpr int max_include_depth = 10;
constexpr int max_macro_depth = 20;

extern char line_buffer[line_buffer_size];
extern const char* line_cursor;  // into line_buffer or a macro's replacement text
extern int16_t current_char;     // the lookahead byte, 0 to 255; -1 at the end of input
extern int32_t line_number;      // number of the line in line_buffer; 0 before line 1
extern int32_t error_count;      // errors reported for the current file (never wraps)
extern int16_t include_depth;

// Where the text in line_buffer lies in its file, so that a place found by the
// scanner can be told as a line and a column of that file. The listing numbers the
// pieces of a long line as lines of their own; these are the file's own lines,
// counted by their newlines, and its columns, counted in bytes from 1.
struct text_piece {
    const char* file_name;  // as named on the command line or found for an include
    int64_t line_offset;    // the byte offset in the file where the piece's line begins
    int32_t line;           // the piece's line, from 1 (0 before the first is read)
    int32_t column;         // the column of line_buffer[0] in that line, from 0
    int32_t end_column;     // the column after the piece's last character
    bool ends_line;         // the piece ends with its line's newline
};
extern text_piece current_piece;

// A place in a source file: the line and column of a character, with what it
// takes to read the line again for showing it.
struct source_position {
    const char* file_name;
    int64_t line_offset;
    int32_t line;
    int32_t column;  // from 1
};

// The place of a character of line_buffer.
inline source_position position_in_line(const char* at) {
    return {current_piece.file_name, current_piece.line_offset, current_piece.line,
            current_piece.column + static_cast<int32_t>(at - line_buffer) + 1};
}

// The stream from which the file of that name is being read, or null when it is
// no longer open.
FILE* stream_of_file(const char* file_name);

// Advances to the next character, stores it in current_char and returns it.
int16_t next_char();

// Lists the finished line when asked, reads the next one, switches include files,
// hands directive lines to the directive handler. Nonzero at the end of input.
int advance_line(bool list_line);

// The error numbers that the listing shows (" *** error N"), named by what each
// reports; docs/errors.md gives an example of each.
enum error_number : int16_t {
    // A character or string constant not closed, a string constant longer than
    // 120 characters, or a value that must be a constant and is not.
    err_bad_constant = 0,
    err_illegal_character = 1,   // a character that begins no token
    err_exponent_too_large = 2,  // the exponent of a real constant is above 255
    // 3 is not used.
    err_undeclared_name = 4,  // or a name without a type, such as a label, used as a value
    err_duplicate_name = 5,   // a name entered twice in the same table
    err_missing_token = 6,    // the token that must follow is not there
    err_missing_operand = 7,  // an operand or expression missing, or a name expected
    // A type or value that a static initializer cannot hold, or initializer
    // braces nested too deep.
    err_cannot_initialize = 8,
    err_missing_tag_body = 9,  // the body of a structure, union or enumeration expected
    // An array initializer that is neither a brace list nor, for chars, a string.
    err_array_initializer = 10,
    err_too_many_initializers = 11,    // more initializers than array elements
    err_misplaced_storage_class = 12,  // register at file level, static or extern for a parameter
    err_missing_function_body = 13,    // the opening brace of a function body expected
    err_not_a_pointer = 14,            // a subscript or -> after a value that is no pointer
    err_not_a_function = 15,           // a call of a value that is no function
    err_no_such_member = 16,           // no member of that name in the structure or union
    // The operand of ++ or --, or the left side of an assignment, is no object, or
    // the right side of an assignment is missing.
    err_not_assignable = 17,
    // Indirection through a value that is no pointer, or a value of a type that
    // cannot be loaded.
    err_cannot_load = 18,
    err_incompatible_types = 19,    // operand types that do not fit the operator
    err_incomplete_statement = 20,  // an opening parenthesis or an expression missing
    err_missing_while = 21,         // no while after the body of a do statement
    err_missing_case = 22,          // case or default expected in a switch body
    err_duplicate_case = 23,        // a case value or default label given twice
    // A label name that is already something else, a goto to a name that is no
    // label, or a break or continue with nothing to leave.
    err_bad_jump_target = 24,
    err_bad_directive = 25,           // a directive other than include or define
    err_include_without_string = 26,  // an include directive without a string constant
    err_cannot_include = 27,          // an include file that cannot be opened or is too deep
    err_define_without_name = 28,     // a define directive without a name
    // A function whose automatic variables take more than 32768 bytes or whose
    // parameters lie more than 32767 bytes above the frame pointer: the 68000's
    // link and 16-bit displacements cannot reach them, and no code is generated.
    err_frame_out_of_reach = 29,
};

// Records an error for the current line, counts it, and shows it on standard error
// at the place of current_token (see diagnostics.cpp). Where the caller knows which
// of the number's causes it found, `cause` says it in a few words; `name` is the
// name the error concerns, when there is one.
void report_error(error_number number, std::string_view cause, std::string_view name = {});
// The same with the number's meaning for its text (a call of one argument, as
// most are, which keeps the paths that report errors short).
void report_error(error_number number);

// The same, shown at a place other than that of current_token.
void report_error_at(const source_position& at, error_number number, std::string_view cause,
                     std::string_view name = {});

// Resets the reader for a new source file (line buffer, error list, counters).
void reset_source_state();

// Pushes the current text position when a macro name is replaced by its text;
// false (nothing pushed) when the macro nesting limit is reached, when the line
// being read has already had 10000 replacements, or when the file's credit of
// replacement text cannot pay for this one.
bool push_macro_text(const char* text);

// Switches reading to an include file: lists the include line when it stands in the
// main file, saves the including stream, its line number and its piece, and makes
// the new stream the source, its pieces named `name` (which must live as long as
// the compilation). The caller checks the nesting limit (include_depth) first.
void push_include_file(FILE* file, const char* name);

// True when the file with this device and inode number is the main source file or
// one of the include files being read.
bool is_source_being_read(uint64_t device, uint64_t inode);

// ---- diagnostics.cpp: the errors shown on standard error ---------------------------

// At most this many errors of one source file are shown; the others are counted
// and listed as usual, and the driver says how many were left out.
constexpr int32_t max_shown_errors = 100;

// What an error number means, in a few words.
std::string_view error_meaning(int16_t number);

// Shows an error at its place: "FILE:LINE:COLUMN: error N: TEXT" (TEXT the cause, or
// the number's meaning, then ": NAME" when a name is given), the line read again
// from its file, and a caret under the column. Nothing while the writer of
// standard error (diagnostics, driver.h) has no file.
void show_error(const source_position& at, error_number number, std::string_view cause,
                std::string_view name);

// Starts the count of shown errors afresh for a new file (reset_source_state), and
// tells how many of the file's errors were not shown.
void reset_shown_errors();
int32_t errors_not_shown();

// ---- scanner.cpp: the token scanner -------------------------------------------------

// The tokens, in the codes the parsers compare current_token with.
enum token_code : int16_t {
    tok_ident = 0,
    tok_int_const = 2,
    tok_string_const = 4,
    tok_real_const = 5,
    tok_plus = 6,
    tok_minus = 7,
    tok_star = 8,
    tok_slash = 9,
    tok_shift_left = 10,
    tok_shift_right = 11,
    tok_percent = 12,
    tok_equal = 13,
    tok_not_equal = 14,
    tok_less = 15,
    tok_less_equal = 16,
    tok_greater = 17,
    tok_greater_equal = 18,
    tok_assign = 19,
    tok_plus_assign = 20,
    tok_minus_assign = 21,
    tok_star_assign = 22,
    tok_slash_assign = 23,
    tok_percent_assign = 24,
    tok_shift_left_assign = 25,
    tok_shift_right_assign = 26,
    tok_and_assign = 27,
    tok_or_assign = 28,
    tok_increment = 29,
    tok_decrement = 30,
    tok_question = 31,
    tok_tilde = 32,
    tok_comma = 33,
    tok_colon = 34,
    tok_semicolon = 35,
    tok_caret = 36,
    tok_open_bracket = 37,
    tok_close_bracket = 38,
    tok_open_brace = 39,
    tok_close_brace = 40,
    tok_open_paren = 41,
    tok_close_paren = 42,
    tok_arrow = 43,
    tok_dot = 44,
    tok_or_or = 45,
    tok_and_and = 46,
    tok_not = 47,
    tok_bar = 48,
    tok_ampersand = 49,
    tok_int = 50,
    tok_void = 51,
    tok_char = 52,
    tok_float = 53,
    tok_double = 54,
    tok_struct = 55,
    tok_union = 56,
    tok_long = 57,
    tok_short = 58,
    tok_unsigned = 59,
    tok_auto = 60,
    tok_extern = 61,
    tok_register = 62,
    tok_typedef = 63,
    tok_static = 64,
    tok_goto = 65,
    tok_return = 66,
    tok_sizeof = 67,
    tok_break = 68,
    tok_continue = 69,
    tok_if = 70,
    tok_else = 71,
    tok_for = 72,
    tok_do = 73,
    tok_while = 74,
    tok_switch = 75,
    tok_case = 76,
    tok_default = 77,
    tok_enum = 78,
    tok_eof = 79,
};


extern int16_t current_token;
extern char token_name[20];       // at most 19 characters
extern int token_name_length;     // the length of the text in token_name
extern uint32_t token_name_hash;  // name_hash of token_name, see driver/driver.h
extern char string_text[122];     // at most 120 characters
extern int32_t int_value;
extern double real_value;

// Where current_token begins in its file. A token taken from a macro's text is
// placed at the macro name it came from; the end of input, right after the last
// character of the main file.
source_position token_position();

// Where the token being scanned, or else current_token, begins: one past its first
// character in line_buffer, noted with one move for each token. Once line_buffer
// receives another piece, or the token comes from a macro's text, the place is
// settled instead: the piece it lies in and its offset there (token_start then
// points elsewhere, into the macro's text or nowhere).
extern const char* token_start;
struct settled_place {
    text_piece piece;
    int32_t offset;
};
extern settled_place settled_token;

inline bool in_line_buffer(const char* at) {
    return reinterpret_cast<uintptr_t>(at) - reinterpret_cast<uintptr_t>(line_buffer) - 1 <
           static_cast<uintptr_t>(line_buffer_size);
}

// Settles the place of the token while line_buffer still holds its piece: the line
// reader does this before it reads another piece into line_buffer, once a line.
inline void settle_token_position() {
    if (!in_line_buffer(token_start)) return;
    settled_token = {current_piece, static_cast<int32_t>(token_start - 1 - line_buffer)};
    token_start = nullptr;
}

// Sets the place of the token being scanned, for the directive handler, which reads
// a directive while the scanner is on its way to a token and then takes that
// token's place back.
void set_token_position(const source_position& at);

// The text of token_name, measured already.
inline std::string_view token_name_text() {
    return {token_name, static_cast<size_t>(token_name_length)};
}

void next_token();
// Passes the token when it is current, and reports error 6 when it is not.
void expect_token(int16_t token);
// What error 6 says for a token that is missing: "expected ';'" and the like.
std::string_view expected_token_text(int16_t token);

// True except while a define directive reads the name it defines: that name is
// taken as written, even when it is already a macro (error 5) or a keyword.
extern bool expand_macros;

bool is_blank(int16_t c);
bool is_digit(int16_t c);
bool is_letter_or_digit(int16_t c);
bool is_ident_char(int16_t c);
int16_t digit_value(int16_t c);

// ---- directives.cpp: the include and define directives ------------------------------

// Called by advance_line when line_cursor is at the "#" of a new line. Acts on the
// directive without reading the line after it; returns nonzero when the directive
// line is to be listed (a line of the main file that did not switch to an include).
int handle_directive();
void include_file();
void define_macro();

// Where an include file is looked for: its name as written (relative to the working
// directory), then the directory of the file that includes it, then each directory
// of the -I options in their order. The driver names the directories of a run and,
// after reset_source_state, the main source file of each compilation (a name that
// lives as long as the compilation).
void add_include_directory(std::string_view directory);
void clear_include_directories();
void set_main_source_name(const char* name);
