// kc68cc: builds a program for m68k Linux from C files, kc68 assembly files and
// object files, as cc does; kc68cc.h maps the pipeline.
#include <cstdio>
#include <string>

#include "kc68cc/kc68cc.h"

namespace {

constexpr int status_success = 0;
constexpr int status_usage = 2;

}  // namespace

int main(int argc, char** argv) {
    driver_options options;
    std::string error;
    if (!parse_options(argc, argv, options, error)) {
        complain(error + " (kc68cc --help lists the options)");
        return status_usage;
    }
    if (options.show_help) {
        std::fwrite(usage_text.data(), 1, usage_text.size(), stdout);
        return status_success;
    }
    if (options.show_version) {
        std::printf("kc68cc %s\n", KC68_VERSION);
        return status_success;
    }
    show_commands = options.verbose;
    catch_stop_signals();
    return build(options);
}
