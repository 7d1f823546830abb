// The buffered text writer of the assembly file and the listing: its buffer, its
// file, and the formatting of numbers and printf-style texts into it.
#include "driver/text_writer.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

// Hands the first `count` bytes of the buffer to the file.
void write_front(text_writer& out, size_t count) {
    if (out.file != nullptr && std::fwrite(out.buffer, 1, count, out.file) != count) {
        out.failed = true;
    }
    out.written += count;
}

}  // namespace

void flush_writer(text_writer& out) {
    if (out.used == 0) return;
    write_front(out, out.used);
    out.used = 0;
}

void make_room(text_writer& out, size_t count) {
    const uint64_t block_end = (out.written + out.used) / writer_block_size * writer_block_size;
    if (block_end > out.written) {
        const auto front = static_cast<size_t>(block_end - out.written);
        write_front(out, front);
        out.used -= front;
        std::memmove(out.buffer, out.buffer + front, out.used);
    }
    // A piece longer than the overflow room, or a block not yet full (an earlier
    // piece that long): everything goes, and the next block end is found again
    // from the count of bytes written.
    if (sizeof(out.buffer) - out.used < count) flush_writer(out);
}

void attach_writer(text_writer& out, FILE* file, bool overwrites) {
    // The writer hands the stream its whole buffer at a time; a buffer of the
    // stream's own would only split each of those writes in two system calls and copy
    // part of it once more. A stream in memory (the tests') has no system calls to
    // save, and needs its buffer.
    if (file != nullptr && fileno(file) >= 0) std::setvbuf(file, nullptr, _IONBF, 0);
    out.file = file;
    out.failed = false;
    out.overwrites = overwrites;
    out.used = 0;
    out.written = 0;
}

bool cut_old_rest(text_writer& out) {
    if (!out.overwrites || out.file == nullptr) return true;
    const int descriptor = fileno(out.file);
    struct stat status;
    // Only a regular file keeps bytes beyond those written; a device or a pipe has
    // nothing to cut.
    if (descriptor < 0 || ::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode))
        return true;
    const off_t written = ::lseek(descriptor, 0, SEEK_CUR);
    return written >= 0 && (written == status.st_size || ::ftruncate(descriptor, written) == 0);
}

bool close_writer(text_writer& out) {
    flush_writer(out);
    bool ok = !out.failed;
    if (!cut_old_rest(out)) ok = false;
    if (out.file != nullptr) {
        if (std::fflush(out.file) != 0 || std::ferror(out.file)) ok = false;
        if (std::fclose(out.file) != 0) ok = false;
    }
    out.file = nullptr;
    out.failed = false;
    out.overwrites = false;
    return ok;
}

void put_long_text(text_writer& out, std::string_view text) {
    while (!text.empty()) {
        size_t room = sizeof(out.buffer) - out.used;
        if (room == 0) {
            make_room(out, 1);
            room = sizeof(out.buffer) - out.used;
        }
        size_t n = text.size() < room ? text.size() : room;
        std::memcpy(out.buffer + out.used, text.data(), n);
        out.used += n;
        text.remove_prefix(n);
    }
}

namespace {

// The rest of a format, from the conversion at `format` on, through vsnprintf: for
// conversions the writer's own formatting does not know.
void put_remaining_format(text_writer& out, const char* format, va_list args) {
    char small[512];
    va_list again;
    va_copy(again, args);
    int n = std::vsnprintf(small, sizeof small, format, args);
    if (n >= 0 && static_cast<size_t>(n) < sizeof small) {
        put_text(out, std::string_view(small, static_cast<size_t>(n)));
    } else if (n >= 0) {
        std::string large(static_cast<size_t>(n) + 1, '\0');
        std::vsnprintf(large.data(), large.size(), format, again);
        put_text(out, std::string_view(large.data(), static_cast<size_t>(n)));
    }
    va_end(again);
}

// The digits of a number in base 10 or 16 (lowercase), written backwards from the
// end of the room given; returns where they begin.
char* format_digits(uint32_t value, uint32_t base, char* end) {
    char* p = end;
    if (base == 10) {
        do {
            *--p = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value != 0);
        return p;
    }
    do {
        *--p = "0123456789abcdef"[value % 16];
        value /= 16;
    } while (value != 0);
    return p;
}

// One character at a cursor, with room made for it first.
char* store_char(text_writer& out, char* at, char c) {
    at = room_at(out, at, 1);
    *at = c;
    return at + 1;
}

char* store_run(text_writer& out, char* at, char c, size_t count) {
    for (; count > 0; --count)
        at = store_char(out, at, c);
    return at;
}

char* store_text(text_writer& out, char* at, std::string_view text) {
    for (char c : text)
        at = store_char(out, at, c);
    return at;
}

}  // namespace

