// Symbol lists: search, the local-then-global look-up, and the append with its
// duplicate check. Lists keep declaration order; a list that has grown past a few
// entries also keeps an open-addressing hash index by name beside it, so that a
// look-up costs the same in a table of ten names as in one of a hundred thousand.
// The local list is also kept in a small table of slots by hash, which answers most
// look-ups of a function body without a walk.
#include "driver/driver.h"

#include <algorithm>
#include <iterator>

#include "lexer/lexer.h"

symbol_list global_symbols;
symbol_list local_symbols;
symbol_list macro_table;

// Slots of symbols by name. Each slot holds the hash of its name beside the
// symbol's record number, so that a probe reads one small entry: the name is
// compared only where the hashes agree, and 0 marks an empty slot (a name's hash as
// a slot keeps it is never 0). The capacity is a power of two; the index is at most
// half full.
struct index_entry {
    uint32_t hash;
    uint32_t symbol_number;  // pool_record_number of the symbol
};

struct symbol_index {
    uint32_t capacity;
    index_entry* slots;
};

namespace {

constexpr uint32_t linear_search_limit = 8;

// The hash as an index slot keeps it: never 0, which marks an empty slot.
uint32_t slot_hash(uint32_t hash) {
    return hash | 1;
}

// Whether two names are the same. Names are a few characters long and are
// compared only where their hashes agree already, so a plain loop does.
bool same_name(const char* a, const char* b) {
    while (*a != '\0' && *a == *b) {
        ++a;
        ++b;
    }
    return *a == *b;
}

// The symbol an entry of an index names.
symbol* entry_symbol(const index_entry& entry) {
    return pool_record_at<symbol>(entry.symbol_number);
}

// The number of the slot that holds the name, or of the empty slot where it would go.
uint32_t index_slot(const symbol_index* index, const char* name, uint32_t hash) {
    const uint32_t mask = index->capacity - 1;
    for (uint32_t i = hash & mask;; i = (i + 1) & mask) {
        const index_entry& entry = index->slots[i];
        if (entry.hash == 0) return i;
        if (entry.hash == hash && same_name(entry_symbol(entry)->name, name)) return i;
    }
}

// Enters the symbol in its empty slot (a name already present keeps its slot).
void index_symbol(symbol_index* index, symbol* s) {
    const uint32_t hash = slot_hash(s->hash);
    const uint32_t i = index_slot(index, s->name, hash);
    if (index->slots[i].hash != 0) return;  // the first of a name wins, as in the walk
    index->slots[i] = {hash, pool_record_number(s)};
}

// Enters an entry of an older index, whose names are all different: it goes in the
// first empty slot from its hash on, with no name compared.
void move_entry(symbol_index* index, index_entry entry) {
    const uint32_t mask = index->capacity - 1;
    uint32_t i = entry.hash & mask;
    while (index->slots[i].hash != 0)
        i = (i + 1) & mask;
    index->slots[i] = entry;
}

// Builds a fresh index for the list, under half full: the capacity doubles each
// time the list outgrows half of it, so that the indexes a long list leaves behind
// in the pool add up to about as much as its last one. It lives beside the newest
// entry, which was made a moment ago and is found at once. An index that grows is
// built from the one before, which holds every entry but the newest: its slots are
// read in order, and as the capacity only doubles, each entry lands at its old slot
// or one capacity further, so the new index is written in two runs instead of at
// random, and no symbol is read. The first index is built from the list.
void rebuild_index(symbol_list& list) {
    uint32_t capacity = 16;
    while (capacity <= list.count * 2)
        capacity *= 2;
    auto* index = static_cast<symbol_index*>(pool_reserve_beside(list.tail, sizeof(symbol_index)));
    index->capacity = capacity;
    index->slots =
        static_cast<index_entry*>(pool_reserve_beside(list.tail, capacity * sizeof(index_entry)));
    if (const symbol_index* older = list.index; older != nullptr) {
        for (uint32_t i = 0; i < older->capacity; ++i) {
            if (older->slots[i].hash != 0) move_entry(index, older->slots[i]);
        }
        index_symbol(index, list.tail);
    } else {
        for (symbol* s = list.head; s != nullptr; s = s->next)
            index_symbol(index, s);
    }
    list.index = index;
}

}  // namespace

uint32_t name_hash(const char* name) {
    uint32_t hash = name_hash_start;
    for (const char* c = name; *c != 0; ++c)
        hash = name_hash_step(hash, static_cast<unsigned char>(*c));
    return hash;
}

