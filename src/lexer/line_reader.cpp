// The line reader: delivers the source one character at a time, lists each line
// with its number and the errors found on it, switches to and from include files,
// hands directive lines to the directive handler and resumes the text that a
// macro's replacement interrupted.
#include <sys/stat.h>

#include <climits>
#include <cstdio>
#include <cstring>

#include "driver/driver.h"
#include "lexer/lexer.h"
#include "lexer/text_words.h"

char line_buffer[line_buffer_size];
const char* line_cursor = line_buffer;
int16_t current_char = 0;
int32_t line_number = 0;
int32_t error_count = 0;
int16_t include_depth = 0;
text_piece current_piece = {"", 0, 0, 0, 0, true};

namespace {

// Bytes in line_buffer, counted so that a NUL byte read from the file is a
// character of the line and not its end.
int line_length = 0;

// Set once the main file has ended: next_char then reads nothing more.
bool input_ended = false;

// Errors reported since the last listed line; every one is counted in
// error_count, the first max_line_errors are kept for the listing.
int16_t line_errors[max_line_errors];
int16_t line_error_count = 0;

struct include_entry {
    FILE* file;
    int32_t line_number;
    text_piece piece;
};
include_entry include_stack[max_include_depth];

struct macro_entry {
    const char* cursor;
    int16_t saved_char;
};
macro_entry macro_stack[max_macro_depth];
int16_t macro_depth = 0;

// Replacements made since the last line was read from a file. Macros whose texts
// name other macros several times multiply with every level of nesting (eight
// names at each of twenty levels would mean 8 to the 20th replacements for one
// line); past this budget, as past the nesting limit, a macro name stands for
// itself, so that the work for one line stays bounded.
constexpr int32_t max_line_expansions = 10000;
int32_t line_expansions = 0;

// Characters of replacement text that macros may still deliver in this file. The
// budget of a line alone does not bound a file of many short lines that each use
// such a macro, so the file as a whole starts with a credit and earns more with
// every character read from it; a replacement costs its length and one more (so
// that empty texts cost too), and one that the credit cannot pay is not made: the
// name stands for itself. The text macros add is thereby at most a fixed multiple
// of the input, far above what any program uses. (A macro's text includes the
// newline that ended its definition.)
constexpr int64_t macro_credit_start = 64 * 1024;
constexpr int64_t macro_credit_per_char = 64;
int64_t macro_credit = macro_credit_start;

// Directive lines read while another directive is being read (a "#" alone on
// its line makes the scanner read on into the next line, which may itself be a
// directive). Past this depth such a line is refused with error 25 instead of
// being handled inside the handler of the one before, so that a file of many
// such lines cannot exhaust the stack.
constexpr int max_directive_nesting = 32;
int directive_nesting = 0;

// Lines of include files are numbered from the most negative number upwards and
// are therefore never listed.
constexpr int32_t first_include_line = INT32_MIN;

// The number column of the last listed line: the number, its text right-aligned in
// six columns (more once a number needs them) and followed by the tab that
// separates it from the line, and the length of the number's text. The two always
// agree, so the column needs no resetting between files; they start as the column
// of line 0, so that line 1 is counted up from it.
int32_t listed_number = 0;
char listed_number_text[decimal_room] = {' ', ' ', ' ', ' ', ' ', '0', '\t'};
size_t listed_number_length = 6;

// A line is looked through for its newline, and copied, sixteen bytes at a time:
// lines are short, and a few block moves cost less than calls of the library's
// search and copy. The last block may take bytes past the line's end; the buffers
// read and written have room for them.
void copy_in_blocks(char* to, const char* from, size_t count) {
    for (size_t i = 0; i < count; i += text_block_size)
        std::memcpy(to + i, from + i, text_block_size);
}

// Adds one to the right-aligned number in the first `length` characters of text;
// false when the sum needs a column more than the text has (the digits are then
// left half changed).
bool count_up_digits(char* text, size_t length) {
    for (size_t i = length; i-- > 0;) {
        char& digit = text[i];
        if (digit == '9') {
            digit = '0';
            continue;
        }
        digit = digit == ' ' ? '1' : static_cast<char>(digit + 1);
        return true;
    }
    return false;
}

// The number column of a number that is not the last one plus one, or whose last
// digit is a 9: written out anew, or counted up. Out of line, as it is rare.
[[gnu::noinline]] void put_other_listed_number(char* at, int32_t number) {
    if (number - 1 == listed_number && count_up_digits(listed_number_text, listed_number_length)) {
        count_up_digits(at, listed_number_length);
        return;
    }
    char* end = store_decimal(listed_number_text, number, 6);
    *end = '\t';
    listed_number_length = static_cast<size_t>(end - listed_number_text);
    std::memcpy(at, listed_number_text, decimal_room);
}

// Writes the number column of `number` and its tab at `at` (decimal_room
// characters) and keeps it as the last listed one. Lines are listed one after
// another, so the number is nearly always the last one plus one, and only its last
// digit changes: the last column is copied and that digit is counted up, in the
// kept text and in the copy. Counting up the kept text before copying it would
// read bytes just written one by one as a whole, which stalls the processor on
// every line.
void put_listed_number(char* at, int32_t number) {
    std::memcpy(at, listed_number_text, decimal_room);
    char& last_digit = listed_number_text[listed_number_length - 1];
    if (number - 1 == listed_number && last_digit != '9') {
        ++last_digit;
        at[listed_number_length - 1] = last_digit;
    } else {
        put_other_listed_number(at, number);
    }
    listed_number = number;
}

// Writes the errors reported since the last listed line, the latest first.
[[gnu::noinline]] void list_line_errors() {
    for (int i = line_error_count - 1; i >= 0; --i) {
        put_format(listing_file, " *** error %d\n", line_errors[i]);
    }
    line_error_count = 0;
}

// Writes the line in the buffer to the listing, then the errors reported since
// the last listed line, the latest first. Inline, like read_line_piece: the step
// from one line to the next then takes one call, not three.
[[gnu::always_inline]] inline void list_current_line() {
    if (line_number <= 0) return;
    const auto length = static_cast<size_t>(line_length);
    char* at = begin_cursor(listing_file, decimal_room + 1 + length + text_block_size);
    put_listed_number(at, line_number);
    at += listed_number_length + 1;
    copy_in_blocks(at, line_buffer, length);
    end_cursor(listing_file, at + length);
    if (line_error_count != 0) list_line_errors();
}

// The bytes of a stream read ahead of the line reader, taken from the stream in
// blocks. Each nesting level of include files has its own, so that the bytes
// read ahead from an including file wait there for its next line.
constexpr size_t read_block_size = 16384;

struct read_ahead {
    char bytes[read_block_size + text_block_size];  // room for a block read past the end
    size_t next;                // first byte not yet taken
    size_t end;                 // one past the last byte read
    int64_t block_offset;       // the offset in the file of bytes[0]
    bool has_carriage_return;  // some byte of the block is a carriage return
};
read_ahead read_buffers[max_include_depth + 1];

// The read-ahead of the stream being read, read_buffers[include_depth]; kept as a
// pointer so that the reading of a line need not find it again.
read_ahead* current_input = read_buffers;

// Reads the next block when the read-ahead is used up. A block is looked through
// for carriage returns once, so that the lines of a file without them need not be.
// False at the end of the stream.
[[gnu::noinline]] bool read_block(read_ahead& in) {
    in.block_offset += static_cast<int64_t>(in.end);
    in.next = 0;
    in.end = std::fread(in.bytes, 1, read_block_size, source_file);
    in.has_carriage_return = std::memchr(in.bytes, '\r', in.end) != nullptr;
    return in.end > 0;
}

// True when a byte is waiting, after reading the next block when none is.
bool has_byte(read_ahead& in) {
    return in.next < in.end || read_block(in);
}

// Makes the first `length` characters of line_buffer the line being read.
void set_line(int length) {
    line_buffer[length] = '\0';
    line_length = length;
    line_cursor = line_buffer;
    line_expansions = 0;
    macro_credit += static_cast<int64_t>(length) * macro_credit_per_char;
}

// Makes the piece of `length` characters (at least one), read from `offset` in the
// file, the current piece: it begins a new line after a piece that ended one, and
// goes on with the same line otherwise. Once a line, not once a character.
inline void set_piece(int length, int64_t offset, bool ends_line) {
    settle_token_position();
    text_piece& piece = current_piece;
    if (piece.ends_line) [[likely]] {
        ++piece.line;
        piece.column = 0;
        piece.line_offset = offset;
    } else {
        piece.column = piece.end_column;
    }
    piece.end_column = piece.column + length;
    piece.ends_line = ends_line;
}

// The line of read_line_piece when it is not a whole line of one block without
// carriage returns: the bytes up to the next newline or carriage return are copied
// at once; a carriage return is looked at on its own.
[[gnu::noinline]] bool read_line_in_pieces(read_ahead& in) {
    int length = 0;
    const int64_t offset = has_byte(in) ? in.block_offset + static_cast<int64_t>(in.next) : 0;
    while (length < line_read_limit && has_byte(in)) {
        const char* from = in.bytes + in.next;
        size_t count = in.end - in.next;
        size_t room = static_cast<size_t>(line_read_limit - length);
        if (count > room) count = room;
        auto* newline = static_cast<const char*>(std::memchr(from, '\n', count));
        if (newline != nullptr) count = static_cast<size_t>(newline - from) + 1;
        const char* carriage_return = nullptr;
        if (in.has_carriage_return)
            carriage_return = static_cast<const char*>(std::memchr(from, '\r', count));
        if (carriage_return != nullptr) count = static_cast<size_t>(carriage_return - from);
        std::memcpy(line_buffer + length, from, count);
        length += static_cast<int>(count);
        in.next += count;
        if (carriage_return != nullptr) {
            ++in.next;
            if (has_byte(in) && in.bytes[in.next] == '\n') {
                ++in.next;
                line_buffer[length++] = '\n';
                break;
            }
            line_buffer[length++] = '\r';
        } else if (newline != nullptr) {
            break;
        }
    }
    set_line(length);
    if (length == 0) return false;
    set_piece(length, offset, line_buffer[length - 1] == '\n');
    return true;
}

// Reads the next piece of a line from source_file: at most line_read_limit
// characters, ending after its newline. A carriage return right before the
// newline is dropped, as a text-mode stream would. Returns false at the end of
// the file. The common line, whose newline lies in the block read ahead within
// the limit, in a block without carriage returns, is taken here: it is copied
// block by block while its newline is looked for.
[[gnu::always_inline]] inline bool read_line_piece() {
    read_ahead& in = *current_input;
    if (!has_byte(in) || in.has_carriage_return) return read_line_in_pieces(in);
    const char* from = in.bytes + in.next;
    size_t count = in.end - in.next;
    if (count > static_cast<size_t>(line_read_limit)) count = line_read_limit;
    for (size_t i = 0; i < count; i += text_block_size) {
        const text_block block = load_text_block(from + i);
        store_text_block(line_buffer + i, block);
        const uint32_t marks = block_byte_marks(block, '\n');
        if (marks != 0) {
            const size_t at = i + first_block_mark(marks);
            if (at >= count) break;
            const int64_t offset = in.block_offset + static_cast<int64_t>(in.next);
            in.next += at + 1;
            set_line(static_cast<int>(at + 1));
            set_piece(static_cast<int>(at + 1), offset, true);
            return true;
        }
    }
    return read_line_in_pieces(in);
}

// At the end of an include file, closes it and goes on with the including file;
// false at the end of the main file.
[[gnu::noinline]] bool return_to_including_file() {
    if (include_depth == 0) return false;
    settle_token_position();
    std::fclose(source_file);
    --include_depth;
    current_input = &read_buffers[include_depth];
    source_file = include_stack[include_depth].file;
    line_number = include_stack[include_depth].line_number;
    current_piece = include_stack[include_depth].piece;
    return true;
}

// Reads the next line, returning to the including file at the end of an include
// file. False at the end of the main file.
bool read_next_line() {
    // Text positions saved by macro expansions point into the line being left;
    // they are meaningless for the new one (this happens only when a directive
    // line is given up while one of its macros is still being read).
    macro_depth = 0;
    for (;;) {
        ++line_number;
        if (read_line_piece()) return true;
        if (!return_to_including_file()) return false;
    }
}

}  // namespace