// Numbers are written this way, not through put_format, on the hot lines of the
// assembly file and the listing.
void put_decimal(text_writer& out, int32_t value, int width) {
    if (width <= static_cast<int>(decimal_room)) {
        end_cursor(out, store_decimal(begin_cursor(out, decimal_room), value, width));
        return;
    }
    // A field wider than any number: the padding, then the digits.
    char digits[decimal_room];
    char* const end = digits + sizeof digits;
    const char* begin = format_decimal(value, end);
    const size_t length = static_cast<size_t>(end - begin);
    char* at = store_run(out, out.buffer + out.used, ' ', static_cast<size_t>(width) - length);
    end_cursor(out, store_text(out, at, std::string_view(begin, length)));
}

// The assembly file and the listing are written a few characters at a time, so the
// conversions they use (%d %u %x %s %c %%, with the flags "-" and "0" and a width)
// are formatted here directly, through a cursor; anything else goes to vsnprintf.
void put_format(text_writer& out, const char* format, ...) {
    va_list args;
    va_start(args, format);
    char* at = out.buffer + out.used;
    for (const char* p = format; *p != '\0'; ++p) {
        if (*p != '%') {
            at = store_char(out, at, *p);
            continue;
        }
        const char* conversion = p++;
        bool left = false;
        char pad = ' ';
        for (;; ++p) {
            if (*p == '-') {
                left = true;
            } else if (*p == '0') {
                pad = '0';
            } else {
                break;
            }
        }
        size_t width = 0;
        while (*p >= '0' && *p <= '9')
            width = width * 10 + static_cast<size_t>(*p++ - '0');
        char digits[16];
        char* end = digits + sizeof digits;
        std::string_view text;
        bool negative = false;
        switch (*p) {
            case 'd': {
                int value = va_arg(args, int);
                negative = value < 0;
                uint32_t magnitude =
                    negative ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
                char* begin = format_digits(magnitude, 10, end);
                text = std::string_view(begin, static_cast<size_t>(end - begin));
                break;
            }
            case 'u':
            case 'x': {
                unsigned value = va_arg(args, unsigned);
                char* begin = format_digits(value, *p == 'u' ? 10 : 16, end);
                text = std::string_view(begin, static_cast<size_t>(end - begin));
                break;
            }
            case 's': {
                const char* string = va_arg(args, const char*);
                if (string == nullptr) string = "(null)";
                if (left || width == 0) {
                    // A name is copied as it is read, then padded: no separate
                    // pass to measure it.
                    size_t length = 0;
                    for (; string[length] != '\0'; ++length)
                        at = store_char(out, at, string[length]);
                    if (width > length) at = store_run(out, at, ' ', width - length);
                    continue;
                }
                text = string;
                break;
            }
            case 'c':
                digits[0] = static_cast<char>(va_arg(args, int));
                text = std::string_view(digits, 1);
                break;
            case '%':
                text = "%";
                break;
            default:
                end_cursor(out, at);
                put_remaining_format(out, conversion, args);
                va_end(args);
                return;
        }
        const size_t length = text.size() + (negative ? 1 : 0);
        const size_t fill = width > length ? width - length : 0;
        if (!left && pad == ' ') at = store_run(out, at, ' ', fill);
        if (negative) at = store_char(out, at, '-');
        if (!left && pad == '0') at = store_run(out, at, '0', fill);
        at = store_text(out, at, text);
        if (left) at = store_run(out, at, ' ', fill);
    }
    end_cursor(out, at);
    va_end(args);
}
