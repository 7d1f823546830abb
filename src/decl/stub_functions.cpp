// Placeholder definitions so that the program links while this part is being
// written; the file is deleted when the real code lands.
#include "decl/types.h"
#include "lexer/tokens.h"
#pragma GCC diagnostic ignored "-Wunused-parameter"

// Temporary until function definitions are parsed: skips the definition by
// matching its braces.
void parse_function_definition(symbol* /*function*/) {
    while (current_token != tok_open_brace && current_token != tok_eof) next_token();
    int depth = 0;
    while (current_token != tok_eof) {
        if (current_token == tok_open_brace) ++depth;
        if (current_token == tok_close_brace && --depth == 0) {
            next_token();
            return;
        }
        next_token();
    }
}
void compile_function_body() {}
void finish_function() {}
