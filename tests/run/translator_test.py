#!/usr/bin/env python3
"""Tests of tools/kc68-gas: each kc68 line of the tables below is written as
kc68's assembly writer prints it, and the GNU line beside it was worked out
by hand.  The translated lines must also assemble for a plain 68000."""

import os
import shutil
import subprocess
import sys
import tempfile
import types
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
TOOL = os.path.join(ROOT, "tools", "kc68-gas")

# The translator is a script without a .py name: load it as a module.
kc68_gas = types.ModuleType("kc68_gas")
with open(TOOL, encoding="utf-8") as _source:
    exec(compile(_source.read(), TOOL, "exec"), kc68_gas.__dict__)

HAVE_AS = shutil.which("m68k-linux-gnu-as") is not None

# Instruction lines: (kc68, GNU).
INSTRUCTIONS = [
    # moves: sized moves keep their size; the sizeless move is the quick one
    ("\tmov.l\t%d0,-4(%a6)", "\tmove.l\t%d0,-4(%a6)"),
    ("\tmov.b\t-1(%a6),%d0", "\tmove.b\t-1(%a6),%d0"),
    ("\tmov.w\t&7,%a0", "\tmove.w\t#7,%a0"),
    ("\tmov\t&0,%d0", "\tmoveq\t#0,%d0"),
    ("\tmov\t&-128,%d7", "\tmoveq\t#-128,%d7"),
    ("\tmov\t&127,%d1", "\tmoveq\t#127,%d1"),
    ("\tmov.l\t&128,%d1", "\tmove.l\t#128,%d1"),
    ("\tmov.l\t(%a7)+,%d1", "\tmove.l\t(%a7)+,%d1"),
    ("\tmov.l\t%d0,-(%a7)", "\tmove.l\t%d0,-(%a7)"),
    ("\tmov.l\t(%a0),%d0", "\tmove.l\t(%a0),%d0"),
    ("\tmov.l\t%a0,%d2", "\tmove.l\t%a0,%d2"),
    # immediates of label and name addresses
    ("\tmov.l\t&L%3,-(%a7)", "\tmove.l\t#.L3,-(%a7)"),
    ("\tmov.l\t&f,%a2", "\tmove.l\t#f,%a2"),
    ("\tmov.l\t&buf+4,%a0", "\tmove.l\t#buf+4,%a0"),
    ("\tmov.l\t&--3,%d0", "\tmove.l\t#--3,%d0"),
    # absolute operands with sums, differences and negative terms
    ("\tmov.l\tL%4+-2,%d0", "\tmove.l\t.L4+-2,%d0"),
    ("\tmov.l\tbuf-4,%d0", "\tmove.l\tbuf-4,%d0"),
    ("\tmov.l\t%d0,count", "\tmove.l\t%d0,count"),
    ("\tmov.b\t%d0,L%9+1", "\tmove.b\t%d0,.L9+1"),
    # displacement and indexed modes
    ("\tmov.l\t8(%a6),%d3", "\tmove.l\t8(%a6),%d3"),
    ("\tmov.l\t0(%a2,%d3.l),%d0", "\tmove.l\t0(%a2,%d3.l),%d0"),
    ("\tmov.w\t-2(%a1,%a3.l),%d1", "\tmove.w\t-2(%a1,%a3.l),%d1"),
    ("\tmov.l\tL%7(%d1,%pc),%d0", "\tmove.l\t.L7(%pc,%d1),%d0"),
    # arithmetic; GNU picks the quick, immediate and address forms itself
    ("\tadd.l\t&12,%d0", "\tadd.l\t#12,%d0"),
    ("\tadd.l\t&1,%d0", "\tadd.l\t#1,%d0"),
    ("\tadd.w\t&8,%a7", "\tadd.w\t#8,%a7"),
    ("\tadd.w\t&100,%a7", "\tadd.w\t#100,%a7"),
    ("\tadd.l\t&L%3,%a0", "\tadd.l\t#.L3,%a0"),
    ("\tadd.l\t%d1,%d0", "\tadd.l\t%d1,%d0"),
    ("\tadd.b\t&1,c", "\tadd.b\t#1,c"),
    ("\tsub.l\t&4,%d0", "\tsub.l\t#4,%d0"),
    ("\tsub.l\t-8(%a6),%d1", "\tsub.l\t-8(%a6),%d1"),
    ("\tand.l\t&255,%d0", "\tand.l\t#255,%d0"),
    ("\tor.b\t%d1,-1(%a6)", "\tor.b\t%d1,-1(%a6)"),
    ("\teor.l\t%d1,%d0", "\teor.l\t%d1,%d0"),
    ("\tneg.l\t%d0", "\tneg.l\t%d0"),
    ("\tnot.w\t%d1", "\tnot.w\t%d1"),
    ("\tmuls\t&10,%d0", "\tmuls.w\t#10,%d0"),
    ("\tmulu\t%d1,%d0", "\tmulu.w\t%d1,%d0"),
    ("\tdivs\ts,%d0", "\tdivs.w\ts,%d0"),
    ("\tdivu\t-2(%a6),%d0", "\tdivu.w\t-2(%a6),%d0"),
    ("\tasl.l\t&3,%d0", "\tasl.l\t#3,%d0"),
    ("\tasr.l\t%d1,%d0", "\tasr.l\t%d1,%d0"),
    ("\tasl.w\t&8,%d2", "\tasl.w\t#8,%d2"),
    ("\text.w\t%d0", "\text.w\t%d0"),
    ("\text.l\t%d0", "\text.l\t%d0"),
    ("\tswap\t%d0", "\tswap\t%d0"),
    # compares: kc68 writes the destination first, GNU the source first
    ("\tcmp.l\t%d0,&5", "\tcmp.l\t#5,%d0"),
    ("\tcmp.w\t%a1,&3", "\tcmp.w\t#3,%a1"),
    ("\tcmp.l\t%d0,b", "\tcmp.l\tb,%d0"),
    ("\tcmp.l\t%d0,%d1", "\tcmp.l\t%d1,%d0"),
    ("\tcmp.b\t%d2,-1(%a6)", "\tcmp.b\t-1(%a6),%d2"),
    ("\tcmp.l\t%d0,(%a0)+", "\tcmp.l\t(%a0)+,%d0"),
    ("\tcmp.l\t%a2,&L%5", "\tcmp.l\t#.L5,%a2"),
    ("\ttst.l\t%d0", "\ttst.l\t%d0"),
    ("\ttst.b\t-1(%a6)", "\ttst.b\t-1(%a6)"),
    ("\tclr.l\t-(%a7)", "\tclr.l\t-(%a7)"),
    ("\tclr.l\t-4(%a6)", "\tclr.l\t-4(%a6)"),
    # addresses, calls and frames
    ("\tlea\t-4(%a6),%a0", "\tlea\t-4(%a6),%a0"),
    ("\tpea\t5", "\tpea\t5"),
    ("\tpea\t-3", "\tpea\t-3"),
    ("\tjsr\tprintf", "\tjsr\tprintf"),
    ("\tjsr\t(%a2)", "\tjsr\t(%a2)"),
    ("\tjsr\tc%switch", "\tjsr\tc.switch"),
    ("\tjmp\t(%a0)", "\tjmp\t(%a0)"),
    ("\tlink\t%a6,&-8", "\tlink\t%a6,#-8"),
    ("\tlink\t%a6,&0", "\tlink\t%a6,#0"),
    ("\tunlk\t%a6", "\tunlk\t%a6"),
    ("\trts", "\trts"),
    # register masks are passed on as the raw mask word
    ("\tmovm.l\t&0x1c00,-(%a7)", "\tmovem.l\t#0x1c00,-(%a7)"),
    ("\tmovm.l\t(%a7)+,&0x0038", "\tmovem.l\t(%a7)+,#0x0038"),
    ("\tmovm.l\t&0x0020,-(%a7)", "\tmovem.l\t#0x0020,-(%a7)"),
    # every branch, in the span-dependent form the assembler sizes by distance
    ("\tbra\tL%4", "\tjbra\t.L4"),
    ("\tbeq\tL%5", "\tjbeq\t.L5"),
    ("\tbne\tL%5", "\tjbne\t.L5"),
    ("\tblt\tL%5", "\tjblt\t.L5"),
    ("\tble\tL%5", "\tjble\t.L5"),
    ("\tbgt\tL%5", "\tjbgt\t.L5"),
    ("\tbge\tL%5", "\tjbge\t.L5"),
    ("\tbhi\tL%5", "\tjbhi\t.L5"),
    ("\tbhs\tL%5", "\tjbcc\t.L5"),
    ("\tblo\tL%5", "\tjbcs\t.L5"),
    ("\tbls\tL%5", "\tjbls\t.L5"),
]

