// Register variables: the values used most often in a function live in the
// registers that the code generator never takes for temporaries, %d3-%d7 and
// %a2-%a5. The statement tree is folded and its candidate values counted, the
// candidates are ranked by weight and given registers, the registers are saved and
// loaded at entry, and every occurrence of a chosen candidate in the tree becomes a
// node_register.
//
// Beside the use list (which keeps its order: newest candidate first, then sorted
// by weight) an index keyed by the candidate's kind and value finds the entry of a
// node in constant time, so that counting and rewriting stay linear in the size of
// the function. Candidates are distinct by construction, so a key names at most one
// entry, the one a search of the list from its head would find.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <string_view>
#include <utility>
#include <vector>

#include "driver/driver.h"
#include "optimize/optimize.h"

use_entry* use_list = nullptr;
uint16_t saved_register_mask = 0;

namespace {

// Candidates get registers from a weight of 3 on.
constexpr int16_t register_weight_threshold = 3;
constexpr int16_t first_data_register = 3;   // %d3
constexpr int16_t data_register_end = 8;     // past %d7
constexpr int16_t first_addr_register = 10;  // %a2
constexpr int16_t addr_register_end = 14;    // past %a5

// The kind of a candidate and, for a load, the kind of its address leaf (0
// otherwise) are kept in one word, written and read whole: a key is built just
// before it is looked up, and reading two separately written halves as one word
// would stall the processor each time.
constexpr uint32_t key_kinds(int16_t kind, int16_t address_kind) {
    return uint32_t{static_cast<uint16_t>(kind)} << 16 | static_cast<uint16_t>(address_kind);
}

struct candidate_key {
    uint32_t kinds;  // key_kinds of the candidate
    int32_t word;    // constant value or frame offset (low 16 bits), label number
    std::string_view name;
    bool operator==(const candidate_key&) const = default;
};

struct indexed_entry {
    use_entry* entry;
    uint32_t order;  // creation order: a later entry stands nearer the head before sorting
};

// Open addressing over a power-of-two number of slots, at most half full; a slot
// without an entry is empty. The slots taken are remembered, so that making the
// index empty for the next function costs what the last one put in.
struct index_slot {
    candidate_key key;
    indexed_entry value;
};

constexpr unsigned first_index_bits = 6;
std::vector<index_slot> index_slots(size_t{1} << first_index_bits);
unsigned index_shift = 64 - first_index_bits;  // 64 minus the bits of a slot number
std::vector<uint32_t> taken_slots;
uint32_t entries_made = 0;

// The slot number of a key: its fields packed into one word with the name's
// characters folded in, multiplied by a large odd constant; the top bits of the
// product are the slot number (offsets that differ in a few bits land far apart).
size_t key_slot(const candidate_key& key) {
    uint64_t hash = uint64_t{key.kinds} << 32 | static_cast<uint32_t>(key.word);
    for (char c : key.name)
        hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3u;
    return static_cast<size_t>((hash * 0x9e3779b97f4a7c15u) >> index_shift);
}

// The slot that holds the key, or the empty slot where it would go.
index_slot& slot_of(const candidate_key& key) {
    const size_t mask = index_slots.size() - 1;
    for (size_t i = key_slot(key);; i = (i + 1) & mask) {
        index_slot& slot = index_slots[i];
        if (slot.value.entry == nullptr || slot.key == key) return slot;
    }
}

// Frame addresses, loads from them and constants are most of the candidates; they
// are found by their 16-bit word in tables indexed directly, without hashing. The
// tables are static and start zeroed, so only the pages a program's offsets and
// constants reach are ever touched.
constexpr size_t word_count = size_t{1} << 16;

// A frame offset has a row of four places: the frame address, then its char, short
// and long loads, in the order of their kinds, so that a kind names its column.
constexpr size_t frame_columns = 4;
static_assert(node_load_char == node_auto_addr + 1 && node_load_short == node_auto_addr + 2 &&
              node_load_long == node_auto_addr + 3);

indexed_entry constant_table[word_count];
indexed_entry frame_table[word_count * frame_columns];
// The places taken in the two tables, each at most once per function, so the list
// never outgrows the tables and adding to it never allocates (nor calls).
indexed_entry* taken_direct[word_count * (frame_columns + 1)];
size_t taken_direct_count = 0;

indexed_entry* frame_row(int32_t offset) {
    return frame_table + size_t{low16(offset)} * frame_columns;
}

size_t frame_column(int16_t kind) {
    return static_cast<size_t>(kind - node_auto_addr);
}

// The directly indexed place of a candidate node: a constant, a frame address or a
// load from a frame address. Every other node (nullptr for those) is hashed by its
// key, if it is a candidate at all.
indexed_entry* direct_place(const expr_node* node) {
    switch (node->kind) {
        case node_const:
            return is_long_constant(node) ? nullptr : constant_table + low16(node->value);
        case node_auto_addr:
            return frame_row(node->value);
        case node_load_char:
        case node_load_short:
        case node_load_long:
            if (node->left != nullptr && node->left->kind == node_auto_addr)
                return frame_row(node->left->value) + frame_column(node->kind);
            return nullptr;
        default:
            return nullptr;
    }
}

void clear_index() {
    // A slot without an entry is empty whatever its key holds.
    for (uint32_t i : taken_slots)
        index_slots[i].value.entry = nullptr;
    taken_slots.clear();
    for (size_t i = 0; i < taken_direct_count; ++i)
        *taken_direct[i] = indexed_entry{};
    taken_direct_count = 0;
}

void grow_index() {
    std::vector<index_slot> old(index_slots.size() * 2);
    old.swap(index_slots);
    --index_shift;
    std::vector<uint32_t> old_taken;
    old_taken.swap(taken_slots);
    for (uint32_t i : old_taken) {
        index_slot& slot = slot_of(old[i].key);
        slot = old[i];
        taken_slots.push_back(static_cast<uint32_t>(&slot - index_slots.data()));
    }
}

// A hashed key is one that direct_place does not cover. The slot is the empty one
// where a search for the key ended, unless the index has to grow first.
void index_hashed(index_slot* slot, const candidate_key& key, use_entry* entry) {
    if ((taken_slots.size() + 1) * 2 > index_slots.size()) {
        grow_index();
        slot = &slot_of(key);
    }
    slot->key = key;
    slot->value = {entry, ++entries_made};
    taken_slots.push_back(static_cast<uint32_t>(slot - index_slots.data()));
}

// The value leaves are the constants and the three kinds of address.
constexpr uint64_t value_leaf_kinds = uint64_t{1} << node_const | uint64_t{1} << node_label_addr |
                                      uint64_t{1} << node_name_addr |
                                      uint64_t{1} << node_auto_addr;

bool is_value_leaf(int16_t kind) {
    return static_cast<uint16_t>(kind) < 64 && (value_leaf_kinds >> kind & 1) != 0;
}

// Label numbers are compared whole: they do not wrap on a file with many labels;
// nor do byte counts beyond 16 bits.
int32_t leaf_word(const expr_node* leaf) {
    return leaf->kind == node_label_addr || is_long_constant(leaf) ? leaf->value : low16(leaf->value);
}

candidate_key leaf_key(int16_t kind, int16_t address_kind, const expr_node* leaf) {
    if (leaf->kind == node_name_addr) {
        const char* name = node_name(leaf);
        return {key_kinds(kind, address_kind), 0,
                name != nullptr ? std::string_view{name} : std::string_view{}};
    }
    return {key_kinds(kind, address_kind), leaf_word(leaf), {}};
}

// The key of a node that can be a candidate: a value leaf, or a load from one.
bool make_key(const expr_node* node, candidate_key& key) {
    if (node == nullptr) return false;
    if (is_value_leaf(node->kind)) {
        key = leaf_key(node->kind, 0, node);
        return true;
    }
    if (is_load(node) && node->left != nullptr && is_value_leaf(node->left->kind)) {
        key = leaf_key(node->kind, node->left->kind, node->left);
        return true;
    }
    return false;
}

void forget_occurrences();

// The index describes the use list; an empty list means a new function, for which
// the places recorded for the last one (whose storage may be gone) are forgotten too.
void sync_index() {
    if (use_list == nullptr && (!taken_slots.empty() || taken_direct_count != 0)) {
        clear_index();
        forget_occurrences();
    }
}

const indexed_entry* find_hashed(const candidate_key& key) {
    // Most functions have no hashed candidate at all.
    if (taken_slots.empty()) return nullptr;
    const index_slot& slot = slot_of(key);
    return slot.value.entry != nullptr ? &slot.value : nullptr;
}

use_entry* find_entry(const expr_node* node) {
    if (node == nullptr) return nullptr;
    if (const indexed_entry* place = direct_place(node)) return place->entry;
    candidate_key key;
    if (!make_key(node, key)) return nullptr;
    const indexed_entry* found = find_hashed(key);
    return found != nullptr ? found->entry : nullptr;
}

int16_t saturating_add(int16_t a, int16_t b) {
    const int32_t sum = int32_t{a} + b;
    return static_cast<int16_t>(std::clamp<int32_t>(sum, INT16_MIN, INT16_MAX));
}

constexpr int16_t load_kinds[] = {node_load_char, node_load_short, node_load_long};

// The entry of the most recently seen load of the variable at a frame offset.
use_entry* newest_load_entry(int32_t offset) {
    const indexed_entry* row = frame_row(offset);
    const indexed_entry* newest = nullptr;
    for (int16_t kind : load_kinds) {
        const indexed_entry& found = row[frame_column(kind)];
        if (found.entry != nullptr && (newest == nullptr || found.order > newest->order))
            newest = &found;
    }
    return newest != nullptr ? newest->entry : nullptr;
}

// A variable can live in a register only if nothing else reaches its memory. Its
// frame address used by itself (at any point of the function) and a load of another
// width at the same offset (a cast through a pointer, a union) both do; a load of
// another width is excluded from registers as well.
bool memory_is_shared(const expr_node* load) {
    const indexed_entry* row = frame_row(load->left->value);
    bool shared = row[frame_column(node_auto_addr)].entry != nullptr;
    for (int16_t kind : load_kinds) {
        if (kind == load->kind) continue;
        use_entry* other = row[frame_column(kind)].entry;
        if (other == nullptr) continue;
        other->excluded = 1;
        shared = true;
    }
    return shared;
}

// A constant from 0 to 15: one that the quick forms of the instructions hold, and
// that never gets a register.
bool is_quick_constant(const expr_node* node) {
    if (node->kind != node_const) return false;
    const int16_t value = node_value16(node);
    return value >= 0 && value <= 15;
}

void make_register_node(expr_node* node, int16_t reg) {
    node->kind = node_register;
    node->left = nullptr;
    node->right = nullptr;
    node->value = reg;
}

constexpr auto entry_charge = static_cast<int16_t>(pool_charge<expr_node> + pool_charge<use_entry>);

// The entry made in entry_space for the copy of a node, put at the head of the use list.
use_entry* link_entry(void* entry_space, expr_node* copy, int16_t address_flag) {
    // children shared with the tree
    auto* entry = new (entry_space) use_entry{use_list, copy, 1, address_flag, 0, -1};
    use_list = entry;
    return entry;
}

// new_entry when the pool's current block holds both records: they are taken in
// one step, the entry right behind the copy; the charges are the same as when they
// are taken one after another, the copy first.
use_entry* new_entry_in_block(const expr_node* node, int16_t address_flag) {
    auto* space = static_cast<unsigned char*>(pool_carve(
        selected_pool(), entry_charge, pool_room<expr_node> + pool_room<use_entry>));
    expr_node* copy = new (space) expr_node(*node);
    return link_entry(space + pool_room<expr_node>, copy, address_flag);
}

// A new entry for a node met for the first time, at the head of the use list, with
// a copy of the node.
use_entry* new_entry(const expr_node* node, int16_t address_flag) {
    if (entry_charge <= selected_pool().free_bytes) [[likely]]
        return new_entry_in_block(node, address_flag);
    expr_node* copy = pool_copy(*node);
    return link_entry(pool_space<use_entry>(), copy, address_flag);
}

void index_direct(indexed_entry* place, use_entry* entry) {
    *place = {entry, ++entries_made};
    taken_direct[taken_direct_count++] = place;
}

// One more use of a candidate that has its entry already.
use_entry* count_again(use_entry* entry, int16_t address_flag) {
    entry->count = saturating_add(entry->count, 1);
    if (address_flag == 1) entry->address_uses = saturating_add(entry->address_uses, 1);
    return entry;
}

// One more use of the candidate whose directly indexed place is given.
use_entry* add_direct_use(indexed_entry* place, const expr_node* node, int16_t address_flag) {
    use_entry* entry = place->entry;
    if (entry != nullptr) return count_again(entry, address_flag);
    entry = new_entry(node, address_flag);
    index_direct(place, entry);
    return entry;
}

// One more use of a node that is not directly indexed; none for a node that is no
// candidate at all.
use_entry* add_hashed_use(const expr_node* node, int16_t address_flag) {
    candidate_key key;
    if (!make_key(node, key)) return nullptr;
    index_slot& slot = slot_of(key);
    if (slot.value.entry != nullptr) return count_again(slot.value.entry, address_flag);
    use_entry* entry = new_entry(node, address_flag);
    index_hashed(&slot, key, entry);
    return entry;
}

// A place where count_uses found a candidate: the node and its entry. Substitution
// goes through these instead of walking the trees again; a node met twice is
// recorded twice, as a walk would meet it twice. For a load from a frame address,
// substitution also looks at the address (the load's left operand) when the load
// gets no register. A small constant gets no register at all (see entry_weight),
// so its places are not recorded.
// Both are kept as record numbers, 8 bytes a place rather than 16.
struct occurrence {
    node_link node;
    uint32_t entry;

