// kc68cc: the compiler driver. It turns C files (compiled by kc68), assembly files
// in kc68's syntax (translated in process and assembled) and object files into a
// program, as cc does, and can run that program. Two targets: m68k Linux (the
// default; a static program run under qemu-m68k) and a bare 68000 (a ROM image
// with kc68's own run-time, run on hatari's cycle-exact 68000).
//
// The pipeline, for each input in command-line order:
//   NAME.c  -> kc68 [-msysv] -> NAME.s (kc68's syntax) -> translate -> as -> NAME.o
//   NAME.s  ->                                           translate -> as -> NAME.o
//   NAME.o, NAME.a, -l, -L, -Wl,  -> handed to the linker as they are
// and then, for Linux, the linker (with the run-time routine c%switch and the C
// library) and with --run the emulator; for the bare 68000 (m68000.cpp) the
// linker with the run-time's archive and rom.ld, the ROM image made from the
// linked file (rom_image.cpp), and with --run hatari, whose output stream is
// taken apart into the program's standard output and error (frames.cpp). Every
// tool runs as a child process from an argument vector, never through a shell;
// every intermediate file lives in a private temporary folder that is removed
// whatever happens.
#pragma once
#include <sys/types.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// ---- targets.cpp: what a target needs --------------------------------------------

// A program the driver runs, and the Debian packages that provide it (separated
// by blanks, as apt-get takes them).
struct tool_desc {
    std::string_view command;
    std::string_view packages;
};

// The machines a program can be built for: each has its own link and run steps.
enum machine_kind : int8_t {
    machine_linux = 0,       // m68k Linux: the C library, run under qemu-m68k
    machine_bare_68000 = 1,  // a plain 68000 without a system: a ROM image, run on hatari
};

// Everything that differs from one target to another: the tools and their fixed
// options, and whether programs can be run here.
struct target_desc {
    std::string_view name;
    machine_kind machine;
    std::span<const std::string_view> compiler_options;  // given to kc68
    tool_desc assembler;
    std::span<const std::string_view> assembler_options;
    tool_desc linker;
    std::span<const std::string_view> linker_options;
    tool_desc emulator;  // runs a linked program
};

// The target of that name, or none.
const target_desc* find_target(std::string_view name);
extern const target_desc& default_target;
// The names of all targets, for messages ("linux, 68000").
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
    bool cycles = false;     // --cycles: the 68000 cycles of the run, on standard error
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

// The folder of the files that come with kc68: the run-time routine, the headers
// and the bare 68000's run-time; empty when it cannot be found.
std::string find_share_directory();

// kc68: beside kc68cc, then on the PATH; empty when missing.
std::string find_compiler();
// A tool on the PATH; empty when missing.
std::string find_on_path(std::string_view command);

// Set by -v: every command is printed on standard error before it runs.
extern bool show_commands;

// How a child runs: where its standard streams come from and go (a file named,
// or, when empty, the driver's own), the variables added to its environment
// ("NAME=VALUE"), and its time limit.
struct child_streams {
    std::string input = {};
    std::string output = {};
    std::string error = {};
    int error_descriptor = -1;  // when not -1: standard error goes there (a pipe)
    std::vector<std::string> environment = {};
    int time_limit = 0;         // seconds; 0: none. A child past it is killed
    bool stopped_hard = false;  // the child ignores SIGTERM: stop it with SIGKILL
};

// The exit status of a child process run from an argument vector (128 + N when it
// was ended by signal N), or -1 with a message when it could not be started.
int run_process(const std::vector<std::string>& arguments, const child_streams& streams);

// The same in two halves, for a driver that reads the child's output while it runs:
// the child started (false, with a message, when it could not be), and its end
// awaited.
bool start_process(const std::vector<std::string>& arguments, const child_streams& streams,
                   pid_t& child);
int finish_process(pid_t child, const std::string& command);

// Whether the last child ran past its time limit and was killed.
bool time_limit_reached();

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

// What one build knows besides its options: the programs found, the temporary
// folder, and the temporary files that stand for the user's files, so that the
// tools' messages can name the user's files instead.
struct build_state {
    const driver_options& options;
    std::string folder;
    std::string compiler;
    std::string assembler;
    std::string linker;
    std::string emulator;
    std::string share;
    std::vector<std::pair<std::string, std::string>> shown_names;  // temporary, shown
    std::vector<std::string> link_inputs;
};

