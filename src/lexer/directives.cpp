// The include and define directives, handled by the line reader as it meets a line
// that begins with "#". The directive is read with the ordinary scanner.
#include <cstring>
#include <string_view>

#include "driver/pools.h"
#include "driver/symbols.h"
#include "lexer/tokens.h"

int handle_directive() {
    // The scanner begins with the character after the "#", so blanks may stand
    // between it and the directive name, which may also come from a macro.
    ++line_cursor;
    current_char = ' ';
    bool saved_expansion = expand_macros;
    expand_macros = true;
    next_token();
    int16_t depth_before = include_depth;
    if (current_token == tok_ident && std::strcmp(token_name, "include") == 0) {
        include_file();
    } else if (current_token == tok_ident && std::strcmp(token_name, "define") == 0) {
        define_macro();
    } else {
        report_error(25);
    }
    expand_macros = saved_expansion;
    // A successful include has listed its line already and switched files.
    return include_depth == 0 && include_depth == depth_before;
}

void include_file() {
    next_token();
    if (current_token != tok_string_const) {
        report_error(26);
        return;
    }
    if (include_depth >= max_include_depth) {
        report_error(27);
        return;
    }
    FILE* file = std::fopen(string_text, "r");
    if (file == nullptr) {
        report_error(27);
        return;
    }
    push_include_file(file);
}

void define_macro() {
    // The name is taken as written: a name that is already a macro is not
    // replaced (it is a second definition, error 5), and a keyword is a name.
    expand_macros = false;
    next_token();
    expand_macros = true;
    if (current_token != tok_ident && !(current_token >= tok_int && current_token < tok_eof)) {
        report_error(28);
        return;
    }
    // The text begins with the second character after the name (the first is in
    // current_char, normally the blank that separates the two) and runs to the
    // end of the line, newline included.
    ++global_alloc_level;
    auto* macro = pool_new<symbol>();
    macro->name = save_string(token_name);
    macro->text = save_string(std::string_view(line_cursor));
    add_symbol(macro, macro_table);
    --global_alloc_level;
}
