// Placeholder definitions so that the program links while this part is being
// written; the file is deleted when the real code lands.
#include "lexer/tokens.h"
#pragma GCC diagnostic ignored "-Wunused-parameter"

char line_buffer[line_buffer_size]{};
int16_t include_depth{};
int16_t macro_depth{};
int16_t next_char() { return {}; }
int advance_line(bool /*list_line*/) { return {}; }
void report_error(int16_t /*number*/) {}
void reset_source_state() {}
bool push_macro_text(const char* /*text*/) { return false; }
int16_t current_token{};
int32_t int_value{};
double real_value{};
void next_token() {}
void expect_token(int16_t /*token*/) {}
bool is_blank(int16_t /*c*/) { return false; }
bool is_digit(int16_t /*c*/) { return false; }
bool is_letter_or_digit(int16_t /*c*/) { return false; }
bool is_ident_char(int16_t /*c*/) { return false; }
int16_t digit_value(int16_t /*c*/) { return {}; }
int handle_directive() { return {}; }
void include_file() {}
void define_macro() {}
const char* line_cursor{};
int16_t current_char{};
int32_t line_number{};
int16_t error_count{};
char token_name[20]{};
char string_text[122]{};