# Label, section, data and comment lines: (kc68, GNU).
OTHER_LINES = [
    ("main:", "main:"),
    ("L%12:", ".L12:"),
    ("c%switch:", "c.switch:"),
    ("$tmp:", "$tmp:"),
    ("\ttext", "\t.text"),
    ("\tglobal\tmain", "\t.globl\tmain"),
    ("\tglobal\tc%switch", "\t.globl\tc.switch"),
    ("\tbyte\t97,98,0", "\t.byte\t97,98,0"),
    ("\tbyte\t255", "\t.byte\t255"),
    ("\tshort\t-1,300", "\t.word\t-1,300"),
    ("\tlong\tL%3,1", "\t.long\t.L3,1"),
    ("\tlong\t0,L%5", "\t.long\t0,.L5"),
    ("\tlong\tbuf+0,buf-4,L%3+8", "\t.long\tbuf+0,buf-4,.L3+8"),
    ("\tlong\t-5,32767,-32768", "\t.long\t-5,32767,-32768"),
    ("\tspace\t40", "\t.skip\t40"),
    ("\tspace\t0", ""),
    ("", ""),
    ("# a comment in a hand-written file", ""),
    ("\t# an indented comment", ""),
]

# Lines that are not forms kc68 writes, each with why it must be refused.
REJECTED = [
    ("\tmov\t%d0,%d1", "a sizeless move is only the quick move"),
    ("\tmov\t&5,-4(%a6)", "the quick move needs a data register"),
    ("\tmov\t&L%3,%d0", "the quick move needs a number"),
    ("\tadd\t&1,%d0", "add needs a size"),
    ("\text.b\t%d0", "ext has no byte form"),
    ("\tmuls.l\t%d1,%d0", "muls is written without a size"),
    ("\tmov.q\t%d1,%d0", "no such size"),
    ("\tmov.ll\t%d1,%d0", "no such size"),
    ("\tfoo.l\t%d0", "unknown mnemonic"),
    ("\t.l\t%d0", "a line whose mnemonic is missing"),
    ("\tmov.l\t%d0", "too few operands"),
    ("\tneg.l\t%d0,%d1", "too many operands"),
    ("\trts\t%d0", "rts takes no operand"),
    ("\tbra\tL%-1", "the label of a break outside any loop"),
    ("\tmov.l\t%d8,%d0", "no register %d8"),
    ("\tmov.l\t%a0)+,%d0", "unbalanced parenthesis"),
    ("\tmov.l\t-(%a7)+,%d0", "no such mode"),
    ("\tmov.l\t8(%a6,%d1),%d0", "an index register without its .l"),
    ("\tmov.l\t8(%d1),%d0", "a displacement from a data register"),
    ("\tmov.l\t%d0,,%d1", "an empty operand"),
    ("\tmov.l\t%d0, %d1", "white space inside the operands"),
    ("\tmovm.l\t&28,-(%a7)", "a mask is written as four hex digits"),
    ("\tmovm.l\t%d3,-(%a7)", "movm without a mask"),
    ("\tmov.l\t&0x10,%d0", "hex numbers are only masks"),
    ("\tmov.l\t010,%d0", "GNU would read a leading zero as octal"),
    ("\tlong\tL%3+", "a dangling operator"),
    ("\tlong\t+3", "a leading plus"),
    ("\tlong\t3 4", "two values without a comma"),
    ("\tbyte\tL%3", "byte values are numbers"),
    ("\tshort\t1.5", "short values are whole numbers"),
    ("\tspace\t-4", "a negative space"),
    ("\tspace", "space without a count"),
    ("\tglobal\tL%3", "a numbered label is never global"),
    ("\tdata\t3", "only data 2 is written"),
    ("\ttext\t1", "text takes no argument"),
    ("\tjsr\tx%w", "the mapped name x.w would read as a word-sized operand"),
    ("main: rts", "a label line holds only the label"),
    ("mov.l\t%d0,%d1", "an instruction line begins with white space"),
    ("L%x:", "a numbered label needs a number"),
    ("1abc:", "a name cannot begin with a digit"),
]


