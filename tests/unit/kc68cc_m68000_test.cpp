// The bare 68000 target of kc68cc without the emulator: hatari's standard error
// taken apart into the program's two streams and hatari's own text, the values
// its debugger prints, the packing of the data's zeros, and the ROM image made
// from a linked program.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "kc68cc/kc68cc.h"

namespace {

using namespace std::string_literals;

// ---- The framed output stream -----------------------------------------------------

// What a decoder made of a whole stream: each piece as "1:" or "2:" and its text,
// and hatari's text.
struct decoded {
    std::vector<std::string> pieces;
    std::string outside;
};

decoded decode_in_chunks(std::string_view stream, size_t chunk) {
    frame_decoder decoder;
    decoded result;
    for (size_t at = 0; at < stream.size(); at += chunk) {
        decode_frames(decoder, stream.substr(at, chunk));
        for (const frame_piece& piece : decoder.pieces) {
            const std::string tag = piece.stream == frame_stdout ? "1:" : "2:";
            // Pieces of one stream that came in two chunks are one piece here.
            if (!result.pieces.empty() && result.pieces.back().starts_with(tag))
                result.pieces.back() += piece.text;
            else
                result.pieces.push_back(tag + piece.text);
        }
        decoder.pieces.clear();
    }
    result.outside = decoder.outside;
    return result;
}

struct frame_case {
    std::string_view what;
    std::string stream;
    std::vector<std::string> pieces;
    std::string outside;
};

TEST(Kc68ccFrames, ProgramOutputIsTakenOutOfHatarisText) {
    const frame_case cases[] = {
        {"one text", "\x02hello\n\x03", {"1:hello\n"}, ""},
        {"hatari's lines between and after the texts",
         "Reading debugger commands\n\x02" "a\x03= #12 (dec)\n\x02" "b\n\x03NatFeats: exit(0)\n",
         {"1:ab\n"},
         "Reading debugger commands\n= #12 (dec)\nNatFeats: exit(0)\n"},
        {"the streams switch inside a text and stay switched in the next",
         "\x02out\x0e" "err\x0f" "more\x0e\x03\x02" "still err\x03",
         {"1:out", "2:err", "1:more", "2:still err"},
         ""},
        {"every escaped byte", "\x02\x10\x40\x10\x42\x10\x43\x10\x4e\x10\x4f\x10\x50\x03",
         {"1:\x00\x02\x03\x0e\x0f\x10"s}, ""},
        {"an escape cut by the end of a text carries on into the next",
         "\x02" "ab\x10\x03 hatari \x02\x43" "c\x03", {"1:ab\x03" "c"}, " hatari "},
        {"a last text cut off by the end of the run reaches to the end", "x\x02partial",
         {"1:partial"}, "x"},
    };
    for (const frame_case& c : cases) {
        // The stream comes in pieces of any size; the result is the same.
        for (size_t chunk : {c.stream.size(), size_t{1}, size_t{2}}) {
            const decoded result = decode_in_chunks(c.stream, chunk);
            EXPECT_EQ(result.pieces, c.pieces) << c.what << ", chunks of " << chunk;
            EXPECT_EQ(result.outside, c.outside) << c.what << ", chunks of " << chunk;
        }
    }
}

TEST(Kc68ccFrames, DebuggerValuesAreTheDecimalReadings) {
    const std::string_view text =
        "> e CycleCounter\n= %1000010111111000 (bin), #34296 (dec), $85f8 (hex)\n"
        "1. CPU breakpoint condition(s) matched 1 times.\n"
        "not a value: 77 (dec), # (dec)\n"
        "= %0 (bin), #4294967295 (dec), $ffffffff (hex)\n";
    EXPECT_EQ(debugger_values(text), (std::vector<uint32_t>{34296, 4294967295u}));
    EXPECT_TRUE(debugger_values("no readings").empty());
}

// ---- Packing the data ---------------------------------------------------------------

// The bytes of words given as numbers.
std::string words(std::initializer_list<uint16_t> values) {
    std::string bytes;
    for (uint16_t value : values) {
        bytes += static_cast<char>(value >> 8);
        bytes += static_cast<char>(value & 0xff);
    }
    return bytes;
}

std::string long_bytes(uint32_t value) {
    return words({static_cast<uint16_t>(value >> 16), static_cast<uint16_t>(value & 0xffff)});
}

// The data as start.s expands them from the packed records.
std::string expand(std::string_view packed) {
    std::string data;
    size_t at = 0;
    auto read_long = [&] {
        uint32_t value = 0;
        for (int index = 0; index < 4; ++index)
            value = value << 8 | static_cast<uint8_t>(packed[at++]);
        return value;
    };
    while (at < packed.size()) {
        const uint32_t given = read_long();
        data.append(packed.substr(at, 2 * given));
        at += 2 * given;
        data.append(2 * read_long(), '\0');
    }
    return data;
}

TEST(Kc68ccRomImage, RunsOfFiveZeroWordsOrMoreArePacked) {
    struct pack_case {
        std::string_view what;
        std::string data;
        std::string packed;
    };
    const pack_case cases[] = {
        {"no data", "", ""},
        {"a run of five zero words between two words", words({1, 0, 0, 0, 0, 0, 2}),
         long_bytes(1) + words({1}) + long_bytes(5) + long_bytes(1) + words({2}) +
             long_bytes(0)},
        {"four zero words stay as they are", words({1, 0, 0, 0, 0, 2}),
         long_bytes(6) + words({1, 0, 0, 0, 0, 2}) + long_bytes(0)},
        {"zeros first, and short runs of zeros at the end", words({0, 0, 0, 0, 0, 0, 7, 0}),
         long_bytes(0) + long_bytes(6) + long_bytes(2) + words({7, 0}) + long_bytes(0)},
        {"zeros alone", std::string(100000, '\0'), long_bytes(0) + long_bytes(50000)},
        {"an odd size is padded with a zero byte", "\x01", long_bytes(1) + words({0x100}) +
                                                               long_bytes(0)},
    };
    for (const pack_case& c : cases)
        EXPECT_EQ(pack_zero_runs(c.data), c.packed) << c.what;
}

TEST(Kc68ccRomImage, PackedDataExpandToWhatTheyWere) {
    // Runs of zeros of every length from 1 to 12 words, between words of 1 to 3
    // non-zero bytes and zero bytes alone in a word.
    std::string data;
    for (int run = 1; run <= 12; ++run) {
        data += std::string(2 * run, '\0');
        data += run % 3 == 0 ? "\x00\x05"s : run % 3 == 1 ? "\x07\x00"s : "\x01\x02\x03\x04"s;
    }
    EXPECT_EQ(expand(pack_zero_runs(data)), data);
    EXPECT_LT(pack_zero_runs(data).size(), data.size());
}

// ---- The image ---------------------------------------------------------------------

// A linked program as rom.ld lays it out: 0x40 bytes of header and table, 8 bytes
// of code, the data packed from 0x48.
struct fake_program {
    std::string rom = std::string(0x40, '\x11') + "CODE1234";
    std::string data = "\x12\x34"s + std::string(20, '\0');
    linked_program program;
    fake_program() {
        program.rom.push_back({rom_base, rom});
        program.data = data;
        program.symbols = {{"kc68_stdin_start", rom_base + 0x30},
                           {"kc68_data_load", rom_base + 0x48}};
    }
};

uint32_t long_at(const std::string& image, size_t at) {
    uint32_t value = 0;
    for (size_t index = 0; index < 4; ++index)
        value = value << 8 | static_cast<uint8_t>(image[at + index]);
    return value;
}

TEST(Kc68ccRomImage, TheImageHoldsCodeDataInputAndArgumentsAndTheirTable) {
    const fake_program fake;
    std::string image;
    std::string error;
    ASSERT_TRUE(make_rom_image(fake.program, "in", "prog\0x\0"s, image, error)) << error;
    ASSERT_EQ(image.size(), rom_size);
    EXPECT_EQ(image.substr(0, 0x30), std::string(0x30, '\x11'));
    EXPECT_EQ(image.substr(0x40, 8), "CODE1234");
    // The data: one word as it is, then ten zero words: 10 bytes from 0x48.
    EXPECT_EQ(image.substr(0x48, 10), long_bytes(1) + words({0x1234}) + long_bytes(10));
    EXPECT_EQ(image.substr(0x52, 2), "in");
    EXPECT_EQ(image.substr(0x54, 7), "prog\0x\0"s);
    EXPECT_EQ(image.substr(0x5b), std::string(rom_size - 0x5b, '\0'));
    // The table: standard input from 0x52 to 0x54, the arguments from 0x54 to 0x5b.
    EXPECT_EQ(long_at(image, 0x30), rom_base + 0x52);
    EXPECT_EQ(long_at(image, 0x34), rom_base + 0x54);
    EXPECT_EQ(long_at(image, 0x38), rom_base + 0x54);
    EXPECT_EQ(long_at(image, 0x3c), rom_base + 0x5b);
    // An input of odd length: the arguments begin at the next even address.
    ASSERT_TRUE(make_rom_image(fake.program, "odd", "a\0"s, image, error)) << error;
    EXPECT_EQ(long_at(image, 0x34), rom_base + 0x55);
    EXPECT_EQ(long_at(image, 0x38), rom_base + 0x56);
}

TEST(Kc68ccRomImage, WhatDoesNotFitIsRefusedWithItsSizes) {
    fake_program fake;
    std::string image;
    std::string error;
    EXPECT_FALSE(make_rom_image(fake.program, std::string(rom_size, 'x'), "prog\0"s, image, error));
    // 0x48 + 10 + 196608 + 5 bytes.
    EXPECT_EQ(error,
              "the program's ROM image needs 196695 bytes, 87 more than the 192 KB ROM holds "
              "(code and constants 72, data 10 packed, standard input 196608, arguments 5)");
    // Exactly full is fine: 0x52 bytes, the input, 6 bytes of arguments.
    EXPECT_TRUE(make_rom_image(fake.program, std::string(rom_size - 0x52 - 6, 'x'), "progs\0"s,
                               image, error))
        << error;
    fake.program.symbols.pop_back();
    EXPECT_FALSE(make_rom_image(fake.program, "", "", image, error));
    EXPECT_EQ(error, "the program was not linked with the run-time's rom.ld");
}

TEST(Kc68ccRomImage, OnlyAnElfFileForThe68kIsRead) {
    linked_program program;
    std::string error;
    for (const std::string& file :
         {""s, "#!/bin/sh\n"s, "\x7f" "ELF\x02\x02\x01"s + std::string(60, '\0'),
          "\x7f" "ELF\x01\x01\x01"s + std::string(60, '\0')}) {
        EXPECT_FALSE(read_linked_program(file, program, error));
        EXPECT_EQ(error, "it is not a 32-bit big-endian ELF file for the m68k");
    }
    // The right kind, with section headers beyond the end of the file.
    std::string header = "\x7f" "ELF\x01\x02\x01"s + std::string(45, '\0');
    header[19] = 4;                // EM_68K
    header[35] = '\xff';           // e_shoff
    header[47] = 40;               // e_shentsize
    header[49] = 3;                // e_shnum
    EXPECT_FALSE(read_linked_program(header, program, error));
    EXPECT_EQ(error, "its section headers are damaged");
}

}  // namespace
