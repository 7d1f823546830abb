// The assembly writer: every line of the assembly file except the `global` lines.
// Instruction lines for the instruction list, labels, the data directives of global
// and static objects, the section directives and, at the end of each file, the
// pooled string literals. What it cannot write it reports with a "DIAG - " message
// on the console and goes on.
#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#include "driver/driver.h"
#include "expr/expr.h"
#include "output/output.h"

int16_t current_section = section_none;
int16_t data_line_column = 0;

namespace {

// The kind of values of the open data line, line_none when no line is open.
enum data_line : int16_t { line_none = 0, line_byte = 1, line_short = 2, line_long = 3 };
int16_t data_line_kind = line_none;

}  // namespace

// A new assembly file carries its own section lines and starts with no open data
// line. No function's instructions carry over into it either: the list is emptied
// without being written (it is already empty unless a compilation was abandoned).
void reset_writer_state() {
    current_section = section_none;
    data_line_kind = line_none;
    data_line_column = 0;
    instruction_list = instruction_chain{nullptr, nullptr};
}

// ---- Instruction lines ---------------------------------------------------------------
// A line (an instruction, a label, the values of a data line) is written straight
// into the assembly file's buffer through a cursor, with no call and no check of the
// buffer per piece. Room is made once at the start of the line for all its pieces of
// bounded size (mnemonic, suffix, registers, punctuation, a number, counting the
// whole fields that mnemonics and numbers are copied in: under line_room characters
// together), and again before each node of a constant, the only pieces whose number
// is not bounded, for the node and whatever bounded text may still follow it.

