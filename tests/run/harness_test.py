#!/usr/bin/env python3
"""Tests of tests/run/run-one.sh and run-program.sh: they must fail, and say
why, whenever a program cannot be compiled or built for a plain 68000, or does
not behave as expected."""

import os
import shutil
import subprocess
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
RUN_ONE = os.path.join(HERE, "run-one.sh")
RUN_PROGRAM = os.path.join(HERE, "run-program.sh")
TOOLS = ("m68k-linux-gnu-as", "m68k-linux-gnu-gcc", "qemu-m68k")


def program(*body):
    """A kc68 file whose main runs the given instruction lines."""
    return "".join(line + "\n" for line in
                   ("\ttext", "main:", "\tlink\t%a6,&0") + body
                   + ("\tunlk\t%a6", "\trts", "\tglobal\tmain"))


RETURN_0 = program("\tmov\t&0,%d0")

# (name, kc68 file, run-one.sh options, expected exit status, text expected
#  in the harness's output).
CASES = [
    ("passes", RETURN_0, [], 0, None),
    ("wrong exit status", program("\tmov\t&3,%d0"), [], 1,
     "exit status 3, expected 0"),
    ("expected exit status", program("\tmov\t&3,%d0"), ["-x", "3"], 0, None),
    ("output differs", program(
        "\tmov.l\t&L%1,-(%a7)", "\tjsr\tprintf", "\tadd.w\t&4,%a7", "\tmov\t&0,%d0",
        "\tbra\tL%2", "L%1:", "\tbyte\t104,105,10,0", "L%2:"), ["-e", "EXPECTED"], 1,
     "standard output differs"),
    ("output matches", program(
        "\tmov.l\t&L%1,-(%a7)", "\tjsr\tprintf", "\tadd.w\t&4,%a7", "\tmov\t&0,%d0",
        "\tbra\tL%2", "L%1:", "\tbyte\t111,107,10,0", "L%2:"), ["-e", "EXPECTED"], 0, None),
    ("68020 instruction", program("\ttst.l\t%a0", "\tmov\t&0,%d0"), [], 1,
     "does not assemble for the 68000"),
    ("68020 shift count", program("\tasl.l\t&12,%d0", "\tmov\t&0,%d0"), [], 1,
     "does not assemble for the 68000"),
    ("truncated data value", RETURN_0 + "\tdata\t2\n\tbyte\t300\n", [], 1,
     "does not assemble for the 68000"),
    ("untranslatable line", program("\tmov\t%d0,%d1"), [], 1, "does not translate"),
    ("undefined name", program("\tjsr\tnowhere", "\tmov\t&0,%d0"), [], 1,
     "does not link"),
    ("endless loop", program("L%1:", "\tbra\tL%1"), [], 1, "no end within 2 seconds"),
    ("failed check", program("\tpea\t2", "\tpea\t1", "\tjsr\tcheck", "\tadd.w\t&8,%a7",
                             "\tmov\t&0,%d0"), [], 1, "FAIL check 1: expected 1, got 2"),
    ("register main must keep", program("\tmov\t&0,%d5", "\tmov\t&0,%d0"), [], 1,
     "FAIL main changed %d5"),
    ("scratch registers may change", program(
        "\tmov\t&0,%d1", "\tmov\t&0,%d2", "\tmov.w\t&0,%a0", "\tmov.w\t&0,%a1",
        "\tmov\t&0,%d0"), [], 0, None),
    ("C code linked in", program("\tjsr\tgcc_three"), ["-g", "GCC_GOOD", "-x", "3"], 0, None),
    ("C code that does not compile", RETURN_0, ["-g", "GCC_BAD"], 1, "does not compile"),
]

# The C files that the options GCC_GOOD and GCC_BAD stand for.
GCC_FILES = {"GCC_GOOD": "int gcc_three(void) { return 3; }\n", "GCC_BAD": "int f( {\n"}


@unittest.skipUnless(all(shutil.which(t) for t in TOOLS), "m68k tools are missing")
class RunOne(unittest.TestCase):
    def test_cases(self):
        for name, text, options, status, message in CASES:
            with self.subTest(case=name), tempfile.TemporaryDirectory() as folder:
                source = os.path.join(folder, "prog.s")
                with open(source, "w") as f:
                    f.write(text)
                expected = os.path.join(folder, "expected")
                with open(expected, "w") as f:
                    f.write("ok\n")
                files = {"EXPECTED": expected}
                for placeholder, text in GCC_FILES.items():
                    files[placeholder] = os.path.join(folder, placeholder + ".c")
                    with open(files[placeholder], "w") as f:
                        f.write(text)
                options = [files.get(o, o) for o in options]
                result = subprocess.run(
                    ["bash", RUN_ONE] + options + [source], capture_output=True,
                    text=True, env=dict(os.environ, KC68_RUN_TIMEOUT="2"))
                self.assertEqual(result.returncode, status, result.stdout + result.stderr)
                if message:
                    self.assertIn(message, result.stdout)

    def test_usage(self):
        result = subprocess.run(["bash", RUN_ONE], capture_output=True, text=True)
        self.assertEqual(result.returncode, 2)