// Runs the whole build the options ask for; the driver's exit status.
int build(const driver_options& options);

// Prints a message of the driver on standard error, prefixed "kc68cc: ".
void complain(std::string_view message);

// Writes text on standard error as it is.
void show_text(std::string_view text);

// Shows the messages a tool wrote into the file log, with the temporary files
// named as the user knows them.
void show_log(const build_state& state, const std::string& log);

// Puts a finished file in its place, unless it would replace an input; false,
// with a message, when it cannot.
bool deliver(const build_state& state, const std::string& made, const std::string& destination);

// The exit status of a build that failed, and of one stopped by a signal (or 0).
constexpr int status_failure = 1;
int stopped();

// ---- m68000.cpp: the bare 68000's link and run ---------------------------------------

// The files of the bare 68000's run-time under the share folder.
extern const std::string_view m68000_runtime_archive;  // "m68000/libkc68rt.a"
extern const std::string_view m68000_linker_script;    // "m68000/rom.ld"

// Links the objects with the run-time into a ROM image, and delivers it or, with
// --run, runs it on hatari; the driver's exit status.
int finish_bare_68000(build_state& state);

// ---- rom_image.cpp: the ROM image of a linked program -----------------------------

// What the image is made from, read from the linked ELF file: the bytes of every
// section that lies in ROM, the initial values of the data (copied to RAM by the
// start-up) and the symbols.
struct rom_section {
    uint32_t address;
    std::string_view bytes;  // into the file's text
};
struct linked_program {
    std::vector<rom_section> rom;
    std::string_view data;  // the section .data
    std::vector<std::pair<std::string_view, uint32_t>> symbols;
};

// The ROM's place and size in the 68000's address space.
constexpr uint32_t rom_base = 0xfc0000;
constexpr uint32_t rom_size = 192 * 1024;

// Reads a linked ELF file for the 68000 (big-endian, 32 bits); false with the
// reason when it is not one or a section lies outside ROM and is not .data.
bool read_linked_program(std::string_view file, linked_program& program, std::string& error);

// The address of a symbol; false when the program has none of that name.
bool find_symbol_address(const linked_program& program, std::string_view name, uint32_t& address);

// The initial values of the data with every run of zero words longer than
// `shortest_zero_run` words packed: records of a long count of words given as they
// are, those words, and a long count of zero words (start.s expands them).
constexpr uint32_t shortest_zero_run = 5;
std::string pack_zero_runs(std::string_view data);

// The whole image of 192 KB: the ROM sections, the packed data at kc68_data_load,
// then standard input and the arguments (each NUL-ended, argv[0] first), whose
// bounds are written into the table at kc68_stdin_start; false, with a message
// saying by how much, when it does not fit the ROM.
bool make_rom_image(const linked_program& program, std::string_view input,
                    std::string_view arguments, std::string& image, std::string& error);

// ---- frames.cpp: the program's output in hatari's standard error ---------------------

// hatari writes the program's texts on its standard error, among messages of its
// own; the run-time frames every text and tells its two streams apart with control
// bytes (runtime/m68000/stdio.c):
//   2 (STX) ... 3 (ETX)  a text of the program; what lies outside is hatari's
//   14 (SO), 15 (SI)     what follows is standard error, standard output
//   16 (DLE), c          the program's byte c - 64
// The decoder takes the stream in pieces as they come; escapes and the current
// stream carry on from one frame and one piece to the next.
enum frame_stream : int8_t { frame_stdout = 0, frame_stderr = 1 };

struct frame_piece {
    frame_stream stream;
    std::string text;
};

struct frame_decoder {
    bool inside = false;   // between STX and ETX
    bool escaped = false;  // after DLE
    frame_stream stream = frame_stdout;
    std::vector<frame_piece> pieces;  // the program's output, in order, not yet taken
    std::string outside;              // hatari's own text, all of it
};

void decode_frames(frame_decoder& decoder, std::string_view chunk);

// The values hatari's debugger printed for "e EXPRESSION" in its text: each
// "#N (dec)", in order.
std::vector<uint32_t> debugger_values(std::string_view outside);
