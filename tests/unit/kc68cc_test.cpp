// The command line of kc68cc: what each form of option and input becomes, and the
// command lines that are refused before anything is built.
#include "kc68cc/kc68cc.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The outcome of one call to parse_options: whether it accepted the command line, the options it
// filled in and the error text it gave.
struct parsed {
    bool ok;
    driver_options options;
    std::string error;
};

// The arguments are taken by value, so the program name can be put in front as the first argument,
// as on a real command line. The caller's list stays as it was.
parsed parse(std::vector<const char*> arguments) {
    arguments.insert(arguments.begin(), "kc68cc");
    parsed result;
    // The count passed to parse_options includes the program name. For {"a.c"} it is 2.
    result.ok = parse_options(static_cast<int>(arguments.size()), arguments.data(), result.options,
                              result.error);
    return result;
}

// The inputs as "name:kind" pieces, for comparing a whole list at once.
std::vector<std::string> inputs_of(const driver_options& options) {
    // Each kind is printed as a number. In the tests below that makes .c 0, .s 1, .o and .a 2, and
    // library and linker options 3.
    std::vector<std::string> pieces;
    for (const input_file& input : options.inputs)
        pieces.push_back(input.name + ":" + std::to_string(input.kind));
    return pieces;
}

TEST(Kc68ccOptions, InputsKeepTheirOrderAndTakeTheirKindFromTheSuffix) {
    // "-L" and its separate value "/lib" come back as one input, "-L/lib". Every library or linker
    // option keeps its place among the files.
    const parsed result =
        parse({"a.c", "-lm", "dir.x/b.s", "c.o", "-L", "/lib", "d.a", "-Wl,-q", "-lz"});
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(inputs_of(result.options),
              (std::vector<std::string>{"a.c:0", "-lm:3", "dir.x/b.s:1", "c.o:2", "-L/lib:3",
                                        "d.a:2", "-Wl,-q:3", "-lz:3"}));
    // With no -c, -S or -o, the whole program is built for the default target, which is named
    // linux.
    EXPECT_EQ(result.options.stop, stop_program);
    EXPECT_EQ(result.options.target, &default_target);
    EXPECT_EQ(result.options.target->name, "linux");
}

TEST(Kc68ccOptions, OutputsStopsAndFolders) {
    // -o and -I take their value from the next argument here. "-Iother" shows that -I also takes a
    // value joined to it.
    const parsed separate = parse({"-c", "-o", "x.o", "-I", "inc", "a.c", "-Iother", "-v"});
    ASSERT_TRUE(separate.ok) << separate.error;
    EXPECT_EQ(separate.options.stop, stop_object);
    EXPECT_EQ(separate.options.output, "x.o");
    EXPECT_EQ(separate.options.include_dirs, (std::vector<std::string>{"inc", "other"}));
    EXPECT_TRUE(separate.options.verbose);
    // -S stops earlier than -c, in either order; -oFILE is -o FILE.
    for (const auto& arguments : {std::vector<const char*>{"-S", "-c", "-oy.s", "a.c"},
                                  std::vector<const char*>{"-c", "-S", "-oy.s", "a.c"}}) {
        const parsed result = parse(arguments);
        ASSERT_TRUE(result.ok) << result.error;
        EXPECT_EQ(result.options.stop, stop_assembly);
        EXPECT_EQ(result.options.output, "y.s");
    }
}

TEST(Kc68ccOptions, RunTakesTheRestForTheProgram) {
    // The first file after --run is the program's source and is added after the inputs before it.
    // Everything after that file goes to the program, even a second --run.
    const parsed result = parse({"lib.s", "--run", "prog.c", "-c", "--run", "x"});
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_TRUE(result.options.run);
    EXPECT_EQ(result.options.run_source, "prog.c");
    EXPECT_EQ(inputs_of(result.options), (std::vector<std::string>{"lib.s:1", "prog.c:0"}));
    EXPECT_EQ(result.options.run_arguments, (std::vector<std::string>{"-c", "--run", "x"}));
}

