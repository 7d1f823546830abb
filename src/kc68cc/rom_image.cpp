// The ROM image of a program for the bare 68000, made from the file the linker
// wrote with runtime/m68000/rom.ld: the code and constants where the linker put
// them, then the initial values of the data with their runs of zeros packed (an
// array that is never initialized takes a few bytes of ROM, not its size), then
// the standard input and the arguments of a run. The start-up (start.s) expands
// the data into RAM; getchar and main find the input and the arguments through a
// table of four addresses at kc68_stdin_start, which this file fills in.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "kc68cc/kc68cc.h"

namespace {

// ---- Reading the linked ELF file ------------------------------------------------------

constexpr uint16_t elf_machine_68k = 4;
constexpr uint32_t section_symbols = 2;  // SHT_SYMTAB
constexpr uint32_t section_no_bits = 8;  // SHT_NOBITS: the bss
constexpr uint32_t section_allocated = 2;  // SHF_ALLOC
constexpr uint32_t section_header_size = 40;
constexpr uint32_t symbol_size = 16;
constexpr uint8_t binding_global = 1;

// A view of the file that reads big-endian numbers and knows its bounds.
struct elf_reader {
    std::string_view file;
    bool in_bounds(uint64_t offset, uint64_t size) const {
        return offset <= file.size() && size <= file.size() - offset;
    }
    uint32_t u8(uint32_t at) const { return static_cast<uint8_t>(file[at]); }
    uint32_t u16(uint32_t at) const { return u8(at) << 8 | u8(at + 1); }
    uint32_t u32(uint32_t at) const { return u16(at) << 16 | u16(at + 2); }
};

struct section_header {
    uint32_t name;
    uint32_t type;
    uint32_t flags;
    uint32_t address;
    uint32_t offset;
    uint32_t size;
    uint32_t link;
};

section_header read_section_header(const elf_reader& elf, uint32_t at) {
    return {elf.u32(at),      elf.u32(at + 4),  elf.u32(at + 8), elf.u32(at + 12),
            elf.u32(at + 16), elf.u32(at + 20), elf.u32(at + 24)};
}

// The NUL-ended name at offset `at` of a string table section; empty when the
// offset lies outside it.
std::string_view name_in(const elf_reader& elf, const section_header& table, uint32_t at) {
    if (at >= table.size) return {};
    const std::string_view names = elf.file.substr(table.offset, table.size);
    const size_t end = names.find('\0', at);
    return names.substr(at, end == std::string_view::npos ? names.size() - at : end - at);
}

bool in_rom(const section_header& section) {
    return section.address >= rom_base && section.size <= rom_size &&
           section.address - rom_base <= rom_size - section.size;
}

// Every symbol of the table, the global ones first, so that a look-up finds a
// global name before a local one of the same spelling.
bool read_symbols(const elf_reader& elf, const std::vector<section_header>& sections,
                  const section_header& table, linked_program& program, std::string& error) {
    if (table.link >= sections.size() || !elf.in_bounds(table.offset, table.size)) {
        error = "its symbol table is damaged";
        return false;
    }
    const section_header& names = sections[table.link];
    std::vector<std::pair<std::string_view, uint32_t>> locals;
    for (uint32_t at = table.offset; at + symbol_size <= table.offset + table.size;
         at += symbol_size) {
        const std::string_view name = name_in(elf, names, elf.u32(at));
        if (name.empty()) continue;
        const bool global = elf.u8(at + 12) >> 4 == binding_global;
        (global ? program.symbols : locals).emplace_back(name, elf.u32(at + 4));
    }
    program.symbols.insert(program.symbols.end(), locals.begin(), locals.end());
    return true;
}

// Sorts one allocated section: into the ROM's, the data, or refused.
bool place_section(const elf_reader& elf, const section_header& section, std::string_view name,
                   linked_program& program, std::string& error) {
    if (!elf.in_bounds(section.offset, section.size)) {
        error = "its section " + std::string(name) + " lies beyond the end of the file";
        return false;
    }
    const std::string_view bytes = elf.file.substr(section.offset, section.size);
    if (name == ".data") {
        program.data = bytes;
    } else if (in_rom(section)) {
        program.rom.push_back({section.address, bytes});
    } else {
        error = "its section " + std::string(name) +
                " is neither in the ROM nor the data (the run-time's rom.ld places "
                ".text, .rodata, .data and .bss)";
        return false;
    }
    return true;
}

// ---- Writing the image ---------------------------------------------------------------

void put_long(std::string& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>(value >> shift & 0xff);
}

void write_long(std::string& image, uint32_t offset, uint32_t value) {
    for (int index = 0; index < 4; ++index)
        image[offset + index] = static_cast<char>(value >> (24 - 8 * index) & 0xff);
}

uint32_t even(uint32_t size) {
    return size + (size & 1);
}

bool is_zero_word(std::string_view data, size_t word) {
    return data[2 * word] == 0 && data[2 * word + 1] == 0;
}

}  // namespace