    occurrence() = default;
    occurrence(expr_node* found, const use_entry* its_entry)
        : node(found), entry(pool_record_number(its_entry)) {}
};

// The places of the function, in blocks of the scratch storage (older_scratch,
// charged to nothing, as the pool's accounting knows no such records): a function
// of many statements records a hundred thousand of them, and they are dead once
// substitution is done, so the code generator's records take over their chunks
// when its statements begin (see gen_function_code).
constexpr size_t occurrence_block_size = 511;
struct occurrence_block {
    occurrence places[occurrence_block_size];
};
std::vector<occurrence_block*> occurrence_blocks;  // of the function being compiled
occurrence* next_occurrence = nullptr;
occurrence* occurrence_block_end = nullptr;

// Empties the record for a new function.
void forget_occurrences() {
    occurrence_blocks.clear();
    next_occurrence = nullptr;
    occurrence_block_end = nullptr;
}

// The next block is filled from now on. Out of line, as it is needed once for
// hundreds of places.
[[gnu::noinline]] void start_occurrence_block() {
    occurrence_blocks.push_back(
        static_cast<occurrence_block*>(arena_storage(older_scratch, sizeof(occurrence_block))));
    next_occurrence = occurrence_blocks.back()->places;
    occurrence_block_end = next_occurrence + occurrence_block_size;
}

// Records one place at the end of the list.
void record_occurrence(expr_node* node, use_entry* entry) {
    if (next_occurrence == occurrence_block_end) start_occurrence_block();
    *next_occurrence++ = {node, entry};
}

// Whether a first use can be counted with no call at all: the pool's current block
// holds the copy and the entry, and the current block of places has room.
bool first_use_fits() {
    return entry_charge <= selected_pool().free_bytes && next_occurrence != occurrence_block_end;
}

// A frame address used by itself: an array, or a variable whose address is taken.
use_entry* count_frame_address(expr_node* address, int16_t address_flag) {
    indexed_entry* place = frame_row(address->value);
    use_entry* variable = newest_load_entry(low16(address->value));
    if (variable == nullptr || variable->excluded != 0)
        return add_direct_use(place, address, address_flag);
    // The variable was used as a value before: it stays in memory, and its uses so
    // far count as uses of its address.
    variable->excluded = 1;
    use_entry* entry = add_direct_use(place, address, address_flag);
    entry->address_uses = saturating_add(entry->address_uses, variable->count);
    entry->count = entry->address_uses;
    return entry;
}

// A use of a local variable or parameter as a value, in the general case: the
// variable's first use when the pool's block is full, a variable that stays in
// memory, or a full block of places.
[[gnu::noinline]] void count_variable_in_full(expr_node* load, indexed_entry* place,
                                              int16_t address_flag) {
    const use_entry* newest = use_list;
    use_entry* entry = add_direct_use(place, load, address_flag);
    record_occurrence(load, entry);
    // Only a variable seen for the first time needs to look for sharers: a sharer
    // that appears later (its frame address, a load of another width) excludes the
    // variables already counted at its offset as it is counted itself.
    if (entry->excluded == 0 && use_list != newest && memory_is_shared(load)) entry->excluded = 1;
    // A variable that stays in memory is reached through its frame address, which
    // may itself be worth an address register (the occurrence above covers it).
    if (entry->excluded != 0) count_frame_address(load->left, 1);
}

// The first use of a local variable or parameter as a value, as count_variable_in_full
// counts it, with no call on the common path so that it saves no registers: an entry
// that the pool's current block holds and a free place for the occurrence.
[[gnu::noinline]] void count_variable_first(expr_node* load, indexed_entry* place,
                                            int16_t address_flag) {
    if (!first_use_fits()) return count_variable_in_full(load, place, address_flag);
    use_entry* entry = new_entry_in_block(load, address_flag);
    index_direct(place, entry);
    *next_occurrence++ = {load, entry};
    if (!memory_is_shared(load)) return;
    entry->excluded = 1;
    count_frame_address(load->left, 1);
}

// A use of a variable that stays in memory, counted before: one more use of the
// variable and one more use of its frame address, as count_variable_in_full and
// count_frame_address would count them once the address has its entry and no load
// at the offset may still get a register (a char variable that is stored into, a
// variable whose address is taken). Every other case goes the general way.
[[gnu::noinline]] void count_variable_in_memory(expr_node* load, indexed_entry* row,
                                                use_entry* entry, int16_t address_flag) {
    use_entry* address = row[frame_column(node_auto_addr)].entry;
    bool loads_excluded = true;
    for (int16_t kind : load_kinds) {
        const use_entry* other = row[frame_column(kind)].entry;
        if (other != nullptr && other->excluded == 0) loads_excluded = false;
    }
    if (address == nullptr || !loads_excluded)
        return count_variable_in_full(load, row + frame_column(load->kind), address_flag);
    count_again(entry, address_flag);
    *next_occurrence++ = {load, entry};
    count_again(address, 1);
}

// A use of a local variable or parameter as a value. Most uses are of a variable
// counted before that may get a register; they are counted here with no call, and
// every other use is passed on whole, so that the common path saves no registers.
[[gnu::always_inline]] inline void count_variable(expr_node* load, int16_t address_flag) {
    indexed_entry* row = frame_row(load->left->value);
    indexed_entry* place = row + frame_column(load->kind);
    use_entry* entry = place->entry;
    if (entry == nullptr) return count_variable_first(load, place, address_flag);
    if (next_occurrence == occurrence_block_end)
        return count_variable_in_full(load, place, address_flag);
    if (entry->excluded != 0) return count_variable_in_memory(load, row, entry, address_flag);
    count_again(entry, address_flag);
    *next_occurrence++ = {load, entry};
}


// A register holds a variable as a long, so storing into a char or short variable
// held there would keep bits that the variable's width cuts off (c = 200 would make
// c positive). Such variables stay in memory.
void note_store(const expr_node* object) {
    if (object == nullptr || (object->kind != node_load_char && object->kind != node_load_short))
        return;
    if (object->left == nullptr || object->left->kind != node_auto_addr) return;
    use_entry* entry = find_entry(object);
    if (entry != nullptr) entry->excluded = 1;
}

// An address used by itself. Out of line, as the few of them are not worth the
// registers their keys would take in the walk of every node.
[[gnu::noinline]] void count_address(expr_node* node, int16_t address_flag) {
    if (node->kind == node_auto_addr)
        record_occurrence(node, count_frame_address(node, address_flag));
    else
        record_occurrence(node, add_hashed_use(node, address_flag));
}

bool is_frame_variable(const expr_node* node) {
    return is_load(node) && node->left != nullptr && node->left->kind == node_auto_addr;
}

void count_node(expr_node* node, int16_t address_flag);

// A constant in the table of 16-bit values, in the general case: its first use when
// the pool's block is full, or a full block of places.
[[gnu::noinline]] void count_constant_in_full(expr_node* node, indexed_entry* place,
                                              int16_t address_flag) {
    use_entry* entry = add_direct_use(place, node, address_flag);
    if (!is_quick_constant(node)) record_occurrence(node, entry);
}

// The first use of a constant, with no call on the common path, as a variable's.
[[gnu::noinline]] void count_constant_first(expr_node* node, indexed_entry* place,
                                            int16_t address_flag) {
    if (!first_use_fits()) return count_constant_in_full(node, place, address_flag);
    use_entry* entry = new_entry_in_block(node, address_flag);
    index_direct(place, entry);
    if (!is_quick_constant(node)) *next_occurrence++ = {node, entry};
}

// A constant used again is counted with no call, as a variable is.
void count_constant(expr_node* node, int16_t address_flag) {
    indexed_entry* place = constant_table + low16(node->value);
    use_entry* entry = place->entry;
    if (entry == nullptr) return count_constant_first(node, place, address_flag);
    if (next_occurrence == occurrence_block_end)
        return count_constant_in_full(node, place, address_flag);
    count_again(entry, address_flag);
    if (!is_quick_constant(node)) *next_occurrence++ = {node, entry};
}

// Constants and variables are most of the operands: they are counted here without
// a call of the whole walk, as count_uses would count them.
inline void count_operand(expr_node* node, int16_t address_flag) {
    if (node == nullptr) return;
    if (node->kind == node_const) {
        // A byte count beyond 16 bits (an offset into a large object) is no
        // candidate: the table of constants is indexed by 16-bit values.
        if (!is_long_constant(node)) count_constant(node, address_flag);
    } else if (is_frame_variable(node)) {
        count_variable(node, address_flag);
    } else {
        count_node(node, address_flag);
    }
}

void count_both(expr_node* node, int16_t left_flag, int16_t right_flag) {
    count_operand(node->left, left_flag);
    count_operand(node->right, right_flag);
}

// An expression of the statement, the field its mark in constant_free names. A tree
// the parser made no constant for is left as it is by folding, which only rewrites
// around constants, and is counted at once.
void fold_and_count(node_link& link, const stmt_node* statement, uint8_t mark) {
    if ((statement->constant_free & mark) == 0) fold_expression(link);
    count_operand(link, 0);
}

constexpr size_t small_list = 32;

// The entries that may get a register, with their weights, in the order of the
// sorted use list, which assign_registers goes through. Kept from function to
// function, so that ranking allocates nothing in the end.
std::vector<std::pair<int16_t, use_entry*>> ranked;

// Most entries weigh 0, 1 or 2 (small constants, excluded variables, values used
// once) and get no register; they are chained by weight in list order, which is
// their order in the sorted list, and only the others are ranked and sorted. No
// weight is negative (see entry_weight), so the light entries simply follow the
// sorted ones.
constexpr int16_t light_weights = 3;
static_assert(light_weights <= register_weight_threshold);

void sort_by_weight() {
    // Equal weights keep their order, as exchanging adjacent entries only when the
    // first is strictly lighter would leave them.
    const auto heavier = [](const auto& a, const auto& b) { return a.first > b.first; };
    if (ranked.size() <= small_list) {
        // A short list is sorted in place by insertion, with no buffer to allocate.
        for (size_t i = 1; i < ranked.size(); ++i) {
            const auto moving = ranked[i];
            size_t j = i;
            for (; j > 0 && heavier(moving, ranked[j - 1]); --j)
                ranked[j] = ranked[j - 1];
            ranked[j] = moving;
        }
    } else {
        std::stable_sort(ranked.begin(), ranked.end(), heavier);
    }
}

void sort_use_list() {
    ranked.clear();
    // The chains of light entries are made in place of the list, each through the
    // next field of its last entry, which the walk has passed already.
    use_entry* light_head[light_weights] = {};
    use_entry** light_tail[light_weights];
    for (int16_t weight = 0; weight < light_weights; ++weight)
        light_tail[weight] = &light_head[weight];
    for (use_entry* entry = use_list; entry != nullptr; entry = entry->next) {
        const int16_t weight = entry_weight(entry);
        if (weight >= 0 && weight < light_weights) {
            entry->reg = -1;
            *light_tail[weight] = entry;
            light_tail[weight] = &entry->next;
        } else {
            ranked.emplace_back(weight, entry);
        }
    }
    sort_by_weight();
    // The heaviest light entries first; a chain without entries passes on the next one.
    use_list = nullptr;
    for (int16_t weight = 0; weight < light_weights; ++weight) {
        *light_tail[weight] = use_list;
        use_list = light_head[weight];
    }
    for (auto it = ranked.rbegin(); it != ranked.rend(); ++it) {
        it->second->next = use_list;
        use_list = it->second;
    }
}

operand* register_operand(int16_t reg) {
    return reg < 8 ? make_data_reg(reg) : make_addr_reg(static_cast<int16_t>(reg - 8));
}

// Parameters, constants and addresses get their value at entry; a local variable's
// initial value is undefined, so it is not loaded.
bool needs_initial_load(const use_entry* entry) {
    const expr_node* node = entry->node;
    return !(is_load(node) && node->left != nullptr && node_value16(node->left) <= 0);
}

// The entry loads of nearly every register variable: a parameter (a load from a
// positive frame offset) or the address of a local object. Their code is emitted
// here as gen_expr would emit it into a fresh temporary (%d0 or %a0) followed by
// the move into the register, without going through the general expression code.
// The records are taken from the pool in gen_expr's order and sizes, so the pool
// grows as it would. Returns false for any other value, which gen_expr then loads.
bool emit_direct_load(expr_node* node, int16_t reg) {
    if (node->kind == node_auto_addr) {
        operand* temp = make_addr_reg(0);
        operand* frame_slot = pool_new<operand>();
        set_operand_head(frame_slot, mode_displacement, 6, 0);
        frame_slot->value = node;
        emit_instruction(opc_lea, 0, frame_slot, temp);
        emit_instruction(opc_move, 4, temp, register_operand(reg));
        return true;
    }
    if (!is_load(node) || node->left == nullptr || node->left->kind != node_auto_addr) return false;
    const int16_t size = node->kind == node_load_char ? 1 : node->kind == node_load_short ? 2 : 4;
    operand* parameter = pool_new<operand>();
    set_operand_head(parameter, mode_displacement, 6, 0);
    parameter->value = new_value_node(node_const, node_value16(node->left));
    if (size == 4) {
        emit_instruction(opc_move, 4, parameter, register_operand(reg));
        return true;
    }
    // A char or short parameter is widened to a long in %d0 first.
    operand* temp = make_data_reg(0);
    emit_instruction(opc_move, size, parameter, temp);
    if (size == 1) emit_instruction(opc_ext, 2, temp, nullptr);
    emit_instruction(opc_ext, 4, temp, nullptr);
    emit_instruction(opc_move, 4, temp, register_operand(reg));
    return true;
}

// Makes one recorded place a register, or its address when the load keeps none. A
// place recorded twice is recorded with the same entry both times, so doing it again
// changes nothing: the second time the node is that register already, or its address
// is.
void substitute_occurrence(const occurrence& found) {
    const int16_t reg = pool_record_at<use_entry>(found.entry)->reg;
    if (reg > 0) {
        make_register_node(found.node, reg);
        return;
    }
    if (!is_load(found.node)) return;
    expr_node* address = found.node->left;
    if (address == nullptr || address->kind != node_auto_addr) return;
    const use_entry* entry = frame_row(address->value)->entry;
    if (entry != nullptr && entry->reg > 0) make_register_node(address, entry->reg);
}

}  // namespace