void reset_source_state() {
    for (read_ahead& in : read_buffers) {
        in.next = in.end = 0;
        in.block_offset = 0;
    }
    current_piece = {"", 0, 0, 0, 0, true};
    set_token_position({"", 0, 1, 1});
    current_input = read_buffers;
    line_buffer[0] = '\0';
    line_length = 0;
    line_cursor = line_buffer;
    current_char = 0;
    line_error_count = 0;
    error_count = 0;
    line_number = 0;
    include_depth = 0;
    macro_depth = 0;
    input_ended = false;
    directive_nesting = 0;
    line_expansions = 0;
    macro_credit = macro_credit_start;
    reset_shown_errors();
}

namespace {

// Keeps the error for the listing, counts it and shows it.
void record_error(const source_position& at, error_number number, std::string_view cause,
                  std::string_view name) {
    if (line_error_count < max_line_errors) line_errors[line_error_count++] = number;
    if (error_count < INT32_MAX) ++error_count;
    show_error(at, number, cause, name);
}

}  // namespace

void report_error(error_number number, std::string_view cause, std::string_view name) {
    record_error(token_position(), number, cause, name);
}

void report_error(error_number number) {
    record_error(token_position(), number, {}, {});
}

void report_error_at(const source_position& at, error_number number, std::string_view cause,
                     std::string_view name) {
    record_error(at, number, cause, name);
}

