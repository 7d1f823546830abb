// Lines of kc68's assembly syntax in GNU form: labels, directives and instructions,
// and a whole file line by line.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "gas/gas.h"

namespace {

// A kc68 mnemonic, its GNU form, the size letters it accepts (none: it is written
// without a size) and its number of operands.
struct gas_mnemonic {
    std::string_view kc68;
    std::string_view gnu;
    // Checked in put_instruction with a find of the one-letter size, so "bwl" accepts .b, .w and
    // .l, and an empty list refuses any dotted size but accepts the bare mnemonic.
    std::string_view sizes;
    int8_t operands;
};

// Branches become GNU's span-dependent forms, which the assembler makes as short as
// the distance allows and turns into a jump (after the opposite branch, for a
// condition) when the target lies beyond a 16-bit displacement, as it may in a
// function of more than 32 KB. bhs and blo are its jbcc and jbcs.
constexpr gas_mnemonic gas_mnemonics[] = {
    {"mov", "move", "bwl", 2}, {"add", "add", "bwl", 2},   {"sub", "sub", "bwl", 2},
    {"and", "and", "bwl", 2},  {"or", "or", "bwl", 2},     {"eor", "eor", "bwl", 2},
    {"asl", "asl", "bwl", 2},  {"asr", "asr", "bwl", 2},   {"cmp", "cmp", "bwl", 2},
    {"muls", "muls.w", "", 2}, {"mulu", "mulu.w", "", 2},  {"divs", "divs.w", "", 2},
    {"divu", "divu.w", "", 2}, {"movm", "movem", "wl", 2}, {"lea", "lea", "", 2},
    {"link", "link", "", 2},   {"tst", "tst", "bwl", 1},   {"neg", "neg", "bwl", 1},
    {"not", "not", "bwl", 1},  {"clr", "clr", "bwl", 1},   {"ext", "ext", "wl", 1},
    {"swap", "swap", "", 1},   {"pea", "pea", "", 1},      {"jsr", "jsr", "", 1},
    {"jmp", "jmp", "", 1},     {"unlk", "unlk", "", 1},    {"rts", "rts", "", 0},
    {"bra", "jbra", "", 1},    {"beq", "jbeq", "", 1},     {"bne", "jbne", "", 1},
    {"blt", "jblt", "", 1},    {"ble", "jble", "", 1},     {"bgt", "jbgt", "", 1},
    {"bge", "jbge", "", 1},    {"bhi", "jbhi", "", 1},     {"bhs", "jbcc", "", 1},
    {"blo", "jbcs", "", 1},    {"bls", "jbls", "", 1},
};

// Includes \r, so a line ending in CR LF loses the CR when it is stripped.
constexpr std::string_view blanks = " \t\n\v\f\r";

bool is_blank(char c) {
    return blanks.find(c) != std::string_view::npos;
}

// An all-blank line gives an empty view; otherwise both ends are trimmed, so "\tmov.l %d0,%d1 \r"
// becomes "mov.l %d0,%d1".
std::string_view strip(std::string_view text) {
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// A linear search of the table by the part before any dot; it returns null for an unknown word.
const gas_mnemonic* find_mnemonic(std::string_view name) {
    for (const gas_mnemonic& entry : gas_mnemonics)
        if (entry.kc68 == name) return &entry;
    return nullptr;
}

// A list of values joined by commas, each translated by `put`.
template <typename Put>
bool put_list(gas_line& line, std::string_view operands, Put put) {
    // split_operands refills line.parts, so each list starts fresh; the first value that fails
    // stops the line with its reason already recorded.
    if (!split_operands(line, operands)) return false;
    for (size_t i = 0; i < line.parts.size(); ++i) {
        if (i != 0) line.out += ',';
        if (!put(line, line.parts[i])) return false;
    }
    return true;
}

// After stripping, the label must be followed by a colon, have at least one character before it
// and contain no blanks, so "foo: rts" is refused; "L%12:" becomes ".L12:".
bool put_label_line(gas_line& line, std::string_view text) {
    text = strip(text);
    if (text.size() < 2 || !text.ends_with(':') || std::any_of(text.begin(), text.end(), is_blank))
        return refuse(line, "not a label line");
    if (!put_name(line, text.substr(0, text.size() - 1))) return false;
    line.out += ':';
    return true;
}

// Only routes the line: a directive word with the wrong operands is refused by put_directive
// rather than tried as an instruction.
bool is_directive(std::string_view word) {
    constexpr std::string_view directives[] = {"text",  "data", "global", "byte",
                                               "short", "long", "space"};
    return std::find(std::begin(directives), std::end(directives), word) != std::end(directives);
}

bool put_directive(gas_translator& translator, gas_line& line, std::string_view word,
                   std::string_view operands, bool has_operands) {
    // Each form assigns line.out rather than appending, since the directive starts the output
    // line.
    if (word == "text" && !has_operands) {
        line.out = "\t.text";
        return true;
    }
    // data_seen lives in the translator that translate_text keeps for a whole file, so only the
    // first data line of each file gets the .balign 2.
    if (word == "data" && (!has_operands || operands == "2")) {
        line.out = translator.data_seen ? "\t.data" : "\t.data; .balign 2";
        translator.data_seen = true;
        return true;
    }
    if (word == "global" && has_operands) {
        if (operands.starts_with("L%")) return refuse(line, "a numbered label cannot be global");
        line.out = "\t.globl\t";
        return put_name(line, operands);
    }
    // byte and short take only plain decimals through put_integer, while long takes full
    // constants, names included, through put_constant.
    if ((word == "byte" || word == "short") && has_operands) {
        line.out = word == "byte" ? "\t.byte\t" : "\t.word\t";
        return put_list(line, operands, put_integer);
    }
    if (word == "long" && has_operands) {
        line.out = "\t.long\t";
        return put_list(line, operands, put_constant);
    }
    if (word == "space" && has_operands) {
        // is_count refuses signs and leading zeros, so "-1" and "08" are bad counts while "0"
        // passes.
        if (!is_count(operands)) return refuse(line, "bad space count ", operands);
        // An object of size 0 (int a[];) reserves nothing; GNU as would warn about
        // a zero repeat count, so the line stays empty.
        if (operands != "0") {
            line.out = "\t.skip\t";
            line.out += operands;
        }
        return true;
    }
    // Reached by a directive word with missing or unexpected operands, such as "text 1" or a bare
    // "global", which reads "bad text directive".
    line.error = "bad ";
    line.error += word;
    line.error += " directive";
    return false;
}

// The sizeless move is the quick move of a number into a data register.
bool put_quick_move(gas_line& line) {
    // Exactly two operands, an immediate and %d0 to %d7: "mov &-1,%d3" becomes "\tmoveq\t#-1,%d3";
    // the immediate must be a plain decimal.
    const std::vector<std::string_view>& parts = line.parts;
    if (parts.size() != 2 || !parts[0].starts_with('&') || parts[1].size() != 3 ||
        !parts[1].starts_with("%d") || parts[1][2] < '0' || parts[1][2] > '7')
        return refuse(line, "mov without a size is the quick move &n,%dN");
    line.out = "\tmoveq\t#";
    if (!put_integer(line, parts[0].substr(1))) return false;
    line.out += ',';
    line.out += parts[1];
    return true;
}

bool put_instruction(gas_line& line, std::string_view word, std::string_view operands,
                     bool has_operands) {
    // The mnemonic splits at its first dot: "mov.l" gives base "mov" and size "l"; "mov." gives an
    // empty size, refused below.
    const size_t dot = word.find('.');
    const std::string_view base = word.substr(0, dot);
    const std::string_view size = dot == std::string_view::npos ? "" : word.substr(dot + 1);
    const gas_mnemonic* mnemonic = find_mnemonic(base);
    if (mnemonic == nullptr) return refuse(line, "unknown mnemonic ", word);
    std::vector<std::string_view>& parts = line.parts;
    // The parts are cleared because gas_line is reused from line to line; without this an
    // instruction with no operands, like rts, would keep the previous line's operands.
    parts.clear();
    if (has_operands && !split_operands(line, operands)) return false;
    // Tested before the size rules, because mov's table entry lists sizes and a bare mov would
    // otherwise be refused as needing one.
    if (base == "mov" && dot == std::string_view::npos) return put_quick_move(line);
    if (dot != std::string_view::npos &&
        (size.size() != 1 || mnemonic->sizes.find(size) == std::string_view::npos))
        return refuse(line, "this size is not accepted by the mnemonic: ", word);
    if (dot == std::string_view::npos && !mnemonic->sizes.empty())
        return refuse(line, "the mnemonic needs a size: ", word);
    // The operand count must match the table exactly.
    if (parts.size() != static_cast<size_t>(mnemonic->operands))
        return refuse(line, "wrong number of operands for ", word);
    const bool is_movm = base == "movm";
    // The single immediate of movm is the mask; put_operand, told is_movm, then reads every
    // immediate as a mask.
    if (is_movm && std::count_if(parts.begin(), parts.end(),
                                 [](std::string_view part) { return part.starts_with('&'); }) != 1)
        return refuse(line, "movm needs one register mask &0x....");
    // kc68 writes the destination of a compare first, GNU the source.
    if (base == "cmp") std::reverse(parts.begin(), parts.end());
    line.out = '\t';
    line.out += mnemonic->gnu;
    if (dot != std::string_view::npos) {
        line.out += '.';
        line.out += size;
    }
    // The first operand follows a tab, the others a comma; a failing operand leaves line.out
    // partial, but then only line.error is used.
    for (size_t i = 0; i < parts.size(); ++i) {
        line.out += i == 0 ? '\t' : ',';
        if (!put_operand(line, parts[i], is_movm)) return false;
    }
    return true;
}

}  // namespace

// Both strings are cleared on each call because the caller reuses one gas_line for the whole file.
bool translate_line(gas_translator& translator, std::string_view text, gas_line& line) {
    line.out.clear();
    line.error.clear();
    const std::string_view stripped = strip(text);
    // Blank and comment lines succeed with an empty output line, keeping the one-for-one line
    // count.
    if (stripped.empty() || stripped.starts_with('#')) return true;
    // A line that starts with a non-blank character can only be a label; text is not empty here
    // since stripped is not.
    if (!is_blank(text.front())) return put_label_line(line, text);
    const size_t blank = stripped.find_first_of(blanks);
    const std::string_view word = stripped.substr(0, blank);
    const bool has_operands = blank != std::string_view::npos;
    std::string_view operands;
    if (has_operands) {
        // Cannot be npos: stripped ends with a non-blank, so blanks after the word are always
        // followed by operands.
        operands = stripped.substr(stripped.find_first_not_of(blanks, blank));
        // Blanks between operands are refused, so "mov.l %d0, %d1" fails instead of losing its
        // second operand.
        if (operands.find_first_of(blanks) != std::string_view::npos)
            return refuse(line, "white space inside the operands");
    }
    if (is_directive(word)) return put_directive(translator, line, word, operands, has_operands);
    return put_instruction(line, word, operands, has_operands);
}

// One translator per call, so the alignment of the first data directive is decided per file.
gas_result translate_text(std::string_view text, std::string_view source_name) {
    gas_result result;
    result.text.reserve(text.size() + text.size() / 4);
    gas_translator translator;
    gas_line line;
    size_t number = 0;
    // A final line without a newline is still translated, and a trailing newline adds no extra
    // line: "a\nb\n" and "a\nb" both give two lines.
    while (!text.empty()) {
        const size_t end = text.find('\n');
        const std::string_view piece = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        ++number;
        // Translation goes on after a refused line so that every bad line is reported; main writes
        // nothing when errors is not empty.
        if (translate_line(translator, piece, line)) {
            result.text += line.out;
            result.text += '\n';
            continue;
        }
        // The message reads "NAME:LINE: why: 'text'", with the line numbered from 1.
        std::string message(source_name);
        message += ':';
        message += std::to_string(number);
        message += ": ";
        message += line.error;
        message += ": ";
        message += quoted(piece);
        result.errors.push_back(std::move(message));
    }
    return result;
}