void allocate_register_variables(stmt_node* body) {
    use_list = nullptr;
    clear_index();
    forget_occurrences();
    scan_statements(body);
    assign_registers();
    // With no register given out there is nothing to substitute.
    if (saved_register_mask != 0) substitute_registers();
}

void scan_statements(stmt_node* first) {
    // Counting below relies on the index describing the use list.
    sync_index();
    for (stmt_node* statement = first; statement != nullptr; statement = statement->next) {
        prefetch_statement(statement->next);
        switch (statement->kind) {
            case stmt_expr:
            case stmt_return:
                fold_and_count(statement->expr, statement, constant_free_expr);
                break;
            case stmt_while:
            case stmt_do:
            case stmt_switch:
                fold_and_count(statement->expr, statement, constant_free_expr);
                scan_statements(statement->body);
                break;
            case stmt_for:
                fold_and_count(statement->init, statement, constant_free_init);
                fold_and_count(statement->expr, statement, constant_free_expr);
                scan_statements(statement->body);
                fold_and_count(statement->step, statement, constant_free_step);
                break;
            case stmt_if:
                fold_and_count(statement->expr, statement, constant_free_expr);
                scan_statements(statement->body);
                scan_statements(statement->alt);
                break;
            case stmt_case:
                scan_statements(statement->body);
                break;
            default:
                break;
        }
    }
}

