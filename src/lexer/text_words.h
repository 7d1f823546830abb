// Texts are looked through many bytes at a time. A block of sixteen bytes is read
// from them and the bytes sought are marked, one bit for each byte of the block,
// the first in memory lowest: the line reader looks for newlines this way and the
// scanner for the end of a run of string characters. Where the processor has the
// instructions for it (SSE2), the sixteen bytes are compared at once. The scanner
// also compares a name with a keyword as one word of eight bytes.
#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

constexpr size_t text_block_size = 16;

// The bytes of the sixteen from `from` on that are the character c, marked, found
// one by one: what processors without SSE2 use, and what the tests hold the block
// comparisons to.
inline uint32_t byte_marks_one_by_one(const char* from, char c) {
    uint32_t marks = 0;
    for (size_t i = 0; i < text_block_size; ++i)
        marks |= static_cast<uint32_t>(from[i] == c) << i;
    return marks;
}

#if defined(__SSE2__)

using text_block = __m128i;

inline text_block load_text_block(const char* from) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
}

inline void store_text_block(char* to, text_block block) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to), block);
}

// The bytes of a block that are the character c, marked.
inline uint32_t block_byte_marks(text_block block, char c) {
    return static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, _mm_set1_epi8(c))));
}

#else

struct text_block {
    char bytes[text_block_size];
};

inline text_block load_text_block(const char* from) {
    text_block block;
    std::memcpy(block.bytes, from, text_block_size);
    return block;
}

inline void store_text_block(char* to, const text_block& block) {
    std::memcpy(to, block.bytes, text_block_size);
}

inline uint32_t block_byte_marks(const text_block& block, char c) {
    return byte_marks_one_by_one(block.bytes, c);
}

#endif

// The position in its block of the first marked byte (the one first in memory).
inline size_t first_block_mark(uint32_t marks) {
    return static_cast<size_t>(std::countr_zero(marks));
}
