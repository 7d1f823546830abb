// Buffered text output for the assembly file and the listing, and the console.
#include <cstdarg>
#include <cstring>
#include <string>

#include "driver/driver.h"

text_writer asm_file;
text_writer listing_file;
FILE* source_file = nullptr;
int32_t label_counter = 0;

// Writes out whatever is buffered. A short write marks the writer failed, but the buffer is
// emptied anyway, so the failure only shows in close_writer. With no file attached, the buffered
// text is dropped.
void flush_writer(text_writer& out) {
    if (out.used == 0) return;
    if (out.file != nullptr && std::fwrite(out.buffer, 1, out.used, out.file) != out.used) {
        out.failed = true;
    }
    out.used = 0;
}

void attach_writer(text_writer& out, FILE* file) {
    out.file = file;
    out.failed = false;
    out.used = 0;
}

// Returns false if any earlier flush failed or the final fflush, ferror or fclose reports an
// error. The writer is left detached either way.
bool close_writer(text_writer& out) {
    flush_writer(out);
    bool ok = !out.failed;
    if (out.file != nullptr) {
        if (std::fflush(out.file) != 0 || std::ferror(out.file)) ok = false;
        if (std::fclose(out.file) != 0) ok = false;
    }
    out.file = nullptr;
    out.failed = false;
    return ok;
}

// Copies as much as the buffer has room for, and flushes only once it is full.
void put_text(text_writer& out, std::string_view text) {
    while (!text.empty()) {
        size_t room = sizeof(out.buffer) - out.used;
        if (room == 0) {
            flush_writer(out);
            room = sizeof(out.buffer);
        }
        size_t n = text.size() < room ? text.size() : room;
        std::memcpy(out.buffer + out.used, text.data(), n);
        out.used += n;
        text.remove_prefix(n);
    }
}

void put_char(text_writer& out, char c) {
    if (out.used == sizeof(out.buffer)) flush_writer(out);
    out.buffer[out.used++] = c;
}

void put_format(text_writer& out, const char* format, ...) {
    char small[512];
    va_list args;
    va_start(args, format);
    va_list again;
    // The first vsnprintf uses up args, so a copy is kept in case a second pass is needed.
    va_copy(again, args);
    int n = std::vsnprintf(small, sizeof small, format, args);
    va_end(args);
    if (n < 0) {
        va_end(again);
        return;
    }
    // A result of 512 bytes or more is formatted again into a string of n+1 bytes; the terminator
    // is not written out.
    if (static_cast<size_t>(n) < sizeof small) {
        put_text(out, std::string_view(small, static_cast<size_t>(n)));
    } else {
        std::string large(static_cast<size_t>(n) + 1, '\0');
        std::vsnprintf(large.data(), large.size(), format, again);
        put_text(out, std::string_view(large.data(), static_cast<size_t>(n)));
    }
    va_end(again);
}

void console(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vprintf(format, args);
    va_end(args);
}
