#!/usr/bin/env python3
"""Times commands side by side and prints the median wall time of each.

    timeit.py RUNS LABEL=COMMAND[=>OUTPUT,...] [LABEL=COMMAND[=>OUTPUT,...] ...]

The commands take turns after one warm-up round, in an order shuffled anew
every round (with a fixed seed, so a run can be repeated), so that no command
always runs right after the same other one: a run leaves the processor's caches
and the kernel's free memory in its own state, and the next command pays for
it, more so after a large one such as the cross gcc. Each command is split into
words as the shell would and run without a shell, so that its times are its own
and not a shell's start-up as well; output is thrown away, and a command that
fails stops the benchmark.
For every command one line is printed: its label, the median, smallest and
largest wall time in seconds, the largest peak resident memory (KiB) of a
run, as the operating system accounts the finished child (which includes this
script's own memory, which the child holds until it starts the command: for a
compiler's own peak use /usr/bin/time -v, as run_bench.sh does), and the median
processor time (user and system) in seconds, which depends much less than the
wall time on what else the machine is running.

The files a command writes may be named after "=>": they are deleted before each
of its runs, outside the timing, so that every run writes new files as a first
compilation does, rather than first having the system discard the pages of the
previous run's output.
"""
import os
import random
import shlex
import subprocess
import sys
import time


def run(command, outputs):
    for output in outputs:
        try:
            os.unlink(output)
        except FileNotFoundError:
            pass
    start = time.monotonic()
    child = subprocess.Popen(command, stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(child.pid, 0)
    elapsed = time.monotonic() - start
    child.returncode = os.waitstatus_to_exitcode(status)
    if child.returncode != 0:
        sys.exit('timeit: "%s" ends with status %d' % (shlex.join(command), child.returncode))
    return elapsed, usage.ru_maxrss, usage.ru_utime + usage.ru_stime


def main():
    if len(sys.argv) < 3 or not sys.argv[1].isdigit():
        sys.exit(__doc__)
    runs = int(sys.argv[1])
    commands = []
    outputs = {}
    for arg in sys.argv[2:]:
        label, command = arg.split('=', 1)
        command, _, named = command.partition('=>')
        commands.append((label, shlex.split(command)))
        outputs[label] = [name for name in named.split(',') if name]
    times = {label: [] for label, _ in commands}
    cpu_times = {label: [] for label, _ in commands}
    peaks = {label: 0 for label, _ in commands}
    order = random.Random(runs)
    for round_ in range(runs + 1):
        turns = list(commands)
        order.shuffle(turns)
        for label, command in turns:
            elapsed, peak, cpu = run(command, outputs[label])
            if round_ > 0:
                times[label].append(elapsed)
                cpu_times[label].append(cpu)
            peaks[label] = max(peaks[label], peak)
    for label, _ in commands:
        t = sorted(times[label])
        c = sorted(cpu_times[label])
        print('%s %.4f %.4f %.4f %d %.4f' % (label, t[len(t) // 2], t[0], t[-1], peaks[label],
                                            c[len(c) // 2]))


if __name__ == '__main__':
    main()