void count_uses(expr_node* node, int16_t address_flag) {
    if (node == nullptr) return;
    sync_index();
    count_node(node, address_flag);
}

namespace {

// count_uses of a node, with the index known to describe the use list.
void count_node(expr_node* node, int16_t address_flag) {
    switch (node->kind) {
        case node_const:
            count_operand(node, address_flag);
            break;
        case node_load_char:
        case node_load_short:
        case node_load_long:
            if (is_frame_variable(node)) {
                count_variable(node, address_flag);
            } else {
                // A load through a computed address: the address is what is used.
                count_operand(node->left, 1);
            }
            break;
        case node_label_addr:
        case node_name_addr:
        case node_auto_addr:
            count_address(node, address_flag);
            break;
        case node_call:
            count_both(node, 1, 0);
            break;
        case node_add:
        case node_sub:
            // An address formed by adding to a pointer passes the flag to the pointer.
            count_both(node, address_flag, address_flag);
            break;
        case node_add_assign:
        case node_sub_assign:
            count_both(node, address_flag, address_flag);
            note_store(node->left);
            break;
        case node_neg:
        case node_not:
        case node_compl:
            count_operand(node->left, address_flag);
            break;
        case node_post_inc:
        case node_post_dec:
            count_operand(node->left, address_flag);
            note_store(node->left);
            break;
        case node_seq:
        case node_mul:
        case node_rem:
        case node_div:
        case node_shl:
        case node_shr:
        case node_cond:
        case node_eq:
        case node_ne:
        case node_lt:
        case node_le:
        case node_gt:
        case node_ge:
        case node_and:
        case node_or:
        case node_log_and:
        case node_log_or:
        case node_xor:
        case node_mul_unsigned:
        case node_div_unsigned:
        case node_rem_unsigned:
        case node_gt_unsigned:
        case node_ge_unsigned:
        case node_le_unsigned:
        case node_lt_unsigned:
            count_both(node, 0, 0);
            break;
        default:
            // The assignments other than the add and subtract ones above.
            if (is_assignment_kind(node->kind)) {
                count_both(node, 0, 0);
                note_store(node->left);
            }
            break;
    }
}

}  // namespace

