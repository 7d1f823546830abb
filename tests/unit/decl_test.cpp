// Declarations: type descriptors and their alignment, declarators and their sizes,
// the layout of globals, locals and members, constants, type names, and the texts
// of the symbol-table listing.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "decl/decl.h"
#include "driver/driver.h"
#include "lexer/lexer.h"
#include "output/output.h"

namespace {

// Reads a temporary file from the given position to its end.
std::string read_from(FILE* file, long& position) {
    // The stream is both written and read, so pending writes are flushed before seeking back to
    // the unread part.
    std::fflush(file);
    std::fseek(file, position, SEEK_SET);
    std::string text;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        text.append(buffer, n);
    // Records where reading stopped, so that the next call returns only text written after this
    // point.
    position = std::ftell(file);
    return text;
}

// Each test compiles a piece of source text read through the real scanner; the
// assembly file and the listing go to temporary files that the test reads back.
struct DeclTest : testing::Test {
    FILE* source = nullptr;
    FILE* asm_out = nullptr;
    FILE* listing_out = nullptr;
    // Offsets in the two temporary files up to which the text has already been returned by
    // take_asm and take_listing.
    long asm_read = 0;
    long listing_read = 0;

    // Pools, writer state and declaration state are reset before the writers are attached, so that
    // each test starts with empty symbol tables and fresh temporary files.
    void SetUp() override {
        reset_pools();
        reset_writer_state();
        reset_declaration_state();
        asm_out = std::tmpfile();
        listing_out = std::tmpfile();
        attach_writer(asm_file, asm_out);
        attach_writer(listing_file, listing_out);
    }
    void TearDown() override {
        close_writer(asm_file);
        close_writer(listing_file);
        if (source != nullptr) std::fclose(source);
        // source_file is cleared after the temporary source is closed, so the scanner keeps no
        // pointer to a closed stream.
        source_file = nullptr;
        reset_pools();
    }

    // Replaces any earlier source, then resets the source state before the first next_char.
    // next_char followed by next_token primes the scanner, so current_token holds the text's first
    // token when the function returns.
    void scan(const char* text) {
        if (source != nullptr) std::fclose(source);
        source = std::tmpfile();
        std::fputs(text, source);
        std::rewind(source);
        source_file = source;
        reset_source_state();
        next_char();
        next_token();
    }

    // What was written to the assembly file or the listing since the last call.
    std::string take_asm() {
        // The writer keeps its own buffer, so it is flushed before the file is read back.
        flush_writer(asm_file);
        return read_from(asm_out, asm_read);
    }
    std::string take_listing() {
        flush_writer(listing_file);
        return read_from(listing_out, listing_read);
    }

    // Reads to the end of the input, so that every line is listed with its errors,
    // and returns the error lines of the listing.
    std::string listed_errors() {
        // Reading to end of file forces the last lines into the listing together with their error
        // lines. Each " *** error" is then copied through its newline. For example, "...\n ***
        // error 6\n" yields " *** error 6\n".
        while (current_token != tok_eof)
            next_token();
        std::string listing = take_listing();
        std::string errors;
        for (size_t at = listing.find(" *** error"); at != std::string::npos;
             at = listing.find(" *** error", at + 1)) {
            errors += listing.substr(at, listing.find('\n', at) + 1 - at);
        }
        return errors;
    }

    std::string type_text(const type_desc* type) {
        // Pending listing text is discarded first, so only print_type's output is returned.
        // symbol_line does the same for print_symbol.
        take_listing();
        print_type(type);
        return take_listing();
    }

