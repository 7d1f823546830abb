// The string literal pool: every literal of the source file is copied here under a
// label of its own and written out at the end of the file by dump_literal_pool.
#include "driver/driver.h"
#include "expr/expr.h"

literal_entry* literal_pool = nullptr;

// Pools a copy of the text and returns the label it will be written under. The
// entry and its text live in the global pool even inside a function body, because
// the literals are only written once the whole file has been read.
int32_t new_literal(const char* text) {
    const pool_scope in_global(global_pool);
    literal_entry* entry = pool_new<literal_entry>();
    entry->label = new_label();
    entry->text = save_string(text);
    entry->next = literal_pool;
    literal_pool = entry;
    return entry->label;
}

void empty_literal_pool() {
    literal_pool = nullptr;
}