use_entry* add_use(expr_node* node, int16_t address_flag) {
    sync_index();
    if (indexed_entry* place = direct_place(node)) return add_direct_use(place, node, address_flag);
    if (use_entry* entry = add_hashed_use(node, address_flag)) return entry;
    // Not a candidate: an entry of its own, which nothing finds again.
    return new_entry(node, address_flag);
}

// Counts start at 1 and only grow, saturating, so a weight is never negative.
int16_t entry_weight(const use_entry* entry) {
    if (entry->excluded != 0) return 0;
    const expr_node* node = entry->node;
    // Small constants have quick forms of their own.
    if (is_quick_constant(node)) return 0;
    if (is_load(node)) return saturating_add(entry->count, entry->count);
    return entry->count;
}

void assign_registers() {
    sort_use_list();
    int16_t next_data = first_data_register;
    int16_t next_addr = first_addr_register;
    uint16_t save_mask = 0;
    uint16_t reversed_mask = 0;  // movm to -(%a7) numbers the registers from %a7 down
    for (const auto& [weight, entry] : ranked) {
        entry->reg = -1;
        if (weight < register_weight_threshold) continue;
        if (entry->count / 4 < entry->address_uses && next_addr < addr_register_end) {
            entry->reg = next_addr++;
        } else if (next_data < data_register_end) {
            entry->reg = next_data++;
        } else {
            continue;
        }
        save_mask = low16(save_mask | (1u << entry->reg));
        reversed_mask = low16(reversed_mask | (1u << (15 - entry->reg)));
    }
    if (save_mask != 0)
        emit_instruction(opc_movem, 4, make_register_mask(reversed_mask), &push_operand);
    saved_register_mask = save_mask;

    // The entries with registers are among the ranked ones, in list order.
    for (const auto& [weight, entry] : ranked) {
        if (entry->reg < 0 || !needs_initial_load(entry)) continue;
        reset_temps();
        if (emit_direct_load(entry->node, entry->reg)) continue;
        operand* value = gen_expr(entry->node, accept_any, 4);
        if (value == nullptr) continue;
        emit_instruction(opc_move, 4, value, register_operand(entry->reg));
        free_temp(value);
    }
}