TEST(Kc68ccOptions, HabitsOfMakefilesAreAccepted) {
    // The results of -O2, -g, -Wall, -Wextra and --target=linux are not checked here. The test
    // only shows that they are accepted and that none of them becomes an input.
    const parsed result = parse({"-O2", "-g", "-Wall", "-Wextra", "--target=linux", "a.c"});
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(inputs_of(result.options), (std::vector<std::string>{"a.c:0"}));
}

TEST(Kc68ccOptions, TheBare68000TargetAndItsCycles) {
    // --cycles may come before --run. The program's only argument is "x", the one after a.c.
    const parsed result = parse({"--target=68000", "lib.s", "--cycles", "--run", "a.c", "x"});
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.options.target->name, "68000");
    EXPECT_EQ(result.options.target->machine, machine_bare_68000);
    EXPECT_TRUE(result.options.cycles);
    EXPECT_EQ(result.options.run_arguments, (std::vector<std::string>{"x"}));
    // The last --target counts; Linux compiles with -msysv, the 68000 without.
    const parsed on_linux = parse({"--target=68000", "--target=linux", "a.c"});
    ASSERT_TRUE(on_linux.ok) << on_linux.error;
    EXPECT_EQ(on_linux.options.target->machine, machine_linux);
    EXPECT_EQ(std::vector<std::string_view>(on_linux.options.target->compiler_options.begin(),
                                            on_linux.options.target->compiler_options.end()),
              (std::vector<std::string_view>{"-msysv"}));
    EXPECT_TRUE(result.options.target->compiler_options.empty());
}

TEST(Kc68ccOptions, HelpAndVersionNeedNoInput) {
    // Only the flags are checked. The parse itself succeeds even though there is no input.
    EXPECT_TRUE(parse({"--help"}).options.show_help);
    EXPECT_TRUE(parse({"-h"}).options.show_help);
    EXPECT_TRUE(parse({"--version"}).options.show_version);
}

TEST(Kc68ccOptions, UnusableCommandLines) {
    // Each line pairs a command line with the exact error text it must give.
    const struct {
        std::vector<const char*> arguments;
        const char* error;
    } cases[] = {
        {{}, "no input files"},
        {{"-lm"}, "no input files"},
        {{"a.c", "-o"}, "-o needs a value"},
        {{"-I"}, "-I needs a value"},
        {{"--run"}, "--run needs a file"},
        {{"notes.txt"}, "notes.txt: not a file kc68cc knows (.c, .s in kc68's syntax, .o or .a)"},
        {{"prog"}, "prog: not a file kc68cc knows (.c, .s in kc68's syntax, .o or .a)"},
        {{"-q", "a.c"}, "unknown option -q"},
        {{"-", "a.c"}, "unknown option -"},
        {{"--target=bare", "a.c"}, "unknown target bare (known: linux, 68000)"},
        {{"--cycles", "--run", "a.c"},
         "--cycles counts the cycles of a run on the 68000: it needs --target=68000 and --run"},
        {{"--target=68000", "--cycles", "a.c"},
         "--cycles counts the cycles of a run on the 68000: it needs --target=68000 and --run"},
        {{"-c", "-o", "x.o", "a.c", "b.s"}, "-o with -c or -S needs exactly one source file"},
        {{"-S", "-o", "x.s", "a.o"}, "-o with -c or -S needs exactly one source file"},
        {{"-c", "--run", "a.c"}, "--run builds and runs a program: it takes no -c, -S or -o"},
        {{"-o", "p", "--run", "a.c"}, "--run builds and runs a program: it takes no -c, -S or -o"},
    };
    for (const auto& entry : cases) {
        const parsed result = parse(entry.arguments);
        // The expected text is printed if a command line is accepted, so the failing case is
        // named.
        EXPECT_FALSE(result.ok) << entry.error;
        EXPECT_EQ(result.error, entry.error);
    }
}

}  // namespace
