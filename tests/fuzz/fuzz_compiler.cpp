// libFuzzer target over the whole compiler: each input is written to a source file
// in a scratch folder and compiled in process, exactly as from the command line.
// Every compilation starts from fresh per-file state; the pools are reset between
// inputs so that nothing one input leaves behind can influence the next.
//
// Besides crashes, sanitizer reports, hangs and memory blow-ups, the target counts
// as a finding every console diagnostic of an internal inconsistency ("DIAG - ")
// other than the null node in gen_expr, and that one too in a file without errors:
// a part of an expression that could not be parsed is left out of the tree after
// its error is reported, so without an error the node's absence means code was
// dropped from a program that compiled as correct.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "driver/driver.h"
#include "lexer/lexer.h"

namespace {

std::string scratch_dir;

constexpr const char* console_name = "console.txt";

// The scratch folder holds the source, the two files written from it and the
// console text.
void remove_scratch_dir() {
    for (const char* name : {"input.c", "input.s", "input.lis", console_name})
        std::remove(name);
    rmdir(scratch_dir.c_str());
}

void make_scratch_dir() {
    // $TMPDIR can name a memory file system (/dev/shm): each input writes and
    // truncates files, which costs far less there than on a disk.
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") +
                          "/kc68-fuzz-XXXXXX";
    const char* dir = mkdtemp(pattern.data());
    if (dir == nullptr) std::abort();
    scratch_dir = dir;
    if (chdir(dir) != 0) std::abort();
    std::atexit(remove_scratch_dir);
    // The console goes to a file, which is read after each compilation. The
    // diagnostics are made as for standard error, line read again and caret, and
    // thrown away; standard error stays the fuzzer's and the sanitizers'.
    if (std::freopen(console_name, "w", stdout) == nullptr) std::abort();
    error_stream = std::fopen("/dev/null", "w");
    if (error_stream == nullptr) std::abort();
}

// Empties the console file before a compilation.
void clear_console() {
    std::fflush(stdout);
    if (ftruncate(fileno(stdout), 0) != 0) std::abort();
    std::rewind(stdout);
}

// Aborts, as a finding, when the console holds a diagnostic that no input may
// cause, or the null node in a file whose error count (still that of the one file
// just compiled) is 0.
void check_console() {
    std::fflush(stdout);
    FILE* console_text = std::fopen(console_name, "r");
    if (console_text == nullptr) std::abort();
    char line[512];
    while (std::fgets(line, sizeof line, console_text) != nullptr) {
        if (std::strncmp(line, "DIAG - ", 7) != 0) continue;
        bool after_error =
            error_count != 0 && std::strcmp(line, "DIAG - null node in gen_expr.\n") == 0;
        if (!after_error) {
            std::fprintf(stderr, "kc68 reported an internal inconsistency in a file with %d errors: %s",
                         static_cast<int>(error_count), line);
            std::abort();
        }
    }
    std::fclose(console_text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (scratch_dir.empty()) make_scratch_dir();
    FILE* source = std::fopen("input.c", "wb");
    if (source == nullptr) std::abort();
    if (size != 0 && std::fwrite(data, 1, size, source) != size) std::abort();
    std::fclose(source);
    clear_console();
    // Label numbers start at 0 in every run of kc68; millions of runs in one process
    // must not carry them on towards overflow.
    label_counter = 0;
    const char* argv[] = {"kc68", "input.c"};
    run_compiler(2, argv);
    reset_pools();
    check_console();
    return 0;
}
