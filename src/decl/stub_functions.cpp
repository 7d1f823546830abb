// Placeholder definitions so that the program links while this part is being
// written; the file is deleted when the real code lands.
#include "decl/types.h"
#pragma GCC diagnostic ignored "-Wunused-parameter"

void parse_function_definition(symbol* /*function*/) {}
void compile_function_body() {}
void finish_function() {}
