#!/usr/bin/env python3
"""kc68 run as a build runs it: the exit statuses, the options, the outputs that
must never replace an input, and the make rule of the README.

    kc68_test.py KC68 SOURCE_ROOT GROUP [KC68CC]

Each case runs kc68 in a fresh folder and compares its status, its standard output
and standard error, and the files it leaves, with what is worked out beside it.
"""

import os
import re
import resource
import shutil
import subprocess
import sys
import tempfile
import unittest

KC68 = None
ROOT = None
KC68CC = None

GOOD = "main()\n{\n    return 0;\n}\n"
# Error 1 at line 3, column 14: four blanks, "return" in 5 to 10, "0" in 12, "@".
BAD = "main()\n{\n    return 0 @;\n}\n"
BAD_STDERR = ("bad.c:3:14: error 1: a character that begins no token\n"
              "    return 0 @;\n"
              "             ^\n")
# main is a global symbol: one block of the global pool.
SUMMARY = "\n -- {} errors found. releasing 2048 bytes global tables.\n"
GOOD_CONSOLE = " releasing 2048 bytes local tables.\n" + SUMMARY.format(0)
BAD_CONSOLE = " releasing 2048 bytes local tables.\n" + SUMMARY.format(1)


class Run(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp()

    def tearDown(self):
        shutil.rmtree(self.folder)

    def write(self, name, text):
        path = os.path.join(self.folder, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write(text)

    def read(self, name):
        with open(os.path.join(self.folder, name)) as f:
            return f.read()

    def kc68(self, *args):
        return subprocess.run([KC68] + list(args), cwd=self.folder, capture_output=True,
                              text=True, timeout=60)

    def files(self):
        found = []
        for base, folders, names in os.walk(self.folder):
            for name in names + [f for f in folders if os.path.islink(os.path.join(base, f))]:
                found.append(os.path.relpath(os.path.join(base, name), self.folder))
        return sorted(found)


class Statuses(Run):
    """0 success, 2 a file or the command line could not be used, 3 errors in a
    source; 2 outranks 3, and every source is still compiled."""

    CASES = [
        # (arguments, expected status, files made besides the sources)
        ([], 0, []),
        (["good.c"], 0, ["good.lis", "good.s"]),
        (["bad.c"], 3, ["bad.lis", "bad.s"]),
        (["missing.c"], 2, []),
        (["bad.c", "missing.c"], 2, ["bad.lis", "bad.s"]),
        (["missing.c", "good.c"], 2, ["good.lis", "good.s"]),
        (["good.c", "bad.c"], 3, ["bad.lis", "bad.s", "good.lis", "good.s"]),
        (["-o", "x.s", "good.c", "bad.c"], 2, []),
        (["-o"], 2, []),
    ]

    def test_table(self):
        for args, status, made in self.CASES:
            with self.subTest(args=args):
                for name in self.files():
                    os.remove(os.path.join(self.folder, name))
                self.write("good.c", GOOD)
                self.write("bad.c", BAD)
                result = self.kc68(*args)
                self.assertEqual(result.returncode, status, result.stdout + result.stderr)
                self.assertEqual(self.files(), sorted(["bad.c", "good.c"] + made))

    def test_missing_source_is_named_and_the_rest_compiled(self):
        self.write("good.c", GOOD)
        result = self.kc68("missing.c", "good.c")
        self.assertEqual(result.stdout, " cant open missing.c\n" + GOOD_CONSOLE)
        self.assertEqual(result.stderr, "")

    def test_usage_error_compiles_nothing(self):
        self.write("good.c", GOOD)
        self.write("bad.c", BAD)
        result = self.kc68("good.c", "-o", "x.s", "bad.c")
        self.assertEqual((result.stdout, result.stderr),
                         ("", "kc68: -o names the output of one source, and several are "
                              "given (kc68 --help shows the usage)\n"))


class Options(Run):
    def test_help_and_version(self):
        for option in ("--help", "-h"):
            result = self.kc68(option, "nothing.c")
            self.assertEqual(result.returncode, 0)
            self.assertTrue(result.stdout.startswith("usage: kc68 [-q] [-o FILE]"), result.stdout)
            self.assertIn("  -q           quiet", result.stdout)
            self.assertEqual(result.stderr, "")
        with open(os.path.join(ROOT, "CMakeLists.txt")) as f:
            version = re.search(r"project\(kc68 VERSION ([0-9.]+)", f.read()).group(1)
        result = self.kc68("--version")
        self.assertEqual((result.returncode, result.stdout, result.stderr),
                         (0, "kc68 %s\n" % version, ""))
        self.assertEqual(self.files(), [])

    def test_quiet_console(self):
        self.write("good.c", GOOD)
        self.write("bad.c", BAD)
        result = self.kc68("-q", "good.c")
        self.assertEqual((result.returncode, result.stdout, result.stderr), (0, "", ""))
        # A file with errors keeps its summary, on a line of its own, and a missing
        # source its designed line.
        result = self.kc68("-q", "good.c", "bad.c", "missing.c")
        self.assertEqual(result.returncode, 2)
        self.assertEqual(result.stdout, " -- 1 errors found.\n cant open missing.c\n")
        self.assertEqual(result.stderr, BAD_STDERR)

    def test_errors_on_standard_error_console_unchanged(self):
        self.write("bad.c", BAD)
        result = self.kc68("bad.c")
        self.assertEqual((result.returncode, result.stdout, result.stderr),
                         (3, BAD_CONSOLE, BAD_STDERR))

    def test_output_file_and_listing_beside_it(self):
        self.write("good.c", GOOD)
        os.mkdir(os.path.join(self.folder, "out"))
        for output, listing in (("out/prog.s", "out/prog.lis"), ("prog", "prog.lis"),
                                ("out/p.asm.x", "out/p.lis")):
            with self.subTest(output=output):
                result = self.kc68("-q", "-o", output, "good.c")
                self.assertEqual((result.returncode, result.stdout, result.stderr), (0, "", ""))
                self.assertIn("main:\n", self.read(output))
                self.assertIn("     1\tmain()\n", self.read(listing))
                os.remove(os.path.join(self.folder, output))
                os.remove(os.path.join(self.folder, listing))
        self.assertEqual(self.files(), ["good.c"])

    def test_earlier_outputs_are_replaced_whole(self):
        # What a first compilation into an empty folder writes is what a later one
        # must leave, whether the old files were longer or shorter; they stay the
        # same files (a hard link sees the new text, as after any rewrite).
        self.write("good.c", GOOD)
        self.kc68("good.c")
        fresh = (self.read("good.s"), self.read("good.lis"))
        for old in ("x", "old text\n" * 5000):
            with self.subTest(old_length=len(old)):
                self.write("good.s", old)
                self.write("good.lis", old)
                os.link(os.path.join(self.folder, "good.s"), os.path.join(self.folder, "link.s"))
                result = self.kc68("good.c")
                self.assertEqual((result.returncode, result.stdout), (0, GOOD_CONSOLE))
                self.assertEqual((self.read("good.s"), self.read("good.lis")), fresh)
                self.assertEqual(self.read("link.s"), fresh[0])
                os.remove(os.path.join(self.folder, "link.s"))

    def test_small_process_stack(self):
        # Under a stack limit below 8 MB the compilation runs on a thread with a
        # stack of its own: a deeply nested program still compiles, to the same text.
        nested = "int x;\nf() {\nx = " + "(" * 490 + "1" + ")" * 490 + ";\n}\n"
        self.write("deep.c", nested)
        self.kc68("deep.c")
        usual = (self.read("deep.s"), self.read("deep.lis"))
        os.remove(os.path.join(self.folder, "deep.s"))
        limited = subprocess.run(
            [KC68, "deep.c"], cwd=self.folder, capture_output=True, text=True, timeout=60,
            preexec_fn=lambda: resource.setrlimit(resource.RLIMIT_STACK, (256 << 10, 256 << 10)))
        self.assertEqual((limited.returncode, limited.stderr), (0, ""))
        self.assertEqual((self.read("deep.s"), self.read("deep.lis")), usual)

    def test_unknown_option_is_named_and_ignored(self):
        self.write("good.c", GOOD)
        result = self.kc68("-O2", "good.c", "-Wall")
        self.assertEqual((result.returncode, result.stdout), (0, GOOD_CONSOLE))
        self.assertEqual(result.stderr, "kc68: warning: unknown option -O2 ignored\n"
                                        "kc68: warning: unknown option -Wall ignored\n")


class Refusals(Run):
    """No output may replace an input: nothing is written for the argument, the
    designed " cant create NAME" line is printed, standard error says why, and the
    status is 2. The inputs keep their bytes."""

    HAND_WRITTEN = "\tglobal\tlmul\nlmul:\n\trts\n"

    def refused(self, args, console, reason, files, inputs):
        result = self.kc68(*args)
        self.assertEqual(result.returncode, 2)
        self.assertEqual(result.stdout, console)
        self.assertEqual(result.stderr, reason)
        self.assertEqual(self.files(), sorted(files))
        for name, text in inputs.items():
            self.assertEqual(self.read(name), text, name)

    def test_source_named_like_its_assembly(self):
        self.write("x.s", self.HAND_WRITTEN)
        self.refused(["x.s"], " cant create x.s\n",
                     "kc68: x.s would replace the source x.s; nothing is written for x.s\n",
                     ["x.s"], {"x.s": self.HAND_WRITTEN})

    def test_source_named_like_its_listing(self):
        self.write("x.lis", GOOD)
        self.refused(["x.lis"], " cant create x.lis\n",
                     "kc68: x.lis would replace the source x.lis; nothing is written for x.lis\n",
                     ["x.lis"], {"x.lis": GOOD})

    def test_assembly_name_a_link_to_the_source(self):
        self.write("x.c", GOOD)
        os.symlink("x.c", os.path.join(self.folder, "x.s"))
        self.refused(["x.c"], " cant create x.s\n",
                     "kc68: x.s would replace the source x.c; nothing is written for x.c\n",
                     ["x.c", "x.s"], {"x.c": GOOD})
        self.assertEqual(os.readlink(os.path.join(self.folder, "x.s")), "x.c")

    def test_another_source_of_the_run(self):
        # kc68 prog.c lib/lmul.s: the hand-written assembly is a source too.
        self.write("prog.c", GOOD)
        self.write("lib/lmul.s", self.HAND_WRITTEN)
        self.refused(["prog.c", "lib/lmul.s"], GOOD_CONSOLE + " cant create lib/lmul.s\n",
                     "kc68: lib/lmul.s would replace the source lib/lmul.s; nothing is "
                     "written for lib/lmul.s\n",
                     ["lib/lmul.s", "prog.c", "prog.lis", "prog.s"],
                     {"lib/lmul.s": self.HAND_WRITTEN})

    def test_output_of_one_is_the_source_of_another(self):
        # y.c's assembly would be y.s, named as a source in the same run.
        self.write("y.c", GOOD)
        self.write("y.s", self.HAND_WRITTEN)
        self.refused(["y.c", "y.s"], " cant create y.s\n cant create y.s\n",
                     "kc68: y.s would replace the source y.s; nothing is written for y.c\n"
                     "kc68: y.s would replace the source y.s; nothing is written for y.s\n",
                     ["y.c", "y.s"], {"y.s": self.HAND_WRITTEN, "y.c": GOOD})

    def test_two_sources_with_one_output(self):
        self.write("a.c", GOOD)
        self.write("a.d", BAD)
        self.refused(["a.c", "a.d"], GOOD_CONSOLE + " cant create a.s\n",
                     "kc68: a.s would replace an output of a.c written earlier in this run; "
                     "nothing is written for a.d\n",
                     ["a.c", "a.d", "a.lis", "a.s"], {"a.c": GOOD, "a.d": BAD})
        self.assertIn("main:\n", self.read("a.s"))
        # The same source named twice, by two names.
        self.refused(["a.c", "./a.c"], GOOD_CONSOLE + " cant create ./a.s\n",
                     "kc68: ./a.s would replace an output of a.c written earlier in this run; "
                     "nothing is written for ./a.c\n",
                     ["a.c", "a.d", "a.lis", "a.s"], {"a.c": GOOD})

    def test_output_file_that_is_both_outputs(self):
        self.write("x.c", GOOD)
        self.refused(["-o", "x.lis", "x.c"], " cant create x.lis\n",
                     "kc68: x.lis would be both the assembly and the listing; nothing is "
                     "written for x.c\n", ["x.c"], {"x.c": GOOD})


class Make(Run):
    """The make rule of the README, run on a program of two files: it builds the
    program, and stops at the first file with errors, with no assembly left of it,
    also when make is run again."""

    MAIN = ('main()\n{\n    printf("%d\\n", twice(21));\n    return 0;\n}\n')
    TWICE = "twice(n)\n{\n    return n + n;\n}\n"
    TWICE_BAD = "twice(n)\n{\n    return n + n @;\n}\n"

    def makefile(self):
        with open(os.path.join(ROOT, "README.md")) as f:
            readme = f.read()
        block = re.search(r"<!-- the makefile of tests/driver -->\s*```make\n(.*?)```", readme,
                          re.S)
        self.assertIsNotNone(block, "the README's makefile")
        return block.group(1)

    def make(self, *targets):
        env = dict(os.environ, TMPDIR=self.folder)
        return subprocess.run(["make", "KC68=" + KC68, "KC68CC=" + KC68CC] + list(targets),
                              cwd=self.folder, capture_output=True, text=True, timeout=300,
                              env=env)

    def test_stops_at_the_first_error(self):
        self.write("Makefile", self.makefile())
        self.write("main.c", self.MAIN)
        self.write("twice.c", self.TWICE_BAD)
        for attempt in (1, 2):
            with self.subTest(attempt=attempt):
                result = self.make("main.s", "twice.s")
                self.assertNotEqual(result.returncode, 0)
                self.assertIn("twice.c:3:18: error 1: a character that begins no token\n",
                              result.stderr)
                self.assertNotIn("twice.s", self.files())
                self.assertIn("main.s", self.files())

    @unittest.skipUnless(all(shutil.which(t) for t in
                             ("m68k-linux-gnu-as", "m68k-linux-gnu-gcc", "qemu-m68k")),
                         "the m68k tools are missing")
    def test_builds_and_runs_the_program(self):
        self.write("Makefile", self.makefile())
        self.write("main.c", self.MAIN)
        self.write("twice.c", self.TWICE)
        result = self.make()
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        ran = subprocess.run(["qemu-m68k", "./prog"], cwd=self.folder, capture_output=True,
                             text=True, timeout=60)
        self.assertEqual((ran.returncode, ran.stdout), (0, "42\n"))
        # Nothing is left to do.
        self.assertIn("is up to date", self.make().stdout)


if __name__ == "__main__":
    KC68, ROOT, group = sys.argv[1:4]
    KC68CC = sys.argv[4] if len(sys.argv) > 4 else "kc68cc"
    suite = unittest.defaultTestLoader.loadTestsFromTestCase(globals()[group])
    sys.exit(0 if unittest.TextTestRunner(verbosity=2).run(suite).wasSuccessful() else 1)