    std::string symbol_line(const symbol* s, int16_t depth) {
        take_listing();
        print_symbol(s, depth);
        return take_listing();
    }
};

// The sizes along a type's chain of derived types, outermost first: "40,4,1".
std::string chain_sizes(const type_desc* type) {
    // Follows target to the end of the chain. For "char *x[10]", array 40 → pointer 4 → char 1
    // gives "40,4,1".
    std::string sizes;
    for (; type != nullptr; type = type->target) {
        if (!sizes.empty()) sizes += ",";
        sizes += std::to_string(type->size);
    }
    return sizes;
}

symbol* named(const symbol_list& list, const char* name) {
    return find_symbol(name, list);
}

// ---- Type descriptors ---------------------------------------------------------------

TEST_F(DeclTest, BuiltInDescriptors) {
    // int_type has kind ty_long, so int is a 4-byte type. string_type is a pointer marked no_load
    // that targets char_type.
    struct Case {
        const type_desc* type;
        int16_t kind;
        uint8_t no_load;
        int32_t size;
        const type_desc* target;
    };
    const Case cases[] = {
        {&int_type, ty_long, 0, 4, nullptr},
        {&char_type, ty_char, 0, 1, nullptr},
        {&string_type, ty_pointer, 1, 4, &char_type},
        {&implicit_function_type, ty_function, 1, 0, &int_type},
        {&enum_constant_type, ty_long, 1, 4, nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.type->kind, c.kind);
        EXPECT_EQ(c.type->no_load, c.no_load);
        EXPECT_EQ(c.type->size, c.size);
        EXPECT_EQ(c.type->target, c.target);
        EXPECT_EQ(c.type->members.head, nullptr);
    }
    EXPECT_STREQ(enum_constant_type.tag_name, "stdconst");
    EXPECT_EQ(int_type.tag_name, nullptr);
}

TEST_F(DeclTest, NewTypeIsFreshAndBare) {
    type_desc* a = new_type(ty_short, -2);
    type_desc* b = new_type(ty_short, -2);
    EXPECT_NE(a, b);
    // Shows that new_type takes the size without checking it, and that a pointer made from it is
    // fresh, loadable and 4 bytes.
    EXPECT_EQ(a->size, -2);  // sign-extended from 16 bits
    EXPECT_EQ(a->no_load, 0);
    EXPECT_EQ(a->target, nullptr);
    EXPECT_EQ(a->tag_name, nullptr);
    type_desc* p = new_pointer_type(a);
    EXPECT_EQ(p->kind, ty_pointer);
    EXPECT_EQ(p->size, 4);
    EXPECT_EQ(p->no_load, 0);
    EXPECT_EQ(p->target, a);
}

// Only char and arrays of char align to 1, and so does a function declaration. Other arrays take
// their element's alignment, while a struct or union holding just a char still aligns to 2.
TEST_F(DeclTest, AlignmentFollowsArraysToTheirElement) {
    struct Case {
        const char* declaration;
        int16_t alignment;
    };
    const Case cases[] = {
        {"char x;", 1},
        {"short x;", 2},
        {"int x;", 2},
        {"long x;", 2},
        {"float x;", 2},
        {"double x;", 2},
        {"unsigned x;", 2},
        {"char *x;", 2},
        {"char x[3][5];", 1},
        {"short x[7];", 2},
        {"char *x[3];", 2},
        {"struct { char c; } x;", 2},
        {"union { char c; } x;", 2},
        {"enum e { k } x;", 2},
        {"enum { j } x;", 2},
        {"x();", 1},
        {"char (x[2])[3];", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.declaration);
        scan(c.declaration);
        parse_specifiers(global_symbols);
        parse_declarator();
        EXPECT_EQ(type_alignment(current_type), c.alignment);
        // Pools are reset between cases, as in SetUp, so that declarations from one case do not
        // reach the next.
        reset_pools();
    }
}

// ---- Declarators --------------------------------------------------------------------

TEST_F(DeclTest, DeclaratorsBuildTypesAsInC) {
    struct Case {
        const char* declaration;
        const char* type;
        const char* sizes;
    };
    // A worked case: in "int (*(*x)())[4]" the chain is pointer 4, function 0, pointer 4, array 16
    // (4 × 4), long 4. With no type word, x[2][3][4] is int: 4 × 4 = 16, × 3 = 48, × 2 = 96. Empty
    // brackets give size 0.
    const Case cases[] = {
        {"int x;", "Long", "4"},
        {"long x;", "Long", "4"},
        {"unsigned int x;", "unsigned long", "4"},
        {"char *x[10];", "Array of Pointer to Char", "40,4,1"},
        {"char (*x)[10];", "Pointer to Array of Char", "4,10,1"},
        {"int x[3][4];", "Array of Array of Long", "48,16,4"},
        {"char x[];", "Array of Char", "0,1"},
        {"int x[][3];", "Array of Array of Long", "0,12,4"},
        {"int (*x)();", "Pointer to Function returning Long", "4,0,4"},
        {"int *(*x)[3];", "Pointer to Array of Pointer to Long", "4,12,4,4"},
        {"int (x)[3];", "Array of Long", "12,4"},
        {"int (x[2])[3];", "Array of Array of Long", "24,12,4"},
        {"int ((x[2])[3]);", "Array of Array of Long", "24,12,4"},
        {"int *(x[2]);", "Array of Pointer to Long", "8,4,4"},
        {"int (*(x)[3]);", "Array of Pointer to Long", "12,4,4"},
        {"char (*(*x)[2])[5];", "Pointer to Array of Pointer to Array of Char", "4,8,4,5,1"},
        {"short (*x[3])();", "Array of Pointer to Function returning Short", "12,4,0,2"},
        {"int (*(*x)())[4];", "Pointer to Function returning Pointer to Array of Long",
         "4,0,4,16,4"},
        {"x[2][3][4];", "Array of Array of Array of Long", "96,48,16,4"},
        {"struct { char c; long l; } x[2];", "Array of struct <no name> ", "12,6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.declaration);
        scan(c.declaration);
        parse_specifiers(global_symbols);
        // Cleared so that the assertion shows parse_declarator set the name itself.
        declarator_name = nullptr;
        parse_declarator();
        ASSERT_NE(declarator_name, nullptr);
        EXPECT_STREQ(declarator_name, "x");
        EXPECT_EQ(type_text(current_type), c.type);
        EXPECT_EQ(chain_sizes(current_type), c.sizes);
        EXPECT_EQ(current_token, tok_semicolon);
        reset_pools();
    }
}

TEST_F(DeclTest, FunctionSuffixTellsDefinitionFromDeclaration) {
    struct Case {
        const char* text;
        int16_t kind;
        int16_t next;  // the token left current
    };
    // After a parameter list, a brace or the start of old-style parameter declarations makes a
    // definition. In "(*f)() {" the declarator is a pointer, so its kind stays ty_pointer.
    const Case cases[] = {
        {"f();", ty_function, tok_semicolon},
        {"f() {", ty_function_def, tok_open_brace},
        {"f(a, b) int a;", ty_function_def, tok_ident},  // the names are left unread
        {"(*f)() {", ty_pointer, tok_open_brace},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        scan(c.text);
        parse_specifiers(global_symbols);
        parse_declarator();
        EXPECT_EQ(current_type->kind, c.kind);
        EXPECT_EQ(current_token, c.next);
        reset_pools();
    }
}

TEST_F(DeclTest, TypeNamesForCastsAndSizeof) {
    struct Case {
        const char* text;
        const char* type;  // null: no type results, and nothing is read
        int32_t size;
    };
    const Case cases[] = {
        {"int *)", "Pointer to Long", 4},
        {"*)", "Pointer to Long", 4},  // no type word: an int
        {"(*)())", "Pointer to Function returning Long", 4},
        {"x)", "Long", 4},  // a name declares an int
        {"char [6])", "Array of Char", 6},
        {"unsigned)", "unsigned long", 4},
        {")", nullptr, 0},
        {"void)", nullptr, 0},
        {"3)", nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        scan(c.text);
        // Kept so that the cases without a type can show that parse_type_name consumed nothing.
        const int16_t first = current_token;
        const type_desc* type = parse_type_name();
        if (c.type == nullptr) {
            EXPECT_EQ(type, nullptr);
            EXPECT_EQ(current_token, first);
        } else {
            ASSERT_NE(type, nullptr);
            EXPECT_EQ(type_text(type), c.type);
            EXPECT_EQ(type->size, c.size);
            EXPECT_EQ(current_token, tok_close_paren);
        }
        reset_pools();
    }
}

TEST_F(DeclTest, EnumerationInATypeNameGoesToTheCurrentScope) {
    // At file level the constants of an enumeration in a type name are global; in
    // a function body (a sizeof in a statement) they are the function's own and are
    // listed with its local table.
    scan("enum { p, q })\nf() { sizeof(enum { r }); }\n");
    // The enumeration yields a descriptor of kind ty_short. Its constants count from 0, so q is 1.
    const type_desc* type = parse_type_name();
    EXPECT_EQ(type->kind, ty_short);
    EXPECT_EQ(named(global_symbols, "q")->value, 1);
    // Steps past the closing parenthesis, so the declarations begin at f.
    next_token();
    take_listing();
    // Whatever is printed to standard output while the function is read is captured and then
    // dropped.
    testing::internal::CaptureStdout();
    parse_declarations(decl_file);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(named(global_symbols, "r"), nullptr);
    const std::string listing = take_listing();
    EXPECT_NE(listing.find("*** local symbol table ***\n\nr          =000000 Constant    Long\n\n"),
              std::string::npos)
        << listing;
}

// ---- Constants ------------------------------------------------------------------------

TEST_F(DeclTest, ReadConstantTakesOneTokenAndItsLow16Bits) {
    struct Case {
        const char* text;
        int16_t value;
        const char* errors;
    };
    // Only the low 16 bits are kept: 40000 − 65536 = −25536. The second enumerator, green, reads
    // as 1. An undeclared name, a variable, a bare minus and a string each give 0 along with their
    // listed error.
    const Case cases[] = {
        {"5 ;", 5, ""},
        {"40000 ;", -25536, ""},
        {"'a' ;", 97, ""},
        {"green ;", 1, ""},
        {"nosuch ;", 0, " *** error 4\n"},
        {"g ;", 0, " *** error 0\n"},  // a variable is no constant
        {"- ;", 0, " *** error 0\n"},  // no sign: the - alone is taken
        {"\"s\" ;", 0, " *** error 0\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The lone ; stops the declarations before the case's text.
        const std::string text = std::string("int g; enum { red, green }; ;\n") + c.text + "\n";
        scan(text.c_str());
        parse_declarations(decl_file);
        // Steps over the lone semicolon that ended the declarations, so read_constant starts at
        // the case's text.
        next_token();
        EXPECT_EQ(read_constant(), c.value);
        EXPECT_EQ(current_token, tok_semicolon);
        EXPECT_EQ(listed_errors(), c.errors);
        reset_pools();
    }
}

// ---- Layout -----------------------------------------------------------------------------

TEST_F(DeclTest, GlobalsArePaddedToEvenOffsets) {
    // The offsets run a = 0, b = 4, c = 8. Then c's single byte is padded with "byte 0" so that d
    // starts at the even offset 10, and d's 4 bytes end the data at 14.
    scan("int a, b;\nchar c; int d;\n");
    parse_declarations(decl_file);
    struct Expect {
        const char* name;
        int32_t value;
    };
    for (const Expect e : {Expect{"a", 0}, {"b", 4}, {"c", 8}, {"d", 10}}) {
        EXPECT_EQ(named(global_symbols, e.name)->value, e.value) << e.name;
        EXPECT_EQ(named(global_symbols, e.name)->storage, storage_global);
    }
    EXPECT_EQ(data_offset, 14);
    end_data_line();
    EXPECT_EQ(
        take_asm(),
        "\tdata\t2\na:\n\tspace\t4\nb:\n\tspace\t4\nc:\n\tspace\t1\n\tbyte\t0\nd:\n\tspace\t4\n");
}

TEST_F(DeclTest, LocalsLieBelowTheFramePointer) {
    // While in_function lives, local_pool is the selected pool, as checked in
    // LocalDeclarationsOfOtherClasses.
    const pool_scope in_function(local_pool);
    // Offsets grow downward and are rounded to even for anything but char. a takes −4, c takes −5,
    // and b needs −9 rounded down to −10. s is 3 chars at −13, and h needs −15 rounded down to
    // −16, which sets the frame size.
    scan("int a; char c; int b; char s[3]; short h; x = 1;");
    parse_declarations(decl_block);
    struct Expect {
        const char* name;
        int32_t value;
    };
    for (const Expect e : {Expect{"a", -4}, {"c", -5}, {"b", -10}, {"s", -13}, {"h", -16}}) {
        EXPECT_EQ(named(local_symbols, e.name)->value, e.value) << e.name;
        EXPECT_EQ(named(local_symbols, e.name)->storage, storage_auto);
    }
    EXPECT_EQ(frame_size, 16);
    EXPECT_EQ(current_token, tok_ident);  // the statements begin with x
    EXPECT_EQ(take_asm(), "");
}

// Without data to write there is no end check after a local: a missing comma still
// declares both names, and an initializer's = is passed over and its value left to
// the statements.
TEST_F(DeclTest, LocalDeclaratorsRecoverAfterAMissingComma) {
    const pool_scope in_function(local_pool);
    // The missing comma gives one error 6 and b still gets −8. The "= 0" gives another, i gets
    // −12, and the 0 is left as the current token.
    scan("int a b; int i = 0;\n");
    parse_declarations(decl_block);
    EXPECT_EQ(named(local_symbols, "a")->value, -4);
    EXPECT_EQ(named(local_symbols, "b")->value, -8);
    EXPECT_EQ(named(local_symbols, "i")->value, -12);
    EXPECT_EQ(frame_size, 12);
    EXPECT_EQ(current_token, tok_int_const);
    EXPECT_EQ(listed_errors(), " *** error 6\n *** error 6\n");
}

TEST_F(DeclTest, LocalDeclarationsOfOtherClasses) {
    const pool_scope in_function(local_pool);
    const int32_t first_label = label_counter;
    // f is external and takes no frame space. s takes the next label number and 1 byte of data.
    // extern e is entered in the global table only. register r is laid out like an auto variable
    // at −8, just after n.
    scan("int n; int f(); static char s; extern int e; register int r; x;");
    parse_declarations(decl_block);
    const symbol* f = named(local_symbols, "f");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->storage, storage_external);  // a function: no frame space
    const symbol* s = named(local_symbols, "s");
    EXPECT_EQ(s->storage, storage_static);
    EXPECT_EQ(s->value, first_label);
    EXPECT_EQ(named(local_symbols, "e"), nullptr);
    EXPECT_EQ(named(global_symbols, "e")->storage, storage_external);
    EXPECT_EQ(named(local_symbols, "r")->value, -8);
    EXPECT_EQ(frame_size, 8);
    EXPECT_EQ(data_offset, 1);
    EXPECT_EQ(&selected_pool(), &local_pool);
    end_data_line();
    EXPECT_EQ(take_asm(), "\tdata\t2\nL%" + std::to_string(first_label) + ":\n\tspace\t1\n");
}

TEST_F(DeclTest, MembersOfStructuresAndUnions) {
    scan(
        "struct s { char c; long l; short h; };\n"
        "union u { char c; long l; };\n"
        "struct t { char a, *p; char b; union u in; };\n");
    parse_declarations(decl_file);
    struct Expect {
        const char* tag;
        int32_t size;
        const char* offsets;
    };
    const Expect expects[] = {
        {"s", 8, "c=0 l=2 h=6 "},
        {"u", 4, "c=0 l=0 "},
        {"t", 12, "a=0 p=2 b=6 in=8 "},
    };
    for (const Expect& e : expects) {
        const symbol* tag = named(tag_table, e.tag);
        ASSERT_NE(tag, nullptr);
        EXPECT_EQ(tag->storage, storage_type);
        EXPECT_EQ(tag->type->size, e.size) << e.tag;
        EXPECT_EQ(tag->type->no_load, 1);
        EXPECT_EQ(tag->type->tag_name, tag->name);
        std::string offsets;
        for (const symbol* m = tag->type->members.head; m != nullptr; m = m->next) {
            EXPECT_EQ(m->storage, storage_member);
            offsets += std::string(m->name) + "=" + std::to_string(m->value) + " ";
        }
        EXPECT_EQ(offsets, e.offsets) << e.tag;
    }
    // Declaring tags alone reserves no data and writes no assembly.
    EXPECT_EQ(data_offset, 0);
    EXPECT_EQ(take_asm(), "");
}

// A member that must lie at an even address makes the size even, so that arrays of
// the aggregate and pointers stepped over it keep that member at even addresses.
TEST_F(DeclTest, AggregatesWithAnEvenMemberHaveAnEvenSize) {
    struct Case {
        const char* declaration;
        int32_t size;
    };
    // {long; char} has 5 bytes and is rounded to 6. Three chars stay at 3 because no member needs
    // an even address. A union of char[5] and long is rounded to 6, and an array of three 6-byte
    // structs is 18.
    const Case cases[] = {
        {"struct { long v; char tag; } x;", 6},
        {"struct { short s; char c; } x;", 4},
        {"struct { char a; char *p; char b; } x;", 8},
        {"struct { char a, b, c; } x;", 3},
        {"struct { char a[5]; } x;", 5},
        {"struct { char a; struct { char b; } in; } x;", 4},
        {"struct { char k; enum { e0 } e; char d; } x;", 6},
        {"union { char c[3]; short s; } x;", 4},
        {"union { char c[3]; char d; } x;", 3},
        {"union { char c[5]; long l; } x;", 6},
        {"struct { long v; char tag; } x[3];", 18},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.declaration);
        scan(c.declaration);
        parse_specifiers(global_symbols);
        parse_declarator();
        EXPECT_EQ(current_type->size, c.size);
        reset_pools();
    }
}

TEST_F(DeclTest, TagsDeclaredInAFunctionOutliveIt) {
    {
        const pool_scope in_function(local_pool);
        // pt holds x, a long at 0, and d, a 2-byte enum at 4, so here takes 6 bytes at −6. dir's
        // constants are listed among pt's members, while the tag dir itself goes to tag_table.
        scan("struct pt { int x; enum dir { up, down } d; } here; enum e { k } v; x;");
        parse_declarations(decl_block);
        EXPECT_EQ(named(local_symbols, "here")->value, -6);
        EXPECT_EQ(named(local_symbols, "k")->storage, storage_constant);
        // Anything release_local_pool prints to standard output is captured and dropped. The tags
        // are then listed after the local pool has been released.
        testing::internal::CaptureStdout();
        release_local_pool();
        testing::internal::GetCapturedStdout();
    }
    take_listing();
    print_symbol_list(tag_table, 0);
    EXPECT_EQ(take_listing(),
              "pt         =000000 Type        struct pt \n"
              "    x          =000000 Member      Long\n"
              "    up         =000000 Constant    Long\n"
              "    down       =000001 Constant    Long\n"
              "    d          =000004 Member      enum dir \n"
              "dir        =000000 Type        enum dir \n"
              "e          =000000 Type        enum e \n");
}

TEST_F(DeclTest, TagsAreSharedAndSelfReferenceWorks) {
    // node is 8 bytes: a 4-byte int and a 4-byte pointer. The member next points back to the same
    // descriptor that a and b use.
    scan("struct node { int v; struct node *next; } a; struct node b;");
    parse_declarations(decl_file);
    const type_desc* node = named(tag_table, "node")->type;
    EXPECT_EQ(named(global_symbols, "a")->type, node);
    EXPECT_EQ(named(global_symbols, "b")->type, node);
    EXPECT_EQ(named(node->members, "next")->type->target, node);
    EXPECT_EQ(node->size, 8);
}

TEST_F(DeclTest, TagUsedWithoutBody) {
    // A tag with no body gives error 9 and a bare descriptor that is never entered in tag_table.
    // The struct has size 0 and is not marked no_load.
    scan("struct t *p; enum f g;");
    parse_declarations(decl_file);
    EXPECT_EQ(tag_table.head, nullptr);  // neither tag is remembered
    const type_desc* t = named(global_symbols, "p")->type->target;
    EXPECT_EQ(t->kind, ty_struct);
    EXPECT_EQ(t->size, 0);
    EXPECT_EQ(t->no_load, 0);
    EXPECT_EQ(named(global_symbols, "g")->type->kind, ty_enum);
    EXPECT_EQ(listed_errors(), " *** error 9\n *** error 9\n");
}

// Nesting far deeper than the stack could follow is refused; what lies inside the
// limit is still read. The texts are split into lines, as a source file would be.
TEST_F(DeclTest, DeepNestingEnds) {
    // Far deeper than the stack could follow. A newline every 40 pieces keeps the source in lines.
    // The y case checks only that y is declared, not its type.
    const int depth = 200000;
    auto repeat = [](const char* piece, int times) {
        std::string text;
        for (int i = 0; i < times; ++i) {
            text += piece;
            if (i % 40 == 39) text += "\n";
        }
        return text;
    };
    struct Case {
        std::string text;
        const char* name;  // declared in spite of the nesting
        const char* type;
    };
    const Case cases[] = {
        {"int " + repeat("(", depth) + "x" + repeat(")", depth) + ";\n", "x", "Long"},
        {"int " + repeat("*(", depth) + "y" + repeat(")", depth) + ";\n", "y", nullptr},
        {repeat("struct { ", depth) + repeat("} ", depth) + "s;\nint after;\n", "after", "Long"},
        {"char a" + repeat("[1]", depth) + " = " + repeat("{", depth) + repeat("}", depth) +
             ";\nint after;\n",
         "after", "Long"},
    };
    for (const Case& c : cases) {
        scan(c.text.c_str());
        // Reads the whole text as a file would be read, so each case must come back to end of file
        // with errors counted.
        parse_external_declarations();
        EXPECT_EQ(current_token, tok_eof);
        EXPECT_NE(error_count, 0);
        const symbol* s = named(global_symbols, c.name);
        ASSERT_NE(s, nullptr) << c.name;
        if (c.type != nullptr) {
            EXPECT_EQ(type_text(s->type), c.type);
        }
        reset_pools();
    }
}

// ---- Listing -----------------------------------------------------------------------------

TEST_F(DeclTest, StorageClassTexts) {
    const char* const texts[] = {"Static      ", "Auto        ", "Global      ",
                                 "External    ", "Type        ", "Constant    ",
                                 "Member      ", "Label",        "Undefined label"};
    // The texts are indexed by the storage value itself, so they line up only from storage_static
    // at 0. Most are padded to 12 columns, while the two label texts are not. Values outside the
    // range print nothing.
    for (int16_t storage = storage_static; storage <= storage_undefined_label; ++storage) {
        take_listing();
        print_storage_class(storage);
        EXPECT_EQ(take_listing(), texts[storage]);
    }
    for (int16_t storage : {-1, 9, 100}) {
        print_storage_class(storage);
        EXPECT_EQ(take_listing(), "");
    }
}

TEST_F(DeclTest, TypeTexts) {
    // A ty_pointer marked no_load prints as "Array of". Tagged aggregates print their tag followed
    // by a space, and an untagged one prints "<no name>". Kind 12 and a null type print nothing.
    type_desc* structure = new_type(ty_struct, 0);
    structure->tag_name = "point";
    type_desc* anonymous = new_type(ty_union, 4);
    type_desc* colours = new_type(ty_enum, 2);
    colours->tag_name = "colour";
    type_desc* array = new_type(ty_pointer, 12);
    array->no_load = 1;
    array->target = new_pointer_type(structure);
    type_desc* function = new_type(ty_function_def, 0);
    function->target = new_pointer_type(new_type(ty_double, 8));
    struct Case {
        const type_desc* type;
        const char* text;
    };
    const Case cases[] = {
        {new_type(ty_char, 1), "Char"},
        {new_type(ty_short, 2), "Short"},
        {new_type(ty_long, 4), "Long"},
        {new_type(ty_float, 4), "Float"},
        {new_type(ty_double, 8), "Double"},
        {new_type(ty_unsigned, 4), "unsigned long"},
        {structure, "struct point "},
        {anonymous, "union <no name> "},
        {colours, "enum colour "},
        {array, "Array of Pointer to struct point "},
        {function, "Function returning Pointer to Double"},
        {&implicit_function_type, "Function returning Long"},
        {&string_type, "Array of Char"},
        {new_type(12, 0), ""},
        {nullptr, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(type_text(c.type), c.text);
}

TEST_F(DeclTest, SymbolLines) {
    type_desc* pointer = new_pointer_type(new_type(ty_char, 1));
    struct Case {
        const char* name;
        int16_t storage;
        int32_t value;
        const type_desc* type;
        int16_t depth;
        const char* line;
        const char* global;
    };
    // The name is padded to 10 columns before " =", and the value is printed in six hex digits. −4
    // shows as 00fffc, its low 16 bits, while 70000 shows as 011170. Each depth level adds 4
    // spaces. Global and external symbols also write a global line to the assembly.
    const Case cases[] = {
        {"buf", storage_global, 0x1234, pointer, 0,
         "buf        =001234 Global      Pointer to Char\n", "\tglobal\tbuf\n"},
        {"ext", storage_external, 0, &implicit_function_type, 0,
         "ext        =000000 External    Function returning Long\n", "\tglobal\text\n"},
        {"loc", storage_auto, -4, &int_type, 0, "loc        =00fffc Auto        Long\n", ""},
        // A label number is shown whole: it does not wrap above 65535.
        {"st", storage_static, 70000, &int_type, 0, "st         =011170 Static      Long\n", ""},
        {"m", storage_member, 6, &char_type, 1, "    m          =000006 Member      Char\n", ""},
        {"a_rather_long_name", storage_global, 2, &int_type, 0,
         "a_rather_long_name =000002 Global      Long\n", "\tglobal\ta_rather_long_name\n"},
        {"exactlyten", storage_constant, 3, &enum_constant_type, 0,
         "exactlyten =000003 Constant    Long\n", ""},
        {"out", storage_label, 12, nullptr, 0, "out        =00000c Label\n", ""},
        {"lost", storage_undefined_label, 13, nullptr, 2,
         "        lost       =00000d Undefined label\n", ""},
    };
    for (const Case& c : cases) {
        // The braces zero the fields that are not set. const_cast is needed because the symbol's
        // type field is not const.
        symbol s{};
        s.name = c.name;
        s.storage = c.storage;
        s.value = c.value;
        s.type = const_cast<type_desc*>(c.type);
        take_asm();
        EXPECT_EQ(symbol_line(&s, c.depth), c.line);
        EXPECT_EQ(take_asm(), c.global);
    }
}

// Symbol lines are put together in the listing's buffer, and the `global` lines in
// the assembly file's. A line whose name or tag name meets the end of the buffer,
// at each place near it, continues in the next buffer with its columns in place.
TEST_F(DeclTest, SymbolLinesRunOnAcrossTheBufferEnd) {
    const std::string letters = "abcdefghijklmnopqrstuvwxyz";
    type_desc* tagged = new_type(ty_struct, 4);
    for (size_t left = 0; left <= 40; ++left) {
        // Lengths around 8 to 10 cover names that fill or pass the 10-column field. Even lengths
        // use the tagged struct, so that its 9-letter tag also crosses the buffer end.
        for (size_t length : {1, 7, 8, 9, 10, 16, 17, 20}) {
            const std::string name = letters.substr(0, length);
            const std::string tag = letters.substr(length, 9);
            tagged->tag_name = tag.c_str();
            symbol s{};
            s.name = name.c_str();
            s.storage = storage_global;
            s.value = 0x2a;
            s.type = length % 2 == 0 ? tagged : &int_type;
            take_listing();
            take_asm();
            // Both buffers are filled up to `left` characters before their end.
            const std::string filler(sizeof listing_file.buffer - left, '-');
            put_text(listing_file, filler);
            put_text(asm_file, filler);
            print_symbol(&s, 0);
            const std::string line = name + std::string(length < 10 ? 10 - length : 0, ' ') +
                                     " =00002a Global      " +
                                     (length % 2 == 0 ? "struct " + tag + " " : std::string("Long")) +
                                     "\n";
            const std::string listing = take_listing();
            const std::string assembly = take_asm();
            ASSERT_TRUE(listing.starts_with(filler) && assembly.starts_with(filler));
            EXPECT_EQ(listing.substr(filler.size()), line) << left << " characters left";
            EXPECT_EQ(assembly.substr(filler.size()), "\tglobal\t" + name + "\n")
                << left << " characters left";
        }
    }
}

TEST_F(DeclTest, OnlyTagsShowTheirMembers) {
    // pair has a char at 0 and a short at 2, so its size is 4 and q follows at 4. Variables list
    // only their type, while the tag list indents the members beneath pair.
    scan("struct pair { char a; short b; } p; union { int i; } q;");
    parse_declarations(decl_file);
    take_listing();
    take_asm();
    print_symbol_list(global_symbols, 0);
    EXPECT_EQ(take_listing(),
              "p          =000000 Global      struct pair \n"
              "q          =000004 Global      union <no name> \n");
    EXPECT_EQ(take_asm(), "\tglobal\tp\n\tglobal\tq\n");
    print_symbol_list(tag_table, 0);
    EXPECT_EQ(take_listing(),
              "pair       =000000 Type        struct pair \n"
              "    a          =000000 Member      Char\n"
              "    b          =000002 Member      Short\n");
    EXPECT_EQ(take_asm(), "");
}

}  // namespace
