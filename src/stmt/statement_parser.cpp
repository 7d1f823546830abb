// The statement parser: reads the statements of a function body into a chain of
// stmt_node records and keeps the function's statement labels in local_symbols. A
// compound statement has no node of its own; it stands for the chain of its
// statements. A failed statement reports its error, skips at most one token, and
// parsing goes on with the next statement.
#include <bitset>

#include "decl/decl.h"
#include "driver/driver.h"
#include "lexer/lexer.h"
#include "stmt/stmt.h"

namespace {

// The depth of parse_statement calls in progress, and its limit.
constexpr int16_t max_statement_nesting = 500;
int16_t statement_nesting = 0;

// Loops and switches around the statement being read: a break needs one of
// either, a continue a loop. Checking here lists the error under its own line.
int16_t loop_nesting = 0;
int16_t switch_nesting = 0;

// The body of a loop, with the loop counted as open around it.
stmt_node* parse_loop_body() {
    ++loop_nesting;
    stmt_node* body = parse_statement();
    --loop_nesting;
    return body;
}

// A statement list being built, or what one statement produced: its first node
// and its last. A compound statement produces the whole chain of its statements,
// which its own list already knows the end of, so appending never walks a chain.
struct statement_chain {
    stmt_node* first;
    stmt_node* last;
};

// A statement of one node, or none.
statement_chain single_statement(stmt_node* statement) {
    return {statement, statement};
}

void append_statement(statement_chain& chain, statement_chain statement) {
    if (statement.first == nullptr) return;
    if (chain.first == nullptr) {
        chain.first = statement.first;
    } else {
        chain.last->next = statement.first;
    }
    chain.last = statement.last;
}

statement_chain parse_statement_chain();
statement_chain parse_statement_chain_list();
statement_chain parse_one_statement();

stmt_node* new_statement(int16_t kind) {
    stmt_node* statement = pool_new<stmt_node>();
    statement->kind = kind;
    return statement;
}

// The semicolon that ends a statement may be left out before a closing brace.
void optional_semicolon() {
    if (current_token != tok_close_brace) expect_token(tok_semicolon);
}

// Reads an expression into one of the statement's fields; the mark goes into its
// constant_free when the parser made no constant for the tree.
[[gnu::always_inline]] inline type_desc* parse_statement_expression(stmt_node* statement, node_link& field,
                                                                uint8_t mark) {
    const uint32_t constants_before = constant_nodes_made;
    expr_node* tree = field;
    type_desc* type = parse_expression(tree);
    field = tree;
    if (constant_nodes_made == constants_before) statement->constant_free |= mark;
    return type;
}

// The condition or value (expr) that the statement cannot do without.
void required_expression(stmt_node* statement) {
    if (parse_statement_expression(statement, statement->expr, constant_free_expr) == nullptr)
        report_error(err_incomplete_statement, "an expression expected");
}

// A list ends at its closing brace, or at the end of the input, where the missing
// brace is reported once.
bool at_list_end() {
    return current_token == tok_close_brace || current_token == tok_eof;
}

// The parenthesized expression after while, do ... while and if. Without its
// opening parenthesis nothing more is read and the answer is false.
bool parse_condition(stmt_node* statement) {
    if (current_token != tok_open_paren) {
        report_error(err_incomplete_statement, expected_token_text(tok_open_paren));
        return false;
    }
    next_token();
    required_expression(statement);
    expect_token(tok_close_paren);
    return true;
}

stmt_node* parse_expression_statement() {
    stmt_node* statement = new_statement(stmt_expr);
    if (parse_statement_expression(statement, statement->expr, constant_free_expr) == nullptr) {
        report_error(err_incomplete_statement, "a statement expected");
        next_token();
    }
    optional_semicolon();
    return statement;
}

stmt_node* parse_while() {
    stmt_node* statement = new_statement(stmt_while);
    next_token();
    if (!parse_condition(statement)) return statement;
    statement->body = parse_loop_body();
    return statement;
}

stmt_node* parse_do() {
    stmt_node* statement = new_statement(stmt_do);
    next_token();
    statement->body = parse_loop_body();
    if (current_token != tok_while) {
        report_error(err_missing_while);
        return statement;
    }
    next_token();
    parse_condition(statement);
    optional_semicolon();
    return statement;
}

// for ( init ; condition ; step ) body, each of the three may be omitted.
stmt_node* parse_for() {
    stmt_node* statement = new_statement(stmt_for);
    next_token();
    expect_token(tok_open_paren);
    parse_statement_expression(statement, statement->init, constant_free_init);
    expect_token(tok_semicolon);
    parse_statement_expression(statement, statement->expr, constant_free_expr);
    expect_token(tok_semicolon);
    parse_statement_expression(statement, statement->step, constant_free_step);
    expect_token(tok_close_paren);
    statement->body = parse_loop_body();
    return statement;
}

// An else belongs to the nearest if, since the then-part is read first.
stmt_node* parse_if() {
    stmt_node* statement = new_statement(stmt_if);
    next_token();
    if (!parse_condition(statement)) return statement;
    statement->body = parse_statement();
    if (current_token == tok_else) {
        next_token();
        statement->alt = parse_statement();
    }
    return statement;
}

// One clause of a switch body: "case" constant ":" or "default" ":" and the
// statements up to the next clause or the end of the body. Null, with nothing
// consumed, when the token begins no clause.
stmt_node* parse_clause() {
    stmt_node* clause = new_statement(stmt_case);
    if (current_token == tok_case) {
        next_token();
        clause->extra = read_constant();
    } else if (current_token == tok_default) {
        next_token();
        clause->is_default = 1;
    } else {
        report_error(err_missing_case);
        return nullptr;
    }
    expect_token(tok_colon);
    statement_chain body{};
    while (!at_list_end() && current_token != tok_case && current_token != tok_default) {
        append_statement(body, parse_statement_chain());
    }
    clause->body = body.first;
    return clause;
}

// Two clauses of one switch are duplicates when both are default clauses or both
// are case clauses with the same value. The pair reported is the one whose later
// clause comes first in the list: the first clause that repeats an earlier one.
// One pass with a set of the 16-bit values seen, cleared again afterwards.
void check_duplicate_cases(const stmt_node* clauses) {
    static std::bitset<0x10000> seen;
    const stmt_node* duplicate = nullptr;
    bool default_seen = false;
    const stmt_node* clause = clauses;
    for (; clause != nullptr; clause = clause->next) {
        if (clause->is_default) {
            if (default_seen) break;
            default_seen = true;
        } else {
            uint16_t value = low16(clause->extra);
            if (seen.test(value)) break;
            seen.set(value);
        }
    }
    duplicate = clause;
    for (clause = clauses; clause != duplicate; clause = clause->next) {
        if (!clause->is_default) seen.reset(low16(clause->extra));
    }
    if (duplicate != nullptr) {
        console(" duplicate case label %d\n", static_cast<int>(duplicate->extra));
        report_error(err_duplicate_case);
    }
}

// switch ( value ) { clauses }. A token in the body that begins no clause is
// skipped after its error, so the body always comes to an end.
stmt_node* parse_switch() {
    stmt_node* statement = new_statement(stmt_switch);
    next_token();
    expect_token(tok_open_paren);
    required_expression(statement);
    expect_token(tok_close_paren);
    expect_token(tok_open_brace);
    statement_chain clauses{};
    ++switch_nesting;
    while (!at_list_end()) {
        stmt_node* clause = parse_clause();
        if (clause == nullptr) {
            next_token();
            continue;
        }
        append_statement(clauses, single_statement(clause));
    }
    --switch_nesting;
    statement->body = clauses.first;
    expect_token(tok_close_brace);
    check_duplicate_cases(clauses.first);
    return statement;
}

stmt_node* parse_return() {
    stmt_node* statement = new_statement(stmt_return);
    next_token();
    parse_statement_expression(statement, statement->expr, constant_free_expr);
    optional_semicolon();
    return statement;
}

// break and continue. Without an enclosing loop (or, for break, a switch) the
// statement has no target: error 24, and it is dropped.
stmt_node* parse_jump(int16_t kind) {
    bool has_target = loop_nesting > 0 || (kind == stmt_break && switch_nesting > 0);
    if (!has_target) {
        report_error(err_bad_jump_target, kind == stmt_break ? "break outside a loop or switch"
                                                             : "continue outside a loop");
    }
    next_token();
    optional_semicolon();
    return has_target ? new_statement(kind) : nullptr;
}

// A label of the function, made at its first appearance in a goto or definition.
symbol* new_label_symbol(int16_t storage) {
    symbol* label = pool_new<symbol>();
    label->name = save_string(token_name_text());
    label->value = new_label();
    label->storage = storage;
    add_symbol(label, local_symbols);
    return label;
}

// goto name: a label not defined yet is entered as undefined, and its definition
// later keeps the same label number. A goto to a name that is no label is dropped.
stmt_node* parse_goto() {
    next_token();
    if (current_token != tok_ident) {
        report_error(err_missing_operand, "a label name expected after goto");
        return nullptr;
    }
    stmt_node* statement = new_statement(stmt_goto);
    symbol* label = find_symbol_hashed(token_name, token_name_hash, local_symbols);
    if (label == nullptr) label = new_label_symbol(storage_undefined_label);
    // Found after the statement's end, shown at the name.
    const source_position at = token_position();
    next_token();
    optional_semicolon();
    if (label->storage != storage_label && label->storage != storage_undefined_label) {
        report_error_at(at, err_bad_jump_target, "a goto to a name that is no label", label->name);
        return nullptr;
    }
    statement->extra = label->value;
    return statement;
}

// name ":" defines a label; the statement after the colon is a statement of its own.
stmt_node* parse_label_definition() {
    stmt_node* statement = new_statement(stmt_label);
    symbol* label = find_symbol_hashed(token_name, token_name_hash, local_symbols);
    if (label == nullptr) {
        label = new_label_symbol(storage_label);
    } else if (label->storage == storage_undefined_label) {
        label->storage = storage_label;
    } else {
        report_error(err_bad_jump_target, "a label whose name is something else", label->name);
    }
    next_token();
    expect_token(tok_colon);
    if (label->storage != storage_label) return nullptr;
    statement->extra = label->value;
    return statement;
}

// A name followed by a colon is a label: the characters after the name are looked
// at directly, since the scanner holds only the name.
bool name_is_label() {
    while (is_blank(current_char))
        next_char();
    return current_char == ':';
}

}  // namespace

