// Symbol lists: search, the local-then-global look-up, and the append with its
// duplicate check.
#include "driver/symbols.h"

#include <cstring>

#include "lexer/tokens.h"

symbol_list global_symbols;
symbol_list local_symbols;
symbol_list macro_table;

symbol* find_symbol(const char* name, const symbol_list& list) {
    for (symbol* s = list.head; s != nullptr; s = s->next) {
        if (std::strcmp(s->name, name) == 0) return s;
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
    } else {
        list.tail->next = s;
    }
    list.tail = s;
    return true;
}
