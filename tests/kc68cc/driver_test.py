#!/usr/bin/env python3
"""Tests of the kc68cc driver, run as a user runs it: programs built and run under
qemu-m68k and, for the bare 68000, on hatari, the options, the failures, the make
rules, and the temporary folder that every run must leave behind empty.

    driver_test.py KC68CC SOURCE_ROOT

Each run of kc68cc gets a private TMPDIR, which must be empty when it ends,
whether the build and the program succeeded or not.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

KC68CC = None
ROOT = None
TOOLS = ("m68k-linux-gnu-as", "m68k-linux-gnu-gcc", "qemu-m68k")
HAVE_TOOLS = all(shutil.which(tool) for tool in TOOLS)
TOOLS_68000 = ("m68k-linux-gnu-as", "m68k-linux-gnu-ld", "hatari")
HAVE_68000 = all(shutil.which(tool) for tool in TOOLS_68000)

HELLO = 'main()\n{\n    printf("hello, world\\n");\n    return 0;\n}\n'
# Prints its arguments and its input's length, and ends with status 7.
ECHO_ARGS = ('#include "stdio.h"\n'
             'main(argc, argv)\nchar **argv;\n{\n    int i, n;\n\n'
             '    for (i = 0; i < argc; i++)\n        printf("[%s]", argv[i]);\n'
             '    n = 0;\n    while (getchar() != EOF)\n        n++;\n'
             '    printf(" %d\\n", n);\n    return 7;\n}\n')
BAD = 'main()\n{\n    printf("hi\\n") @;\n    return 0;\n}\n'


class Driver(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp()
        self.scratch = os.path.join(self.folder, "tmp")
        os.mkdir(self.scratch)
        self.work = os.path.join(self.folder, "work")
        os.mkdir(self.work)

    def tearDown(self):
        shutil.rmtree(self.folder)

    def write(self, name, text):
        path = os.path.join(self.work, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write(text)
        return path

    def kc68cc(self, *args, stdin="", path=None, env=None):
        """Runs kc68cc in the work folder; checks that its temporary folder went."""
        env = dict(os.environ, TMPDIR=self.scratch, **(env or {}))
        if path is not None:
            env["PATH"] = path
        result = subprocess.run([KC68CC] + list(args), cwd=self.work, input=stdin,
                                capture_output=True, text=True, env=env, timeout=120)
        self.assertEqual(os.listdir(self.scratch), [], "temporary files left behind")
        return result

    def files(self):
        return sorted(os.listdir(self.work))

    def check_count_example(self, *target):
        """examples/count.c counts what is piped in and names a wrong argument on
        standard error."""
        example = os.path.join(ROOT, "examples", "count.c")
        # Worked out by hand: the lines end with newlines, and runs of blanks and
        # tabs separate words without counting as words.
        cases = [
            ([], "a b c\n", "1 3 6\n"),
            ([], "", "0 0 0\n"),
            ([], "one two", "0 2 7\n"),
            ([], "hello world\nthis is\n  a test  \n", "3 6 31\n"),
            (["-w", "-l"], "hello world\nthis is\n  a test  \n", "3 6\n"),
            (["-c"], "\t\n\n", "3\n"),
        ]
        for args, text, expected in cases:
            with self.subTest(args=args, text=text):
                result = self.kc68cc(*target, "--run", example, *args, stdin=text)
                self.assertEqual((result.returncode, result.stdout), (0, expected), result.stderr)
        result = self.kc68cc(*target, "--run", example, "-x")
        self.assertEqual((result.returncode, result.stdout), (2, ""))
        self.assertEqual(result.stderr, "count: unknown argument -x\n")


@unittest.skipUnless(HAVE_TOOLS, "the m68k tools are missing")
class Programs(Driver):
    def test_hello_runs_under_qemu(self):
        self.write("hello.c", HELLO)
        result = self.kc68cc("-o", "hello", "hello.c")
        self.assertEqual((result.returncode, result.stdout, result.stderr), (0, "", ""))
        ran = subprocess.run(["qemu-m68k", "./hello"], cwd=self.work, capture_output=True,
                             text=True)
        self.assertEqual((ran.returncode, ran.stdout), (0, "hello, world\n"))
        self.assertEqual(self.files(), ["hello", "hello.c"])

    def test_default_output_is_a_out(self):
        self.write("hello.c", HELLO)
        self.assertEqual(self.kc68cc("hello.c").returncode, 0)
        self.assertEqual(self.files(), ["a.out", "hello.c"])

    def test_run_passes_arguments_input_and_status(self):
        self.write("args.c", ECHO_ARGS)
        result = self.kc68cc("--run", "args.c", "x", "-y z", stdin="four")
        self.assertEqual(result.returncode, 7, result.stderr)
        self.assertEqual(result.stdout, "[args.c][x][-y z] 4\n")
        self.assertEqual(self.files(), ["args.c"])

    def test_the_stdin_example_counts_what_is_piped_in(self):
        self.check_count_example()

    def test_a_failing_program_leaves_nothing_behind(self):
        self.write("crash.c", "main()\n{\n    int *p;\n    p = 0;\n    return *p;\n}\n")
        result = self.kc68cc("--run", "crash.c")
        self.assertEqual(result.returncode, 128 + 11)  # SIGSEGV, passed on by qemu
        self.assertEqual(self.files(), ["crash.c"])

    def test_separate_compilation_and_assembly_sources(self):
        # factorial.c calls lmul, hand-written in kc68's syntax.
        for name in ("factorial.c", "lib/lmul.s"):
            shutil.copy(os.path.join(ROOT, "examples", name), self.work)
        self.assertEqual(self.kc68cc("-c", "factorial.c", "lmul.s").returncode, 0)
        self.assertEqual(self.files(), ["factorial.c", "factorial.o", "lmul.o", "lmul.s"])
        with open(os.path.join(ROOT, "examples", "factorial.out")) as f:
            expected = f.read()
        # The files before --run are linked with the one after it.
        result = self.kc68cc("factorial.o", "--run", "lmul.o")
        self.assertEqual((result.returncode, result.stdout), (0, expected), result.stderr)
        self.assertEqual(self.kc68cc("-o", "fact", "factorial.o", "lmul.o").returncode, 0)
        result = self.kc68cc("-c", "factorial.c", "lmul.o")
        self.assertEqual((result.returncode, result.stderr),
                         (0, "kc68cc: lmul.o: not used, since -c and -S link nothing\n"))
        ran = subprocess.run(["qemu-m68k", "./fact"], cwd=self.work, capture_output=True,
                             text=True)
        self.assertEqual(ran.stdout, expected)

    def test_compile_only_writes_kc68_assembly(self):
        self.write("sub/hello.c", HELLO)
        result = self.kc68cc("-S", "sub/hello.c")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(self.files(), ["hello.s", "sub"])
        with open(os.path.join(self.work, "hello.s")) as f:
            text = f.read()
        self.assertIn("\tjsr\tprintf\n", text)
        # -msysv: the result is copied into %a0 before the return.
        self.assertIn("\tmov.l\t%d0,%a0\n\tunlk\t%a6\n", text)
        self.assertEqual(self.kc68cc("-S", "-o", "other.s", "sub/hello.c").returncode, 0)
        self.assertEqual(self.kc68cc("-c", "-o", "h.o", "hello.s").returncode, 0)
        self.assertEqual(self.files(), ["h.o", "hello.s", "other.s", "sub"])

    def test_include_folders(self):
        # The bundled headers need no option; "defs.h" is beside the source, in
        # no folder, and then in the -I folder.
        program = ('#include "stdio.h"\n#include "defs.h"\n'
                   'main()\n{\n    printf("%d\\n", ANSWER);\n    return 0;\n}\n')
        self.write("src/prog.c", program)
        self.write("src/defs.h", "#define ANSWER 42\n")
        self.assertEqual(self.kc68cc("--run", "src/prog.c").stdout, "42\n")
        os.rename(os.path.join(self.work, "src", "defs.h"), os.path.join(self.work, "defs.h"))
        self.assertEqual(self.kc68cc("--run", "src/prog.c").stdout, "42\n")
        os.mkdir(os.path.join(self.work, "inc"))
        os.rename(os.path.join(self.work, "defs.h"), os.path.join(self.work, "inc", "defs.h"))
        self.assertNotEqual(self.kc68cc("--run", "src/prog.c").returncode, 0)
        self.assertEqual(self.kc68cc("-I", "inc", "--run", "src/prog.c").stdout, "42\n")
        self.assertEqual(self.kc68cc("-Iinc", "--run", "src/prog.c").stdout, "42\n")

    def test_verbose_prints_every_command(self):
        self.write("hello.c", HELLO)
        result = self.kc68cc("-v", "-o", "hello", "hello.c")
        commands = [line.split()[0] for line in result.stderr.splitlines()]
        self.assertEqual([os.path.basename(c) for c in commands],
                         ["kc68", "m68k-linux-gnu-as", "m68k-linux-gnu-as",
                          "m68k-linux-gnu-gcc"])
        self.assertIn(" -msysv ", result.stderr)
        self.assertIn(" -m68000 ", result.stderr)


@unittest.skipUnless(HAVE_TOOLS, "the m68k tools are missing")
class Failures(Driver):
    def test_a_source_with_errors_stops_the_build(self):
        self.write("bad.c", BAD)
        self.write("good.c", "f() { return 1; }\n")
        for args in (["bad.c"], ["good.c", "bad.c", "-o", "prog"], ["-c", "bad.c"],
                     ["--run", "bad.c"]):
            with self.subTest(args=args):
                result = self.kc68cc(*args)
                self.assertEqual(result.returncode, 1)
                self.assertEqual(result.stdout, "")
                # kc68's error at its place in bad.c (the "@" in column 20), then
                # kc68cc's word that the build stops there.
                self.assertEqual(result.stderr,
                                 "bad.c:3:20: error 1: a character that begins no token\n"
                                 '    printf("hi\\n") @;\n'
                                 "                   ^\n"
                                 "kc68cc: bad.c has errors\n")
                self.assertEqual(self.files(), ["bad.c", "good.c"])

    def test_missing_tools_are_named_with_their_package(self):
        self.write("hello.c", HELLO)
        tools = os.path.join(self.folder, "tools")
        os.mkdir(tools)
        cases = [([], "m68k-linux-gnu-as not found on the PATH; it is in the Debian package "
                      "binutils-m68k-linux-gnu (apt-get install --no-install-recommends "
                      "binutils-m68k-linux-gnu)"),
                 (["m68k-linux-gnu-as"], "m68k-linux-gnu-gcc not found on the PATH; it is in "
                  "the Debian packages gcc-m68k-linux-gnu and libc6-dev-m68k-cross (apt-get "
                  "install --no-install-recommends gcc-m68k-linux-gnu libc6-dev-m68k-cross)"),
                 (["m68k-linux-gnu-gcc"], "qemu-m68k not found on the PATH; it is in the "
                  "Debian package qemu-user (apt-get install --no-install-recommends "
                  "qemu-user)")]
        for tool_names, message in cases:
            for tool in tool_names:
                os.symlink(shutil.which(tool), os.path.join(tools, tool))
            with self.subTest(message=message):
                result = self.kc68cc("--run", "hello.c", path=tools)
                self.assertEqual(result.returncode, 1)
                self.assertEqual(result.stderr, "kc68cc: " + message + "\n")
                self.assertEqual(self.files(), ["hello.c"])

    def test_files_and_options_it_cannot_use(self):
        self.write("hello.c", HELLO)
        self.write("two.c", "f() { return 2; }\n")
        self.write("notes.txt", "")
        cases = [
            (["missing.c"], 1, "kc68cc: missing.c: No such file or directory"),
            (["notes.txt"], 2, "kc68cc: notes.txt: not a file kc68cc knows"),
            (["-q", "hello.c"], 2, "kc68cc: unknown option -q"),
            ([], 2, "kc68cc: no input files"),
            (["-c", "-o", "x.o", "hello.c", "two.c"], 2,
             "kc68cc: -o with -c or -S needs exactly one source file"),
            (["-o", "x", "--run", "hello.c"], 2, "kc68cc: --run builds and runs a program"),
            (["--target=bare", "hello.c"], 2,
             "kc68cc: unknown target bare (known: linux, 68000)"),
            (["--cycles", "--run", "hello.c"], 2, "kc68cc: --cycles counts the cycles of a run"),
            (["--target=68000", "--cycles", "hello.c"], 2,
             "kc68cc: --cycles counts the cycles of a run"),
            (["-S", "-o", "hello.c", "hello.c"], 1,
             "kc68cc: hello.c would replace the input file hello.c"),
        ]
        for args, status, message in cases:
            with self.subTest(args=args):
                result = self.kc68cc(*args)
                self.assertEqual(result.returncode, status)
                self.assertTrue(result.stderr.startswith(message), result.stderr)
                self.assertEqual(len(result.stderr.splitlines()), 1, result.stderr)
                self.assertEqual(self.files(), ["hello.c", "notes.txt", "two.c"])
        with open(os.path.join(self.work, "hello.c")) as f:
            self.assertEqual(f.read(), HELLO)

    def test_ignored_and_target_options(self):
        self.write("hello.c", HELLO)
        result = self.kc68cc("-O2", "-g", "-Wall", "--target=linux", "--run", "hello.c")
        self.assertEqual((result.returncode, result.stdout), (0, "hello, world\n"))


@unittest.skipUnless(HAVE_68000, "hatari or the m68k binutils are missing")
class Bare68000(Driver):
    TARGET = "--target=68000"

    def tools_without(self, missing):
        """A folder for PATH with the 68000 target's tools but the one named."""
        tools = os.path.join(self.folder, "tools")
        os.makedirs(tools, exist_ok=True)
        for tool in TOOLS_68000:
            if tool != missing and not os.path.exists(os.path.join(tools, tool)):
                os.symlink(shutil.which(tool), os.path.join(tools, tool))
        return tools

    def test_run_passes_arguments_input_and_status(self):
        self.write("args.c", ECHO_ARGS)
        result = self.kc68cc(self.TARGET, "--run", "args.c", "x", "-y z", stdin="four")
        self.assertEqual((result.returncode, result.stdout, result.stderr),
                         (7, "[args.c][x][-y z] 4\n", ""))
        self.assertEqual(self.files(), ["args.c"])

    def test_the_stdin_example_counts_what_is_piped_in(self):
        self.check_count_example(self.TARGET)

    def test_the_output_is_a_rom_image_made_without_hatari(self):
        self.write("hello.c", HELLO)
        no_hatari = self.tools_without("hatari")
        for args, name in ((["-o", "hello.img"], "hello.img"), ([], "a.out")):
            with self.subTest(args=args):
                result = self.kc68cc(self.TARGET, *args, "hello.c", path=no_hatari)
                self.assertEqual((result.returncode, result.stdout, result.stderr), (0, "", ""))
                with open(os.path.join(self.work, name), "rb") as f:
                    image = f.read()
                self.assertEqual(len(image), 192 * 1024)
                # The header: the system's version 1.04 in the low word of the
                # initial stack pointer, a reset address in the ROM, the ROM's base.
                self.assertEqual(image[2:4], b"\x01\x04")
                self.assertTrue(0xFC0000 < int.from_bytes(image[4:8], "big") < 0xFF0000)
                self.assertEqual(image[8:12], b"\x00\xfc\x00\x00")
                # The table of inputs at 0x30: no standard input, no arguments.
                table = [int.from_bytes(image[at:at + 4], "big") for at in range(0x30, 0x40, 4)]
                self.assertEqual((table[0], table[2]), (table[1], table[3]))
                self.assertIn(b"hello, world\n", image)
        self.assertEqual(self.files(), ["a.out", "hello.c", "hello.img"])

    def test_kc68s_own_convention_and_the_steps(self):
        self.write("hello.c", HELLO)
        result = self.kc68cc(self.TARGET, "-S", "hello.c")
        self.assertEqual(result.returncode, 0, result.stderr)
        with open(os.path.join(self.work, "hello.s")) as f:
            text = f.read()
        # Without -msysv the result is not copied into %a0 before the return.
        self.assertIn("\tmov\t&0,%d0\nL%1:\n\tunlk\t%a6\n", text)
        self.assertEqual(self.kc68cc(self.TARGET, "-c", "hello.s").returncode, 0)
        self.assertEqual(self.files(), ["hello.c", "hello.o", "hello.s"])
        result = self.kc68cc(self.TARGET, "-v", "--run", "hello.s")
        commands = result.stderr.splitlines()
        self.assertEqual((result.returncode, result.stdout), (0, "hello, world\n"))
        self.assertEqual(len(commands), 3, result.stderr)
        self.assertRegex(commands[0], r"^\S*/m68k-linux-gnu-as -m68000 -o ")
        self.assertRegex(commands[1], r"^\S*/m68k-linux-gnu-ld -T \S*/share/kc68/m68000/rom\.ld "
                         r"-o \S+ \S+/hello\.o \S*/share/kc68/m68000/libkc68rt\.a$")
        self.assertRegex(commands[2], r"^HOME=\S+/home SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "
                         r"\S*/hatari --fast-forward yes --sound off --machine st --cpulevel 0 "
                         r"--cpu-exact yes --compatible yes --addr24 yes --memsize 1 "
                         r"--natfeats yes --tos \S+ --log-file \S+$")
        result = self.kc68cc(self.TARGET, "-v", "-S", "hello.c")
        self.assertNotIn("-msysv", result.stderr)

    def test_cycles_are_counted_after_the_run(self):
        self.write("hello.c", HELLO)
        result = self.kc68cc(self.TARGET, "--cycles", "--run", "hello.c")
        self.assertEqual((result.returncode, result.stdout), (0, "hello, world\n"))
        self.assertRegex(result.stderr, r"^[1-9][0-9]* cycles\n$")

    def test_limits_of_the_rom_and_of_the_run(self):
        self.write("args.c", ECHO_ARGS)
        result = self.kc68cc(self.TARGET, "--run", "args.c", stdin="x" * 200000)
        self.assertEqual(result.returncode, 1)
        # argv is "args.c" and its NUL.
        self.assertRegex(result.stderr, r"^kc68cc: the program's ROM image needs (\d+) bytes, "
                         r"\d+ more than the 192 KB ROM holds \(code and constants \d+, data "
                         r"\d+ packed, standard input 200000, arguments 7\)\n$")
        self.write("forever.c", "main()\n{\n    printf(\"start\\n\");\n    for (;;)\n"
                   "        ;\n}\n")
        result = self.kc68cc(self.TARGET, "--run", "forever.c", env={"KC68_RUN_TIMEOUT": "1"})
        self.assertEqual((result.returncode, result.stdout, result.stderr),
                         (124, "start\n", "kc68cc: no end within 1 second "
                          "(KC68_RUN_TIMEOUT sets the limit)\n"))
        result = self.kc68cc(self.TARGET, "--run", "forever.c", env={"KC68_RUN_TIMEOUT": "1s"})
        self.assertEqual((result.returncode, result.stderr),
                         (1, "kc68cc: KC68_RUN_TIMEOUT must be a number of seconds from 1 to "
                          "86400, not 1s\n"))
        self.assertEqual(self.files(), ["args.c", "forever.c"])

    def test_missing_hatari_is_named_with_its_package(self):
        self.write("hello.c", HELLO)
        result = self.kc68cc(self.TARGET, "--run", "hello.c", path=self.tools_without("hatari"))
        self.assertEqual((result.returncode, result.stderr),
                         (1, "kc68cc: hatari not found on the PATH; it is in the Debian package "
                          "hatari (apt-get install --no-install-recommends hatari)\n"))


