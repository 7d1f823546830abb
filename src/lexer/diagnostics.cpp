// The errors of a source shown where editors and build tools look for them: on
// standard error, for each error a line "FILE:LINE:COLUMN: error N: TEXT", then the
// line of the source and a caret under the column, as C compilers show them. The
// listing keeps the designed form; this is the same error told at its place.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <string_view>

#include "driver/driver.h"
#include "lexer/lexer.h"

namespace {

// What each number means, in short (docs/errors.md tells it in full). A caller that
// knows which of a number's causes it found says so in its own words instead.
constexpr std::array<std::string_view, 30> error_meanings = {
    "a constant not closed, too long, or not constant",
    "a character that begins no token",
    "the exponent of a real constant is greater than 255",
    "error 3",  // not used
    "an undeclared identifier, or a name without a type",
    "a name declared twice in the same table",
    "a token that must follow is missing",
    "an operand or expression missing, or a name expected",
    "a type or value that a static initializer cannot hold",
    "the body of a structure, union or enumeration expected",
    "an array initializer that is neither a list in braces nor a string",
    "more initializers than array elements",
    "a storage class where it is not allowed",
    "an opening brace expected to begin a function body",
    "a subscript or -> applied to a value that is no pointer",
    "a call of a value that is no function",
    "no member of that name",
    "not assignable, or the right side of an assignment missing",
    "indirection through a value that is no pointer, or a value that cannot be loaded",
    "operand types that do not fit the operator",
    "an opening parenthesis or an expression missing in a statement",
    "while missing after the body of a do statement",
    "case or default expected in a switch body",
    "a duplicate case label",
    "a label name that is something else, a goto to no label, or nothing to break or continue",
    "a directive other than include or define",
    "an include directive without a string constant",
    "an include file that cannot be opened",
    "a define directive without a name",
    "a function whose frame the 68000 cannot address",
};

// Errors shown for the current file; past max_shown_errors they are only counted
// and listed.
int32_t shown_errors = 0;

// A line is shown whole up to shown_line_room characters; a longer one is shown
// from its start when the column lies in the first window_lead characters, else
// from window_lead characters before the column, shown_line_room characters at
// most, each cut end marked "...".
constexpr int32_t shown_line_room = 256;
constexpr int32_t window_lead = 100;
constexpr std::string_view cut_mark = "...";

// Up to shown_line_room bytes of the line from `start` on: their count, and
// whether the line ends within them (at a newline, which is not counted, or at
// the end of the file).
struct line_text {
    char bytes[shown_line_room];
    int32_t length;
    bool ends;
};

bool read_line_text(int descriptor, int64_t offset, line_text& text) {
    const ssize_t got = ::pread(descriptor, text.bytes, sizeof text.bytes, offset);
    if (got < 0) return false;
    text.length = 0;
    text.ends = got < static_cast<ssize_t>(sizeof text.bytes);  // the file ends first
    for (; text.length < got; ++text.length) {
        if (text.bytes[text.length] == '\n') {
            // A carriage return before the newline is no part of the line.
            if (text.length > 0 && text.bytes[text.length - 1] == '\r') --text.length;
            text.ends = true;
            break;
        }
    }
    return true;
}

// The characters of a shown line as a terminal can take them: control characters
// other than the tab become "?", so that each stays one column.
char shown_char(char c) {
    const auto b = static_cast<unsigned char>(c);
    return (b < 32 && b != '\t') || b == 127 ? '?' : c;
}

// The file of a place, for reading its line again: the stream it is being read
// from, or, once that is closed (an include file that ended with the token), the
// file opened anew by its name, when it is a regular file. -1 when there is none.
struct file_to_read {
    int descriptor = -1;
    bool opened = false;

    explicit file_to_read(const char* name) {
        if (FILE* stream = stream_of_file(name)) {
            descriptor = fileno(stream);
            return;
        }
        descriptor = ::open(name, O_RDONLY | O_NONBLOCK);
        opened = descriptor >= 0;
        struct stat status;
        if (opened && (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode))) {
            ::close(descriptor);
            descriptor = -1;
            opened = false;
        }
    }
    ~file_to_read() {
        if (opened) ::close(descriptor);
    }
    file_to_read(const file_to_read&) = delete;
    file_to_read& operator=(const file_to_read&) = delete;
};

// The line of the place, read again from its file, and a caret under the column;
// nothing when the file cannot be read again (a pipe, say).
void show_source_line(const source_position& at) {
    if (at.line < 1 || at.column < 1) return;
    const file_to_read file(at.file_name);
    if (file.descriptor < 0) return;
    const int32_t column = at.column - 1;  // from 0
    line_text text;
    if (!read_line_text(file.descriptor, at.line_offset, text)) return;
    int32_t start = 0;
    if (!text.ends && column >= window_lead) {
        start = column - window_lead;
        if (!read_line_text(file.descriptor, at.line_offset + start, text)) return;
    }
    if (start > 0) put_text(diagnostics, cut_mark);
    for (int32_t i = 0; i < text.length; ++i)
        put_char(diagnostics, shown_char(text.bytes[i]));
    if (!text.ends) put_text(diagnostics, cut_mark);
    put_char(diagnostics, '\n');
    // The caret line copies the tabs of the line, so that the caret stands under
    // the column whatever the tab stops of the terminal.
    if (start > 0) put_text(diagnostics, "   ");
    for (int32_t i = 0; i < column - start; ++i)
        put_char(diagnostics, i < text.length && text.bytes[i] == '\t' ? '\t' : ' ');
    put_text(diagnostics, "^\n");
}

}  // namespace

std::string_view error_meaning(int16_t number) {
    if (number < 0 || static_cast<size_t>(number) >= error_meanings.size()) return "error";
    return error_meanings[static_cast<size_t>(number)];
}

void show_error(const source_position& at, error_number number, std::string_view cause,
                std::string_view name) {
    if (diagnostics.file == nullptr) return;
    if (shown_errors >= max_shown_errors) return;
    ++shown_errors;
    put_format(diagnostics, "%s:%d:%d: error %d: ", at.file_name, at.line, at.column,
               static_cast<int>(number));
    put_text(diagnostics, cause.empty() ? error_meaning(number) : cause);
    if (!name.empty()) {
        put_text(diagnostics, ": ");
        put_text(diagnostics, name);
    }
    put_char(diagnostics, '\n');
    show_source_line(at);
}

void reset_shown_errors() {
    shown_errors = 0;
}

int32_t errors_not_shown() {
    return error_count - shown_errors;
}
