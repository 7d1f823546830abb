// The driver: walks the command line and runs one compilation per source file,
// from opening its three files to the summary, the global release and the close.
// It also holds the state that lives for the whole run: the three files, the
// label counter and the console.
#include "driver/driver.h"

#include <fcntl.h>
#include <malloc.h>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "codegen/codegen.h"
#include "decl/decl.h"
#include "lexer/lexer.h"
#include "output/output.h"

text_writer asm_file;
text_writer listing_file;
text_writer diagnostics;
FILE* error_stream = stderr;
FILE* source_file = nullptr;
int32_t label_counter = 0;
bool quiet_console = false;

namespace {

// "DIAG - " messages printed for the current file.
int32_t diag_lines = 0;

}  // namespace

void console(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vprintf(format, args);
    va_end(args);
}

void console_text(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
}

void console_diag(const char* format, ...) {
    ++diag_lines;
    va_list args;
    va_start(args, format);
    std::vprintf(format, args);
    va_end(args);
}

namespace {

// The names of the current compilation. They grow with the argument, so a name
// of any length is taken whole.
std::string source_name;
std::string asm_name;
std::string listing_name;

// Set when a source could not be opened or read to its end, an output file could
// not be created or written completely or was refused, or the console could not be
// written: the run then ends with status_file_trouble.
bool file_trouble = false;

// Set when any source of the run had errors, so that a build tool running kc68
// stops instead of assembling what was written for a faulty program.
bool source_had_errors = false;

// A file as the system knows it, whatever the name it is reached by.
struct file_id {
    dev_t device;
    ino_t inode;
    bool operator==(const file_id&) const = default;
};

struct file_id_hash {
    size_t operator()(const file_id& id) const {
        return std::hash<uint64_t>()(static_cast<uint64_t>(id.inode) * 31u +
                                     static_cast<uint64_t>(id.device));
    }
};

file_id id_of(const struct stat& status) {
    return {status.st_dev, status.st_ino};
}

// The sources named in the run that existed when it began, and the outputs it has
// written so far, each with the argument it belongs to: no output may replace one.
std::unordered_map<file_id, const char*, file_id_hash> run_sources;
std::unordered_map<file_id, const char*, file_id_hash> run_outputs;

void remember_sources(const std::vector<const char*>& sources) {
    run_sources.clear();
    run_outputs.clear();
    for (const char* source : sources) {
        struct stat status;
        if (::stat(source, &status) == 0) run_sources.emplace(id_of(status), source);
    }
}

// The output of the argument that would replace an input (the source itself or
// another source of the run, by whatever name), an output written earlier in the
// run, or its own other output; null when both may be written. Standard error
// says why.
const std::string* refused_output(const char* argument, const struct stat& source) {
    if (asm_name == listing_name) {
        put_format(diagnostics,
                   "kc68: %s would be both the assembly and the listing; nothing is written for "
                   "%s\n",
                   asm_name.c_str(), argument);
        return &listing_name;
    }
    for (const std::string* name : {&asm_name, &listing_name}) {
        struct stat status;
        if (::stat(name->c_str(), &status) != 0) continue;
        const file_id output = id_of(status);
        const char* input = nullptr;
        if (output == id_of(source)) {
            input = argument;
        } else if (auto found = run_sources.find(output); found != run_sources.end()) {
            input = found->second;
        }
        if (input != nullptr) {
            put_format(diagnostics,
                       "kc68: %s would replace the source %s; nothing is written for %s\n",
                       name->c_str(), input, argument);
            return name;
        }
        if (auto found = run_outputs.find(output); found != run_outputs.end()) {
            put_format(diagnostics,
                       "kc68: %s would replace an output of %s written earlier in this run; "
                       "nothing is written for %s\n",
                       name->c_str(), found->second, argument);
            return name;
        }
    }
    return nullptr;
}

// Notes an output file just created as one of the run's.
void remember_output(int descriptor, const char* argument) {
    struct stat status;
    if (::fstat(descriptor, &status) == 0) run_outputs.emplace(id_of(status), argument);
}

// Opens an output file for writing, creating it when it does not exist. An existing
// file is not emptied first: its text is overwritten and whatever is left beyond
// the new text is cut off when it is closed (close_writer). The result is the same
// file, but a file system that delays allocating blocks then reuses the old ones
// instead of freeing them and, on the close of an emptied file, pushing the new
// text to the disk at once; a rebuild of a large program spent a tenth of its time
// there.
FILE* open_output(const std::string& name) {
    const int descriptor = ::open(name.c_str(), O_WRONLY | O_CREAT, 0666);
    if (descriptor < 0) return nullptr;
    FILE* stream = ::fdopen(descriptor, "w");
    if (stream == nullptr) ::close(descriptor);
    return stream;
}

// Derives the three names from the argument (the assembly's from -o when given) and
// opens the source, the assembly file and the listing; true when all three are
// open. On a failure the streams already opened are closed and the console says
// which file failed.
bool open_files(const char* argument, const char* output_name) {
    source_name = argument;
    asm_name = output_name != nullptr ? output_name : output_file_name(argument, ".s");
    listing_name = output_file_name(asm_name, ".lis");
    file_trouble = true;  // until all three are open

    source_file = std::fopen(source_name.c_str(), "r");
    struct stat status;
    if (source_file != nullptr && (::fstat(fileno(source_file), &status) != 0 ||
                                   S_ISDIR(status.st_mode))) {
        // A directory opens, but has no text to read.
        std::fclose(source_file);
        source_file = nullptr;
    }
    if (source_file == nullptr) {
        console(" cant open %s\n", source_name.c_str());
        return false;
    }
    if (const std::string* refused = refused_output(argument, status)) {
        console(" cant create %s\n", refused->c_str());
        std::fclose(source_file);
        source_file = nullptr;
        return false;
    }
    FILE* asm_stream = open_output(asm_name);
    if (asm_stream == nullptr) {
        console(" cant create %s\n", asm_name.c_str());
        std::fclose(source_file);
        source_file = nullptr;
        return false;
    }
    remember_output(fileno(asm_stream), argument);
    attach_writer(asm_file, asm_stream, true);
    FILE* listing_stream = open_output(listing_name);
    if (listing_stream == nullptr) {
        console(" cant open %s\n", listing_name.c_str());
        std::fclose(source_file);
        source_file = nullptr;
        close_writer(asm_file);
        return false;
    }
    remember_output(fileno(listing_stream), argument);
    attach_writer(listing_file, listing_stream, true);
    file_trouble = false;
    return true;
}

// Every piece of state that describes one source file starts afresh.
void init_file_state() {
    reset_source_state();
    reset_writer_state();
    reset_declaration_state();
    diag_lines = 0;
}

// The summary on the console; under -q only that of a file with errors, on a line
// of its own.
void print_summary() {
    if (!quiet_console) {
        console("\n -- %d errors found.", error_count);
    } else if (error_count != 0) {
        console(" -- %d errors found.\n", error_count);
    }
    if (error_count != 0) source_had_errors = true;
    put_text(listing_file, "\f\n *** global scope symbol table ***\n\n");
    print_symbol_list(global_symbols, 0);
    put_text(listing_file, "\n *** structures and unions ***\n\n");
    print_symbol_list(tag_table, 0);
}

// Writes out what standard error holds so far, after what the console holds, so
// that on a terminal the two come in the order they were said.
void flush_messages() {
    std::fflush(stdout);
    flush_writer(diagnostics);
    if (diagnostics.file != nullptr) std::fflush(diagnostics.file);
}

// After a file: how many of its errors standard error left out, and that the
// "DIAG - " lines on the console follow from its errors (they are no faults of the
// compiler to report, and go once the errors are mended).
void note_after_file(const char* argument) {
    if (diagnostics.file == nullptr) return;
    if (const int32_t left_out = errors_not_shown(); left_out > 0) {
        put_format(diagnostics, "kc68: %s: %d more errors not shown here; see the listing %s\n",
                   argument, static_cast<int>(left_out), listing_name.c_str());
    }
    if (error_count != 0 && diag_lines != 0) {
        put_format(diagnostics,
                   "kc68: %s: the DIAG lines on standard output follow from the errors above "
                   "and go when they are mended\n",
                   argument);
    }
}

// Closes the source, then the assembly file, then the listing. A source that could
// not be read to its end, and an output file that did not receive every byte, are
// named on the console.
void close_files() {
    if (source_file != nullptr && std::ferror(source_file)) {
        console(" cant read %s\n", source_name.c_str());
        file_trouble = true;
    }
    if (source_file != nullptr) std::fclose(source_file);
    source_file = nullptr;
    if (!close_writer(asm_file)) {
        console(" cant write %s\n", asm_name.c_str());
        file_trouble = true;
    }
    if (!close_writer(listing_file)) {
        console(" cant write %s\n", listing_name.c_str());
        file_trouble = true;
    }
}

// Compiles one source; false when one of its files could not be used.
bool compile_file(const char* argument, const char* output_name) {
    if (!open_files(argument, output_name)) {
        flush_messages();
        return false;
    }
    line_number = 0;
    init_file_state();
    set_main_source_name(argument);
    next_char();
    next_token();
    parse_external_declarations();
    flush_messages();
    print_summary();
    release_global_pool();
    close_files();
    note_after_file(argument);
    flush_messages();
    return !file_trouble;
}

// The command line of a run, and its exit status once it is over.
struct compiler_run {
    int argc;
    const char* const* argv;
    int status;
};

// Runs the command line: the usage or the version when asked for; nothing after a
// usage error; otherwise every source in its order, with the exit status of the
// worst that happened (trouble with a file outranks errors in a source).
int run_command_line(const compiler_run& run) {
    const command_line line = read_command_line(run.argc, run.argv);
    if (line.show_help || line.show_version) {
        if (line.show_help) console_text(usage_text());
        if (line.show_version) console_text(version_text());
        return status_success;
    }
    if (!line.usable) return status_file_trouble;
    quiet_console = line.quiet;
    remember_sources(line.sources);
    bool trouble = false;
    source_had_errors = false;
    for (const char* source : line.sources) {
        if (!compile_file(source, line.output_name)) trouble = true;
    }
    return trouble ? status_file_trouble : source_had_errors ? status_source_errors : status_success;
}

void compile_arguments(compiler_run& run) {
    attach_writer(diagnostics, error_stream);
    run.status = run_command_line(run);
    // The console is an output too: the summaries are lost when it cannot be
    // written, and the run must not look like a success then.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) run.status = status_file_trouble;
    flush_messages();
    attach_writer(diagnostics, nullptr);
    quiet_console = false;
}

void* compile_on_own_stack(void* run) {
    compile_arguments(*static_cast<compiler_run*>(run));
    return nullptr;
}

// The parsers and the passes over trees recurse as deep as the source nests, and
// the nesting limits of the parsers bound that depth (statements, parentheses and
// prefix operators, declarators, structure bodies, initializer braces, and the
// height of expression trees). In the sanitizer build the deepest input those
// limits allow needs less than 2 MB of stack. The compilation runs on the stack the
// process was started with when that may grow to many times the need (the usual
// limit is 8 MB), else on a thread with a stack of its own of compiler_stack_size.
constexpr size_t compiler_stack_size = size_t{64} << 20;
constexpr rlim_t enough_process_stack = rlim_t{8} << 20;

bool process_stack_is_enough() {
    struct rlimit limit;
    return ::getrlimit(RLIMIT_STACK, &limit) == 0 &&
           (limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur >= enough_process_stack);
}

}  // namespace

