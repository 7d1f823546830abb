// The assembly writer: every line of the assembly file except the `global` lines.
// Instruction lines for the instruction list, labels, the data directives of global
// and static objects, the section directives and, at the end of each file, the
// pooled string literals. What it cannot write it reports with a "DIAG - " message
// on the console and goes on.
#include <algorithm>
#include <array>
#include <cstring>

#include "driver/driver.h"
#include "driver/word16.h"
#include "expr/expr_nodes.h"
#include "output/instructions.h"

int16_t current_section = section_none;
int16_t data_line_kind = line_none;
int16_t data_line_column = 0;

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

// The mnemonic of an opcode: the first entry of opcode_table with its code, found
// once for every code rather than searched for every line. Null for none.
static const char* mnemonic_of(int16_t opc) {
    static const std::array<const char*, opc_dc + 1> by_code = [] {
        std::array<const char*, opc_dc + 1> table{};
        for (const opcode_entry* entry = opcode_table; entry->mnemonic != nullptr; ++entry) {
            if (entry->code >= 0 && entry->code <= opc_dc && table[entry->code] == nullptr)
                table[entry->code] = entry->mnemonic;
        }
        return table;
    }();
    return opc >= 0 && opc <= opc_dc ? by_code[opc] : nullptr;
}

void write_mnemonic(int16_t opc) {
    const char* mnemonic = mnemonic_of(opc);
    if (mnemonic == nullptr) {
        console("DIAG - illegal opcode.\n");
        return;
    }
    put_char(asm_file, '\t');
    put_text(asm_file, mnemonic);
}

void write_length_suffix(int16_t length) {
    switch (length) {
        case 0:
            return;
        case 1:
            put_text(asm_file, ".b");
            return;
        case 2:
            put_text(asm_file, ".w");
            return;
        case 4:
            put_text(asm_file, ".l");
            return;
        default:
            console("DIAG - illegal length field.\n");
            return;
    }
}

// The directive that opc_dc stands for, chosen by its length.
static void write_dc_directive(int16_t length) {
    switch (length) {
        case 1:
            put_text(asm_file, "\tbyte");
            return;
        case 2:
            put_text(asm_file, "\tshort");
            return;
        case 4:
            put_text(asm_file, "\tlong");
            return;
        default:
            return;
    }
}

// One instruction line. The assembler's compare takes its operands in the reverse
// order of ours (the value compared against comes last), so cmp and cmpi swap them.
void write_instruction(int16_t opc, int16_t length, const operand* first, const operand* second) {
    if (opc == opc_dc) {
        write_dc_directive(length);
    } else {
        write_mnemonic(opc);
        write_length_suffix(length);
    }
    if (first != nullptr) {
        put_char(asm_file, '\t');
        const bool reversed = (opc == opc_cmp || opc == opc_cmpi) && second != nullptr;
        write_operand(reversed ? second : first);
        if (second != nullptr) {
            put_char(asm_file, ',');
            write_operand(reversed ? first : second);
        }
    }
    put_char(asm_file, '\n');
}

// A register of the class the prefix names ("%d", "%a", "(%a", "-(%a").
static void write_register(std::string_view prefix, int8_t reg) {
    put_text(asm_file, prefix);
    put_decimal(asm_file, reg);
}

void write_operand(const operand* op) {
    if (op == nullptr) return;
    switch (op->mode) {
        case mode_data_reg:
            write_register("%d", op->reg);
            return;
        case mode_addr_reg:
            write_register("%a", op->reg);
            return;
        case mode_addr_indirect:
            write_register("(%a", op->reg);
            put_char(asm_file, ')');
            return;
        case mode_post_increment:
            write_register("(%a", op->reg);
            put_text(asm_file, ")+");
            return;
        case mode_pre_decrement:
            write_register("-(%a", op->reg);
            put_char(asm_file, ')');
            return;
        case mode_displacement:
            write_constant(op->value);
            write_register("(%a", op->reg);
            put_char(asm_file, ')');
            return;
        case mode_index_data:
            write_constant(op->value);
            put_format(asm_file, "(%%a%d,%%d%d.l)", op->reg, op->index_reg);
            return;
        case mode_pc_index:
            write_constant(op->value);
            put_format(asm_file, "(%%d%d,%%pc)", op->reg);
            return;
        case mode_absolute:
            write_constant(op->value);
            return;
        case mode_immediate:
            put_char(asm_file, '&');
            write_constant(op->value);
            return;
        case mode_register_mask:
            put_format(asm_file, "&0x%04x", static_cast<unsigned>(op->mask));
            return;
        case mode_index_addr:
            write_constant(op->value);
            put_format(asm_file, "(%%a%d,%%a%d.l)", op->reg, op->index_reg);
            return;
        default:
            console("DIAG - illegal address mode.\n");
            return;
    }
}

