// The driver: walks the command line and runs one compilation per source file,
// from opening its three files to the summary, the global release and the close.
// It also holds the state that lives for the whole run: the three files, the
// label counter and the console.
#include "driver/driver.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "codegen/codegen.h"
#include "decl/decl.h"
#include "lexer/lexer.h"
#include "output/output.h"

text_writer asm_file;
text_writer listing_file;
FILE* source_file = nullptr;
int32_t label_counter = 0;

void console(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vprintf(format, args);
    va_end(args);
}

void console_text(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
}

namespace {

// The names of the current compilation. They grow with the argument, so a name
// of any length is taken whole.
std::string source_name;
std::string asm_name;
std::string listing_name;

// Set when a source file could not be read to its end or an output file could not
// be written completely: the run then ends with a non-zero status.
bool write_failed = false;

// Set when any source of the run had errors, so that a build tool running kc68
// stops instead of assembling what was written for a faulty program.
bool source_had_errors = false;

// The exit statuses of a run that reached its end (1, memory exhausted, ends it
// early). Trouble with a file outranks errors in a source.
constexpr int status_success = 0;
constexpr int status_file_trouble = 2;
constexpr int status_source_errors = 3;

// Replaces the name from its first "." (wherever it stands, directory part
// included) by the suffix; a name without "." gets the suffix appended.
void replace_extension(std::string& name, std::string_view suffix) {
    size_t dot = name.find('.');
    if (dot != std::string::npos) name.erase(dot);
    name.append(suffix);
}

// Derives the three names from the argument and opens the source, the assembly
// file and the listing; true when all three are open. On a failure the streams
// already opened are closed and the console says which file failed.
bool open_files(const char* argument) {
    source_name = argument;
    asm_name = argument;
    listing_name = argument;
    replace_extension(listing_name, ".lis");
    replace_extension(asm_name, ".s");

    source_file = std::fopen(source_name.c_str(), "r");
    struct stat status;
    if (source_file != nullptr && ::fstat(fileno(source_file), &status) == 0 &&
        S_ISDIR(status.st_mode)) {
        // A directory opens, but has no text to read.
        std::fclose(source_file);
        source_file = nullptr;
    }
    if (source_file == nullptr) {
        console(" cant open %s\n", source_name.c_str());
        return false;
    }
    int asm_fd = ::open(asm_name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (asm_fd < 0) {
        console(" cant create %s\n", asm_name.c_str());
        std::fclose(source_file);
        source_file = nullptr;
        return false;
    }
    FILE* asm_stream = ::fdopen(asm_fd, "w");
    if (asm_stream == nullptr) {
        console(" cant open %s\n", asm_name.c_str());
        ::close(asm_fd);
        std::fclose(source_file);
        source_file = nullptr;
        return false;
    }
    attach_writer(asm_file, asm_stream);
    FILE* listing_stream = std::fopen(listing_name.c_str(), "w");
    if (listing_stream == nullptr) {
        console(" cant open %s\n", listing_name.c_str());
        std::fclose(source_file);
        source_file = nullptr;
        close_writer(asm_file);
        return false;
    }
    attach_writer(listing_file, listing_stream);
    return true;
}

// Every piece of state that describes one source file starts afresh.
void init_file_state() {
    reset_source_state();
    reset_writer_state();
    reset_declaration_state();
}

void print_summary() {
    console("\n -- %d errors found.", error_count);
    if (error_count != 0) source_had_errors = true;
    put_text(listing_file, "\f\n *** global scope symbol table ***\n\n");
    print_symbol_list(global_symbols, 0);
    put_text(listing_file, "\n *** structures and unions ***\n\n");
    print_symbol_list(tag_table, 0);
}

// Closes the source, then the assembly file, then the listing. A source that could
// not be read to its end, and an output file that did not receive every byte, are
// named on the console.
void close_files() {
    if (source_file != nullptr && std::ferror(source_file)) {
        console(" cant read %s\n", source_name.c_str());
        write_failed = true;
    }
    if (source_file != nullptr) std::fclose(source_file);
    source_file = nullptr;
    if (!close_writer(asm_file)) {
        console(" cant write %s\n", asm_name.c_str());
        write_failed = true;
    }
    if (!close_writer(listing_file)) {
        console(" cant write %s\n", listing_name.c_str());
        write_failed = true;
    }
}

void compile_file(const char* argument) {
    if (!open_files(argument)) return;
    set_main_source_name(argument);
    line_number = 0;
    init_file_state();
    next_char();
    next_token();
    parse_external_declarations();
    print_summary();
    release_global_pool();
    close_files();
}

// The command line of a run, and its exit status once it is over.
struct compiler_run {
    int argc;
    const char* const* argv;
    int status;
};

// Takes the options of a run, which hold for every source whatever their place on
// the command line, and returns the other arguments, the sources, in their order.
// "-I DIR" and "-IDIR" add a directory where include files are looked for;
// "-msysv" makes the code callable from code of the m68k System V convention. Any
// other argument that begins with "-" is ignored.
std::vector<const char*> read_options(const compiler_run& run) {
    clear_include_directories();
    sysv_convention = false;
    std::vector<const char*> sources;
    for (int i = 1; i < run.argc; ++i) {
        const std::string_view argument = run.argv[i];
        if (argument == "-msysv") {
            sysv_convention = true;
        } else if (argument == "-I") {
            if (i + 1 < run.argc) add_include_directory(run.argv[++i]);
        } else if (argument.starts_with("-I")) {
            add_include_directory(argument.substr(2));
        } else if (!argument.starts_with('-')) {
            sources.push_back(run.argv[i]);
        }
    }
    return sources;
}

void compile_arguments(compiler_run& run) {
    write_failed = false;
    source_had_errors = false;
    for (const char* source : read_options(run))
        compile_file(source);
    // The console is an output too: the summaries are lost when it cannot be
    // written, and the run must not look like a success then.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) write_failed = true;
    run.status = write_failed        ? status_file_trouble
                 : source_had_errors ? status_source_errors
                                     : status_success;
}

void* compile_on_own_stack(void* run) {
    compile_arguments(*static_cast<compiler_run*>(run));
    return nullptr;
}

// The parsers and the passes over trees recurse as deep as the source nests, and
// the nesting limits of the parsers bound that depth (statements, parentheses and
// prefix operators, declarators, structure bodies, initializer braces, and the
// height of expression trees). In the sanitizer build the deepest input those
// limits allow needs less than 2 MB of stack; the compilation runs on a stack of its
// own, many times that size, so that it never depends on the stack the process
// was started with.
constexpr size_t compiler_stack_size = size_t{64} << 20;

}  // namespace

int run_compiler(int argc, const char* const* argv) {
    compiler_run run = {argc, argv, 0};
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
    // What was written so far stays in the output files.
    flush_writer(asm_file);
    flush_writer(listing_file);
    std::exit(status);
}