namespace {

// Hands the directive line just read to the directive handler; true when the line
// is to be listed. Out of line, so that advance_line stays small for the lines
// that are no directives.
[[gnu::noinline]] bool take_directive_line() {
    if (directive_nesting >= max_directive_nesting) {
        report_error_at(position_in_line(line_buffer), err_bad_directive,
                        "directive lines nested too deep");
        return include_depth == 0;
    }
    ++directive_nesting;
    const bool list_line = handle_directive() != 0;
    --directive_nesting;
    return list_line;
}

}  // namespace

int advance_line(bool list_line) {
    for (;;) {
        if (input_ended) return 1;
        if (list_line) list_current_line();
        if (!read_next_line()) {
            input_ended = true;
            line_buffer[0] = '\0';
            line_length = 0;
            line_cursor = line_buffer;
            return 1;
        }
        if (line_buffer[0] != '#') return 0;
        list_line = take_directive_line();
    }
}

int16_t next_char() {
    for (;;) {
        // Characters are delivered as 0 to 255 so that no byte of the file can be
        // mistaken for the end of input; constants read them back as signed.
        auto c = static_cast<unsigned char>(*line_cursor);
        if (c != 0 || (macro_depth == 0 && line_cursor < line_buffer + line_length)) {
            ++line_cursor;
            current_char = c;
            return current_char;
        }
        if (macro_depth > 0) {
            // The replacement text is used up: go on after the macro name, with
            // the character that followed it delivered again.
            --macro_depth;
            line_cursor = macro_stack[macro_depth].cursor;
            current_char = macro_stack[macro_depth].saved_char;
            return current_char;
        }
        if (advance_line(include_depth == 0) != 0) {
            current_char = -1;
            return -1;
        }
    }
}

