// Tree shapes of the expression and statement parsers. Each case is a small source
// read through the real scanner and declaration parser: the file-level declarations
// before the first "{" are read as at file level, then the body's declarations
// and statements with the local pool selected, as in a function definition. The
// trees are compared in the printed form of format_expr and format_stmt, and the
// error numbers with the listing line they appear under.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "decl/decl.h"
#include "driver/driver.h"
#include "expr/expr.h"
#include "lexer/lexer.h"
#include "output/output.h"
#include "stmt/stmt.h"

namespace {

// The label counter at the start of every run, so that label numbers in the
// expected trees do not depend on the order in which the tests run.
constexpr int32_t first_label = 100;

// The errors of a listing as "line:number" pairs in listing order (the errors of
// one line are listed most recent first).
std::string errors_of(const std::string& listing) {
    std::string errors;
    long line = 0;
    size_t start = 0;
    while (start < listing.size()) {
        size_t end = listing.find('\n', start);
        if (end == std::string::npos) end = listing.size();
        std::string text = listing.substr(start, end - start);
        int number = 0;
        if (std::sscanf(text.c_str(), " *** error %d", &number) == 1) {
            if (!errors.empty()) errors += ' ';
            errors += std::to_string(line) + ':' + std::to_string(number);
        } else if (text.size() > 6 && text[6] == '\t') {
            line = std::strtol(text.substr(0, 6).c_str(), nullptr, 10);
        }
        start = end + 1;
    }
    return errors;
}

struct body_run {
    std::string result;  // what the body parser produced, printed
    std::string errors;  // errors_of the listing
    std::string listing;
    int16_t error_count;
};

// Reads the source as described at the top of the file; parse_body reads what
// follows the body's declarations and prints the result. The rest of the input is
// then scanned to its end so that every line is listed with its errors.
body_run run_in_function(const std::string& source,
                         const std::function<std::string()>& parse_body) {
    std::string text = source;
    FILE* in = fmemopen(text.data(), text.size(), "r");
    char* listing_data = nullptr;
    size_t listing_size = 0;
    char* asm_data = nullptr;
    size_t asm_size = 0;
    attach_writer(listing_file, open_memstream(&listing_data, &listing_size));
    attach_writer(asm_file, open_memstream(&asm_data, &asm_size));
    source_file = in;
    reset_pools();
    line_number = 0;
    reset_source_state();
    reset_writer_state();
    reset_declaration_state();
    label_counter = first_label;
    next_char();
    next_token();
    parse_declarations(decl_file);
    const pool_scope in_function(local_pool);
    expect_token(tok_open_brace);
    parse_declarations(decl_block);

    body_run run;
    run.result = parse_body();
    while (current_token != tok_eof)
        next_token();
    run.error_count = error_count;
    close_writer(listing_file);
    close_writer(asm_file);
    std::fclose(in);
    source_file = nullptr;
    run.listing.assign(listing_data, listing_size);
    std::free(listing_data);
    std::free(asm_data);
    run.errors = errors_of(run.listing);
    frame_size = 0;
    reset_pools();
    return run;
}

// The statements of a body up to its closing brace, printed.
body_run run_statements(const std::string& source) {
    return run_in_function(source, [] { return format_stmt(parse_statement_list()); });
}

// A short description of a type: long, char, unsigned, double, struct(8),
// ptr>long (pointer), arr[40]>long (array of 40 bytes), fn>long.
std::string describe(const type_desc* type) {
    if (type == nullptr) return "none";
    switch (type->kind) {
        case ty_char:
            return "char";
        case ty_short:
            return "short";
        case ty_long:
            return "long";
        case ty_float:
            return "float";
        case ty_double:
            return "double";
        case ty_unsigned:
            return "unsigned";
        case ty_struct:
            return "struct(" + std::to_string(type->size) + ")";
        case ty_union:
            return "union(" + std::to_string(type->size) + ")";
        case ty_enum:
            return "enum";
        case ty_pointer:
            if (type->no_load)
                return "arr[" + std::to_string(type->size) + "]>" + describe(type->target);
            return "ptr>" + describe(type->target);
        case ty_function:
        case ty_function_def:
            return "fn>" + describe(type->target);
        default:
            return "?";
    }
}

// Declarations shared by the expression cases. Frame offsets: i -4, c -5, h -8
// (one byte of padding), u -12, a -52, p -56, q -60, cp -64, sv -72 (struct s is 8
// bytes: a at 0, b at 2, c at 4), ps -76, m -124, d -132. The static st takes the
// label 100 and the static local sl the label 101.
const std::string globals =
    "int g; char gc; char *gp; long *lp; int gf(); static int st;\n"
    "struct s { char a; short b; int c; } gs; enum color { red, green, blue } col;\n";
const std::string locals =
    "{ int i; char c; short h; unsigned u; int a[10]; int *p; int *q; char *cp;\n"
    "struct s sv; struct s *ps; int m[3][4]; double d; static int sl;\n";

struct expr_case {
    const char* source;  // one expression, on line 5, followed by ";"
    const char* tree;    // format_expr of what parse_expression stored
    const char* type;    // describe of the returned type
    const char* errors;  // errors_of the listing
};

template <size_t n>
void check_expressions(const expr_case (&cases)[n]) {
    for (const expr_case& c : cases) {
        body_run run = run_in_function(globals + locals + c.source + ";\n}\n", [] {
            expr_node* tree = nullptr;
            type_desc* type = parse_expression(tree);
            return format_expr(tree) + " : " + describe(type);
        });
        EXPECT_EQ(run.result, std::string(c.tree) + " : " + c.type) << "expression: " << c.source;
        EXPECT_EQ(run.errors, c.errors) << "expression: " << c.source;
    }
}

TEST(ExpressionTest, NamesAndConstants) {
    const expr_case cases[] = {
        // Loads by width; char and short values are ints once loaded.
        {"i", "load_long(auto(-4))", "long", ""},
        {"c", "load_char(auto(-5))", "long", ""},
        {"h", "load_short(auto(-8))", "long", ""},
        {"u", "load_long(auto(-12))", "unsigned", ""},
        {"col", "load_short(col)", "long", ""},
        {"g", "load_long(g)", "long", ""},
        {"gc", "load_char(gc)", "long", ""},
        {"gp", "load_long(gp)", "ptr>char", ""},
        // Static objects by their label, locals and globals alike.
        {"st", "load_long(L%100)", "long", ""},
        {"sl", "load_long(L%101)", "long", ""},
        // Arrays, structures and functions stand for their address.
        {"a", "auto(-52)", "arr[40]>long", ""},
        {"sv", "auto(-72)", "struct(8)", ""},
        {"gf", "gf", "fn>long", ""},
        // An enumeration constant is its value.
        {"blue", "2", "long", ""},
        {"42", "42", "long", ""},
        {"'a'", "97", "long", ""},
        {"40000", "-25536", "long", ""},
        // A string literal is the address of its pooled copy.
        {"\"ab\"", "L%102", "arr[4]>char", ""},
        // A double cannot be loaded: its address stays.
        {"d", "auto(-132)", "double", "5:18"},
    };
    check_expressions(cases);
}

// A variable of the frame is read as an address leaf and its load, 6 charged bytes
// each, taken together when both fit the local pool's current block. At the end
// of a block they are charged as two records one after the other: the leaf where
// it fits, the load in a new block when it does not.
TEST(ExpressionTest, FrameVariableAtTheEndOfAPoolBlock) {
    struct Case {
        int16_t room;       // charged bytes left in the block before "i" is read
        int32_t new_blocks;  // blocks taken while it is read
        int32_t free_after;  // charged bytes left in the newest block afterwards
    };
    const Case cases[] = {
        {14, 0, 2},
        {12, 0, 0},      // both fill the block exactly
        {10, 1, 2042},   // the leaf fits, the load starts a block
        {6, 1, 2042},
        {4, 1, 2036},    // neither fits: both go to the new block
    };
    for (const Case& c : cases) {
        int32_t new_blocks = -1;
        int32_t free_after = -1;
        body_run run = run_in_function(globals + locals + "i;\n}\n", [&] {
            // A full block, then one with `room` bytes left.
            pool_alloc(pool_block_size);
            pool_alloc(static_cast<int16_t>(pool_block_size - c.room));
            const int32_t blocks_before = local_pool.blocks;
            expr_node* tree = nullptr;
            type_desc* type = parse_expression(tree);
            new_blocks = local_pool.blocks - blocks_before;
            free_after = local_pool.free_bytes;
            return format_expr(tree) + " : " + describe(type);
        });
        EXPECT_EQ(run.result, "load_long(auto(-4)) : long") << "room " << c.room;
        EXPECT_EQ(run.errors, "") << "room " << c.room;
        EXPECT_EQ(new_blocks, c.new_blocks) << "room " << c.room;
        EXPECT_EQ(free_after, c.free_after) << "room " << c.room;
    }
}

TEST(ExpressionTest, SubscriptsAndMembers) {
    const expr_case cases[] = {
        {"a[i]", "load_long(add(mul(4,load_long(auto(-4))),auto(-52)))", "long", ""},
        {"cp[i]", "load_char(add(mul(1,load_long(auto(-4))),load_long(auto(-64))))", "long", ""},
        {"gp[1]", "load_char(add(mul(1,1),load_long(gp)))", "long", ""},
        // A row of a two-dimensional array is an array and is not loaded.
        {"m[1]", "add(mul(16,1),auto(-124))", "arr[16]>long", ""},
        {"m[1][2]", "load_long(add(mul(4,2),add(mul(16,1),auto(-124))))", "long", ""},
        {"\"xyz\"[1]", "load_char(add(mul(1,1),L%102))", "long", ""},
        // No pointer: error 14, and the int is scaled and loaded as it is.
        {"i[2]", "load_long(add(mul(4,2),load_long(auto(-4))))", "long", "5:14"},
        {"sv.b", "load_short(add(auto(-72),2))", "long", ""},
        {"sv.a", "load_char(add(auto(-72),0))", "long", ""},
        {"ps->c", "load_long(add(load_long(auto(-76)),4))", "long", ""},
        {"gs.c", "load_long(add(gs,4))", "long", ""},
        {"(*ps).b", "load_short(add(load_long(auto(-76)),2))", "long", ""},
        {"sv.zz", "auto(-72)", "struct(8)", "5:16"},
        // "->" on an int: error 14, then the int has no members: error 16.
        {"i->a", "load_long(auto(-4))", "long", "5:16 5:14"},
        // "." on a pointer: a pointer has no members.
        {"ps.a", "load_long(auto(-76))", "ptr>struct(8)", "5:16"},
        {"sv.", "auto(-72)", "struct(8)", "5:7"},
    };
    check_expressions(cases);
}

TEST(ExpressionTest, Calls) {
    const expr_case cases[] = {
        // The argument list is pushed last argument first.
        {"gf(1, 2, 3)", "call(gf,seq(3,seq(2,seq(1,-))))", "long", ""},
        {"gf()", "call(gf,-)", "long", ""},
        // An undeclared name that is called is an external function returning int.
        {"undeclared(i)", "call(undeclared,seq(load_long(auto(-4)),-))", "long", ""},
        {"undeclared (i)", "call(undeclared,seq(load_long(auto(-4)),-))", "long", ""},
        // Two equal literals are pooled twice.
        {"gf(\"abc\", \"abc\")", "call(gf,seq(L%103,seq(L%102,-)))", "long", ""},
        // Arguments are assignment expressions: a comma separates them.
        {"gf(i = 1, c)", "call(gf,seq(load_char(auto(-5)),seq(assign(load_long(auto(-4)),1),-)))",
         "long", ""},
        {"gf(gf(1))", "call(gf,seq(call(gf,seq(1,-)),-))", "long", ""},
        // A call of what is no function: error 15, the call is still built.
        {"i(1)", "call(load_long(auto(-4)),seq(1,-))", "long", "5:15"},
        // An undeclared name that is not called.
        {"nothing", "-", "none", "5:4"},
    };
    check_expressions(cases);
}

// An argument, an index or a parenthesized expression with nothing in its place is
// error 7; the missing operand stays none in the tree. An operand that failed with
// an error of its own (an undeclared name, empty parentheses inside) is not
// reported again.
TEST(ExpressionTest, MissingOperands) {
    const expr_case cases[] = {
        {"gf(,1)", "call(gf,seq(1,seq(-,-)))", "long", "5:7"},
        {"gf(1,)", "call(gf,seq(-,seq(1,-)))", "long", "5:7"},
        {"gf(,)", "call(gf,seq(-,seq(-,-)))", "long", "5:7 5:7"},
        {"gf(1,,2)", "call(gf,seq(2,seq(-,seq(1,-))))", "long", "5:7"},
        {"gf(())", "call(gf,seq(-,-))", "long", "5:7"},
        {"gf(((())))", "call(gf,seq(-,-))", "long", "5:7"},
        {"gf(gf(,))", "call(gf,seq(call(gf,seq(-,seq(-,-))),-))", "long", "5:7 5:7"},
        {"gf(nothing)", "call(gf,seq(-,-))", "long", "5:4"},
        {"a[]", "load_long(add(mul(4,-),auto(-52)))", "long", "5:7"},
        {"a[()]", "load_long(add(mul(4,-),auto(-52)))", "long", "5:7"},
        {"m[1][]", "load_long(add(mul(4,-),add(mul(16,1),auto(-124))))", "long", "5:7"},
        {"()", "-", "none", "5:7"},
        // Where the operator reports its missing operand itself, the empty
        // parentheses are listed as well.
        {"i = ()", "load_long(auto(-4))", "long", "5:17 5:7"},
        {"i + ()", "load_long(auto(-4))", "long", "5:7 5:7"},
        // A token that begins no argument is the missing ")" of the call.
        {"gf(;)", "call(gf,seq(-,-))", "long", "5:6"},
    };
    check_expressions(cases);
}

// The blanks and line ends after an unknown name are read to see whether it is
// called, so the line of the name is listed before its error is reported.
TEST(ExpressionTest, UnknownNameAtTheEndOfALine) {
    body_run run = run_statements(globals + locals + "nothing\n;\n}\n");
    EXPECT_EQ(run.result, "expr(-)");
    EXPECT_EQ(run.errors, "6:20 6:4");
    run = run_statements(globals + locals + "later\n(i);\n}\n");
    EXPECT_EQ(run.result, "expr(call(later,seq(load_long(auto(-4)),-)))");
    EXPECT_EQ(run.errors, "");
}

TEST(ExpressionTest, UndeclaredCalledFunctionIsEnteredGlobally) {
    std::string kind;
    run_in_function(globals + locals + "later(1)\n}\n", [&kind] {
        expr_node* tree = nullptr;
        parse_expression(tree);
        symbol* s = find_symbol("later", global_symbols);
        if (s != nullptr && s == global_symbols.tail && s->storage == storage_external &&
            s->type == &implicit_function_type) {
            kind = "external";
        }
        return format_expr(tree);
    });
    EXPECT_EQ(kind, "external");
}

// A static function is labelled with its name, so references to it use the name
// and not the label number that its declaration took.
TEST(ExpressionTest, StaticFunctionsAreAddressedByName) {
    body_run run = run_in_function("static int sf();\n{\nsf(1), &sf;\n}\n", [] {
        expr_node* tree = nullptr;
        type_desc* type = parse_expression(tree);
        return format_expr(tree) + " : " + describe(type);
    });
    EXPECT_EQ(run.result, "seq(call(sf,seq(1,-)),sf) : ptr>fn>long");
    EXPECT_EQ(run.errors, "");
}

// A name leaf holds the place of its name in the table of the function's names.
// Each symbol is entered once however often it is named; the table is emptied with
// the local pool, and a symbol named again in the next function enters its name
// anew, also when the place it kept now holds another name (g's place 0 holds gp's).
TEST(ExpressionTest, EachNameIsEnteredOncePerFunction) {
    std::vector<std::string> first_names;
    size_t emptied_size = 1;
    std::vector<std::string> second_names;
    body_run run = run_in_function(globals + locals + "g = gf(g, later(gp), g);\ngp, g;\n}\n", [&] {
        expr_node* tree = nullptr;
        parse_expression(tree);
        std::string printed = format_expr(tree);
        first_names.assign(node_names.begin(), node_names.end());
        quiet_console = true;
        release_local_pool();
        quiet_console = false;
        emptied_size = node_names.size();
        next_token();
        parse_expression(tree);
        second_names.assign(node_names.begin(), node_names.end());
        return printed + " / " + format_expr(tree);
    });
    EXPECT_EQ(run.result,
              "assign(load_long(g),call(gf,seq(load_long(g),seq(call(later,seq(load_long(gp),-)),"
              "seq(load_long(g),-))))) / seq(load_long(gp),load_long(g))");
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(first_names, (std::vector<std::string>{"g", "gf", "later", "gp"}));
    EXPECT_EQ(emptied_size, 0u);
    EXPECT_EQ(second_names, (std::vector<std::string>{"gp", "g"}));
    EXPECT_TRUE(node_names.empty());  // reset_pools empties it too
}

TEST(ExpressionTest, CastsAndSizeof) {
    const expr_case cases[] = {
        // A cast changes the recorded type and makes no node.
        {"(char) i", "load_long(auto(-4))", "char", ""},
        {"(char *) i", "load_long(auto(-4))", "ptr>char", ""},
        {"(unsigned) i / 2", "div_unsigned(load_long(auto(-4)),2)", "unsigned", ""},
        {"(struct s *) p", "load_long(auto(-56))", "ptr>struct(8)", ""},
        {"((struct s *) p)->b", "load_short(add(load_long(auto(-56)),2))", "long", ""},
        {"sizeof(struct s)", "8", "long", ""},
        {"sizeof(int *)", "4", "long", ""},
        {"sizeof(char)", "1", "long", ""},
        {"sizeof(double)", "8", "long", ""},
        {"sizeof(int [5])", "20", "long", ""},
        // A name is a declarator of type int, whatever it names.
        {"sizeof(c)", "4", "long", ""},
        {"sizeof()", "1", "long", "5:7"},
        // A parenthesized expression is no cast.
        {"(i)", "load_long(auto(-4))", "long", ""},
        {"(i", "load_long(auto(-4))", "long", "5:6"},
        {"(int)", "-", "none", "5:7"},
    };
    check_expressions(cases);
}

TEST(ExpressionTest, PrefixAndPostfixOperators) {
    const expr_case cases[] = {
        {"-i", "neg(load_long(auto(-4)))", "long", ""},
        {"- - i", "neg(neg(load_long(auto(-4))))", "long", ""},
        {"!c", "not(load_char(auto(-5)))", "long", ""},
        {"!p", "not(load_long(auto(-56)))", "ptr>long", ""},
        {"~u", "compl(load_long(auto(-12)))", "unsigned", ""},
        {"*p", "load_long(load_long(auto(-56)))", "long", ""},
        {"*cp", "load_char(load_long(auto(-64)))", "long", ""},
        {"**&p", "load_long(load_long(auto(-56)))", "long", ""},
        // A pointer to a structure or array is the object's address.
        {"*ps", "load_long(auto(-76))", "struct(8)", ""},
        {"*m", "auto(-124)", "arr[16]>long", ""},
        {"*i", "load_long(load_long(auto(-4)))", "long", "5:18"},
        {"&i", "auto(-4)", "ptr>long", ""},
        // The address of a char or short object points to a char or short, though
        // the loaded value is an int.
        {"&c", "auto(-5)", "ptr>char", ""},
        {"&h", "auto(-8)", "ptr>short", ""},
        {"*&c", "load_char(auto(-5))", "long", ""},
        {"&c + 1", "add(auto(-5),mul(1,1))", "ptr>char", ""},
        {"&cp[1] - cp", "div(sub(add(mul(1,1),load_long(auto(-64))),load_long(auto(-64))),1)",
         "long", ""},
        {"&a", "auto(-52)", "ptr>arr[40]>long", ""},
        {"&a[2]", "add(mul(4,2),auto(-52))", "ptr>long", ""},
        {"&sv.b", "add(auto(-72),2)", "ptr>short", ""},
        {"&*p", "load_long(auto(-56))", "ptr>long", ""},
        {"&g", "g", "ptr>long", ""},
        {"&3", "3", "ptr>long", ""},
        // Increments step by the element size of a pointer.
        {"++p", "add_assign(load_long(auto(-56)),4)", "ptr>long", ""},
        {"--i", "sub_assign(load_long(auto(-4)),1)", "long", ""},
        {"++cp", "add_assign(load_long(auto(-64)),1)", "ptr>char", ""},
        {"++c", "add_assign(load_char(auto(-5)),1)", "long", ""},
        {"p++", "post_inc(load_long(auto(-56)),4)", "ptr>long", ""},
        {"lp--", "post_dec(load_long(lp),4)", "ptr>long", ""},
        {"cp++", "post_inc(load_long(auto(-64)),1)", "ptr>char", ""},
        {"c--", "post_dec(load_char(auto(-5)),1)", "long", ""},
        {"ps++", "post_inc(load_long(auto(-76)),8)", "ptr>struct(8)", ""},
        {"a[1]++", "post_inc(load_long(add(mul(4,1),auto(-52))),1)", "long", ""},
        // Postfix operators bind before prefix ones.
        {"*p++", "load_long(post_inc(load_long(auto(-56)),4))", "long", ""},
        {"-i++", "neg(post_inc(load_long(auto(-4)),1))", "long", ""},
        // Only loads can be stepped.
        {"5++", "5", "long", "5:17"},
        {"++5", "5", "long", "5:17"},
        {"a++", "auto(-52)", "arr[40]>long", "5:17"},
        {"-", "-", "none", "5:7"},
        {"&", "-", "none", "5:7"},
        {"++", "-", "none", "5:7"},
    };
    check_expressions(cases);
}

TEST(ExpressionTest, ArithmeticAndPointerScaling) {
    const expr_case cases[] = {
        {"i - c * h", "sub(load_long(auto(-4)),mul(load_char(auto(-5)),load_short(auto(-8))))",
         "long", ""},
        {"i - c - h", "sub(sub(load_long(auto(-4)),load_char(auto(-5))),load_short(auto(-8)))",
         "long", ""},
        {"i / c % h", "rem(div(load_long(auto(-4)),load_char(auto(-5))),load_short(auto(-8)))",
         "long", ""},
        // An integer added to a pointer counts elements, on either side.
        {"p + 1", "add(load_long(auto(-56)),mul(4,1))", "ptr>long", ""},
        {"1 + p", "add(mul(4,1),load_long(auto(-56)))", "ptr>long", ""},
        {"p - i", "sub(load_long(auto(-56)),mul(4,load_long(auto(-4))))", "ptr>long", ""},
        {"a + i", "add(auto(-52),mul(4,load_long(auto(-4))))", "arr[40]>long", ""},
        {"ps + 2", "add(load_long(auto(-76)),mul(8,2))", "ptr>struct(8)", ""},
        {"cp + u", "add(load_long(auto(-64)),mul(1,load_long(auto(-12))))", "ptr>char", ""},
        {"*(p + 1)", "load_long(add(load_long(auto(-56)),mul(4,1)))", "long", ""},
        // The difference of two pointers counts elements and is an int.
        {"p - q", "div(sub(load_long(auto(-56)),load_long(auto(-60))),4)", "long", ""},
        {"cp - gp", "div(sub(load_long(auto(-64)),load_long(gp)),1)", "long", ""},
        {"&a[3] - a", "div(sub(add(mul(4,3),auto(-52)),auto(-52)),4)", "long", ""},
        {"ps - ps", "div(sub(load_long(auto(-76)),load_long(auto(-76))),8)", "long", ""},
        // Only the difference has a meaning of its own: a sum scales the right one.
        {"p + q", "add(load_long(auto(-56)),mul(4,load_long(auto(-60))))", "ptr>long", ""},
        // Signed and unsigned choices.
        {"u / 2", "div_unsigned(load_long(auto(-12)),2)", "unsigned", ""},
        {"i / u", "div_unsigned(load_long(auto(-4)),load_long(auto(-12)))", "unsigned", ""},
        {"u * i", "mul_unsigned(load_long(auto(-12)),load_long(auto(-4)))", "unsigned", ""},
        {"c % u", "rem_unsigned(load_char(auto(-5)),load_long(auto(-12)))", "unsigned", ""},
        {"i * c", "mul(load_long(auto(-4)),load_char(auto(-5)))", "long", ""},
        {"u >> 1", "shr(load_long(auto(-12)),1)", "unsigned", ""},
        {"i << 2 >> 1", "shr(shl(load_long(auto(-4)),2),1)", "long", ""},
        {"i + u", "add(load_long(auto(-4)),load_long(auto(-12)))", "unsigned", ""},
        // Operands that do not combine: error 19, the node is built with the left type.
        {"sv + 1", "add(auto(-72),1)", "struct(8)", "5:19"},
        {"1 + sv", "add(1,auto(-72))", "long", "5:19"},
        {"d * 2", "mul(auto(-132),2)", "double", "5:19 5:18"},
        // A missing right operand ends these two levels at once.
        {"i / / c", "load_long(auto(-4))", "long", "5:7"},
        {"i * + c", "add(load_long(auto(-4)),load_char(auto(-5)))", "long", "5:7"},
    };
    check_expressions(cases);
}

TEST(ExpressionTest, ComparisonsAndLogicalOperators) {
    const expr_case cases[] = {
        // The left operand's type when the operator is read chooses the comparison.
        {"i < u", "lt(load_long(auto(-4)),load_long(auto(-12)))", "unsigned", ""},
        {"u > i", "gt_unsigned(load_long(auto(-12)),load_long(auto(-4)))", "unsigned", ""},
        {"u <= 1", "le_unsigned(load_long(auto(-12)),1)", "unsigned", ""},
        {"u >= 1", "ge_unsigned(load_long(auto(-12)),1)", "unsigned", ""},
        {"u < 1", "lt_unsigned(load_long(auto(-12)),1)", "unsigned", ""},
        {"i <= 1", "le(load_long(auto(-4)),1)", "long", ""},
        {"i > c", "gt(load_long(auto(-4)),load_char(auto(-5)))", "long", ""},
        {"i >= c", "ge(load_long(auto(-4)),load_char(auto(-5)))", "long", ""},
        // After the first comparison the left type is unsigned.
        {"i < u < i",
         "lt_unsigned(lt(load_long(auto(-4)),load_long(auto(-12))),load_long(auto(-4)))",
         "unsigned", ""},
        // A comparison has the combined type of its operands.
        {"p == q", "eq(load_long(auto(-56)),load_long(auto(-60)))", "ptr>long", ""},
        {"i == c != h", "ne(eq(load_long(auto(-4)),load_char(auto(-5))),load_short(auto(-8)))",
         "long", ""},
        {"i && c || h",
         "log_or(log_and(load_long(auto(-4)),load_char(auto(-5))),load_short(auto(-8)))", "long",
         ""},
        {"i || c && h",
         "log_or(load_long(auto(-4)),log_and(load_char(auto(-5)),load_short(auto(-8))))", "long",
         ""},
        {"i | c ^ h & u",
         "or(load_long(auto(-4)),xor(load_char(auto(-5)),and(load_short(auto(-8)),load_long(auto(-"
         "12)))))",
         "unsigned", ""},
        {"i & c == h", "and(load_long(auto(-4)),eq(load_char(auto(-5)),load_short(auto(-8))))",
         "long", ""},
        {"i + 1 < c << 2", "lt(add(load_long(auto(-4)),1),shl(load_char(auto(-5)),2))", "long", ""},
        // These levels go on after a missing operand.
        {"i < < c", "lt(load_long(auto(-4)),load_char(auto(-5)))", "long", "5:7"},
        {"i || ", "load_long(auto(-4))", "long", "5:7"},
        // After a missing operand no operator tighter than the failed one is taken,
        // but looser ones go on with the tree.
        {"i == / c", "load_long(auto(-4))", "long", "5:7"},
        {"i == c < / h", "eq(load_long(auto(-4)),load_char(auto(-5)))", "long", "5:7"},
        {"i + / c", "load_long(auto(-4))", "long", "5:7"},
        {"i / + c << h", "shl(add(load_long(auto(-4)),load_char(auto(-5))),load_short(auto(-8)))",
         "long", "5:7"},
    };
    check_expressions(cases);
}

TEST(ExpressionTest, ConditionalAssignmentAndComma) {
    const expr_case cases[] = {
        {"i ? p : 0", "cond(load_long(auto(-4)),seq(load_long(auto(-56)),0))", "ptr>long", ""},
        {"i ? c : u", "cond(load_long(auto(-4)),seq(load_char(auto(-5)),load_long(auto(-12))))",
         "unsigned", ""},
        {"i ? 1 : c ? 2 : 3", "cond(load_long(auto(-4)),seq(1,cond(load_char(auto(-5)),seq(2,3))))",
         "long", ""},
        {"i || c ? 1 : 2", "cond(log_or(load_long(auto(-4)),load_char(auto(-5))),seq(1,2))", "long",
         ""},
        // A missing value leaves the condition alone.
        {"i ? 1 ", "load_long(auto(-4))", "long", "5:7 5:6"},
        {"i ? : 1", "load_long(auto(-4))", "long", "5:7"},
        {"i = c = h",
         "assign(load_long(auto(-4)),assign(load_char(auto(-5)),load_short(auto(-8))))", "long",
         ""},
        // The type of an assignment is the combined type, not the object's.
        {"c = 300", "assign(load_char(auto(-5)),300)", "long", ""},
        {"p = 0", "assign(load_long(auto(-56)),0)", "ptr>long", ""},
        {"i = u", "assign(load_long(auto(-4)),load_long(auto(-12)))", "unsigned", ""},
        {"a[i] = *p",
         "assign(load_long(add(mul(4,load_long(auto(-4))),auto(-52))),load_long(load_long(auto(-56)"
         ")))",
         "long", ""},
        {"sv.b = 1", "assign(load_short(add(auto(-72),2)),1)", "long", ""},
        {"g = st", "assign(load_long(g),load_long(L%100))", "long", ""},
        // Compound assignments; += and -= on a pointer scale the amount, size second.
        {"i += 2", "add_assign(load_long(auto(-4)),2)", "long", ""},
        {"p += 2", "add_assign(load_long(auto(-56)),mul(2,4))", "ptr>long", ""},
        {"cp -= i", "sub_assign(load_long(auto(-64)),mul(load_long(auto(-4)),1))", "ptr>char", ""},
        {"ps -= 1", "sub_assign(load_long(auto(-76)),mul(1,8))", "ptr>struct(8)", ""},
        {"i *= c", "mul_assign(load_long(auto(-4)),load_char(auto(-5)))", "long", ""},
        {"i /= 3", "div_assign(load_long(auto(-4)),3)", "long", ""},
        {"i %= 3", "rem_assign(load_long(auto(-4)),3)", "long", ""},
        {"i <<= 1", "shl_assign(load_long(auto(-4)),1)", "long", ""},
        {"i >>= 1", "shr_assign(load_long(auto(-4)),1)", "long", ""},
        {"c &= 7", "and_assign(load_char(auto(-5)),7)", "long", ""},
        {"h |= 8", "or_assign(load_short(auto(-8)),8)", "long", ""},
        {"i += c -= 1", "add_assign(load_long(auto(-4)),sub_assign(load_char(auto(-5)),1))", "long",
         ""},
        // Only a load can be assigned.
        {"3 = i", "3", "long", "5:17"},
        {"a = p", "auto(-52)", "arr[40]>long", "5:17"},
        {"sv = sv", "auto(-72)", "struct(8)", "5:17"},
        // A real constant is no operand: the right side is missing and left unread.
        {"i = 1.5", "load_long(auto(-4))", "long", "5:17"},
        {"i = = c", "assign(load_long(auto(-4)),load_char(auto(-5)))", "long", "5:17"},
        {"i = 1, c = 2", "seq(assign(load_long(auto(-4)),1),assign(load_char(auto(-5)),2))", "long",
         ""},
        {"c, i, p", "seq(load_char(auto(-5)),seq(load_long(auto(-4)),load_long(auto(-56))))",
         "ptr>long", ""},
        // A comma without an expression after it makes the whole expression fail.
        {"i, ", "-", "none", "5:7"},
        {"i, c, ", "-", "none", "5:7 5:7"},
    };
    check_expressions(cases);
}

struct statement_case {
    const char* source;  // statements starting on line 5; the body ends with "}" on its own line
    const char* tree;
    const char* errors;
};

template <size_t n>
void check_statements(const statement_case (&cases)[n]) {
    for (const statement_case& c : cases) {
        body_run run = run_statements(globals + locals + c.source + "\n}\n");
        EXPECT_EQ(run.result, c.tree) << "statements: " << c.source;
        EXPECT_EQ(run.errors, c.errors) << "statements: " << c.source;
    }
}

TEST(StatementTest, EveryKind) {
    const statement_case cases[] = {
        {"", "", ""},
        {";", "", ""},
        {"{ } ; { ; }", "", ""},
        {"i = 1;", "expr(assign(load_long(auto(-4)),1))", ""},
        // A compound statement stands for its statements.
        {"gf(1); { gf(2); gf(3); } gf(4);",
         "expr(call(gf,seq(1,-))); expr(call(gf,seq(2,-))); expr(call(gf,seq(3,-))); "
         "expr(call(gf,seq(4,-)))",
         ""},
        {"{ { i; } { c; } }", "expr(load_long(auto(-4))); expr(load_char(auto(-5)))", ""},
        {"while (i) { }", "while(load_long(auto(-4))){}", ""},
        {"while (i < 10) i++;",
         "while(lt(load_long(auto(-4)),10)){expr(post_inc(load_long(auto(-4)),1))}", ""},
        {"for (;;) i;", "for(-;-;-){expr(load_long(auto(-4)))}", ""},
        {"for (i = 0; i < 10; i++) { c = 1; h = 2; }",
         "for(assign(load_long(auto(-4)),0);lt(load_long(auto(-4)),10);post_inc(load_long(auto(-4))"
         ",1))"
         "{expr(assign(load_char(auto(-5)),1)); expr(assign(load_short(auto(-8)),2))}",
         ""},
        {"for (; i; ) ;", "for(-;load_long(auto(-4));-){}", ""},
        {"do i--; while (i);",
         "do{expr(post_dec(load_long(auto(-4)),1))}while(load_long(auto(-4)))", ""},
        {"do { } while (0)", "do{}while(0)", ""},
        {"if (i) c = 1;", "if(load_long(auto(-4))){expr(assign(load_char(auto(-5)),1))}", ""},
        // The else belongs to the nearest if.
        {"if (i) if (c) h = 1; else h = 2;",
         "if(load_long(auto(-4))){if(load_char(auto(-5))){expr(assign(load_short(auto(-8)),1))}"
         "else{expr(assign(load_short(auto(-8)),2))}}",
         ""},
        {"if (i) { } else { c = 3; }",
         "if(load_long(auto(-4))){}else{expr(assign(load_char(auto(-5)),3))}", ""},
        {"return;", "return(-)", ""},
        {"return i + 1;", "return(add(load_long(auto(-4)),1))", ""},
        {"while (1) { break; continue; }", "while(1){break; continue}", ""},
        // The semicolon before a closing brace may be left out.
        {"i = 1", "expr(assign(load_long(auto(-4)),1))", ""},
        {"return", "return(-)", ""},
        {"while (1) { { break } continue }", "while(1){break; continue}", ""},
        // Without a loop there is nothing to leave or to continue: error 24 under
        // the statement's own line, and no statement. A switch takes a break only.
        {"{ break } continue", "", "5:24 5:24"},
        {"switch (i) { case 1: break; continue; }", "switch(load_long(auto(-4))){case(1){break}}",
         "5:24"},
        {"do switch (i) { default: continue; } while (i);",
         "do{switch(load_long(auto(-4))){default{continue}}}while(load_long(auto(-4)))", ""},
        {"do i--; while (i)", "do{expr(post_dec(load_long(auto(-4)),1))}while(load_long(auto(-4)))",
         ""},
    };
    check_statements(cases);
}

TEST(StatementTest, LabelsAndGotos) {
    // Labels are numbered from the counter after the two statics (100, 101).
    const statement_case cases[] = {
        // A goto before the label gives the number the label keeps.
        {"goto out; i = 1; out: return;",
         "goto(L%102); expr(assign(load_long(auto(-4)),1)); label(L%102); return(-)", ""},
        {"top: i++; goto top;", "label(L%102); expr(post_inc(load_long(auto(-4)),1)); goto(L%102)",
         ""},
        {"goto a1; goto b1; b1: a1: ;", "goto(L%102); goto(L%103); label(L%103); label(L%102)", ""},
        // A label is a statement of its own: the if controls only the label.
        {"if (i) done: c = 1;",
         "if(load_long(auto(-4))){label(L%102)}; expr(assign(load_char(auto(-5)),1))", ""},
        {"lab : i;", "label(L%102); expr(load_long(auto(-4)))", ""},
        // A global name may be a label of the function.
        {"goto g; g: ;", "goto(L%102); label(L%102)", ""},
        // A label defined twice keeps its number and reports error 24.
        {"x1: x1: ;", "label(L%102); label(L%102)", "5:24"},
        // A goto to a local variable is dropped; so is a label named like one.
        {"goto i; c = 1;", "expr(assign(load_char(auto(-5)),1))", "5:24"},
        {"i: c = 1;", "expr(assign(load_char(auto(-5)),1))", "5:24"},
        // A goto without a name: nothing is consumed, the constant is a statement.
        {"goto 5;", "expr(5)", "5:7"},
        // A label name used as a value has no type.
        {"l2: l2;", "label(L%102); expr(-)", "5:20 5:4"},
    };
    check_statements(cases);
}

TEST(StatementTest, UndefinedLabelStaysInTheLocalTable) {
    std::string storage;
    run_in_function(globals + locals + "goto nowhere;\n}\n", [&storage] {
        std::string tree = format_stmt(parse_statement_list());
        symbol* label = find_symbol("nowhere", local_symbols);
        if (label != nullptr && label->type == nullptr) storage = std::to_string(label->storage);
        return tree;
    });
    EXPECT_EQ(storage, std::to_string(storage_undefined_label));
}

TEST(StatementTest, SwitchClauses) {
    const statement_case cases[] = {
        {"switch (i) { case 1: gf(1); case 2: case 3: gf(3); break; default: gf(0); }",
         "switch(load_long(auto(-4))){case(1){expr(call(gf,seq(1,-)))}; case(2){}; "
         "case(3){expr(call(gf,seq(3,-))); break}; default{expr(call(gf,seq(0,-)))}}",
         ""},
        {"switch (c) { }", "switch(load_char(auto(-5))){}", ""},
        // Enumeration and character constants as case values.
        {"switch (i) { case green: case 'a': ; }",
         "switch(load_long(auto(-4))){case(1){}; case(97){}}", ""},
        {"switch (i) { case 1: { gf(1); gf(2); } }",
         "switch(load_long(auto(-4))){case(1){expr(call(gf,seq(1,-))); expr(call(gf,seq(2,-)))}}",
         ""},
        {"switch (i) { default: switch (c) { case 1: break; } }",
         "switch(load_long(auto(-4))){default{switch(load_char(auto(-5))){case(1){break}}}}", ""},
        // A case value must be a constant.
        {"switch (i) { case i: ; }", "switch(load_long(auto(-4))){case(0){}}", "5:0"},
        // Tokens that begin no clause are skipped, each with error 22.
        {"switch (i) { i = 1; case 1: ; }", "switch(load_long(auto(-4))){case(1){}}",
         "5:22 5:22 5:22 5:22"},
        // case and default outside a switch are no statements.
        {"case", "expr(-)", "5:20"},
    };
    check_statements(cases);
}

TEST(StatementTest, DuplicateCaseLabels) {
    struct duplicate_case {
        const char* source;
        const char* console;
        const char* errors;
    };
    const duplicate_case cases[] = {
        {"switch (i) { default: ; default: ; }", " duplicate case label 0\n", "6:23"},
        // Equal values count also when statements stand between them.
        {"switch (i) { case 1: gf(); case 2: gf(); case 1: gf(); }", " duplicate case label 1\n",
         "6:23"},
        // The first clause that repeats an earlier one is reported, once.
        {"switch (i) { case 5: case 7: case 7: case 5: }", " duplicate case label 7\n", "6:23"},
        {"switch (i) { case 2: case 3: default: case 3: default: case 2: }",
         " duplicate case label 3\n", "6:23"},
        // Values are 16-bit: 65535 is -1.
        {"switch (i) { case 65535: ; case 65535: ; }", " duplicate case label -1\n", "6:23"},
        // A default clause and a case 0 are different.
        {"switch (i) { case 0: default: ; }", "", ""},
        // Separate switches have separate values.
        {"switch (i) { case 1: ; } switch (c) { case 1: ; }", "", ""},
        {"switch (i) { case 1: switch (c) { case 1: ; case 2: ; } case 2: ; }", "", ""},
    };
    for (const duplicate_case& c : cases) {
        testing::internal::CaptureStdout();
        body_run run = run_statements(globals + locals + c.source + "\n}\n");
        std::string console_text = testing::internal::GetCapturedStdout();
        EXPECT_EQ(console_text, c.console) << c.source;
        EXPECT_EQ(run.errors, c.errors) << c.source;
    }
}

TEST(StatementTest, TenThousandCasesWithOneDuplicate) {
    std::string body = "switch (i) {\n";
    for (int n = 0; n < 10000; ++n)
        body += "case " + std::to_string(n) + ": gf();\n";
    body += "case 9999: ;\n}\n";
    testing::internal::CaptureStdout();
    body_run run = run_statements(globals + locals + body + "}\n");
    std::string console_text = testing::internal::GetCapturedStdout();
    EXPECT_EQ(console_text, " duplicate case label 9999\n");
    EXPECT_EQ(run.error_count, 1);
}

TEST(StatementTest, ErrorRecovery) {
    const statement_case cases[] = {
        // A statement without an expression skips one token.
        {"+ i;", "expr(-); expr(load_long(auto(-4)))", "5:6 5:20"},
        {"while i; c;", "while(-){}; expr(load_long(auto(-4))); expr(load_char(auto(-5)))", "5:20"},
        {"while () c;", "while(-){expr(load_char(auto(-5)))}", "5:20"},
        {"if i; c;", "if(-){}; expr(load_long(auto(-4))); expr(load_char(auto(-5)))", "5:20"},
        {"if (i c;", "if(load_long(auto(-4))){expr(load_char(auto(-5)))}", "5:6"},
        {"do c; i;", "do{expr(load_char(auto(-5)))}while(-); expr(load_long(auto(-4)))", "5:21"},
        {"do c; while i;", "do{expr(load_char(auto(-5)))}while(-); expr(load_long(auto(-4)))",
         "5:6 5:20"},
        {"for (i; c) ;", "for(load_long(auto(-4));load_char(auto(-5));-){}", "5:6"},
        {"switch () { }", "switch(-){}", "5:20"},
        // A declaration in a nested block is no statement.
        {"{ int x; }", "expr(-); expr(-)", "5:20 5:4 5:6 5:20"},
        {"i = 1 c = 2;", "expr(assign(load_long(auto(-4)),1)); expr(assign(load_char(auto(-5)),2))",
         "5:6"},
        {"else i;", "expr(-); expr(load_long(auto(-4)))", "5:6 5:20"},
    };
    check_statements(cases);
}

// The statements that may go without an expression still need one inside
// parentheses they hold.
TEST(StatementTest, EmptyParentheses) {
    const statement_case cases[] = {
        {"return ();", "return(-)", "5:7"},
        {"for (();;) ;", "for(-;-;-){}", "5:7"},
        {"for (; i; ()) ;", "for(-;load_long(auto(-4));-){}", "5:7"},
        {"();", "expr(-)", "5:20 5:7"},
        {"if (()) ;", "if(-){}", "5:20 5:7"},
        {"return gf(,) + 1;", "return(add(call(gf,seq(-,seq(-,-))),1))", "5:7 5:7"},
        {"switch (gf(,1)) { }", "switch(call(gf,seq(1,seq(-,-)))){}", "5:7"},
    };
    check_statements(cases);
}

TEST(StatementTest, EndOfInputEndsEveryList) {
    struct end_case {
        const char* source;
        const char* tree;
        int16_t errors;
    };
    const end_case cases[] = {
        {"i = 1;\n", "expr(assign(load_long(auto(-4)),1))", 1},
        {"while (i) { c = 1;\n", "while(load_long(auto(-4))){expr(assign(load_char(auto(-5)),1))}",
         2},
        {"switch (i) { case 1: c = 1;\n",
         "switch(load_long(auto(-4))){case(1){expr(assign(load_char(auto(-5)),1))}}", 2},
        {"if (i) {{{\n", "if(load_long(auto(-4))){}", 4},
        {"i = (c +\n", "expr(assign(load_long(auto(-4)),load_char(auto(-5))))", 4},
    };
    for (const end_case& c : cases) {
        body_run run = run_statements(globals + locals + c.source);
        EXPECT_EQ(run.result, c.tree) << c.source;
        EXPECT_EQ(run.error_count, c.errors) << c.source;
    }
}

// n copies of the text, 50 to a line.
std::string repeated_lines(const std::string& text, int n) {
    std::string out;
    for (int k = 0; k < n; ++k) {
        out += text;
        if (k % 50 == 49 || k == n - 1) out += '\n';
    }
    return out;
}

// Nesting deeper than any program needs is refused before the parser's recursion
// can exhaust the stack; up to 499 levels are read as usual.
TEST(StatementTest, NestingLimits) {
    body_run run = run_statements(globals + locals + repeated_lines("(", 499) + "i" +
                                  repeated_lines(")", 499) + ";\n}\n");
    EXPECT_EQ(run.result, "expr(load_long(auto(-4)))");
    EXPECT_EQ(run.error_count, 0);
    // The innermost operand is refused (7); each of the 500 parenthesized levels
    // misses its ")" (6); the statement fails (20), skips i and misses its ";" (6);
    // then each ")" is a failed statement (20) followed by another ")" (6), except
    // the last one, which is followed by the ";".
    run = run_statements(globals + locals + repeated_lines("(", 500) + "i" +
                         repeated_lines(")", 500) + ";\n}\n");
    EXPECT_EQ(run.error_count, 1 + 500 + 2 + 500 + 499);

    run = run_statements(globals + locals + repeated_lines("{", 499) + "i;\n" +
                         repeated_lines("}", 499) + "}\n");
    EXPECT_EQ(run.result, "expr(load_long(auto(-4)))");
    EXPECT_EQ(run.errors, "");
    // At 500 levels the statements inside are skipped a token at a time.
    run = run_statements(globals + locals + repeated_lines("{", 500) + "i;\n" +
                         repeated_lines("}", 500) + "}\n");
    EXPECT_EQ(run.result, "");
    EXPECT_EQ(run.errors, "15:20 15:20");
}

// Whether a constant node is anywhere in the tree.
bool holds_constant(const expr_node* node) {
    if (node == nullptr) return false;
    return node->kind == node_const || holds_constant(node->left) || holds_constant(node->right);
}

// The statement's trees and their constant_free marks: each tree printed with a
// "free" after it when it is marked. A marked tree that holds a constant after all
// (which folding would wrongly pass over) prints as "WRONG".
std::string marked_trees(const stmt_node* s) {
    std::string out;
    const std::pair<const expr_node*, uint8_t> fields[] = {{s->init, constant_free_init},
                                                           {s->expr, constant_free_expr},
                                                           {s->step, constant_free_step}};
    for (const auto& [tree, mark] : fields) {
        if (tree == nullptr) continue;
        const bool marked = (s->constant_free & mark) != 0;
        if (!out.empty()) out += "; ";
        out += format_expr(tree);
        if (marked) out += holds_constant(tree) ? " WRONG" : " free";
    }
    return out;
}

// A tree is marked constant-free exactly when the parser made no constant for it,
// including the constants it makes itself: element sizes, member offsets, pointer
// distances, enumeration values, sizeof, the 0 that replaces a tree too tall.
TEST(StatementTest, TreesWithoutConstantsAreMarked) {
    struct mark_case {
        const char* source;  // one statement, on line 5
        const char* trees;   // marked_trees of the statement
    };
    const mark_case cases[] = {
        {"i = c;", "assign(load_long(auto(-4)),load_char(auto(-5))) free"},
        {"i = 1;", "assign(load_long(auto(-4)),1)"},
        {"return i - gf(i, c);",
         "sub(load_long(auto(-4)),call(gf,seq(load_char(auto(-5)),seq(load_long(auto(-4)),-)))) "
         "free"},
        {"p++;", "post_inc(load_long(auto(-56)),4) free"},
        {"p = p + i;",
         "assign(load_long(auto(-56)),add(load_long(auto(-56)),mul(4,load_long(auto(-4)))))"},
        {"i = p - q;",
         "assign(load_long(auto(-4)),div(sub(load_long(auto(-56)),load_long(auto(-60))),4))"},
        {"i = a[c];",
         "assign(load_long(auto(-4)),load_long(add(mul(4,load_char(auto(-5))),auto(-52))))"},
        {"i = *p;", "assign(load_long(auto(-4)),load_long(load_long(auto(-56)))) free"},
        {"h = ps->b;", "assign(load_short(auto(-8)),load_short(add(load_long(auto(-76)),2)))"},
        {"i = col == green;", "assign(load_long(auto(-4)),eq(load_short(col),1))"},
        {"i = sizeof(struct s);", "assign(load_long(auto(-4)),8)"},
        {"cp = \"s\";", "assign(load_long(auto(-64)),L%102) free"},
        {"i = -c;", "assign(load_long(auto(-4)),neg(load_char(auto(-5)))) free"},
        {"if (i < c) ;", "lt(load_long(auto(-4)),load_char(auto(-5))) free"},
        {"while (i < 10) ;", "lt(load_long(auto(-4)),10)"},
        {"switch (c) { }", "load_char(auto(-5)) free"},
        // Each of the three parts of a for has its own mark.
        {"for (i = c; i < 10; p++) ;",
         "assign(load_long(auto(-4)),load_char(auto(-5))) free; lt(load_long(auto(-4)),10); "
         "post_inc(load_long(auto(-56)),4) free"},
        {"for (i = 0; p; i += c) ;",
         "assign(load_long(auto(-4)),0); load_long(auto(-56)) free; "
         "add_assign(load_long(auto(-4)),load_char(auto(-5))) free"},
    };
    for (const mark_case& c : cases) {
        body_run run = run_in_function(globals + locals + c.source + "\n}\n",
                                       [] { return marked_trees(parse_statement()); });
        EXPECT_EQ(run.result, c.trees) << "statement: " << c.source;
        EXPECT_EQ(run.errors, "") << "statement: " << c.source;
    }
    // A tree too tall for the later passes is replaced by the constant 0.
    body_run run =
        run_in_function(globals + locals + "i = c" + repeated_lines(" + c", 2000) + ";\n}\n",
                        [] { return marked_trees(parse_statement()); });
    EXPECT_EQ(run.result, "0");
}

TEST(TreePrinterTest, LeavesAndOperands) {
    reset_pools();
    const pool_scope in_function(local_pool);
    expr_node* step =
        new_node(node_post_dec,
                 new_node(node_load_short, new_value_node(node_auto_addr, 10), nullptr), nullptr);
    step->value = 2;
    expr_node* tree = new_node(
        node_call, new_name_node("f"),
        new_node(node_seq, new_value_node(node_register, 11),
                 new_node(node_seq, step,
                          new_node(node_seq, new_value_node(node_label_addr, 7), nullptr))));
    EXPECT_EQ(format_expr(tree),
              "call(f,seq(reg(11),seq(post_dec(load_short(auto(10)),2),seq(L%7,-))))");
    EXPECT_EQ(format_expr(nullptr), "-");
    EXPECT_EQ(format_expr(new_node(node_compl, new_value_node(node_const, -1), nullptr)),
              "compl(-1)");
    EXPECT_EQ(format_expr(new_node(node_le_unsigned, nullptr, new_value_node(node_const, 0))),
              "le_unsigned(-,0)");
    reset_pools();
}

}  // namespace
