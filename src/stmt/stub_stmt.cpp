// Placeholder definitions so that the program links while this part is being
// written; the file is deleted when the real code lands.
#include "stmt/stmt_nodes.h"
#pragma GCC diagnostic ignored "-Wunused-parameter"

stmt_node* parse_statement() { return {}; }
stmt_node* parse_statement_list() { return {}; }
std::string format_stmt(const stmt_node* /*first*/) { return {}; }