// Every occurrence of a candidate that got a register becomes that register. The
// occurrences are the ones count_uses recorded, so the trees are not walked again:
// statement trees share no nodes, and nothing between counting and substitution
// changes the nodes recorded. The address of a load is looked at only when the load
// itself keeps no register, as in a walk of the tree.
void substitute_registers() {
    for (size_t block = 0; block < occurrence_blocks.size(); ++block) {
        const occurrence* found = occurrence_blocks[block]->places;
        const occurrence* end = block + 1 == occurrence_blocks.size()
                                    ? next_occurrence
                                    : found + occurrence_block_size;
        for (; found != end; ++found)
            substitute_occurrence(*found);
    }
}

bool same_expression(const expr_node* a, const expr_node* b) {
    if (a == nullptr || b == nullptr || a->kind != b->kind) return false;
    if (a->kind == node_name_addr) {
        if (a->value == b->value) return true;
        const char* a_name = node_name(a);
        const char* b_name = node_name(b);
        return a_name == b_name ||
               (a_name != nullptr && b_name != nullptr && std::strcmp(a_name, b_name) == 0);
    }
    if (is_value_leaf(a->kind)) return leaf_word(a) == leaf_word(b);
    if (is_load(a)) return same_expression(a->left, b->left);
    return false;
}
