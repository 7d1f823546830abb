#!/usr/bin/env python3
"""Tests of the kc68-gas command: the translation itself is tested line by line in
tests/unit/gas_test.cpp; here, what the command does with its files, its
options and its failures.

    translator_test.py KC68_GAS
"""

import os
import subprocess
import sys
import tempfile
import unittest

TOOL = None


def run_tool(args, text=""):
    return subprocess.run([TOOL] + args, input=text, capture_output=True, text=True)


class CommandLine(unittest.TestCase):
    def test_filter_keeps_one_line_per_line(self):
        text = "# header\n\ttext\n\nmain:\n\tmov\t&0,%d0\n\trts\n"
        result = run_tool([], text)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stdout, "\n\t.text\n\nmain:\n\tmoveq\t#0,%d0\n\trts\n")
        self.assertEqual(run_tool(["-"], text).stdout, result.stdout)

    def test_files_in_and_out(self):
        with tempfile.TemporaryDirectory() as folder:
            source = os.path.join(folder, "good.s")
            target = os.path.join(folder, "good.gas.s")
            with open(source, "w") as f:
                f.write("\ttext\nf:\n\tcmp.l\t%d0,&5\n\trts\n")
            result = run_tool(["-o", target, source])
            self.assertEqual((result.returncode, result.stdout, result.stderr), (0, "", ""))
            with open(target) as f:
                self.assertEqual(f.read(), "\t.text\nf:\n\tcmp.l\t#5,%d0\n\trts\n")

    def test_bad_lines_write_nothing_and_fail(self):
        with tempfile.TemporaryDirectory() as folder:
            source = os.path.join(folder, "bad.s")
            target = os.path.join(folder, "bad.gas.s")
            with open(source, "w") as f:
                f.write("\ttext\nmain:\n\tmov\t%d0,%d1\n\trts\n\tfoo\n")
            result = run_tool(["-o", target, source])
            self.assertEqual(result.returncode, 1)
            lines = result.stderr.splitlines()
            self.assertEqual(len(lines), 2, result.stderr)
            self.assertTrue(lines[0].startswith("kc68-gas: " + source + ":3: "), lines[0])
            self.assertTrue(lines[1].startswith("kc68-gas: " + source + ":5: "), lines[1])
            self.assertFalse(os.path.exists(target))
            self.assertEqual(result.stdout, "")

    def test_help_is_no_error(self):
        for option in ("--help", "-h"):
            result = run_tool([option])
            self.assertEqual(result.returncode, 0)
            self.assertTrue(result.stdout.startswith("usage: kc68-gas [-o OUTPUT] [INPUT]"))

    def test_failures_are_one_clear_line(self):
        with tempfile.TemporaryDirectory() as folder:
            missing = os.path.join(folder, "missing.s")
            cases = [
                (["-o", os.path.join(folder, "out.s"), missing], 1, "cannot open " + missing),
                (["-o", os.path.join(folder, "no", "out.s")], 1, "cannot create "),
                ([folder], 1, "cannot read " + folder),
                (["-x"], 2, "unknown option -x"),
                (["-o"], 2, "-o needs a file name"),
                (["a.s", "b.s"], 2, "only one input file"),
            ]
            for args, status, message in cases:
                with self.subTest(args=args):
                    result = run_tool(args)
                    self.assertEqual(result.returncode, status)
                    first = result.stderr.splitlines()[0]
                    self.assertTrue(first.startswith("kc68-gas: "), first)
                    self.assertIn(message, first)
                    self.assertNotIn("Traceback", result.stderr)
                    self.assertEqual(result.stdout, "")


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit("usage: translator_test.py KC68_GAS")
    TOOL = os.path.abspath(sys.argv.pop(1))
    unittest.main()
