// Placeholder definitions so that the program links while this part is being
// written; the file is deleted when the real code lands.
#include "driver/driver.h"
#include <cstdlib>
#pragma GCC diagnostic ignored "-Wunused-parameter"

int run_compiler(int /*argc*/, const char* const* /*argv*/) { return {}; }
[[noreturn]] void fatal_exit(int /*status*/) { std::abort(); }

