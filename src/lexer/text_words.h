// Texts are looked through eight bytes at a time: a word is read from them and the
// bytes sought are marked by the top bit of their byte in it. The line reader looks
// for newlines this way and the scanner for the end of a run of string characters;
// the scanner also compares a name with a keyword as one word.
#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

constexpr size_t text_word_size = sizeof(uint64_t);

// The eight bytes of text from `from` on, as one word.
inline uint64_t load_text_word(const char* from) {
    uint64_t word;
    std::memcpy(&word, from, text_word_size);
    return word;
}

// The bytes of a word read by load_text_word that lie in its first `count` bytes
// of text (1 to text_word_size), all bits set.
inline uint64_t first_bytes_mask(size_t count) {
    const uint64_t all = ~uint64_t{0};
    const auto unused_bits = static_cast<unsigned>(8 * (text_word_size - count));
    if constexpr (std::endian::native == std::endian::little) {
        return all >> unused_bits;
    } else {
        return all << unused_bits;
    }
}

// The bytes of a word that are zero, marked. Exact: no carry passes from one byte
// to the next, so that no other byte is marked.
inline uint64_t zero_byte_marks(uint64_t word) {
    constexpr uint64_t low_bits = 0x7F7F7F7F7F7F7F7Fu;
    return ~(((word & low_bits) + low_bits) | word | low_bits);
}

// The bytes of a word that are below `limit` (1 to 128), marked; exact as
// zero_byte_marks.
inline uint64_t bytes_below_marks(uint64_t word, unsigned char limit) {
    constexpr uint64_t low_bits = 0x7F7F7F7F7F7F7F7Fu;
    constexpr uint64_t ones = 0x0101010101010101u;
    return ~(((word & low_bits) + ones * (0x80u - limit)) | word | low_bits);
}

// The bytes of a word that are the character c, marked.
inline uint64_t byte_marks(uint64_t word, char c) {
    constexpr uint64_t ones = 0x0101010101010101u;
    return zero_byte_marks(word ^ (ones * static_cast<unsigned char>(c)));
}

// The position in its word of the first marked byte (the one first in memory).
inline size_t first_marked(uint64_t marks) {
    if constexpr (std::endian::native == std::endian::little) {
        return static_cast<size_t>(std::countr_zero(marks)) / 8;
    } else {
        return static_cast<size_t>(std::countl_zero(marks)) / 8;
    }
}
