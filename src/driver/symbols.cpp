// Symbol lists: search, the local-then-global look-up, and the append with its
// duplicate check. Lists keep declaration order; a list that has grown past a few
// entries also keeps an open-addressing hash index by name beside it, so that a
// look-up costs the same in a table of ten names as in one of a hundred thousand.
#include "driver/driver.h"

#include "lexer/lexer.h"

symbol_list global_symbols;
symbol_list local_symbols;
symbol_list macro_table;

// Slots of symbols by name, with the hash of each slot's name beside it: a probe
// reads only the hashes until one matches, and 0 marks an empty slot (a name's
// hash is never 0). The capacity is a power of two; the index is at most half full.
struct symbol_index {
    uint32_t capacity;
    symbol** slots;
    uint32_t* hashes;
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

// The number of the slot that holds the name, or of the empty slot where it would go.
uint32_t index_slot(const symbol_index* index, const char* name, uint32_t hash) {
    uint32_t mask = index->capacity - 1;
    for (uint32_t i = hash & mask;; i = (i + 1) & mask) {
        if (index->hashes[i] == 0) return i;
        if (index->hashes[i] == hash && same_name(index->slots[i]->name, name)) return i;
    }
}

// Enters the symbol in its empty slot (a name already present keeps its slot).
void index_symbol(symbol_index* index, symbol* s) {
    uint32_t hash = slot_hash(s->hash);
    uint32_t i = index_slot(index, s->name, hash);
    if (index->hashes[i] != 0) return;  // the first of a name wins, as in the walk
    index->hashes[i] = hash;
    index->slots[i] = s;
}

// Builds a fresh index from the list's entries, under half full: the capacity
// doubles each time the list outgrows half of it, so that the indexes a long list
// leaves behind in the pool add up to about as much as its last one. It lives
// beside the newest entry, which was made a moment ago and is found at once.
void rebuild_index(symbol_list& list) {
    uint32_t capacity = 16;
    while (capacity <= list.count * 2)
        capacity *= 2;
    auto* index = static_cast<symbol_index*>(pool_reserve_beside(list.tail, sizeof(symbol_index)));
    index->capacity = capacity;
    index->slots =
        static_cast<symbol**>(pool_reserve_beside(list.tail, capacity * sizeof(symbol*)));
    index->hashes =
        static_cast<uint32_t*>(pool_reserve_beside(list.tail, capacity * sizeof(uint32_t)));
    for (symbol* s = list.head; s != nullptr; s = s->next)
        index_symbol(index, s);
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
// look-ups are in the short local list, whose walk is then a small routine.
[[gnu::noinline]] symbol* find_indexed(const symbol_index* index, const char* name, uint32_t hash) {
    uint32_t i = index_slot(index, name, slot_hash(hash));
    return index->hashes[i] != 0 ? index->slots[i] : nullptr;
}

// The walk of a list without an index: the names are compared only where their
// hashes agree.
inline symbol* find_listed(symbol* head, const char* name, uint32_t hash) {
    for (symbol* s = head; s != nullptr; s = s->next) {
        if (s->hash == hash && same_name(s->name, name)) return s;
    }
    return nullptr;
}

}  // namespace

symbol* find_symbol_hashed(const char* name, uint32_t hash, const symbol_list& list) {
    if (list.index != nullptr) return find_indexed(list.index, name, hash);
    return find_listed(list.head, name, hash);
}

symbol* find_symbol(const char* name, const symbol_list& list) {
    return find_symbol_hashed(name, name_hash(name), list);
}

namespace {

// lookup_symbol_hashed when the local list has an index of its own.
[[gnu::noinline]] symbol* lookup_indexed_locals(const char* name, uint32_t hash) {
    symbol* s = find_indexed(local_symbols.index, name, hash);
    return s != nullptr ? s : find_symbol_hashed(name, hash, global_symbols);
}

}  // namespace

symbol* lookup_symbol_hashed(const char* name, uint32_t hash) {
    // Most look-ups end in the short local list: its walk is done here, and the
    // rest goes on in routines of its own, so that the walk saves no registers.
    if (local_symbols.index != nullptr) return lookup_indexed_locals(name, hash);
    symbol* s = find_listed(local_symbols.head, name, hash);
    return s != nullptr ? s : find_symbol_hashed(name, hash, global_symbols);
}

symbol* lookup_symbol(const char* name) {
    return lookup_symbol_hashed(name, name_hash(name));
}

void empty_local_symbols() {
    local_symbols = symbol_list{};
}

void empty_file_symbols() {
    global_symbols = symbol_list{};
    macro_table = symbol_list{};
}

bool add_symbol(symbol* s, symbol_list& list) {
    s->hash = name_hash(s->name);
    if (find_symbol_hashed(s->name, s->hash, list) != nullptr) {
        report_error(err_duplicate_name, {}, s->name);
        return false;
    }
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
    if (list.index != nullptr && list.count * 2 <= list.index->capacity) {
        index_symbol(list.index, s);
    } else if (list.count > linear_search_limit) {
        rebuild_index(list);
    }
    return true;
}
