// The instruction list: every instruction and label of the function being compiled,
// in order, until the peephole pass has improved them and the writer has written
// them out. A long function's list is improved and written in pieces while its code
// is generated (write_finished_instructions, between statements), the rest at its
// end (flush_instructions).
#include "output/output.h"

#include <cstddef>
#include <cstring>
#include <new>
#include <utility>

#include "driver/driver.h"
#include "lexer/lexer.h"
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

namespace {

// The storage of the instruction records and their operand copies: two arenas that
// take turns, charged to no pool (each record is charged to the selected pool as it
// is made, as if it were taken from it). A record lives from the moment it is
// emitted until it is written. When a piece of the list has been written, the few
// entries not yet written move into the other arena and the one they leave is
// emptied, so that a long function's code passes through the same few pages, which
// stay in the processor's caches.
storage_arena instruction_storage;  // where new records go
storage_arena other_storage;

// While a function's list is written in pieces: the entry where the peephole pass
// goes on (none: it starts at the head), and the entries emitted since the list was
// last written.
instruction* improve_from = nullptr;
int32_t entries_since_written = 0;

// A piece is written once this many entries have been emitted: about 40 KB of
// records, which the processor's caches still hold when they are improved and written.
constexpr int32_t piece_entries = 640;

// Real bytes of an instruction record with `copies` operand copies behind it.
size_t instruction_room(int16_t copies) {
    return pool_room<instruction> + static_cast<size_t>(copies) * pool_room<operand>;
}

int16_t operand_count(const operand* source, const operand* destination) {
    return static_cast<int16_t>((source != nullptr) + (destination != nullptr));
}

// What an instruction and its operand copies are charged.
int16_t instruction_charge(int16_t copies) {
    return static_cast<int16_t>(pool_charge<instruction> + copies * pool_charge<operand>);
}

// Charges an instruction and its operand copies to the selected pool. They are
// charged in one step when the pool's current block holds all of them, else one
// after another, the record first; the charges are the same either way.
void charge_instruction(int16_t copies) {
    if (charge_within_block(instruction_charge(copies))) [[likely]]
        return;
    charge_selected_pool(pool_charge<instruction>);
    for (int16_t i = 0; i < copies; ++i)
        charge_selected_pool(pool_charge<operand>);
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

// A record with private copies of its operands, placed at `space` (room for the
// record and its copies), linked after `last` (which is not told) and before
// nothing. The constant expression an operand refers to is shared, not copied.
instruction* place_instruction_at(unsigned char* space, int16_t opc, int16_t length,
                                  const operand* source, const operand* destination,
                                  instruction* last) {
    static_assert(pool_room<instruction> % pool_record_alignment == 0 &&
                  pool_room<operand> % pool_record_alignment == 0);
    // The copies first, then the record with every field at its final value: each
    // field is stored once.
    unsigned char* copy_space = space + pool_room<instruction>;
    operand* first = nullptr;
    if (source != nullptr) {
        first = place_operand_copy(copy_space, source);
        copy_space += pool_room<operand>;
    }
    operand* second =
        destination != nullptr ? place_operand_copy(copy_space, destination) : nullptr;
    return new (space) instruction{nullptr, last, opc, length, 0, first, second};
}

// The same record with its `copies` operand copies, in `storage`.
instruction* place_instruction(storage_arena& storage, int16_t opc, int16_t length,
                               const operand* source, const operand* destination,
                               int16_t copies, instruction* last) {
    auto* space = static_cast<unsigned char*>(arena_storage(storage, instruction_room(copies)));
    return place_instruction_at(space, opc, length, source, destination, last);
}

// Links a record made by place_instruction at the end of the list.
instruction* link_at_end(instruction* entry) {
    if (entry->prev == nullptr)
        instruction_list.head = entry;
    else
        entry->prev->next = entry;
    instruction_list.tail = entry;
    ++entries_since_written;
    return entry;
}

// The last entry of the list, or none when the list is empty (every list that is
// emptied is emptied whole, its tail with its head).
instruction* list_end() {
    return instruction_list.tail;
}

}  // namespace

instruction* make_instruction(int16_t opc, int16_t length, const operand* source,
                              const operand* destination) {
    return place_instruction(instruction_storage, opc, length, source, destination,
                             operand_count(source, destination), nullptr);
}

namespace {

// emit_instruction for an instruction that does not fit the current block of the
// selected pool or the newest chunk of the instruction storage. Kept out of line,
// so that the common path calls nothing and saves no registers.
[[gnu::noinline]] instruction* emit_instruction_slowly(int16_t opc, int16_t length,
                                                       const operand* source,
                                                       const operand* destination) {
    const int16_t copies = operand_count(source, destination);
    charge_instruction(copies);
    return link_at_end(
        place_instruction(instruction_storage, opc, length, source, destination, copies, list_end()));
}

}  // namespace

// Appends an instruction holding copies of its operands, so the caller may go on
// changing its own operand records (make_legal rewrites them in place).
instruction* emit_instruction(int16_t opc, int16_t length, const operand* source,
                              const operand* destination) {
    const int16_t copies = operand_count(source, destination);
    const size_t room = instruction_room(copies);
    memory_pool& pool = selected_pool();
    const int32_t left = pool.free_bytes - instruction_charge(copies);
    storage_arena& storage = instruction_storage;
    // Nothing is charged or taken before both are known to fit.
    if (left < 0 || static_cast<size_t>(storage.space_end - storage.free_space) < room) [[unlikely]]
        return emit_instruction_slowly(opc, length, source, destination);
    pool.free_bytes = left;
    unsigned char* space = storage.free_space;
    storage.free_space += room;
    unpoison_storage(space, room);
    return link_at_end(place_instruction_at(space, opc, length, source, destination, list_end()));
}

instruction* emit_label(int32_t label) {
    charge_instruction(0);
    instruction* entry =
        place_instruction(instruction_storage, opc_label, 0, nullptr, nullptr, 0, list_end());
    entry->label = label;
    return link_at_end(entry);
}

// Links the entry at the end of the list. An empty list (head none) starts afresh.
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

namespace {

// Moves the entries from `first` to the end of the list into the other storage,
// and empties the storage they leave: nothing but the list (and improve_from) points
// to them between statements.
void move_to_other_storage(instruction* first) {
    instruction* last = nullptr;
    for (const instruction* entry = first; entry != nullptr; entry = entry->next) {
        instruction* copy =
            place_instruction(other_storage, entry->opcode, entry->length, entry->operand1,
                              entry->operand2, operand_count(entry->operand1, entry->operand2), last);
        copy->label = entry->label;
        if (last == nullptr)
            instruction_list.head = copy;
        else
            last->next = copy;
        if (entry == improve_from) improve_from = copy;
        last = copy;
    }
    instruction_list.tail = last;
    empty_arena(instruction_storage);
    std::swap(instruction_storage, other_storage);
}

}  // namespace

namespace {

// Whether a constant holds a node of `arena`. Only the code generator's nodes (in
// the scratch storage) refer to other nodes of the scratch storage; a node of the
// tree or a shared constant refers to none, and is not looked into.
bool constant_lies_in(const storage_arena& arena, const expr_node* node) {
    for (; node != nullptr; node = node->right) {
        if (arena_holds(arena, node)) return true;
        if (!arena_holds(scratch_storage, node)) return false;
        if (constant_lies_in(arena, node->left)) return true;
    }
    return false;
}

bool operand_lies_in(const storage_arena& arena, const operand* op) {
    if (op == nullptr) return false;
    switch (op->mode) {
        case mode_displacement:
        case mode_index_data:
        case mode_pc_index:
        case mode_absolute:
        case mode_immediate:
        case mode_index_addr:
            return constant_lies_in(arena, op->value);
        default:
            // The other modes have no constant; their `value` is not looked at.
            return false;
    }
}

// Once a piece of the list is written, the code generator's records that were made
// before the previous piece was written (older_scratch) are done with: the entries
// kept for the next piece were made after that, and the code generator keeps no
// operand across a statement. The kept entries' constants are looked at all the
// same: after an unconditional transfer the peephole pass drops the code up to the
// next label, which may keep an old entry at the end of the list for many pieces.
// Then the records wait for the next piece.
void turn_scratch_storage() {
    for (const instruction* entry = instruction_list.head; entry != nullptr; entry = entry->next) {
        if (operand_lies_in(older_scratch, entry->operand1) ||
            operand_lies_in(older_scratch, entry->operand2))
            return;
    }
    rewind_arena(older_scratch);
    std::swap(scratch_storage, older_scratch);
    keep_scratch_room();
}

// A file with errors is written as a whole at the end of each function, so that the
// writer's diagnostics keep their place after the code generator's, and so is a
// function compiled for -msysv, whose keep_d2_for_caller looks at the whole list
// once the body is done.
bool written_whole() {
    return error_count != 0 || sysv_convention;
}

// The records of the scratch storage then all live until the function's end, as the
// pool's do: their further storage is taken from the local pool, rather than from
// chunks of their own beside the pool's.
void lend_local_pool() {
    scratch_storage.lender = &local_pool;
    older_scratch.lender = &local_pool;
}

}  // namespace

void start_function_scratch() {
    if (written_whole()) lend_local_pool();
}

void write_finished_instructions() {
    if (entries_since_written < piece_entries) return;
    if (written_whole()) {
        // An error the code generator found stops the pieces from here on.
        lend_local_pool();
        return;
    }
    entries_since_written = 0;
    instruction* first = instruction_list.head;
    improve_from = improve_instructions(improve_from != nullptr ? improve_from : first, false);
    // improve_from is the last entry; the one before it, which the pass may still
    // change when it looks at the last, is not written yet either.
    instruction* kept = improve_from->prev != nullptr ? improve_from->prev : improve_from;
    write_instructions(first, kept);
    kept->prev = nullptr;
    move_to_other_storage(kept);
    turn_scratch_storage();
}

// Improves the rest of the function's instructions and writes every entry not yet
// written, emptying the list, its storage and the scratch storage.
void flush_instructions() {
    improve_instructions(improve_from != nullptr ? improve_from : instruction_list.head, true);
    write_instruction_list(instruction_list.head);
    instruction_list = instruction_chain{nullptr, nullptr};
    improve_from = nullptr;
    entries_since_written = 0;
    empty_arena(instruction_storage);
    empty_arena(other_storage);
    scratch_storage.lender = nullptr;
    older_scratch.lender = nullptr;
    empty_arena(scratch_storage);
    empty_arena(older_scratch);
    keep_scratch_room();
}