bool read_linked_program(std::string_view file, linked_program& program, std::string& error) {
    const elf_reader elf{file};
    program = {};
    if (!elf.in_bounds(0, 52) || file.substr(0, 4) != "\x7f" "ELF" || elf.u8(4) != 1 ||
        elf.u8(5) != 2 || elf.u16(18) != elf_machine_68k) {
        error = "it is not a 32-bit big-endian ELF file for the m68k";
        return false;
    }
    const uint32_t table = elf.u32(32);
    const uint32_t count = elf.u16(48);
    const uint32_t names_index = elf.u16(50);
    if (elf.u16(46) != section_header_size ||
        !elf.in_bounds(table, uint64_t{count} * section_header_size) || names_index >= count) {
        error = "its section headers are damaged";
        return false;
    }
    std::vector<section_header> sections;
    for (uint32_t index = 0; index < count; ++index)
        sections.push_back(read_section_header(elf, table + index * section_header_size));
    const section_header& names = sections[names_index];
    if (!elf.in_bounds(names.offset, names.size)) {
        error = "its section names are damaged";
        return false;
    }
    for (const section_header& section : sections) {
        const std::string_view name = name_in(elf, names, section.name);
        if (section.type == section_symbols) {
            if (!read_symbols(elf, sections, section, program, error)) return false;
        } else if ((section.flags & section_allocated) != 0 && section.type != section_no_bits &&
                   section.size != 0) {
            if (!place_section(elf, section, name, program, error)) return false;
        }
    }
    return true;
}

bool find_symbol_address(const linked_program& program, std::string_view name, uint32_t& address) {
    for (const auto& [symbol, value] : program.symbols) {
        if (symbol == name) {
            address = value;
            return true;
        }
    }
    return false;
}

std::string pack_zero_runs(std::string_view data) {
    std::string padded;
    if (data.size() % 2 != 0) {
        padded = std::string(data) + '\0';
        data = padded;
    }
    const size_t words = data.size() / 2;
    std::string packed;
    size_t word = 0;
    while (word < words) {
        // The words given as they are reach up to the next long run of zeros.
        size_t run = word;
        size_t run_end = word;
        while (run < words) {
            if (!is_zero_word(data, run)) {
                ++run;
                continue;
            }
            for (run_end = run; run_end < words && is_zero_word(data, run_end);) ++run_end;
            if (run_end - run >= shortest_zero_run) break;
            run = run_end;
        }
        if (run == words) run_end = words;
        put_long(packed, static_cast<uint32_t>(run - word));
        packed.append(data.substr(2 * word, 2 * (run - word)));
        put_long(packed, static_cast<uint32_t>(run_end - run));
        word = run_end;
    }
    return packed;
}

bool make_rom_image(const linked_program& program, std::string_view input,
                    std::string_view arguments, std::string& image, std::string& error) {
    uint32_t data_load = 0;
    uint32_t table = 0;
    if (!find_symbol_address(program, "kc68_data_load", data_load) ||
        !find_symbol_address(program, "kc68_stdin_start", table) || data_load < rom_base ||
        data_load - rom_base > rom_size || table < rom_base || table - rom_base > rom_size - 16) {
        error = "the program was not linked with the run-time's rom.ld";
        return false;
    }
    uint32_t code_end = 0;
    for (const rom_section& section : program.rom)
        code_end = std::max(code_end, section.address - rom_base +
                                          static_cast<uint32_t>(section.bytes.size()));
    const std::string packed = pack_zero_runs(program.data);
    const uint64_t data_at = data_load - rom_base;
    const uint64_t input_at = data_at + packed.size();
    const uint64_t arguments_at = even(static_cast<uint32_t>(input_at + input.size()));
    const uint64_t end = arguments_at + arguments.size();
    if (code_end > data_at) {
        error = "a section of the program lies where the run-time's rom.ld puts the data";
        return false;
    }
    if (end > rom_size) {
        error = "the program's ROM image needs " + std::to_string(end) + " bytes, " +
                std::to_string(end - rom_size) +
                " more than the 192 KB ROM holds (code and constants " + std::to_string(data_at) +
                ", data " + std::to_string(packed.size()) + " packed, standard input " +
                std::to_string(input.size()) + ", arguments " + std::to_string(arguments.size()) +
                ")";
        return false;
    }
    image.assign(rom_size, '\0');
    for (const rom_section& section : program.rom)
        image.replace(section.address - rom_base, section.bytes.size(), section.bytes);
    image.replace(data_at, packed.size(), packed);
    image.replace(input_at, input.size(), input);
    image.replace(arguments_at, arguments.size(), arguments);
    const uint32_t table_at = table - rom_base;
    write_long(image, table_at, static_cast<uint32_t>(rom_base + input_at));
    write_long(image, table_at + 4, static_cast<uint32_t>(rom_base + input_at + input.size()));
    write_long(image, table_at + 8, static_cast<uint32_t>(rom_base + arguments_at));
    write_long(image, table_at + 12, static_cast<uint32_t>(rom_base + end));
    return true;
}
