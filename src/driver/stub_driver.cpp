// Placeholder definitions so that the program links while this part is being
// written; the file is deleted when the real code lands.
#include "driver/driver.h"
#include <cstdlib>
#pragma GCC diagnostic ignored "-Wunused-parameter"

void put_text(text_writer& /*out*/, std::string_view /*text*/) {}
void put_char(text_writer& /*out*/, char /*c*/) {}
void put_format(text_writer& /*out*/, const char* /*format*/, ...) {}
void console(const char* /*format*/, ...) {}
int32_t label_counter{};
int run_compiler(int /*argc*/, const char* const* /*argv*/) { return {}; }
[[noreturn]] void fatal_exit(int /*status*/) { std::abort(); }
