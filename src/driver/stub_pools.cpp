// Placeholder definitions so that the program links while this part is being
// written; the file is deleted when the real code lands.
#include "driver/pools.h"
#include <cstdlib>
#pragma GCC diagnostic ignored "-Wunused-parameter"

int16_t global_alloc_level{};
void* pool_alloc(int16_t /*n*/) { return {}; }
void* pool_reserve(int16_t /*charged*/, size_t /*real*/) { return {}; }
char* save_string(std::string_view /*text*/) { return {}; }
void release_local_pool() {}
void release_global_pool() {}
void reset_pools() {}
