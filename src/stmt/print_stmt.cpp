// The printed form of a statement chain, for tests and for reading trees while
// debugging. Statements are separated by "; ", statement lists stand in braces,
// expressions are printed by format_expr ("-" for a missing one):
//   expr(E)  while(C){...}  for(I;C;S){...}  do{...}while(C)  if(C){...}else{...}
//   switch(V){case(1){...}; default{...}}  goto(L%5)  label(L%5)  break  continue
//   return(E)
// An if without an else-part prints no else.
#include <string>

#include "expr/expr.h"
#include "stmt/stmt.h"

namespace {

// Declared ahead because append_list, reached from append_statement for nested bodies, recurses
// back into the chain printer.
void append_chain(std::string& out, const stmt_node* first);

// An empty body (null first) still prints its braces, as "{}".
void append_list(std::string& out, const stmt_node* first) {
    out += '{';
    append_chain(out, first);
    out += '}';
}

void append_parenthesized(std::string& out, const expr_node* node) {
    out += '(';
    out += format_expr(node);
    out += ')';
}

void append_statement(std::string& out, const stmt_node* s) {
    switch (s->kind) {
        case stmt_expr:
            out += "expr";
            append_parenthesized(out, s->expr);
            break;
        case stmt_while:
            out += "while";
            append_parenthesized(out, s->expr);
            append_list(out, s->body);
            break;
        case stmt_for:
            // Each of the three parts is printed even when omitted, so "for(;;)" with body x()
            // comes out as "for(-;-;-){expr(x())}".
            out += "for(" + format_expr(s->init) + ';' + format_expr(s->expr) + ';' +
                   format_expr(s->step) + ')';
            append_list(out, s->body);
            break;
        case stmt_do:
            out += "do";
            append_list(out, s->body);
            out += "while";
            append_parenthesized(out, s->expr);
            break;
        case stmt_if:
            out += "if";
            append_parenthesized(out, s->expr);
            append_list(out, s->body);
            if (s->alt != nullptr) {
                out += "else";
                append_list(out, s->alt);
            }
            break;
        case stmt_switch:
            out += "switch";
            append_parenthesized(out, s->expr);
            // The body of a switch is the chain of its case clauses, so clauses are separated by
            // "; " like any other statements.
            append_list(out, s->body);
            break;
        case stmt_case:
            if (s->is_default) {
                out += "default";
            } else {
                // The clause value in extra is printed in decimal, so a negative value shows as
                // "case(-1)".
                out += "case(" + std::to_string(s->extra) + ')';
            }
            append_list(out, s->body);
            break;
        case stmt_goto:
            out += "goto(L%" + std::to_string(s->extra) + ')';
            break;
        case stmt_break:
            out += "break";
            break;
        case stmt_continue:
            out += "continue";
            break;
        case stmt_label:
            out += "label(L%" + std::to_string(s->extra) + ')';
            break;
        case stmt_return:
            out += "return";
            append_parenthesized(out, s->expr);
            break;
        // An unknown kind prints "stmt" followed by its number, for example "stmt99", rather than
        // failing.
        default:
            out += "stmt" + std::to_string(s->kind);
            break;
    }
}

// The separator goes before every statement except the first, so a chain of one statement has none
// and a null chain adds nothing.
void append_chain(std::string& out, const stmt_node* first) {
    for (const stmt_node* s = first; s != nullptr; s = s->next) {
        if (s != first) out += "; ";
        append_statement(out, s);
    }
}

}  // namespace

// A null chain yields the empty string.
std::string format_stmt(const stmt_node* first) {
    std::string out;
    append_chain(out, first);
    return out;
}