namespace {

constexpr size_t line_room = 64;

char* room_for(char* at, size_t count) {
    return room_at(asm_file, at, count);
}

char* begin_line() {
    return begin_cursor(asm_file, line_room);
}

void end_line(const char* at) {
    end_cursor(asm_file, at);
}

// A piece of fixed text; its length is known when compiled, so the copy is a few
// stores.
template <size_t size>
char* put_literal(char* at, const char (&text)[size]) {
    std::memcpy(at, text, size - 1);
    return at + size - 1;
}

// The digits of every number below 1000 in a record of four bytes that is copied
// whole: the digits without leading zeros, then their count in the last byte (which
// is written over or lies past the end of the line).
struct small_number_text {
    char digits[3];
    uint8_t length;
};

constexpr std::array<small_number_text, 1000> small_number_texts = [] {
    std::array<small_number_text, 1000> table{};
    for (int n = 0; n < 1000; ++n) {
        small_number_text& text = table[static_cast<size_t>(n)];
        const char digits[3] = {static_cast<char>('0' + n / 100), static_cast<char>('0' + n / 10 % 10),
                                static_cast<char>('0' + n % 10)};
        text.length = static_cast<uint8_t>(n >= 100 ? 3 : n >= 10 ? 2 : 1);
        for (int i = 0; i < text.length; ++i)
            text.digits[i] = digits[3 - text.length + i];
    }
    return table;
}();

// The same numbers with their leading zeros, "000" to "999": the last three digits
// of a longer number. Four bytes each, copied whole like the others.
constexpr std::array<std::array<char, 4>, 1000> three_digit_texts = [] {
    std::array<std::array<char, 4>, 1000> table{};
    for (int n = 0; n < 1000; ++n) {
        table[static_cast<size_t>(n)] = {static_cast<char>('0' + n / 100),
                                         static_cast<char>('0' + n / 10 % 10),
                                         static_cast<char>('0' + n % 10), '\0'};
    }
    return table;
}();

char* put_small_number(char* at, uint32_t value) {
    const small_number_text& text = small_number_texts[value];
    std::memcpy(at, &text, sizeof text);
    return at + text.length;
}

// A number in decimal. Those of up to six digits with either sign (registers, data
// bytes, frame offsets, labels) are written from the tables, three digits at a
// time; the longer ones through store_decimal.
char* put_number(char* at, int32_t value) {
    uint32_t magnitude = static_cast<uint32_t>(value);
    if (magnitude < 1000) return put_small_number(at, magnitude);
    // Taken as unsigned, a negative number is at least a million too.
    if (magnitude >= 1000000) {
        if (value <= -1000000 || value >= 1000000) return store_decimal(at, value);
        *at++ = '-';
        magnitude = 0u - magnitude;
        if (magnitude < 1000) return put_small_number(at, magnitude);
    }
    at = put_small_number(at, magnitude / 1000);
    std::memcpy(at, &three_digit_texts[magnitude % 1000], 4);
    return at + 3;
}

// The start of an instruction line for an opcode: a tab and the mnemonic of the first
// entry of opcode_table with its code, made once for every code rather than searched
// for every line. Kept in a few bytes of fixed size so that it is copied as one piece.
struct line_start {
    char text[8];
    size_t length;  // 0 for a code without a mnemonic
};

using line_start_table = std::array<line_start, opc_dc + 1>;

line_start_table make_line_starts() {
    line_start_table table{};
    for (const opcode_entry* entry = opcode_table; entry->mnemonic != nullptr; ++entry) {
        if (entry->code < 0 || entry->code > opc_dc || table[entry->code].length != 0) continue;
        line_start& start = table[entry->code];
        start.text[0] = '\t';
        start.length = 1 + std::min(std::strlen(entry->mnemonic), sizeof start.text - 1);
        std::memcpy(start.text + 1, entry->mnemonic, start.length - 1);
    }
    return table;
}

// Made before the compiler runs; opcode_table is a constant table, ready by then.
const line_start_table line_starts = make_line_starts();

char* put_mnemonic(char* at, int16_t opc) {
    if (opc < 0 || opc > opc_dc || line_starts[opc].length == 0) {
        console_diag("DIAG - illegal opcode.\n");
        return at;
    }
    const line_start& start = line_starts[opc];
    std::memcpy(at, start.text, sizeof start.text);
    return at + start.length;
}

char* put_length_suffix(char* at, int16_t length) {
    switch (length) {
        case 0:
            return at;
        case 1:
            return put_literal(at, ".b");
        case 2:
            return put_literal(at, ".w");
        case 4:
            return put_literal(at, ".l");
        default:
            console_diag("DIAG - illegal length field.\n");
            return at;
    }
}

// The directive that opc_dc stands for, chosen by its length.
char* put_dc_directive(char* at, int16_t length) {
    switch (length) {
        case 1:
            return put_literal(at, "\tbyte");
        case 2:
            return put_literal(at, "\tshort");
        case 4:
            return put_literal(at, "\tlong");
        default:
            return at;
    }
}

// The directive or mnemonic with its length suffix, for any opcode and length.
char* put_opcode(char* at, int16_t opc, int16_t length) {
    if (opc == opc_dc) return put_dc_directive(at, length);
    return put_length_suffix(put_mnemonic(at, opc), length);
}

// The whole start of the line of every legal opcode and length, mnemonic or
// directive with its suffix and the tab before the operands, so that an instruction
// line starts with one copy of fixed size instead of a table search and a switch.
// The tab is counted in `operands_at` only: a line without operands ends there.
struct opcode_text {
    char text[14];
    uint8_t swaps;        // the operands are written in the reverse order (see put_operands)
    uint8_t operands_at;  // 0 for an opcode and length that put_opcode handles
};

// The table has 64 rows of opcodes and 8 columns of lengths, so that one test of
// the bits of opcode and length together (see opcode_text_of) keeps an index in it.
constexpr int16_t opcode_rows = 64;
constexpr int16_t opcode_lengths = 8;
static_assert(opc_dc < opcode_rows);
using opcode_text_table = std::array<std::array<opcode_text, opcode_lengths>, opcode_rows>;

// Left empty: codes without a mnemonic and illegal lengths (whose DIAG lines
// put_opcode writes), and opc_dc without a directive, a line with no start at all.
opcode_text_table make_opcode_texts() {
    opcode_text_table table{};
    for (int16_t opc = 0; opc <= opc_dc; ++opc) {
        if (opc != opc_dc && line_starts[opc].length == 0) continue;
        for (int16_t length : {0, 1, 2, 4}) {
            if (opc == opc_dc && length == 0) continue;
            opcode_text& entry = table[static_cast<size_t>(opc)][static_cast<size_t>(length)];
            char* end = put_opcode(entry.text, opc, length);
            *end = '\t';
            entry.swaps = opc == opc_cmp || opc == opc_cmpi;
            entry.operands_at = static_cast<uint8_t>(end + 1 - entry.text);
        }
    }
    return table;
}

// Made after line_starts, which it reads (both in this file, in this order).
const opcode_text_table opcode_texts = make_opcode_texts();

// A name of a constant, with room made for it and the line's room after it.
char* put_name(char* at, const char* name) {
    return store_name(asm_file, at, name, line_room);
}

char* put_constant(char* at, const expr_node* node);

// The nodes of a constant other than numbers and labels: names, sums, differences,
// negations and faults. Out of line, so that a number or a label, the most frequent
// constants, is written without the saving of registers that the recursion needs.
// Room is made before this node and before each of its operands, for the longest
// leaf or operator sign and whatever bounded text may follow: the line's own room
// covers one leaf in each operand of an instruction, not a constant of many nodes.
[[gnu::noinline]] char* put_compound_constant(char* at, const expr_node* node) {
    constexpr size_t node_room = 2 + decimal_room + line_room;
    at = room_for(at, node_room);
    if (node == nullptr) {
        console_diag("DIAG - illegal constant node.\n");
        return at;
    }
    switch (node->kind) {
        case node_name_addr:
            return put_name(at, node_name(node));
        case node_add:
            at = put_constant(room_for(at, node_room), node->left);
            *at++ = '+';
            return put_constant(room_for(at, node_room), node->right);
        case node_sub:
            at = put_constant(room_for(at, node_room), node->left);
            *at++ = '-';
            return put_constant(room_for(at, node_room), node->right);
        case node_neg:
            *at++ = '-';
            return put_constant(room_for(at, node_room), node->left);
        default:
            console_diag("DIAG - illegal constant node.\n");
            return at;
    }
}

// Whether a constant is a leaf that put_leaf_constant writes.
inline bool is_leaf_constant(const expr_node* node) {
    return node != nullptr &&
           (node->kind == node_const || node->kind == node_auto_addr || node->kind == node_label_addr);
}

// The number of a leaf constant: of a number or frame offset its low 16 bits,
// signed, or all 32 bits of a byte count beyond 16 bits; of a label its number.
inline int32_t leaf_number(const expr_node* node) {
    if (node->kind == node_label_addr || is_long_constant(node)) return node->value;
    return sign_extend16(low16(node->value));
}

// A leaf constant's text from its number, after "L%" when it is a label's.
inline char* put_leaf(char* at, bool label, int32_t number) {
    if (label) at = put_literal(at, "L%");
    return put_number(at, number);
}

// A leaf constant: a number or frame offset, or a label.
inline char* put_leaf_constant(char* at, const expr_node* node) {
    return put_leaf(at, node->kind == node_label_addr, leaf_number(node));
}

// See write_constant. A leaf (a number, a frame offset, a label) is written in the
// room the line was begun with; see put_compound_constant for the others.
char* put_constant(char* at, const expr_node* node) {
    if (is_leaf_constant(node)) return put_leaf_constant(at, node);
    return put_compound_constant(at, node);
}

// A register of the class the prefix names ("%d", "%a", "(%a", "-(%a").
template <size_t size>
char* put_register(char* at, const char (&prefix)[size], int8_t reg) {
    return put_number(put_literal(at, prefix), reg);
}

char* put_operand(char* at, const operand* op) {
    if (op == nullptr) return at;
    switch (op->mode) {
        case mode_data_reg:
            return put_register(at, "%d", op->reg);
        case mode_addr_reg:
            return put_register(at, "%a", op->reg);
        case mode_addr_indirect:
            return put_literal(put_register(at, "(%a", op->reg), ")");
        case mode_post_increment:
            return put_literal(put_register(at, "(%a", op->reg), ")+");
        case mode_pre_decrement:
            return put_literal(put_register(at, "-(%a", op->reg), ")");
        case mode_displacement:
            at = put_constant(at, op->value);
            return put_literal(put_register(at, "(%a", op->reg), ")");
        case mode_index_data:
            at = put_register(put_constant(at, op->value), "(%a", op->reg);
            return put_literal(put_register(at, ",%d", op->index_reg), ".l)");
        case mode_pc_index:
            at = put_register(put_constant(at, op->value), "(%d", op->reg);
            return put_literal(at, ",%pc)");
        case mode_absolute:
            return put_constant(at, op->value);
        case mode_immediate:
            *at++ = '&';
            return put_constant(at, op->value);
        case mode_register_mask: {
            at = put_literal(at, "&0x");
            for (int shift = 12; shift >= 0; shift -= 4)
                *at++ = "0123456789abcdef"[(op->mask >> shift) & 0xFu];
            return at;
        }
        case mode_index_addr:
            at = put_register(put_constant(at, op->value), "(%a", op->reg);
            return put_literal(put_register(at, ",%a", op->index_reg), ".l)");
        default:
            console_diag("DIAG - illegal address mode.\n");
            return at;
    }
}

// The text of every operand that is a register alone, (%a2), (%a7)+ or -(%a7), for
// the modes up to mode_pre_decrement and registers 0 to 7: the most frequent
// operands, copied as one piece of fixed size instead of put together.
struct register_text {
    char text[7];
    uint8_t length;
};

constexpr int register_modes = mode_pre_decrement + 1;
using register_text_table = std::array<std::array<register_text, 8>, register_modes>;

register_text_table make_register_texts() {
    register_text_table table{};
    for (int8_t mode = 0; mode < register_modes; ++mode) {
        for (int8_t reg = 0; reg < 8; ++reg) {
            operand op{};
            op.mode = mode;
            op.reg = reg;
            register_text& entry = table[static_cast<size_t>(mode)][static_cast<size_t>(reg)];
            entry.length = static_cast<uint8_t>(put_operand(entry.text, &op) - entry.text);
        }
    }
    return table;
}

const register_text_table register_texts = make_register_texts();

// An operand of an instruction line: a register alone from the table, any other
// through put_operand.
inline char* put_instruction_operand(char* at, const operand* op) {
    const int8_t mode = op->mode;
    const int8_t reg = op->reg;
    if (static_cast<uint8_t>(mode) < register_modes && static_cast<uint8_t>(reg) < 8) {
        const register_text& entry = register_texts[static_cast<size_t>(mode)][static_cast<size_t>(reg)];
        // The whole entry is copied, one move of 8 bytes; its last byte is written
        // over or lies past the end of the line.
        static_assert(sizeof entry == 8);
        std::memcpy(at, &entry, sizeof entry);
        return at + entry.length;
    }
    // The next most frequent operands, immediate numbers, branch targets and frame
    // slots, are written here too when their constant is a leaf, as put_operand
    // writes them. The constant is read before the first character is stored: a
    // store of a character could change it, as far as the compiler knows, and it
    // would be read again.
    const expr_node* const value = op->value;
    if (is_leaf_constant(value) &&
        (mode == mode_immediate || mode == mode_absolute || mode == mode_displacement)) {
        const bool label = value->kind == node_label_addr;
        const int32_t number = leaf_number(value);
        if (mode == mode_immediate) *at++ = '&';
        at = put_leaf(at, label, number);
        if (mode == mode_displacement) at = put_literal(put_register(at, "(%a", reg), ")");
        return at;
    }
    return put_operand(at, op);
}

// The start of an instruction line through put_opcode, for the opcodes and
// lengths that have no entry in opcode_texts, up to the tab before the operands.
// Out of line: it reports faults.
[[gnu::noinline]] char* put_unusual_opcode(char* at, int16_t opc, int16_t length) {
    at = put_opcode(at, opc, length);
    *at = '\t';
    return at;
}

// The entry of opcode_texts for an opcode and length, or null for a pair without
// one (operands_at 0 or out of the table).
inline const opcode_text* opcode_text_of(int16_t opc, int16_t length) {
    // Opcode and length as the low and high halves of one word (read with one load
    // where they lie side by side, as in an instruction record): the row and the
    // column are in the table when no bit outside their ranges is set, which one
    // test finds, whatever the sign of either field.
    const uint32_t both = static_cast<uint32_t>(static_cast<uint16_t>(opc)) |
                          static_cast<uint32_t>(static_cast<uint16_t>(length)) << 16;
    constexpr uint32_t in_table = (opcode_rows - 1) | uint32_t{opcode_lengths - 1} << 16;
    if ((both & ~in_table) != 0) return nullptr;
    const opcode_text* start = &opcode_texts[both & 0xFFFF][both >> 16];
    return start->operands_at != 0 ? start : nullptr;
}

// The operands of an instruction line and its end, at the tab after the line's
// start. The assembler's compare takes its operands in the reverse order of ours
// (the value compared against comes last), so cmp and cmpi swap them.
inline char* put_operands(char* at, bool swaps, const operand* first, const operand* second) {
    // The tab before the operands is in place; a line without them ends over it.
    if (first != nullptr) {
        if (second != nullptr && swaps) std::swap(first, second);
        at = put_instruction_operand(at + 1, first);
        if (second != nullptr) {
            *at = ',';
            at = put_instruction_operand(at + 1, second);
        }
    }
    *at = '\n';
    return at + 1;
}

// An instruction line from its entry of opcode_texts.
inline char* put_usual_instruction(char* at, const opcode_text& start, const operand* first,
                                   const operand* second) {
    // The whole entry is copied, one move of 16 bytes; what follows the text is
    // written over or lies past the end of the line.
    static_assert(sizeof start == 16);
    std::memcpy(at, &start, sizeof start);
    return put_operands(at + start.operands_at - 1, start.swaps != 0, first, second);
}

// An instruction line whose opcode and length have no entry in opcode_texts.
[[gnu::noinline]] char* put_unusual_instruction(char* at, int16_t opc, int16_t length,
                                                const operand* first, const operand* second) {
    return put_operands(put_unusual_opcode(at, opc, length), opc == opc_cmp || opc == opc_cmpi,
                        first, second);
}

// A numbered label line at a cursor with line_room characters of room.
inline char* put_numbered_label(char* at, int32_t label) {
    return put_literal(put_number(put_literal(at, "L%"), label), ":\n");
}

// A label line, or the line of an instruction whose opcode and length have no
// entry in opcode_texts. Out of line, so that the loop over the list keeps no
// more of an entry than the usual lines need.
[[gnu::noinline]] char* put_other_entry(char* at, const instruction* entry) {
    if (entry->opcode == opc_label) return put_numbered_label(at, entry->label);
    return put_unusual_instruction(at, entry->opcode, entry->length, entry->operand1,
                                   entry->operand2);
}

// One instruction line at a cursor with line_room characters of room.
inline char* put_instruction(char* at, int16_t opc, int16_t length, const operand* first,
                             const operand* second) {
    if (const opcode_text* start = opcode_text_of(opc, length))
        return put_usual_instruction(at, *start, first, second);
    return put_unusual_instruction(at, opc, length, first, second);
}

}  // namespace