namespace {

// The symbol of the name in an indexed list, or null. Kept out of line: most
// look-ups end at a local slot, whose test is then a small routine.
[[gnu::noinline]] symbol* find_indexed(const symbol_index* index, const char* name, uint32_t hash) {
    const index_entry& entry = index->slots[index_slot(index, name, slot_hash(hash))];
    return entry.hash != 0 ? entry_symbol(entry) : nullptr;
}

// The walk of a list without an index: the names are compared only where their
// hashes agree.
inline symbol* find_listed(symbol* head, const char* name, uint32_t hash) {
    for (symbol* s = head; s != nullptr; s = s->next) {
        if (s->hash == hash && same_name(s->name, name)) return s;
    }
    return nullptr;
}

// The search of any list, by its index or by its walk.
symbol* find_in_list(const char* name, uint32_t hash, const symbol_list& list) {
    if (list.index != nullptr) return find_indexed(list.index, name, hash);
    return find_listed(list.head, name, hash);
}

// The local names by the low bits of their hashes: a slot holds the one local symbol
// whose hash ends in its number, or crowded_slot where two or more do, or null where
// none does. Nearly every name in a function body is looked up here first, and the
// locals of a function are few: one load and one comparison find a local or tell
// that the name is none, where the walk of the list chased a pointer per local and
// took a branch on every name. Only a crowded slot sends the search to the list.
constexpr uint32_t local_slot_count = 64;
symbol* local_slots[local_slot_count];
symbol crowded_slot{};

symbol*& local_slot(uint32_t hash) {
    return local_slots[hash & (local_slot_count - 1)];
}

// The local symbol of the name, or null.
symbol* find_local(const char* name, uint32_t hash) {
    symbol* s = local_slot(hash);
    if (s == nullptr) return nullptr;
    if (s == &crowded_slot) return find_in_list(name, hash, local_symbols);
    return s->hash == hash && same_name(s->name, name) ? s : nullptr;
}

// Enters a symbol just appended to local_symbols in its slot.
void enter_local_slot(symbol* s) {
    symbol*& slot = local_slot(s->hash);
    slot = slot == nullptr ? s : &crowded_slot;
}

}  // namespace

symbol* find_symbol_hashed(const char* name, uint32_t hash, const symbol_list& list) {
    if (&list == &local_symbols) return find_local(name, hash);
    return find_in_list(name, hash, list);
}

void prefetch_symbol_slot(const symbol_list& list, uint32_t hash) {
    if (const symbol_index* index = list.index; index != nullptr)
        __builtin_prefetch(&index->slots[slot_hash(hash) & (index->capacity - 1)]);
}

symbol* find_symbol(const char* name, const symbol_list& list) {
    return find_symbol_hashed(name, name_hash(name), list);
}

namespace {

// lookup_symbol_hashed when the name's local slot is crowded.
[[gnu::noinline]] symbol* lookup_crowded(const char* name, uint32_t hash) {
    symbol* s = find_in_list(name, hash, local_symbols);
    return s != nullptr ? s : find_in_list(name, hash, global_symbols);
}

}  // namespace

symbol* lookup_symbol_hashed(const char* name, uint32_t hash) {
    // Most look-ups end at the local slot of the name: the rest goes on in routines
    // of its own, so that this path saves no registers.
    symbol* s = local_slot(hash);
    if (s == &crowded_slot) return lookup_crowded(name, hash);
    if (s != nullptr && s->hash == hash && same_name(s->name, name)) return s;
    return find_in_list(name, hash, global_symbols);
}

symbol* lookup_symbol(const char* name) {
    return lookup_symbol_hashed(name, name_hash(name));
}

void empty_local_symbols() {
    local_symbols = symbol_list{};
    std::fill(std::begin(local_slots), std::end(local_slots), nullptr);
}

void empty_file_symbols() {
    global_symbols = symbol_list{};
    macro_table = symbol_list{};
}

namespace {

// Error 5 for a name the list holds already; the symbol is not appended.
bool refuse_duplicate(const symbol* s) {
    report_error(err_duplicate_name, {}, s->name);
    return false;
}

// Links a symbol at the end of the list and counts it; its index is the caller's.
inline void link_at_tail(symbol* s, symbol_list& list) {
    s->next = nullptr;
    if (list.head == nullptr) {
        list.head = s;
        list.count = 0;
        list.index = nullptr;
    } else {
        list.tail->next = s;
    }
    list.tail = s;
    ++list.count;
}

// Appends a symbol whose name the list does not hold yet.
inline void append_symbol(symbol* s, symbol_list& list) {
    link_at_tail(s, list);
    if (list.index != nullptr && list.count * 2 <= list.index->capacity) {
        index_symbol(list.index, s);
    } else if (list.count > linear_search_limit) {
        rebuild_index(list);
    }
}

// add_symbol for local_symbols, whose symbols also go into their slots. Out of
// line, so that the appends to the other lists stay short.
[[gnu::noinline]] bool add_local_symbol(symbol* s) {
    if (find_local(s->name, s->hash) != nullptr) return refuse_duplicate(s);
    append_symbol(s, local_symbols);
    enter_local_slot(s);
    return true;
}

}  // namespace

bool add_hashed_symbol(symbol* s, symbol_list& list) {
    if (&list == &local_symbols) return add_local_symbol(s);
    if (list.index == nullptr) {
        if (find_listed(list.head, s->name, s->hash) != nullptr) return refuse_duplicate(s);
        append_symbol(s, list);
        return true;
    }
    // One probe of the index tells whether the name is there and, when it is not,
    // where it goes: the slot stays right unless the append rebuilds the index.
    symbol_index* const index = list.index;
    const uint32_t hash = slot_hash(s->hash);
    const uint32_t i = index_slot(index, s->name, hash);
    if (index->slots[i].hash != 0) return refuse_duplicate(s);
    link_at_tail(s, list);
    if (list.count * 2 <= index->capacity) {
        index->slots[i] = {hash, pool_record_number(s)};
    } else {
        rebuild_index(list);
    }
    return true;
}

bool add_symbol(symbol* s, symbol_list& list) {
    s->hash = name_hash(s->name);
    return add_hashed_symbol(s, list);
}