bool push_macro_text(const char* text) {
    if (macro_depth >= max_macro_depth || line_expansions >= max_line_expansions) return false;
    const auto cost = static_cast<int64_t>(std::strlen(text)) + 1;
    if (cost > macro_credit) return false;
    macro_credit -= cost;
    ++line_expansions;
    macro_stack[macro_depth++] = {line_cursor, current_char};
    line_cursor = text;
    return true;
}

bool is_source_being_read(uint64_t device, uint64_t inode) {
    auto same_file = [&](FILE* file) {
        struct stat status;
        return file != nullptr && ::fstat(fileno(file), &status) == 0 && status.st_dev == device &&
               status.st_ino == inode;
    };
    if (same_file(source_file)) return true;
    for (int i = 0; i < include_depth; ++i) {
        if (same_file(include_stack[i].file)) return true;
    }
    return false;
}

void push_include_file(FILE* file, const char* name) {
    settle_token_position();
    if (include_depth == 0) list_current_line();
    include_stack[include_depth++] = {source_file, line_number, current_piece};
    current_input = &read_buffers[include_depth];
    current_input->next = current_input->end = 0;
    current_input->block_offset = 0;
    source_file = file;
    line_number = first_include_line;
    current_piece = {name, 0, 0, 0, 0, true};
}

FILE* stream_of_file(const char* file_name) {
    if (current_piece.file_name == file_name) return source_file;
    for (int i = include_depth - 1; i >= 0; --i) {
        if (include_stack[i].piece.file_name == file_name) return include_stack[i].file;
    }
    return nullptr;
}