def translate_lines(lines):
    return kc68_gas.translate([line + "\n" for line in lines], "test.s")


class TranslationTable(unittest.TestCase):
    def test_instructions(self):
        for kc68, gnu in INSTRUCTIONS:
            with self.subTest(line=kc68):
                output, errors = translate_lines([kc68])
                self.assertEqual(errors, [])
                self.assertEqual(output, [gnu])

    def test_labels_sections_and_data(self):
        for kc68, gnu in OTHER_LINES:
            with self.subTest(line=kc68):
                output, errors = translate_lines([kc68])
                self.assertEqual(errors, [])
                self.assertEqual(output, [gnu])

    def test_rejected_lines_name_their_line_number(self):
        for kc68, why in REJECTED:
            with self.subTest(line=kc68, why=why):
                output, errors = translate_lines(["\ttext", kc68, "\trts"])
                self.assertEqual(len(errors), 1)
                self.assertTrue(errors[0].startswith("test.s:2: "), errors[0])

    def test_only_the_first_data_directive_aligns(self):
        output, errors = translate_lines(
            ["\tdata\t2", "\tbyte\t1", "\ttext", "\tdata\t2", "\tbyte\t2"])
        self.assertEqual(errors, [])
        self.assertEqual(output, ["\t.data; .balign 2", "\t.byte\t1", "\t.text",
                                  "\t.data", "\t.byte\t2"])

    def test_every_error_of_a_file_is_reported(self):
        output, errors = translate_lines(["\trts", "\tfoo", "\trts", "\tbar"])
        self.assertEqual([e.split(":")[1] for e in errors], ["2", "4"])