int run_compiler(int argc, const char* const* argv) {
    compiler_run run = {argc, argv, 0};
    if (process_stack_is_enough()) {
        compile_arguments(run);
        return run.status;
    }
#ifdef M_ARENA_MAX
    // The compilation's thread takes its storage from the process's one heap, as the
    // first thread would: a heap of its own would be grown and given back to the
    // system a few pages at a time, with a system call for each step.
    mallopt(M_ARENA_MAX, 1);
#endif
    pthread_attr_t attributes;
    pthread_t thread;
    bool started = false;
    if (pthread_attr_init(&attributes) == 0) {
        started = pthread_attr_setstacksize(&attributes, compiler_stack_size) == 0 &&
                  pthread_create(&thread, &attributes, compile_on_own_stack, &run) == 0;
        pthread_attr_destroy(&attributes);
    }
    if (started) {
        pthread_join(thread, nullptr);
    } else {
        // No thread to be had: the limits still keep the depth well within the
        // usual stack of a process.
        compile_arguments(run);
    }
    return run.status;
}

[[noreturn]] void fatal_exit(int status) {
    // What was written so far stays in the output files, and only that.
    flush_writer(asm_file);
    flush_writer(listing_file);
    cut_old_rest(asm_file);
    cut_old_rest(listing_file);
    std::fflush(stdout);
    flush_writer(diagnostics);
    std::exit(status);
}