void write_mnemonic(int16_t opc) {
    end_line(put_mnemonic(begin_line(), opc));
}

void write_length_suffix(int16_t length) {
    end_line(put_length_suffix(begin_line(), length));
}

void write_instruction(int16_t opc, int16_t length, const operand* first, const operand* second) {
    end_line(put_instruction(begin_line(), opc, length, first, second));
}

// Every entry of an instruction list from `head` on, as write_numbered_label and
// write_instruction write them one at a time. The lines of a function are written
// through one cursor, room being made before each; this is the bulk of the file.
void write_instruction_list(const instruction* head) {
    write_instructions(head, nullptr);
}

void write_instructions(const instruction* first, const instruction* stop) {
    char* at = begin_line();
    for (const instruction* entry = first; entry != stop; entry = entry->next) {
        at = room_for(at, line_room);
        // The usual instruction lines first; labels and faults have no entry in
        // opcode_texts.
        if (const opcode_text* start = opcode_text_of(entry->opcode, entry->length))
            at = put_usual_instruction(at, *start, entry->operand1, entry->operand2);
        else
            at = put_other_entry(at, entry);
    }
    end_line(at);
}

void write_operand(const operand* op) {
    end_line(put_operand(begin_line(), op));
}

// A constant expression: numbers, labels, names and frame offsets, joined by sums,
// differences and negations. No parentheses are written (L%4+-2 is a sum). A missing
// node is reported like a node of a wrong kind rather than followed.
void write_constant(const expr_node* node) {
    end_line(put_constant(begin_line(), node));
}