class Information(Driver):
    def test_help_and_version(self):
        result = self.kc68cc("--help")
        self.assertEqual(result.returncode, 0)
        self.assertTrue(result.stdout.startswith("usage: kc68cc "))
        result = self.kc68cc("--version")
        self.assertEqual(result.returncode, 0)
        self.assertRegex(result.stdout, r"^kc68cc \d+\.\d+(\.\d+)*\n$")


@unittest.skipUnless(HAVE_TOOLS and shutil.which("make"), "the m68k tools or make are missing")
class Make(Driver):
    def make(self):
        env = dict(os.environ, TMPDIR=self.scratch,
                   PATH=os.path.dirname(KC68CC) + os.pathsep + os.environ["PATH"])
        return subprocess.run(["make", "CC=kc68cc"], cwd=self.work, capture_output=True,
                              text=True, env=env, timeout=300)

    def test_make_with_its_built_in_rules(self):
        folder = os.path.join(ROOT, "tests", "kc68cc", "make")
        for name in os.listdir(folder):
            shutil.copy(os.path.join(folder, name), self.work)
        result = self.make()
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        self.assertEqual(result.stdout.split("\n")[:3],
                         ["kc68cc    -c -o count.o count.c", "kc68cc    -c -o words.o words.c",
                          "kc68cc   count.o words.o   -o count"])
        ran = subprocess.run(["qemu-m68k", "./count"], cwd=self.work, capture_output=True,
                             text=True, input="to be  or\n\tnot\n")
        self.assertEqual(ran.stdout, "to 2\nbe 2\nor 2\nnot 3\n4 words\n")
        # A mistake in one file: make stops at it, and the program is not rebuilt.
        os.remove(os.path.join(self.work, "count"))
        with open(os.path.join(self.work, "words.c"), "a") as f:
            f.write("int broken @;\n")
        result = self.make()
        self.assertNotEqual(result.returncode, 0)
        self.assertIn("kc68cc: words.c has errors", result.stderr)
        self.assertNotIn("count", self.files())
        self.assertEqual(os.listdir(self.scratch), [])


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit("usage: driver_test.py KC68CC SOURCE_ROOT")
    ROOT = os.path.abspath(sys.argv.pop(2))
    KC68CC = os.path.abspath(sys.argv.pop(1))
    unittest.main()
