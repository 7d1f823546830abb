// kc68cc: the compiler driver. It turns C files (compiled by kc68), assembly files
// in kc68's syntax (translated in process and assembled) and object files into a
// program for m68k Linux, as cc does, and can run that program under qemu-m68k.
//
// The pipeline, for each input in command-line order:
//   NAME.c  -> kc68 -msysv -> NAME.s (kc68's syntax) -> translate -> as -> NAME.o
//   NAME.s  ->                                         translate -> as -> NAME.o
//   NAME.o, NAME.a, -l, -L, -Wl,  -> handed to the linker as they are
// and then the linker (with the run-time routine c%switch and the C library), and
// with --run the emulator. Every tool runs as a child process from an argument
// vector, never through a shell; every intermediate file lives in a private
// temporary folder that is removed whatever happens.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// ---- targets.cpp: what a target needs --------------------------------------------

// A program the driver runs, and the Debian package that provides it.
struct tool_desc {
    std::string_view command;
    std::string_view package;
};

// Everything that differs from one target to another: the tools and their fixed
// options, and whether programs can be run here.
struct target_desc {
    std::string_view name;
    tool_desc assembler;
    std::span<const std::string_view> assembler_options;
    tool_desc linker;
    std::span<const std::string_view> linker_options;
    tool_desc emulator;  // runs a linked program; empty command when there is none
};

// The target of that name, or none.
const target_desc* find_target(std::string_view name);
extern const target_desc& default_target;
// The names of all targets, for messages ("linux").
std::string target_names();

// ---- options.cpp: the command line -------------------------------------------------

enum input_kind : int8_t {
    input_c = 0,             // NAME.c: compiled by kc68
    input_assembly = 1,      // NAME.s: kc68's syntax, translated and assembled
    input_object = 2,        // NAME.o, NAME.a: to the linker
    input_linker_option = 3  // -lNAME, -LDIR, -Wl,...: to the linker, in place
};

struct input_file {
    std::string name;
    input_kind kind;
};

// Where the build stops: after kc68 (-S), after the assembler (-c), or with a
// linked program.
enum stop_point : int8_t { stop_assembly = 0, stop_object = 1, stop_program = 2 };

struct driver_options {
    std::vector<input_file> inputs;         // in command-line order
    std::vector<std::string> include_dirs;  // -I, in order
    std::string output;                     // -o; empty: the default name
    stop_point stop = stop_program;
    bool verbose = false;    // -v: every command on standard error
    bool run = false;        // --run FILE [ARG...]
    std::string run_source;  // the FILE of --run, also the program's argv[0]
    std::vector<std::string> run_arguments;
    const target_desc* target = nullptr;
    bool show_help = false;
    bool show_version = false;
};

// Reads the command line; false, with a message, when it is not usable.
bool parse_options(int argc, const char* const* argv, driver_options& options, std::string& error);

// The text of --help.
extern const std::string_view usage_text;

// ---- tools.cpp: finding programs and files, running processes --------------------------

// The directory that holds the running kc68cc, without a trailing "/".
std::string own_directory();

// The folder of the files that come with kc68: the run-time routine and the
// headers; empty when it cannot be found.
std::string find_share_directory();

// kc68: beside kc68cc, then on the PATH; empty when missing.
std::string find_compiler();
// A tool on the PATH; empty when missing.
std::string find_on_path(std::string_view command);

// Set by -v: every command is printed on standard error before it runs.
extern bool show_commands;

// Where a child's standard output and error go: the file named, or (empty) the
// driver's own.
struct child_streams {
    std::string output;
    std::string error;
};

// The exit status of a child process run from an argument vector (128 + N when it
// was ended by signal N), or -1 with a message when it could not be started.
int run_process(const std::vector<std::string>& arguments, const child_streams& streams);

// Signals that end the driver are noted, passed on to the running child when it
// would not get them itself, and acted upon between steps, so that the temporary
// folder is always removed. The number of the signal noted, or 0.
void catch_stop_signals();
int stop_signal();

// ---- temp_folder.cpp: the private temporary folder ----------------------------------

// A folder made with mkdtemp, removed with all it holds when the record goes.
struct temp_folder {
    std::string path;
    temp_folder() = default;
    temp_folder(const temp_folder&) = delete;
    temp_folder& operator=(const temp_folder&) = delete;
    ~temp_folder();
};

// Makes the folder; false with a message when it cannot.
bool make_temp_folder(temp_folder& folder, std::string& error);

// ---- steps.cpp: the build --------------------------------------------------------------

// Runs the whole build the options ask for; the driver's exit status.
int build(const driver_options& options);

// Prints a message of the driver on standard error, prefixed "kc68cc: ".
void complain(std::string_view message);
