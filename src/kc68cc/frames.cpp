// The program's output on the bare 68000, taken out of hatari's standard error:
// the run-time frames every text it writes and marks its two streams, so that
// hatari's own messages (those of its debugger, its line about the exit) can be
// told apart. kc68cc.h lists the control bytes.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "kc68cc/kc68cc.h"

namespace {

constexpr char frame_begin = 2;     // STX
constexpr char frame_end = 3;       // ETX
constexpr char to_stderr = 14;      // SO
constexpr char to_stdout = 15;      // SI
constexpr char escape = 16;         // DLE
constexpr uint8_t escape_bias = 64;  // DLE, c stands for c - 64

// Appends one byte of the program's output to the stream it belongs to.
void put_program_byte(frame_decoder& decoder, char byte) {
    if (decoder.pieces.empty() || decoder.pieces.back().stream != decoder.stream)
        decoder.pieces.push_back({decoder.stream, {}});
    decoder.pieces.back().text += byte;
}

// One byte inside a frame. A frame may end between DLE and the byte it escapes
// (the run-time's buffer filled up there): the escape then carries on into the
// next frame. No escaped byte is ETX, so ETX always ends the frame.
void decode_inside(frame_decoder& decoder, char byte) {
    if (byte == frame_end) {
        decoder.inside = false;
    } else if (decoder.escaped) {
        decoder.escaped = false;
        put_program_byte(decoder, static_cast<char>(static_cast<uint8_t>(byte) - escape_bias));
    } else if (byte == escape) {
        decoder.escaped = true;
    } else if (byte == to_stderr) {
        decoder.stream = frame_stderr;
    } else if (byte == to_stdout) {
        decoder.stream = frame_stdout;
    } else {
        put_program_byte(decoder, byte);
    }
}

}  // namespace

void decode_frames(frame_decoder& decoder, std::string_view chunk) {
    for (const char byte : chunk) {
        if (decoder.inside)
            decode_inside(decoder, byte);
        else if (byte == frame_begin)
            decoder.inside = true;
        else
            decoder.outside += byte;
    }
}

std::vector<uint32_t> debugger_values(std::string_view outside) {
    // hatari prints a value as "= %BINARY (bin), #DECIMAL (dec), $HEX (hex)".
    constexpr std::string_view suffix = " (dec)";
    std::vector<uint32_t> values;
    for (size_t at = outside.find(suffix); at != std::string_view::npos;
         at = outside.find(suffix, at + suffix.size())) {
        size_t start = at;
        while (start > 0 && outside[start - 1] >= '0' && outside[start - 1] <= '9') --start;
        if (start == at || start == 0 || outside[start - 1] != '#') continue;
        uint32_t value = 0;
        for (size_t digit = start; digit < at; ++digit)
            value = value * 10 + static_cast<uint32_t>(outside[digit] - '0');
        values.push_back(value);
    }
    return values;
}
