#!/bin/sh
# Installs what the build and the tests need on a Debian 12 machine:
# the compiler's own build tools (cmake, g++, googletest) and, for the
# execution tests, an m68k assembler, an m68k C library with its compiler
# driver (used as the linker), qemu's user-mode m68k emulator, and hatari,
# whose cycle-exact 68000 runs the programs built for a bare 68000; for the
# fuzz run, clang with its libFuzzer run-time.
#
# Quiet and idempotent when everything is present.  As root, missing
# packages are installed with apt-get; otherwise the script names them
# and fails.
set -eu

# Each entry: a Debian package, and the command or file whose presence shows
# that it is installed (so a tool installed by other means still counts).
needed="
cmake:cmake
g++:g++
python3:python3
googletest:/usr/src/googletest/CMakeLists.txt
libgtest-dev:/usr/include/gtest/gtest.h
binutils-m68k-linux-gnu:m68k-linux-gnu-as
gcc-m68k-linux-gnu:m68k-linux-gnu-gcc
libc6-dev-m68k-cross:/usr/m68k-linux-gnu/lib/libc.a
qemu-user:qemu-m68k
hatari:hatari
clang:clang++
libclang-rt-14-dev:/usr/lib/llvm-14/lib/clang/14.0.6/lib/linux/libclang_rt.fuzzer-x86_64.a
"

missing=""
for entry in $needed; do
    package=${entry%%:*}
    file=${entry#*:}
    case $file in
        /*) [ -e "$file" ] ;;
        *) command -v "$file" >/dev/null ;;
    esac || missing="$missing $package"
done

[ -z "$missing" ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
    echo "install-test-deps: missing packages:$missing" >&2
    echo "install-test-deps: run as root, or: sudo apt-get install -y$missing" >&2
    exit 1
fi

echo "install-test-deps: installing$missing"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
# shellcheck disable=SC2086
apt-get install -y -qq --no-install-recommends $missing >/dev/null