stmt_node* parse_statement() {
    return parse_statement_chain().first;
}

namespace {

statement_chain parse_statement_chain() {
    // Statements nested deeper than any program needs are skipped a token at a
    // time, before the recursion can exhaust the stack.
    if (statement_nesting >= max_statement_nesting) {
        report_error(err_incomplete_statement, "statements nested too deep");
        next_token();
        return {};
    }
    ++statement_nesting;
    statement_chain statement = parse_one_statement();
    --statement_nesting;
    return statement;
}

statement_chain parse_one_statement() {
    switch (current_token) {
        case tok_ident:
            if (name_is_label()) return single_statement(parse_label_definition());
            return single_statement(parse_expression_statement());
        case tok_semicolon:
            next_token();
            return {};
        case tok_open_brace:
            next_token();
            return parse_statement_chain_list();
        case tok_goto:
            return single_statement(parse_goto());
        case tok_return:
            return single_statement(parse_return());
        case tok_break:
            return single_statement(parse_jump(stmt_break));
        case tok_continue:
            return single_statement(parse_jump(stmt_continue));
        case tok_if:
            return single_statement(parse_if());
        case tok_for:
            return single_statement(parse_for());
        case tok_do:
            return single_statement(parse_do());
        case tok_while:
            return single_statement(parse_while());
        case tok_switch:
            return single_statement(parse_switch());
        default:
            return single_statement(parse_expression_statement());
    }
}

// The statements up to the closing brace, which is consumed.
statement_chain parse_statement_chain_list() {
    statement_chain chain{};
    while (!at_list_end())
        append_statement(chain, parse_statement_chain());
    expect_token(tok_close_brace);
    return chain;
}

}  // namespace

stmt_node* parse_statement_list() {
    return parse_statement_chain_list().first;
}