// ---- Labels ------------------------------------------------------------------------------
// Neither closes an open data line; the callers do that where one may be open.

void write_named_label(const char* name) {
    put_text(asm_file, name);
    put_text(asm_file, ":\n");
}

void write_numbered_label(int32_t label) {
    end_line(put_numbered_label(begin_line(), label));
}

// ---- Data lines ----------------------------------------------------------------------------
// Values of one kind share a line while an estimate of its printed width (a fixed
// width for the directive, a fixed increment per value, whatever its digits) stays
// under the kind's limit. The three long-kind routines share one kind.

void end_data_line() {
    if (data_line_column > 0) {
        put_char(asm_file, '\n');
        data_line_column = 0;
        data_line_kind = line_none;
    }
}

namespace {

// True when the open line is of the kind and its column is below the limit; the
// caller then continues it and adds its increment to the column.
bool continues_data_line(int16_t kind, int16_t limit) {
    return data_line_kind == kind && data_line_column < limit;
}

// Closes any open line and records the kind and column of the one being begun.
void begin_data_line(int16_t kind, int16_t column) {
    end_data_line();
    data_line_kind = kind;
    data_line_column = column;
}

}  // namespace

// The values themselves are written through the line cursor, like instruction
// lines: a separator or the directive, then the number.

void write_data_byte(int16_t value) {
    const int32_t byte = low16(value) & 0xFF;
    if (continues_data_line(line_byte, 60)) {
        end_line(put_number(put_literal(begin_line(), ","), byte));
        data_line_column += 4;
    } else {
        begin_data_line(line_byte, 19);
        end_line(put_number(put_literal(begin_line(), "\tbyte\t"), byte));
    }
}

