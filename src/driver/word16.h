// The compiler's 16-bit world: constants, counters, offsets and masks are 16-bit
// values with two's-complement wrap-around. These helpers make every place where a
// value is cut to 16 bits or widened from them visible in the code.
#pragma once
#include <cstdint>

// The low 16 bits of a value, as an unsigned word.
constexpr uint16_t low16(int64_t v) {
    return static_cast<uint16_t>(static_cast<uint64_t>(v) & 0xFFFFu);
}

// A 16-bit word read as a signed number.
constexpr int16_t sign_extend16(uint16_t w) {
    return static_cast<int16_t>(w >= 0x8000u ? static_cast<int32_t>(w) - 0x10000
                                             : static_cast<int32_t>(w));
}

// A value wrapped into the signed 16-bit range (the result of 16-bit arithmetic).
constexpr int16_t wrap16(int64_t v) {
    return sign_extend16(low16(v));
}

// A byte read as a signed number (characters are signed 8-bit values).
constexpr int16_t sign_extend8(uint8_t b) {
    return static_cast<int16_t>(b >= 0x80u ? b - 0x100 : b);
}

static_assert(wrap16(40000) == -25536);
static_assert(wrap16(65535) == -1);
static_assert(wrap16(32767 + 1) == -32768);
static_assert(low16(-4) == 65532);
