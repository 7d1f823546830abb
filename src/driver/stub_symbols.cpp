// Placeholder definitions so that the program links while this part is being
// written; the file is deleted when the real code lands.
#include "driver/symbols.h"
#pragma GCC diagnostic ignored "-Wunused-parameter"

symbol_list global_symbols{};
symbol_list local_symbols{};
symbol_list macro_table{};
symbol* find_symbol(const char* /*name*/, const symbol_list& /*list*/) { return {}; }
symbol* lookup_symbol(const char* /*name*/) { return {}; }
bool add_symbol(symbol* /*s*/, symbol_list& /*list*/) { return false; }