void write_data_short(int16_t value) {
    if (continues_data_line(line_short, 58)) {
        end_line(put_number(put_literal(begin_line(), ","), value));
        data_line_column += 6;
    } else {
        begin_data_line(line_short, 21);
        end_line(put_number(put_literal(begin_line(), "\tshort\t"), value));
    }
}

void write_data_long(int16_t value) {
    if (continues_data_line(line_long, 56)) {
        end_line(put_number(put_literal(begin_line(), ","), value));
        data_line_column += 10;
    } else {
        begin_data_line(line_long, 25);
        end_line(put_number(put_literal(begin_line(), "\tlong\t"), value));
    }
}

void write_data_label(int32_t label) {
    if (continues_data_line(line_long, 58)) {
        end_line(put_number(put_literal(begin_line(), ",L%"), label));
        data_line_column += 6;
    } else {
        begin_data_line(line_long, 22);
        end_line(put_number(put_literal(begin_line(), "\tlong\tL%"), label));
    }
}

// The address of an object plus an offset: a static object by its label number, any
// other by its name. The width estimate counts the name's length in both forms.
void write_data_address(const symbol* object, int16_t offset) {
    // Any name of 45 characters or more fills a line alone; the cap keeps the
    // column arithmetic within 16 bits for names of any length.
    const int16_t n = static_cast<int16_t>(std::min<size_t>(std::strlen(object->name), 255));
    const char sign = offset < 0 ? '-' : '+';
    const int32_t magnitude = offset < 0 ? -static_cast<int32_t>(offset) : offset;
    const bool by_label = object->storage == storage_static;
    const bool continued = continues_data_line(line_long, static_cast<int16_t>(55 - n));
    if (continued)
        data_line_column = static_cast<int16_t>(data_line_column + n + 11);
    else
        begin_data_line(line_long, static_cast<int16_t>(n + 26));
    char* at = begin_line();
    at = continued ? put_literal(at, ",") : put_literal(at, "\tlong\t");
    at = by_label ? put_number(put_literal(at, "L%"), object->value) : put_name(at, object->name);
    *at++ = sign;
    end_line(put_number(at, magnitude));
}

