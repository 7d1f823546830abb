// The targets kc68cc builds for. Each row names the tools of its target and their
// fixed options, and the machine whose link and run steps it takes.
#include <string>
#include <string_view>

#include "kc68cc/kc68cc.h"

namespace {

// m68k Linux: compiled with -msysv, so that the C library (qsort's comparison
// function, say) and gcc's code may call kc68's functions; assembled for a plain
// 68000, so that nothing kc68's code needs is missing from the oldest processor;
// linked statically with the C library of the Debian cross compiler (itself built
// for later processors, which qemu-m68k emulates by default), so that the program
// runs under qemu-m68k without a library folder. The objects carry no note about
// the stack; without one the linker would warn that it makes the stack executable.
constexpr std::string_view linux_compiler_options[] = {"-msysv"};
constexpr std::string_view linux_assembler_options[] = {"-m68000"};
constexpr std::string_view linux_linker_options[] = {"-static", "-Wl,-z,noexecstack"};

// A bare 68000: every function, the run-time's included, is compiled by kc68 and
// follows kc68's own convention, and the run-time's assembly routines follow it
// too, so kc68's output is used as designed (no -msysv). The linker is called
// directly, with the run-time's archive and its script (m68000.cpp), and nothing
// from GCC's support library, whose division routines use a 68020 instruction.
constexpr std::string_view m68000_assembler_options[] = {"-m68000"};

constexpr target_desc targets[] = {
    {
        "linux",
        machine_linux,
        linux_compiler_options,
        {"m68k-linux-gnu-as", "binutils-m68k-linux-gnu"},
        linux_assembler_options,
        {"m68k-linux-gnu-gcc", "gcc-m68k-linux-gnu libc6-dev-m68k-cross"},
        linux_linker_options,
        {"qemu-m68k", "qemu-user"},
    },
    {
        "68000",
        machine_bare_68000,
        {},
        {"m68k-linux-gnu-as", "binutils-m68k-linux-gnu"},
        m68000_assembler_options,
        {"m68k-linux-gnu-ld", "binutils-m68k-linux-gnu"},
        {},
        {"hatari", "hatari"},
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