class CommandLine(unittest.TestCase):
    def run_tool(self, args, text):
        return subprocess.run([sys.executable, TOOL] + args, input=text,
                              capture_output=True, text=True)

    def test_filter_keeps_one_line_per_line(self):
        text = "# header\n\ttext\n\nmain:\n\tmov\t&0,%d0\n\trts\n"
        result = self.run_tool([], text)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stdout,
                         "\n\t.text\n\nmain:\n\tmoveq\t#0,%d0\n\trts\n")

    def test_bad_line_writes_nothing_and_fails(self):
        with tempfile.TemporaryDirectory() as folder:
            source = os.path.join(folder, "bad.s")
            target = os.path.join(folder, "bad.gas.s")
            with open(source, "w") as f:
                f.write("\ttext\nmain:\n\tmov\t%d0,%d1\n\trts\n")
            result = self.run_tool(["-o", target, source], "")
            self.assertEqual(result.returncode, 1)
            self.assertIn(source + ":3: ", result.stderr)
            self.assertFalse(os.path.exists(target))
            self.assertEqual(result.stdout, "")


@unittest.skipUnless(HAVE_AS, "m68k-linux-gnu-as is missing")
class Assembles(unittest.TestCase):
    """Every translated line of the tables is accepted by the GNU assembler
    for a plain 68000, with warnings (such as truncated values) as errors."""

    def assemble(self, kc68_lines, folder, name):
        output, errors = translate_lines(kc68_lines)
        self.assertEqual(errors, [])
        source = os.path.join(folder, name + ".s")
        target = os.path.join(folder, name + ".o")
        with open(source, "w") as f:
            f.write("".join(line + "\n" for line in output))
        result = subprocess.run(
            ["m68k-linux-gnu-as", "-m68000", "--fatal-warnings", "-o", target, source],
            capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, result.stderr)
        return target

    def test_table_assembles_for_the_68000(self):
        lines = ["\ttext"] + [k for k, _ in INSTRUCTIONS] + [k for k, _ in OTHER_LINES]
        lines += ["\tdata\t2"] + [k for k, _ in OTHER_LINES
                                   if k.startswith(("\tbyte", "\tshort", "\tlong", "\tspace"))]
        # The numbered labels that the table refers to but does not define.
        lines += ["L%3:", "L%4:", "L%5:", "L%7:", "L%9:"]
        with tempfile.TemporaryDirectory() as folder:
            self.assemble(lines, folder, "table")

    def test_branches_reach_past_32_kilobytes(self):
        # A function of more than 32 KB (one switch of 30 000 cases makes one):
        # a 68000 branch has a 16-bit displacement, so the far ones become jumps.
        lines = ["\ttext", "f:", "L%1:"]
        for branch in ("bra", "beq", "bne", "blt", "ble", "bgt", "bge", "bhi", "bhs", "blo", "bls"):
            lines += ["\t%s\tL%%2" % branch, "\t%s\tL%%1" % branch]
        lines += ["\tspace\t40000", "L%2:"]
        for branch in ("bra", "beq", "bls"):
            lines.append("\t%s\tL%%1" % branch)
        lines.append("\trts")
        with tempfile.TemporaryDirectory() as folder:
            self.assemble(lines, folder, "far")

    def test_numbered_labels_stay_in_their_file(self):
        # Two separate compilations may both use L%1; only names are global.
        first = ["\ttext", "f:", "L%1:", "\tbra\tL%1", "\tglobal\tf"]
        second = ["\ttext", "g:", "L%1:", "\tjsr\tf", "\tbra\tL%1", "\tglobal\tg"]
        with tempfile.TemporaryDirectory() as folder:
            objects = [self.assemble(first, folder, "first"),
                       self.assemble(second, folder, "second")]
            combined = os.path.join(folder, "both.o")
            result = subprocess.run(["m68k-linux-gnu-ld", "-r", "-o", combined] + objects,
                                    capture_output=True, text=True)
            self.assertEqual(result.returncode, 0, result.stderr)
            symbols = subprocess.run(["m68k-linux-gnu-nm", combined],
                                     capture_output=True, text=True).stdout.split()
            self.assertIn("f", symbols)
            self.assertIn("g", symbols)
            self.assertNotIn(".L1", symbols)


if __name__ == "__main__":
    unittest.main()
