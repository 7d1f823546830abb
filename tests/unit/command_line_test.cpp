// The command line: the names of the outputs beside a source, and the options with
// the warnings and usage errors they cause.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "codegen/codegen.h"
#include "driver/driver.h"
#include "lexer/lexer.h"

namespace {

struct naming_case {
    const char* name;
    const char* source;
    const char* assembly;
    const char* listing;
};

// DIR/BASE gives DIR/STEM.s and DIR/STEM.lis, STEM being BASE up to its first dot;
// the directory part is kept as written.
const naming_case naming_cases[] = {
    {"extension", "prog.c", "prog.s", "prog.lis"},
    {"no_dot", "prog", "prog.s", "prog.lis"},
    {"first_dot", "a.b.c", "a.s", "a.lis"},
    {"current_folder", "./x.c", "./x.s", "./x.lis"},
    {"parent_folder", "../src/x.c", "../src/x.s", "../src/x.lis"},
    {"dotted_folder", "sub.d/x.c", "sub.d/x.s", "sub.d/x.lis"},
    {"dotted_folder_no_dot", "sub.d/x", "sub.d/x.s", "sub.d/x.lis"},
    {"root", "/tmp/a.b/c.d.e", "/tmp/a.b/c.s", "/tmp/a.b/c.lis"},
    {"assembly_named_s", "x.s", "x.s", "x.lis"},
    {"dot_file", "dir/.c", "dir/.s", "dir/.lis"},
};

class Naming : public testing::TestWithParam<naming_case> {};

// Each source is named once and then checked three ways. For example, "a.b.c" has the stem "a", so
// it gives "a.s" and "a.lis". For "x.s" the assembly name is the source's own name.
TEST_P(Naming, OutputsBesideTheSource) {
    const naming_case& c = GetParam();
    EXPECT_EQ(output_file_name(c.source, ".s"), c.assembly);
    EXPECT_EQ(output_file_name(c.source, ".lis"), c.listing);
    // The listing of -o FILE is FILE's stem with .lis: the same rule applied to
    // the assembly's name gives the same listing.
    EXPECT_EQ(output_file_name(c.assembly, ".lis"), c.listing);
}

// The fourth argument names each instance after the case's name field, so a failure reads as, for
// example, Names/Naming.OutputsBesideTheSource/first_dot.
INSTANTIATE_TEST_SUITE_P(Names, Naming, testing::ValuesIn(naming_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// Reads a command line with standard error going to memory; the include
// directories and the convention it set are then cleared for the other tests.
struct read_line {
    // The command_line returned by read_command_line, followed by everything written to the
    // diagnostics writer while it ran.
    command_line line;
    std::string messages;
    // The value of sysv_convention just after reading, taken before read resets it to false.
    bool sysv;
};

// The vector is taken by value, so inserting "kc68" as the program name does not change the
// caller's list. The text and size from open_memstream are used only after close_writer, because
// the stream sets them on flush or close. The global convention and the include directories are
// cleared so that each test starts from the defaults.
read_line read(std::vector<const char*> arguments) {
    arguments.insert(arguments.begin(), "kc68");
    char* text = nullptr;
    size_t size = 0;
    attach_writer(diagnostics, open_memstream(&text, &size));
    read_line result;
    result.line = read_command_line(static_cast<int>(arguments.size()), arguments.data());
    close_writer(diagnostics);
    result.sysv = sysv_convention;
    sysv_convention = false;
    clear_include_directories();
    result.messages.assign(text, size);
    std::free(text);
    return result;
}

// Separates sources with single spaces and adds no leading space: {"a.c", "b.c"} gives "a.c b.c",
// and an empty list gives "".
std::string joined(const std::vector<const char*>& sources) {
    std::string text;
    for (const char* source : sources)
        text += std::string(text.empty() ? "" : " ") + source;
    return text;
}

// "inc" is taken as the argument of -I rather than as a source. The -o error with two sources
// makes the line unusable, yet -q, -msysv and both sources are still recorded.
TEST(CommandLine, OptionsHoldWhereverTheyStand) {
    const read_line r = read({"a.c", "-q", "-msysv", "b.c", "-I", "inc", "-Iother", "-o", "out.s"});
    EXPECT_EQ(r.messages, "kc68: -o names the output of one source, and several are given "
                          "(kc68 --help shows the usage)\n");
    EXPECT_FALSE(r.line.usable);
    EXPECT_EQ(joined(r.line.sources), "a.c b.c");
    EXPECT_TRUE(r.line.quiet);
    EXPECT_TRUE(r.sysv);
}

// Both the separate form "-o NAME" and the joined form "-oNAME" are accepted, before or after the
// source.
TEST(CommandLine, OutputOfOneSource) {
    for (const auto& arguments : {std::vector<const char*>{"-o", "out/p.s", "p.c"},
                                  std::vector<const char*>{"p.c", "-oout/p.s"}}) {
        const read_line r = read(arguments);
        EXPECT_EQ(r.messages, "");
        EXPECT_TRUE(r.line.usable);
        ASSERT_NE(r.line.output_name, nullptr);
        EXPECT_STREQ(r.line.output_name, "out/p.s");
        EXPECT_EQ(joined(r.line.sources), "p.c");
    }
}

struct usage_case {
    const char* name;
    std::vector<const char*> arguments;
    const char* message;
};

// Each message is checked after the "kc68: " prefix and before the shared "(kc68 --help shows the
// usage)" suffix that the test adds.
const usage_case usage_cases[] = {
    {"output_without_source", {"-o", "x.s"}, "-o names the output of one source, and none is given"},
    {"output_twice", {"-o", "x.s", "-o", "y.s", "p.c"}, "-o is given more than once"},
    {"output_without_name", {"p.c", "-o"}, "-o needs a file name"},
    {"include_without_folder", {"p.c", "-I"}, "-I needs a directory"},
};

class Usage : public testing::TestWithParam<usage_case> {};

TEST_P(Usage, IsAnErrorOnStandardError) {
    const read_line r = read(GetParam().arguments);
    EXPECT_FALSE(r.line.usable);
    EXPECT_EQ(r.messages,
              std::string("kc68: ") + GetParam().message + " (kc68 --help shows the usage)\n");
}

INSTANTIATE_TEST_SUITE_P(Errors, Usage, testing::ValuesIn(usage_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// "--" and a lone "-" are reported as unknown options like any other. Reading goes on after each
// warning, so p.c is kept and the line stays usable.
TEST(CommandLine, UnknownOptionsAreNamedAndIgnored) {
    const read_line r = read({"-x", "p.c", "-O2", "--", "-"});
    EXPECT_TRUE(r.line.usable);
    EXPECT_EQ(joined(r.line.sources), "p.c");
    EXPECT_EQ(r.messages,
              "kc68: warning: unknown option -x ignored\n"
              "kc68: warning: unknown option -O2 ignored\n"
              "kc68: warning: unknown option -- ignored\n"
              "kc68: warning: unknown option - ignored\n");
}

// A help option still sets show_help when a source follows it. The expected version text is built
// by joining string literals with KC68_TEST_VERSION.
TEST(CommandLine, HelpAndVersion) {
    for (const char* help : {"--help", "-h"}) {
        const read_line r = read({help, "p.c"});
        EXPECT_TRUE(r.line.show_help);
        EXPECT_FALSE(r.line.show_version);
    }
    const read_line r = read({"--version"});
    EXPECT_TRUE(r.line.show_version);
    EXPECT_EQ(version_text(), "kc68 " KC68_TEST_VERSION "\n");
}

}  // namespace
