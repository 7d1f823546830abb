// The instruction list: every instruction and label of the function being compiled,
// in order, until flush_instructions has the peephole pass improve them and writes
// them out.
#include "output/output.h"

#include <cstddef>
#include <cstring>
#include <new>

#include "driver/driver.h"
#include "optimize/optimize.h"

instruction_chain instruction_list{nullptr, nullptr};

// Mnemonic of every opcode that has one, searched from the front by write_mnemonic.
// Codes 13 and 15 have no instruction; opc_label is written as a label line and
// never looked up; opc_dc is written as a data directive, so its mnemonic is unused.
const opcode_entry opcode_table[46] = {
    {"mov", opc_move},  {"mov", opc_moveq}, {"add", opc_add},   {"add", opc_addi},
    {"add", opc_addq},  {"sub", opc_sub},   {"sub", opc_subi},  {"sub", opc_subq},
    {"muls", opc_muls}, {"mulu", opc_mulu}, {"divs", opc_divs}, {"divu", opc_divu},
    {"and", opc_and},   {"or", opc_or},     {"eor", opc_eor},   {"asl", opc_asl},
    {"asr", opc_asr},   {"jmp", opc_jmp},   {"jsr", opc_jsr},   {"movm", opc_movem},
    {"rts", opc_rts},   {"bra", opc_bra},   {"beq", opc_beq},   {"bne", opc_bne},
    {"blt", opc_blt},   {"ble", opc_ble},   {"bgt", opc_bgt},   {"bge", opc_bge},
    {"bhi", opc_bhi},   {"bhs", opc_bhs},   {"blo", opc_blo},   {"bls", opc_bls},
    {"tst", opc_tst},   {"ext", opc_ext},   {"lea", opc_lea},   {"swap", opc_swap},
    {"neg", opc_neg},   {"not", opc_not},   {"cmp", opc_cmp},   {"clr", opc_clr},
    {"link", opc_link}, {"unlk", opc_unlk}, {"pea", opc_pea},   {"cmp", opc_cmpi},
    {"dc", opc_dc},     {nullptr, 0},
};

// A private copy of an operand (or none for none). The constant expression it
// refers to is shared, not copied: the peephole pass changes constants in place.
operand* copy_operand(const operand* op) {
    return op == nullptr ? nullptr : pool_copy(*op);
}

namespace {

// The record and its operand copies taken one after another, when the pool's
// current block cannot hold all of them at once. Out of line, so that the common
// path of emit_instruction keeps its few values in scratch registers.
[[gnu::noinline]] instruction* emit_in_pieces(int16_t opc, int16_t length, const operand* source,
                                              const operand* destination) {
    instruction* entry = pool_new<instruction>();
    entry->operand1 = copy_operand(source);
    entry->operand2 = copy_operand(destination);
    entry->opcode = opc;
    entry->length = length;
    append_instruction(entry);
    return entry;
}

// A copy of an operand placed at `space`, its small fields and its constant taken
// as two words. Most operands were made or changed just before they are emitted,
// their small fields stored in one word (see set_operand_head) and their constant
// in another; a single wide load across both would wait for those stores to finish.
operand* place_operand_copy(unsigned char* space, const operand* op) {
    static_assert(sizeof(operand) == 16 && offsetof(operand, value) == 8);
    uint64_t head;
    std::memcpy(&head, op, sizeof head);
    expr_node* const value = op->value;
    auto* copy = reinterpret_cast<operand*>(space);
    std::memcpy(space, &head, sizeof head);
    std::memcpy(space + sizeof head, &value, sizeof value);
    return std::launder(copy);
}

}  // namespace

// Appends an instruction holding copies of its operands, so the caller may go on
// changing its own operand records (make_legal rewrites them in place).
instruction* emit_instruction(int16_t opc, int16_t length, const operand* source,
                              const operand* destination) {
    // The record and its operand copies are taken in one step when the pool's
    // current block and chunk hold all of them, the copies right behind the record;
    // the charges are the same as when they are taken one after another.
    static_assert(pool_takes<instruction> && pool_takes<operand>);
    const int16_t copies = static_cast<int16_t>((source != nullptr) + (destination != nullptr));
    const auto charged =
        static_cast<int16_t>(pool_charge<instruction> + copies * pool_charge<operand>);
    memory_pool& pool = selected_pool();
    if (charged > pool.free_bytes) [[unlikely]]
        return emit_in_pieces(opc, length, source, destination);
    auto* space = static_cast<unsigned char*>(pool_carve(
        pool, charged, pool_room<instruction> + static_cast<size_t>(copies) * pool_room<operand>));
    // The copies first, then the record with every field at its final value, linked
    // at the end of the list as append_instruction links it: each field is stored once.
    unsigned char* copy_space = space + pool_room<instruction>;
    operand* first = nullptr;
    if (source != nullptr) {
        first = place_operand_copy(copy_space, source);
        copy_space += pool_room<operand>;
    }
    operand* second =
        destination != nullptr ? place_operand_copy(copy_space, destination) : nullptr;
    instruction* const last = instruction_list.head != nullptr ? instruction_list.tail : nullptr;
    auto* entry = new (space) instruction{nullptr, last, opc, length, 0, first, second};
    if (last == nullptr)
        instruction_list.head = entry;
    else
        last->next = entry;
    instruction_list.tail = entry;
    return entry;
}

instruction* emit_label(int32_t label) {
    instruction* entry = pool_new<instruction>();
    entry->opcode = opc_label;
    entry->label = label;
    append_instruction(entry);
    return entry;
}

// Links the entry at the end of the list. An empty list (head none) starts afresh,
// whatever the tail still holds from the previous function.
void append_instruction(instruction* entry) {
    entry->next = nullptr;
    if (instruction_list.head == nullptr) {
        entry->prev = nullptr;
        instruction_list.head = entry;
    } else {
        entry->prev = instruction_list.tail;
        instruction_list.tail->next = entry;
    }
    instruction_list.tail = entry;
}

void insert_instruction_before(instruction* place, instruction* entry) {
    entry->prev = place->prev;
    entry->next = place;
    if (place->prev != nullptr) {
        place->prev->next = entry;
    } else {
        instruction_list.head = entry;
    }
    place->prev = entry;
}

instruction* emit_instruction_before(instruction* place, int16_t opc, int16_t length,
                                     const operand* source, const operand* destination) {
    instruction* entry = emit_instruction(opc, length, source, destination);
    // The new entry is the tail, and `place` stands before it.
    instruction_list.tail = entry->prev;
    instruction_list.tail->next = nullptr;
    insert_instruction_before(place, entry);
    return entry;
}

// Improves the function's instructions once and writes every entry, emptying the
// list. The tail is left as it is; the next append ignores it.
void flush_instructions() {
    peephole_pass();
    write_instruction_list(instruction_list.head);
    instruction_list.head = nullptr;
}