// A constant expression: numbers, labels, names and frame offsets, joined by sums,
// differences and negations. No parentheses are written (L%4+-2 is a sum). A missing
// node is reported like a node of a wrong kind rather than followed.
void write_constant(const expr_node* node) {
    if (node == nullptr) {
        console("DIAG - illegal constant node.\n");
        return;
    }
    switch (node->kind) {
        case node_const:
        case node_auto_addr:
            put_decimal(asm_file, node_value16(node));
            return;
        case node_label_addr:
            put_text(asm_file, "L%");
            put_decimal(asm_file, node->value);
            return;
        case node_name_addr:
            put_text(asm_file, node->name);
            return;
        case node_add:
            write_constant(node->left);
            put_char(asm_file, '+');
            write_constant(node->right);
            return;
        case node_sub:
            write_constant(node->left);
            put_char(asm_file, '-');
            write_constant(node->right);
            return;
        case node_neg:
            put_char(asm_file, '-');
            write_constant(node->left);
            return;
        default:
            console("DIAG - illegal constant node.\n");
            return;
    }
}

// ---- Labels ------------------------------------------------------------------------------
// Neither closes an open data line; the callers do that where one may be open.

void write_named_label(const char* name) {
    put_format(asm_file, "%s:\n", name);
}

void write_numbered_label(int32_t label) {
    put_text(asm_file, "L%");
    put_decimal(asm_file, label);
    put_text(asm_file, ":\n");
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

// True when the open line is of the kind and its column is below the limit; the
// caller then continues it and adds its increment to the column.
static bool continues_data_line(int16_t kind, int16_t limit) {
    return data_line_kind == kind && data_line_column < limit;
}

// Closes any open line and records the kind and column of the one being begun.
static void begin_data_line(int16_t kind, int16_t column) {
    end_data_line();
    data_line_kind = kind;
    data_line_column = column;
}

void write_data_byte(int16_t value) {
    const unsigned byte = low16(value) & 0xFFu;
    if (continues_data_line(line_byte, 60)) {
        put_char(asm_file, ',');
        put_decimal(asm_file, static_cast<int32_t>(byte));
        data_line_column += 4;
    } else {
        begin_data_line(line_byte, 19);
        put_format(asm_file, "\tbyte\t%u", byte);
    }
}

void write_data_short(int16_t value) {
    if (continues_data_line(line_short, 58)) {
        put_format(asm_file, ",%d", value);
        data_line_column += 6;
    } else {
        begin_data_line(line_short, 21);
        put_format(asm_file, "\tshort\t%d", value);
    }
}

void write_data_long(int16_t value) {
    if (continues_data_line(line_long, 56)) {
        put_format(asm_file, ",%d", value);
        data_line_column += 10;
    } else {
        begin_data_line(line_long, 25);
        put_format(asm_file, "\tlong\t%d", value);
    }
}

void write_data_label(int32_t label) {
    if (continues_data_line(line_long, 58)) {
        put_format(asm_file, ",L%%%d", label);
        data_line_column += 6;
    } else {
        begin_data_line(line_long, 22);
        put_format(asm_file, "\tlong\tL%%%d", label);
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
    if (continues_data_line(line_long, static_cast<int16_t>(55 - n))) {
        if (by_label)
            put_format(asm_file, ",L%%%d%c%d", object->value, sign, magnitude);
        else
            put_format(asm_file, ",%s%c%d", object->name, sign, magnitude);
        data_line_column = static_cast<int16_t>(data_line_column + n + 11);
    } else {
        begin_data_line(line_long, static_cast<int16_t>(n + 26));
        if (by_label)
            put_format(asm_file, "\tlong\tL%%%d%c%d", object->value, sign, magnitude);
        else
            put_format(asm_file, "\tlong\t%s%c%d", object->name, sign, magnitude);
    }
}

void write_space(int32_t count) {
    end_data_line();
    put_format(asm_file, "\tspace\t%d\n", count);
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

// Writes the file's string literals into the text section, newest first, each as its
// label and its bytes up to the first zero character, then one terminating zero.
// The pool is empty afterwards.
void dump_literal_pool() {
    while (literal_pool != nullptr) {
        const literal_entry* entry = literal_pool;
        switch_to_text();
        end_data_line();
        write_numbered_label(entry->label);
        for (const char* c = entry->text; *c != '\0'; ++c)
            write_data_byte(static_cast<unsigned char>(*c));
        write_data_byte(0);
        literal_pool = entry->next;
    }
    end_data_line();
}
