// libFuzzer target over the whole compiler: each input is written to a source file
// in a scratch folder and compiled in process, exactly as from the command line.
// Every compilation starts from fresh per-file state; the pools are reset between
// inputs so that nothing one input leaves behind can influence the next.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "driver/driver.h"
#include "driver/pools.h"

namespace {

std::string scratch_dir;

// The scratch folder holds the source and the two files written from it.
void remove_scratch_dir() {
    for (const char* name : {"input.c", "input.s", "input.lis"})
        std::remove(name);
    rmdir(scratch_dir.c_str());
}

void make_scratch_dir() {
    char pattern[] = "/tmp/kc68-fuzz-XXXXXX";
    const char* dir = mkdtemp(pattern);
    if (dir == nullptr) std::abort();
    scratch_dir = dir;
    if (chdir(dir) != 0) std::abort();
    std::atexit(remove_scratch_dir);
    // The console says nothing the fuzzer needs; keep its log readable.
    if (std::freopen("/dev/null", "w", stdout) == nullptr) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (scratch_dir.empty()) make_scratch_dir();
    FILE* source = std::fopen("input.c", "wb");
    if (source == nullptr) std::abort();
    if (size != 0 && std::fwrite(data, 1, size, source) != size) std::abort();
    std::fclose(source);
    const char* argv[] = {"kc68", "input.c"};
    run_compiler(2, argv);
    reset_pools();
    return 0;
}
