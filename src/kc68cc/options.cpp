// The command line of kc68cc: cc's options where kc68cc has them, --run as tcc has
// it, and the kind of every input file by its suffix.
#include <algorithm>
#include <string>
#include <string_view>

#include "kc68cc/kc68cc.h"

// Written to standard output as is by main for --help; parse_options also takes -h, which this
// text does not name.
const std::string_view usage_text =
    "usage: kc68cc [OPTION...] FILE... [--run FILE [ARGUMENT...]]\n"
    "Builds a program for m68k Linux, or for a bare 68000, from C files in the\n"
    "language kc68 accepts, assembly files in kc68's syntax and object files, as\n"
    "cc does.\n"
    "\n"
    "  FILE.c          compiled by kc68 (for Linux with -msysv, so that C code may\n"
    "                  call it)\n"
    "  FILE.s          kc68's assembly syntax: translated and assembled\n"
    "  FILE.o, FILE.a  object files and libraries, linked\n"
    "\n"
    "  -o FILE         the output (default a.out; with -c NAME.o, with -S NAME.s)\n"
    "  -c              compile and assemble only: NAME.o in the current directory\n"
    "  -S              compile only: NAME.s, in kc68's syntax, in the current directory\n"
    "  -I DIR          look for #include \"name\" in DIR too (after the working\n"
    "                  directory and the including file's directory)\n"
    "  -lNAME, -LDIR, -Wl,OPTION   passed to the linker\n"
    "  -v              print every command run, on standard error\n"
    "  --run FILE [ARGUMENT...]\n"
    "                  build the program (with FILE and the files before --run) in\n"
    "                  a private temporary folder and run it, under qemu-m68k or\n"
    "                  hatari, with the arguments; its exit status is kc68cc's\n"
    "  --target=NAME   the machine to build for: linux (the default: a static\n"
    "                  program for m68k Linux) or 68000 (a bare 68000: a ROM image\n"
    "                  with kc68's own run-time, run on hatari's cycle-exact 68000;\n"
    "                  KC68_RUN_TIMEOUT bounds a run, in seconds, default 10)\n"
    "  --cycles        with --target=68000 and --run: print the 68000 cycles of\n"
    "                  the run on standard error after it, \"N cycles\"\n"
    "  --help          this text\n"
    "  --version       kc68cc's version\n"
    "\n"
    "-O, -g and -W options are accepted and have no effect. The headers of the C\n"
    "library (stdio.h, stdlib.h, string.h, ctype.h) are found without any option;\n"
    "include them with quotes: #include \"stdio.h\".\n";

namespace {

// The suffix of the last path component, dot included, found from the last dot. Example:
// "dir.v2/prog" gives an empty suffix, because its dot lies before the last slash, while
// "lib/x.tar.a" gives ".a".
std::string_view suffix_of(std::string_view name) {
    const size_t slash = name.rfind('/');
    const size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
        return {};
    return name.substr(dot);
}

// Chooses the kind from the suffix alone; the file need not exist yet. Any other suffix, or none,
// makes the whole command line fail, so no unknown name is passed on to the linker.
bool add_input(driver_options& options, std::string_view name, std::string& error) {
    const std::string_view suffix = suffix_of(name);
    input_kind kind;
    if (suffix == ".c") {
        kind = input_c;
    } else if (suffix == ".s") {
        kind = input_assembly;
    } else if (suffix == ".o" || suffix == ".a") {
        kind = input_object;
    } else {
        error = std::string(name) + ": not a file kc68cc knows (.c, .s in kc68's syntax, .o or .a)";
        return false;
    }
    options.inputs.push_back({std::string(name), kind});
    return true;
}

// An option of the form -XVALUE or -X VALUE; the value, or false when it is
// missing. `at` moves past a separate value.
bool option_value(int argc, const char* const* argv, int& at, std::string_view flag,
                  std::string& value, std::string& error) {
    // A value joined to the flag is used first: "-Ifoo" gives "foo" and leaves at alone. A bare
    // "-I" takes the next argument, even one that starts with '-', and moves at past it so that
    // the caller's loop skips it.
    const std::string_view argument = argv[at];
    if (argument.size() > flag.size()) {
        value = argument.substr(flag.size());
        return true;
    }
    if (at + 1 >= argc) {
        error = std::string(flag) + " needs a value";
        return false;
    }
    value = argv[++at];
    return true;
}

// Options cc users pass by habit (in CFLAGS, say) that mean nothing to kc68.
bool is_ignored(std::string_view argument) {
    // Every argument starting with -O or -g is dropped, whatever follows. -Wl, is kept out of the
    // -W family because it carries linker options; parse_options also tests for it before calling
    // this.
    return argument.starts_with("-O") || argument.starts_with("-g") ||
           (argument.starts_with("-W") && !argument.starts_with("-Wl,"));
}

// The combinations the options cannot make.
bool check_options(driver_options& options, std::string& error) {
    // Help and version end in main before any build, so their command lines get no further checks,
    // and target may stay null.
    if (options.show_help || options.show_version) return true;
    if (options.run && (options.stop != stop_program || !options.output.empty())) {
        error = "--run builds and runs a program: it takes no -c, -S or -o";
        return false;
    }
    // Only .c and .s inputs count here, since each of them makes one output under -c or -S;
    // objects make none.
    const auto sources =
        std::count_if(options.inputs.begin(), options.inputs.end(), [](const input_file& input) {
            return input.kind == input_c || input.kind == input_assembly;
        });
    const bool any_file =
        std::any_of(options.inputs.begin(), options.inputs.end(),
                    [](const input_file& input) { return input.kind != input_linker_option; });
    // Linker options alone, such as just -lm, are not inputs: at least one .c, .s, .o or .a file
    // is needed.
    if (!any_file) {
        error = "no input files";
        return false;
    }
    // -o names a single output, so with -c or -S it needs exactly one source. Example: "-c a.c b.c
    // -o x.o" fails, and so does "-c x.o -o y.o" (no source), while "-c a.c -o x.o" passes.
    if (options.stop != stop_program && !options.output.empty() && sources != 1) {
        error = "-o with -c or -S needs exactly one source file";
        return false;
    }
    // Filled in before the --cycles test because that test reads the target's machine; every later
    // step can rely on target being set.
    if (options.target == nullptr) options.target = &default_target;
    if (options.cycles && (!options.run || options.target->machine != machine_bare_68000)) {
        error = "--cycles counts the cycles of a run on the 68000: it needs --target=68000 "
                "and --run";
        return false;
    }
    return true;
}

}  // namespace

