// The buffered text writer: every character of the assembly file and the listing
// goes through one of these, into a buffer that is written to its file when full.
// The routines are defined in text_writer.cpp, the short ones inline here. The two
// writers of a compilation, asm_file and listing_file, are declared in driver.h.
#pragma once
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>

// The file is written a block at a time, each block ending at a multiple of its
// size in the file. A write that ends inside a page leaves that page to be found
// and filled again by the next one, and keeps the system from putting the file in
// larger pieces of its cache: writing 18 MB took the kernel a third longer in
// pieces of 65 492 bytes than in whole aligned blocks.
constexpr size_t writer_block_size = size_t{1} << 16;
// Room after the block for the piece of text that crosses its end: a cursor asks
// for room for a piece at a time (a listed line, an instruction, a name), and the
// piece is stored whole before the block is written. Pieces are far shorter.
constexpr size_t writer_overflow_size = size_t{1} << 12;

// A buffered text output file. A failed write is remembered so that the run can
// report it.
struct text_writer {
    FILE* file = nullptr;
    bool failed = false;
    // The file was opened without being emptied: what it held beyond the bytes
    // written is cut off when the writer is closed (see cut_old_rest).
    bool overwrites = false;
    size_t used = 0;
    // Bytes handed to the file so far: where the next block ends.
    uint64_t written = 0;
    char buffer[writer_block_size + writer_overflow_size];
};

// Attaches an open stream to a writer; close_writer flushes and closes it and tells
// whether every byte reached the file. An output opened without truncation is
// attached with `overwrites` set.
void attach_writer(text_writer& out, FILE* file, bool overwrites = false);
// Writes out every byte the buffer holds.
void flush_writer(text_writer& out);
// Makes room in the buffer for `count` more characters after the `used` ones (at
// most the buffer's size): writes the bytes up to the last block end they reach and
// moves the rest to the front, and writes everything only when that is not room
// enough.
void make_room(text_writer& out, size_t count);
bool close_writer(text_writer& out);
// Cuts an overwritten file to the bytes written so far; false when that failed.
bool cut_old_rest(text_writer& out);

// Text that does not fit the room left in the buffer.
void put_long_text(text_writer& out, std::string_view text);

// A text, written as it is.
inline void put_text(text_writer& out, std::string_view text) {
    // Every character of the assembly file and the listing passes through here or
    // put_char, so both are inline: a short constant text becomes a few stores.
    if (text.size() > sizeof(out.buffer) - out.used) {
        put_long_text(out, text);
        return;
    }
    std::memcpy(out.buffer + out.used, text.data(), text.size());
    out.used += text.size();
}

inline void put_char(text_writer& out, char c) {
    if (out.used == sizeof(out.buffer)) make_room(out, 1);
    out.buffer[out.used++] = c;
}

// Writing through a cursor: a routine that stores many characters keeps its place
// in the buffer in a local pointer, makes room for a piece at a time and stores the
// piece's characters directly, and hands the place back to the writer at the end.

// The cursor, or the same place after the buffer has been written out and what
// was left moved to its front, with room for `count` characters (at most the
// buffer's size) after it.
inline char* room_at(text_writer& out, char* at, size_t count) {
    // One comparison with the last place that leaves the room: for a constant count
    // that place is a constant too.
    if (at <= out.buffer + sizeof out.buffer - count) return at;
    out.used = static_cast<size_t>(at - out.buffer);
    make_room(out, count);
    return out.buffer + out.used;
}

inline char* begin_cursor(text_writer& out, size_t count) {
    return room_at(out, out.buffer + out.used, count);
}

inline void end_cursor(text_writer& out, const char* at) {
    out.used = static_cast<size_t>(at - out.buffer);
}

// A zero-terminated text (a name) at a cursor, measured as it is copied: names are
// short, and a separate strlen and a copy of the measured length cost more than the
// copy alone. Room is made before every eight characters, for them and `after`
// characters more, so that the cursor returned has room for `after` characters.
// The name's length is told through `length` when it is given (the cursor may have
// moved to the start of the buffer in between, so the caller cannot measure it).
inline char* store_name(text_writer& out, char* at, const char* name, size_t after,
                        size_t* length = nullptr) {
    for (const char* piece = name;; at += 8, piece += 8) {
        at = room_at(out, at, 8 + after);
        for (size_t i = 0; i < 8; ++i) {
            if (piece[i] == '\0') {
                if (length != nullptr) *length = static_cast<size_t>(piece + i - name);
                return at + i;
            }
            at[i] = piece[i];
        }
    }
}

// Room for any 32-bit number in decimal with its sign.
constexpr size_t decimal_room = 11;

// The two digits of every number below 100, "00" to "99" (numbers are converted
// two digits at a time, with half the divisions).
inline constexpr std::array<char, 200> digit_pairs = [] {
    std::array<char, 200> pairs{};
    for (int n = 0; n < 100; ++n) {
        pairs[2 * n] = static_cast<char>('0' + n / 10);
        pairs[2 * n + 1] = static_cast<char>('0' + n % 10);
    }
    return pairs;
}();

// The digits of a number in decimal, preceded by '-' when it is negative, written
// backwards so that they end at `end`; returns where they begin.
inline char* format_decimal(int32_t value, char* end) {
    uint32_t magnitude =
        value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
    char* begin = end;
    while (magnitude >= 100) {
        const uint32_t pair = magnitude % 100;
        magnitude /= 100;
        *--begin = digit_pairs[2 * pair + 1];
        *--begin = digit_pairs[2 * pair];
    }
    if (magnitude >= 10) {
        *--begin = digit_pairs[2 * magnitude + 1];
        *--begin = digit_pairs[2 * magnitude];
    } else {
        *--begin = static_cast<char>('0' + magnitude);
    }
    if (value < 0) *--begin = '-';
    return begin;
}

// Stores a number in decimal at a cursor, right-aligned in `width` columns (at most
// decimal_room), and returns the cursor after it. The cursor needs room for
// decimal_room characters, whatever the number's length.
inline char* store_decimal(char* at, int32_t value, int width = 0) {
    // The digits are made in a field of spaces, and a whole field's worth is
    // copied: a copy of fixed size is a few moves, where one of the number's own
    // length would be a call.
    char field[2 * decimal_room];
    std::memset(field, ' ', sizeof field);
    char* const end = field + decimal_room;
    const char* begin = format_decimal(value, end);
    if (end - begin < width) begin = end - width;
    std::memcpy(at, begin, decimal_room);
    return at + (end - begin);
}

// printf-style output into a writer.
void put_format(text_writer& out, const char* format, ...) __attribute__((format(printf, 2, 3)));
// A number in decimal, right-aligned in `width` columns, as "%*d" writes it.
void put_decimal(text_writer& out, int32_t value, int width = 0);
