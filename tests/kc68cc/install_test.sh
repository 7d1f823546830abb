#!/usr/bin/env bash
# Installs the build into a temporary prefix and runs the installed kc68cc from a
# folder outside the source and build folders, with a copy of an example, for
# Linux and for the bare 68000: the installed driver must find kc68, the run-time
# routine, the headers and the 68000's run-time under its prefix alone.
#
#   install_test.sh BUILD_DIR SOURCE_ROOT
#
# Exit status: 0 pass, 1 fail, 77 when the m68k tools are missing (the installed
# files, and what the tools present can run, are checked even then).
set -u
build=$(realpath "$1")
root=$(realpath "$2")
prefix=$(mktemp -d)
work=$(mktemp -d)
trap 'rm -rf "$prefix" "$work"' EXIT

if ! cmake --install "$build" --prefix "$prefix" >"$work/install.log"; then
  echo "FAIL: cmake --install"
  cat "$work/install.log"
  exit 1
fi
fail=0
for file in bin/kc68 bin/kc68cc bin/kc68-gas share/kc68/cswitch.s \
  share/kc68/include/stdio.h share/kc68/include/stdlib.h share/kc68/include/string.h \
  share/kc68/include/ctype.h share/kc68/m68000/rom.ld share/kc68/m68000/libkc68rt.a \
  share/man/man1/kc68.1 share/man/man1/kc68cc.1 share/doc/kc68/calling-convention.md; do
  if [[ ! -f $prefix/$file ]]; then
    echo "FAIL: $file is not installed"
    fail=1
  fi
done
if ! "$prefix/bin/kc68-gas" --help >/dev/null || ! "$prefix/bin/kc68cc" --version >/dev/null; then
  echo "FAIL: an installed program does not start"
  fail=1
fi
cp "$root/examples/count.c" "$root/examples/count.in" "$work/"
cd "$work" || exit 1

# Runs the installed kc68cc on count.c with OPTIONS; checks its output, and that
# every program and file it used lies under the prefix (or is a GNU tool or
# hatari). Sets fail.
installed_run() { # OPTIONS...
  "$prefix/bin/kc68cc" -v "$@" --run count.c <count.in >stdout 2>commands
  local status=$?
  if ((status != 0)) || ! cmp -s stdout "$root/examples/count.out"; then
    echo "FAIL: the installed kc68cc $* --run count.c: status $status, output:"
    cat stdout commands
    fail=1
  fi
  if grep -e "$root" -e "$build" commands; then
    echo "FAIL: the installed kc68cc $* used the files above from the source or build folder"
    fail=1
  fi
  if ! grep -q "^$prefix/bin/kc68 .*-I $prefix/share/kc68/include " commands; then
    echo "FAIL: the installed kc68cc $* did not run the installed kc68 with the installed headers:"
    cat commands
    fail=1
  fi
}

missing=
for tool in m68k-linux-gnu-as m68k-linux-gnu-ld hatari; do
  command -v "$tool" >/dev/null || missing=$tool
done
if [[ -z $missing ]]; then
  installed_run --target=68000
  if ! grep -q -e "-T $prefix/share/kc68/m68000/rom.ld .* $prefix/share/kc68/m68000/libkc68rt.a" \
    commands; then
    echo "FAIL: the installed kc68cc --target=68000 did not link with the installed run-time:"
    cat commands
    fail=1
  fi
fi
for tool in m68k-linux-gnu-gcc qemu-m68k; do
  command -v "$tool" >/dev/null || missing=$tool
done
if [[ -n $missing ]]; then
  echo "skipped: $missing is missing; run scripts/install-test-deps.sh"
  ((fail)) && exit 1
  exit 77
fi
installed_run
exit $fail