bool parse_options(int argc, const char* const* argv, driver_options& options, std::string& error) {
    for (int at = 1; at < argc; ++at) {
        const std::string_view argument = argv[at];
        std::string value;
        if (argument == "--help" || argument == "-h") {
            options.show_help = true;
        } else if (argument == "--version") {
            options.show_version = true;
        } else if (argument == "--cycles") {
            options.cycles = true;
        } else if (argument == "-v") {
            options.verbose = true;
        } else if (argument == "-c") {
            // min keeps an earlier -S: stop_assembly (0) is below stop_object (1), so "-S -c" and
            // "-c -S" both stop after kc68.
            options.stop = std::min(options.stop, stop_object);
        } else if (argument == "-S") {
            options.stop = stop_assembly;
        } else if (argument.starts_with("-o")) {
            if (!option_value(argc, argv, at, "-o", options.output, error)) return false;
        } else if (argument.starts_with("-I")) {
            if (!option_value(argc, argv, at, "-I", value, error)) return false;
            options.include_dirs.push_back(value);
        } else if (argument.starts_with("-l") || argument.starts_with("-L")) {
            // The flag is stored joined to its value, so "-l m" and "-lm" both become the input
            // "-lm", in its command-line place among the files.
            const std::string_view flag = argument.substr(0, 2);
            if (!option_value(argc, argv, at, flag, value, error)) return false;
            options.inputs.push_back({std::string(flag) + value, input_linker_option});
        } else if (argument.starts_with("-Wl,")) {
            // Kept whole with its commas, in its place among the files.
            options.inputs.push_back({std::string(argument), input_linker_option});
        } else if (argument.starts_with("--target=")) {
            // substr(9) skips "--target="; a later --target replaces an earlier one.
            options.target = find_target(argument.substr(9));
            if (options.target == nullptr) {
                error = "unknown target " + std::string(argument.substr(9)) +
                        " (known: " + target_names() + ")";
                return false;
            }
        } else if (argument == "--run") {
            // A --run with nothing after it is an error rather than a build of the files before
            // it.
            if (at + 1 >= argc) {
                error = "--run needs a file";
                return false;
            }
            // FILE becomes one more input after the files before it, and every argument after it,
            // options included, is the program's own; the break ends parsing there.
            options.run = true;
            options.run_source = argv[++at];
            if (!add_input(options, options.run_source, error)) return false;
            options.run_arguments.assign(argv + at + 1, argv + argc);
            break;
        } else if (is_ignored(argument)) {
            continue;
        } else if (argument.starts_with('-')) {
            error = "unknown option " + std::string(argument);
            return false;
        } else if (!add_input(options, argument, error)) {
            return false;
        }
    }
    // Combinations are checked only once the whole command line is read, so the order of options
    // does not matter: "-o x.o -c a.c" is judged like "-c a.c -o x.o".
    return check_options(options, error);
}
