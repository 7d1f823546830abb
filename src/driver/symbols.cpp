// Symbol lists: search, the local-then-global look-up, and the append with its
// duplicate check. Lists keep declaration order; a list that has grown past a few
// entries also keeps an open-addressing hash index by name beside it.
#include "driver/symbols.h"

#include <cstring>

#include "driver/pools.h"
#include "lexer/tokens.h"

symbol_list global_symbols;
symbol_list local_symbols;
symbol_list macro_table;

// Slots of symbols by name; capacity is a power of two, at most half full.
struct symbol_index {
    uint32_t capacity;
    symbol** slots;
};

namespace {

constexpr uint32_t linear_search_limit = 8;

uint32_t name_hash(const char* name) {
    uint32_t h = 2166136261u;
    for (const unsigned char* c = reinterpret_cast<const unsigned char*>(name); *c != 0; ++c) {
        h = (h ^ *c) * 16777619u;
    }
    return h;
}

// The slot that holds the name, or the empty slot where it would go.
symbol** index_slot(const symbol_index* index, const char* name) {
    uint32_t mask = index->capacity - 1;
    for (uint32_t i = name_hash(name) & mask;; i = (i + 1) & mask) {
        symbol** slot = &index->slots[i];
        if (*slot == nullptr || std::strcmp((*slot)->name, name) == 0) return slot;
    }
}

// Builds a fresh index of twice the needed size from the list's entries. It lives
// beside the newest entry, which was made a moment ago and is found at once.
void rebuild_index(symbol_list& list) {
    uint32_t capacity = 16;
    while (capacity < list.count * 4)
        capacity *= 2;
    auto* index = static_cast<symbol_index*>(pool_reserve_beside(list.tail, sizeof(symbol_index)));
    index->capacity = capacity;
    index->slots =
        static_cast<symbol**>(pool_reserve_beside(list.tail, capacity * sizeof(symbol*)));
    for (symbol* s = list.head; s != nullptr; s = s->next) {
        symbol** slot = index_slot(index, s->name);
        if (*slot == nullptr) *slot = s;  // the first of a name wins, as in the walk
    }
    list.index = index;
}

}  // namespace

symbol* find_symbol(const char* name, const symbol_list& list) {
    if (list.index != nullptr) return *index_slot(list.index, name);
    // Most names of a short list differ in their first character already.
    for (symbol* s = list.head; s != nullptr; s = s->next) {
        if (s->name[0] == name[0] && std::strcmp(s->name, name) == 0) return s;
    }
    return nullptr;
}

symbol* lookup_symbol(const char* name) {
    symbol* s = find_symbol(name, local_symbols);
    return s != nullptr ? s : find_symbol(name, global_symbols);
}

bool add_symbol(symbol* s, symbol_list& list) {
    if (find_symbol(s->name, list) != nullptr) {
        report_error(5);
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
        *index_slot(list.index, s->name) = s;
    } else if (list.count > linear_search_limit) {
        rebuild_index(list);
    }
    return true;
}