# A stand-in for kc68: for each NAME.c argument it writes NAME.s from the file
# named by FAKE_ASSEMBLY and a listing holding the text of FAKE_LISTING, and
# prints FAKE_CONSOLE; FAKE_STATUS is its exit status.
FAKE_KC68 = """#!/bin/sh
for source in "$@"; do
  base=${source%%.*}
  [ -n "$FAKE_ASSEMBLY" ] && cp "$FAKE_ASSEMBLY" "$base.s"
  printf '%s' "$FAKE_LISTING" > "$base.lis"
done
printf '%s' "$FAKE_CONSOLE"
exit $FAKE_STATUS
"""

# (name, environment of the stand-in, expected exit status, text expected in
#  the output).
COMPILER_CASES = [
    ("clean compilation", {}, 0, None),
    ("compiler fails", {"FAKE_STATUS": "1"}, 1, "kc68 exit status 1"),
    ("internal inconsistency", {"FAKE_CONSOLE": "DIAG - illegal opcode.\n"}, 1,
     "internal inconsistency"),
    ("error in the listing", {"FAKE_LISTING": "    1 main( {\n *** error 13\n"}, 1,
     "prog.c has errors"),
    ("no assembly file", {"FAKE_ASSEMBLY": ""}, 1, "kc68 wrote no prog.s"),
]


@unittest.skipUnless(all(shutil.which(t) for t in TOOLS), "m68k tools are missing")
class RunProgram(unittest.TestCase):
    def test_compiler_cases(self):
        for name, environment, status, message in COMPILER_CASES:
            with self.subTest(case=name), tempfile.TemporaryDirectory() as folder:
                compiler = os.path.join(folder, "kc68")
                with open(compiler, "w") as f:
                    f.write(FAKE_KC68)
                os.chmod(compiler, 0o755)
                assembly = os.path.join(folder, "main.s")
                with open(assembly, "w") as f:
                    f.write(RETURN_0)
                source = os.path.join(folder, "prog.c")
                with open(source, "w") as f:
                    f.write("main() { return 0; }\n")
                env = dict(os.environ, FAKE_ASSEMBLY=assembly, FAKE_LISTING="",
                           FAKE_CONSOLE="", FAKE_STATUS="0")
                env.update(environment)
                result = subprocess.run(["bash", RUN_PROGRAM, compiler, source],
                                        capture_output=True, text=True, env=env)
                self.assertEqual(result.returncode, status, result.stdout + result.stderr)
                if message:
                    self.assertIn(message, result.stdout)

    def test_expectations_beside_the_source(self):
        # prog.out and prog.status beside prog.c are passed on to run-one.sh.
        with tempfile.TemporaryDirectory() as folder:
            compiler = os.path.join(folder, "kc68")
            with open(compiler, "w") as f:
                f.write(FAKE_KC68)
            os.chmod(compiler, 0o755)
            assembly = os.path.join(folder, "main.s")
            with open(assembly, "w") as f:
                f.write(program("\tmov\t&4,%d0"))
            source = os.path.join(folder, "prog.c")
            with open(source, "w") as f:
                f.write("main() { return 4; }\n")
            env = dict(os.environ, FAKE_ASSEMBLY=assembly, FAKE_LISTING="",
                       FAKE_CONSOLE="", FAKE_STATUS="0")
            run = lambda: subprocess.run(["bash", RUN_PROGRAM, compiler, source],
                                         capture_output=True, text=True, env=env)
            self.assertEqual(run().returncode, 1)
            with open(os.path.join(folder, "prog.status"), "w") as f:
                f.write("4\n")
            self.assertEqual(run().returncode, 0)
            with open(os.path.join(folder, "prog.out"), "w") as f:
                f.write("something\n")
            result = run()
            self.assertEqual(result.returncode, 1)
            self.assertIn("standard output differs", result.stdout)


if __name__ == "__main__":
    unittest.main()
