// The targets kc68cc builds for. Each row names the tools of its target and their
// fixed options; everything else in the driver is the same for all targets.
#include <string>
#include <string_view>

#include "kc68cc/kc68cc.h"

namespace {

// m68k Linux: assembled for a plain 68000, so that nothing kc68's code needs is
// missing from the oldest processor; linked statically with the C library of the
// Debian cross compiler (itself built for later processors, which qemu-m68k
// emulates by default), so that the program runs under qemu-m68k without a
// library folder. The objects carry no note about the stack; without one the
// linker would warn that it makes the stack executable.
constexpr std::string_view linux_assembler_options[] = {"-m68000"};
constexpr std::string_view linux_linker_options[] = {"-static", "-Wl,-z,noexecstack"};

// A further target (such as a bare 68000 without an operating system) adds a row
// with its own tools and options.
constexpr target_desc targets[] = {
    {
        "linux",
        {"m68k-linux-gnu-as", "binutils-m68k-linux-gnu"},
        linux_assembler_options,
        {"m68k-linux-gnu-gcc", "gcc-m68k-linux-gnu and libc6-dev-m68k-cross"},
        linux_linker_options,
        {"qemu-m68k", "qemu-user"},
    },
};

}  // namespace

const target_desc& default_target = targets[0];

const target_desc* find_target(std::string_view name) {
    for (const target_desc& target : targets)
        if (target.name == name) return &target;
    return nullptr;
}

std::string target_names() {
    std::string names;
    for (const target_desc& target : targets) {
        if (!names.empty()) names += ", ";
        names += target.name;
    }
    return names;
}
