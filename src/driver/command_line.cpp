// The command line of a run: the options kc68 knows, the warning for those it
// ignores, the usage errors, the usage text and the version; and the names of the
// two outputs of a source.
#include <string>
#include <string_view>

#include "codegen/codegen.h"
#include "driver/driver.h"
#include "lexer/lexer.h"

#ifndef KC68_VERSION
// Without a version given at build time, --version prints "kc68 unknown".
#define KC68_VERSION "unknown"
#endif

namespace {

constexpr std::string_view usage =
    "usage: kc68 [-q] [-o FILE] [-I DIR]... [-msysv] FILE...\n"
    "Compiles each C source DIR/NAME.EXT into the 68000 assembly file DIR/NAME.s and\n"
    "the listing DIR/NAME.lis (NAME: the file name up to its first dot).\n"
    "\n"
    "  -o FILE      the assembly of the one source goes to FILE, the listing beside it\n"
    "  -I DIR       look for include files in DIR too (repeatable; also -IDIR)\n"
    "  -q           quiet: no memory reports, no summary for a file without errors\n"
    "  -msysv       code callable from code of the m68k System V convention\n"
    "  -h, --help   show this text\n"
    "  --version    show the version\n"
    "\n"
    "Errors are shown on standard error as FILE:LINE:COLUMN: error N: TEXT and listed\n"
    "by number in NAME.lis. Exit status: 0 success, 1 out of memory, 2 a file or the\n"
    "command line could not be used, 3 errors in a source.\n";

// Adjacent literals are joined at compile time, so the version line ends in a newline like the
// usage text and is written to the console unchanged.
constexpr std::string_view version = "kc68 " KC68_VERSION "\n";

// A usage error: said on standard error; nothing of the run is compiled.
void usage_error(command_line& line, std::string_view text) {
    put_text(diagnostics, "kc68: ");
    put_text(diagnostics, text);
    put_text(diagnostics, " (kc68 --help shows the usage)\n");
    // Reading goes on after this, so every usage error on the line is reported; run_command_line
    // then returns status_file_trouble and compiles nothing.
    line.usable = false;
}

// A warning only: the line stays usable and the run goes on.
void warn_ignored(std::string_view option) {
    put_text(diagnostics, "kc68: warning: unknown option ");
    put_text(diagnostics, option);
    put_text(diagnostics, " ignored\n");
}

// Takes -o FILE (or -oFILE): a second one is a usage error.
void take_output_name(command_line& line, const char* name) {
    // The test is against null, so a first "-o" followed by an empty argument still counts, and a
    // later -o is then an error.
    if (line.output_name != nullptr) {
        usage_error(line, "-o is given more than once");
        return;
    }
    line.output_name = name;
}

}  // namespace

command_line read_command_line(int argc, const char* const* argv) {
    // Include directories and sysv_convention are global, so they are reset here and a second
    // command line read in the same process starts from nothing.
    clear_include_directories();
    sysv_convention = false;
    command_line line = {{}, nullptr, false, false, false, true};
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        // A lone "-" starts with '-', matches no option below and is warned about and ignored.
        if (!argument.starts_with('-')) {
            line.sources.push_back(argv[i]);
        } else if (argument == "-msysv") {
            sysv_convention = true;
        } else if (argument == "-q") {
            line.quiet = true;
        } else if (argument == "--help" || argument == "-h") {
            line.show_help = true;
        } else if (argument == "--version") {
            line.show_version = true;
        } else if (argument == "-I" || argument == "-o") {
            // A trailing -I or -o is an error; otherwise the next argument is taken as the
            // directory or name even when it begins with '-'.
            if (i + 1 == argc) {
                usage_error(line, argument == "-I" ? "-I needs a directory" : "-o needs a file name");
            } else if (argument == "-I") {
                add_include_directory(argv[++i]);
            } else {
                take_output_name(line, argv[++i]);
            }
        } else if (argument.starts_with("-I")) {
            add_include_directory(argument.substr(2));
        } else if (argument.starts_with("-o")) {
            // The name points into the argument itself: "-oout.s" gives "out.s".
            take_output_name(line, argv[i] + 2);
        } else {
            warn_ignored(argument);
        }
    }
    // Checked only after the loop, since sources may stand after -o.
    if (line.output_name != nullptr && line.sources.size() != 1) {
        usage_error(line, line.sources.empty() ? "-o names the output of one source, and none is given"
                                               : "-o names the output of one source, and several are given");
    }
    return line;
}

std::string_view usage_text() {
    return usage;
}

std::string_view version_text() {
    return version;
}

// Dots are sought only after the last slash: "src.d/a.b.c" gives base 6, first dot 7, "src.d/a"
// plus the suffix, as in "src.d/a.s".
std::string output_file_name(std::string_view path, std::string_view suffix) {
    const size_t slash = path.rfind('/');
    const size_t base = slash == std::string_view::npos ? 0 : slash + 1;
    // Without a dot in the base, find gives npos and substr takes the whole path: "../x" becomes
    // "../x.s".
    std::string name(path.substr(0, path.find('.', base)));
    name += suffix;
    return name;
}