void write_space(int32_t count) {
    end_data_line();
    char* at = put_number(put_literal(begin_line(), "\tspace\t"), count);
    end_line(put_literal(at, "\n"));
}

// ---- Sections ----------------------------------------------------------------------------

void switch_to_text() {
    if (current_section == section_text) return;
    end_data_line();
    put_text(asm_file, "\ttext\n");
    current_section = section_text;
}

void switch_to_data() {
    if (current_section == section_data) return;
    end_data_line();
    put_text(asm_file, "\tdata\t2\n");
    current_section = section_data;
}

// ---- String literals -----------------------------------------------------------------------

namespace {

// The text of every byte value as a data value after a separator: ",0" to ",255".
// Kept in a few bytes of fixed size so that it is copied as one piece; the value
// alone, for the first of a line, begins one character later.
struct byte_text {
    char text[7];
    uint8_t length;  // with the comma
};

using byte_text_table = std::array<byte_text, 256>;

constexpr byte_text_table make_byte_texts() {
    byte_text_table table{};
    for (int value = 0; value < 256; ++value) {
        byte_text& entry = table[static_cast<size_t>(value)];
        char digits[3] = {static_cast<char>('0' + value / 100),
                          static_cast<char>('0' + value / 10 % 10),
                          static_cast<char>('0' + value % 10)};
        const int count = value >= 100 ? 3 : value >= 10 ? 2 : 1;
        entry.text[0] = ',';
        for (int i = 0; i < count; ++i) entry.text[1 + i] = digits[3 - count + i];
        entry.length = static_cast<uint8_t>(1 + count);
    }
    return table;
}

constexpr byte_text_table byte_texts = make_byte_texts();

// The values of `count` bytes (at least one) of a byte line, after its directive.
inline char* put_byte_values(char* at, const unsigned char* bytes, size_t count) {
    const byte_text& first = byte_texts[bytes[0]];
    std::memcpy(at, first.text + 1, 4);
    at += first.length - 1;
    for (size_t i = 1; i < count; ++i) {
        const byte_text& value = byte_texts[bytes[i]];
        std::memcpy(at, value.text, 4);
        at += value.length;
    }
    return at;
}

// The bytes of a literal (all of `text` up to its zero, then the zero) as data lines
// of the text section, as write_data_byte would write them one at a time: twelve
// values to a line, the width estimate of a byte line reaching its limit after
// them. The length is measured once, so that the full lines are written without
// a look for the zero at every byte. Room is made once a line.
void write_literal_bytes(const char* text) {
    constexpr size_t bytes_per_line = 12;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    size_t left = std::strlen(text) + 1;
    char* at = begin_line();
    for (; left > bytes_per_line; left -= bytes_per_line, bytes += bytes_per_line) {
        at = put_literal(room_for(at, line_room), "\tbyte\t");
        at = put_byte_values(at, bytes, bytes_per_line);
        *at++ = '\n';
    }
    at = put_literal(room_for(at, line_room), "\tbyte\t");
    at = put_byte_values(at, bytes, left);
    *at++ = '\n';
    end_line(at);
}

}  // namespace

// Writes the file's string literals into the text section, newest first, each as its
// label and its bytes up to the first zero character, then one terminating zero.
// The pool is empty afterwards.
void dump_literal_pool() {
    for (const literal_entry* entry = literal_pool; entry != nullptr; entry = entry->next) {
        switch_to_text();
        end_data_line();
        write_numbered_label(entry->label);
        write_literal_bytes(entry->text);
    }
    empty_literal_pool();
    end_data_line();
}
