#!/usr/bin/env python3
"""Prints the table of bench/run from its hyperfine exports: medians, the ratio of each tool
to the commands an administrator would use instead, the distance to cat, how each time grows
from one tree size to the next, and peak memory against the size of the files read.

    report.py WORK_DIR SIZE...
"""

import json
import os
import statistics
import sys

# tool command, its peer, the cat that reads the same files, the files it reads, and the
# largest ratio to the peer that is acceptable
PAIRS = [
    ("vnprintconf list", "grep peer list", "cat printconf files", ("func", "rc"), 2.0),
    ("vnprintconf apply", "grep+sed peer apply", "cat printconf files", ("func", "rc"), 2.0),
    ("vnpapertoollpr remove", "sed peer remove", "cat papertool files",
     ("func", "paperinf", "rc", "imaging", "dimension"), 1.5),
    ("vnpapertoollpr add", "sed peer add", "cat papertool files",
     ("func", "paperinf", "imaging", "dimension"), 1.5),
]
MAX_GROWTH = 12.0  # largest acceptable time ratio between the two largest trees
MAX_MEMORY = 2.0   # largest acceptable peak memory per byte of the files read


def medians(work, n):
    """Per command: the median wall time of its runs, pooled over every round's hyperfine
    export, and the mean processor time (user + system) over the same runs, in milliseconds."""
    runs, cpu = {}, {}
    for name in sorted(os.listdir(os.path.join(work, str(n)))):
        if name.endswith(".json"):
            with open(os.path.join(work, str(n), name)) as f:
                for result in json.load(f)["results"]:
                    command = result["command"]
                    runs.setdefault(command, []).extend(result["times"])
                    spent = (result["user"] + result["system"]) * len(result["times"])
                    cpu[command] = cpu.get(command, 0.0) + spent
    wall = {command: statistics.median(times) * 1000.0 for command, times in runs.items()}
    return wall, {command: cpu[command] * 1000.0 / len(runs[command]) for command in runs}


def key_values(path):
    found = {}
    with open(path) as f:
        for line in f:
            name, _, value = line.rstrip("\n").rpartition(" ")
            found[name] = int(value)
    return found


def row(cells, widths):
    return "  ".join(str(c).rjust(w) if i else str(c).ljust(w)
                     for i, (c, w) in enumerate(zip(cells, widths)))


def table(title, header, rows):
    print(title)
    widths = [max(len(str(r[i])) for r in [header] + rows) for i in range(len(header))]
    print(row(header, widths))
    for r in rows:
        print(row(r, widths))
    print()


def main():
    work, sizes = sys.argv[1], [int(s) for s in sys.argv[2:]]
    measured = {n: medians(work, n) for n in sizes}
    times = {n: measured[n][0] for n in sizes}
    cpu = {n: measured[n][1] for n in sizes}
    memory = {n: key_values(os.path.join(work, str(n), "memory.txt")) for n in sizes}
    files = {n: key_values(os.path.join(work, str(n), "sizes.txt")) for n in sizes}
    misses = []

    rows = []
    for tool, peer, cat, _, limit in PAIRS:
        for n in sizes:
            t, p, c = times[n][tool], times[n][peer], times[n][cat]
            ratio = t / p
            if n == sizes[-1] and ratio > limit:
                misses.append("%s at %d: %.2f x its peer (target %.1f)" % (tool, n, ratio, limit))
            quick = times[n].get(tool + " without fsync")
            rows.append([tool, n, "%.2f" % t, "-" if quick is None else "%.2f" % quick,
                         "%.2f" % cpu[n][tool], peer, "%.2f" % p, "%.2f" % cpu[n][peer],
                         "%.2f" % ratio, "%.2f" % c, "%+.2f" % (t - c), "%.1f" % (t / c)])
    table("Median wall time in milliseconds (hyperfine, all rounds' runs together); 'no fsync' "
          "is the same tool with fsync made a no-op; 'cpu' the mean user + system time",
          ["tool", "formats", "tool ms", "no fsync ms", "tool cpu", "peer", "peer ms",
           "peer cpu", "tool/peer", "cat ms", "tool-cat ms", "tool/cat"], rows)

    if len(sizes) > 1:
        rows = []
        commands = sorted(times[sizes[0]])
        for command in commands:
            cells = [command]
            for small, large in zip(sizes, sizes[1:]):
                growth = times[large][command] / times[small][command]
                cells.append("%.1f" % growth)
                is_tool = command.startswith("vn") and not command.endswith("without fsync")
                if is_tool and large == sizes[-1] and growth > MAX_GROWTH * large / small / 10:
                    misses.append("%s: %.1f x from %d to %d formats (target %.0f)"
                                  % (command, growth, small, large, MAX_GROWTH * large / small / 10))
            rows.append(cells)
        table("Growth of the median from one tree to the next (files grow %s)"
              % ", ".join("%gx" % (b / a) for a, b in zip(sizes, sizes[1:])),
              ["command"] + ["%d->%d" % (a, b) for a, b in zip(sizes, sizes[1:])], rows)

    rows = []
    with open(os.path.join(work, "baseline.txt")) as f:
        baseline = int(f.read().split()[-1])
    for tool, _, _, read, _ in PAIRS:
        for n in sizes:
            peak = memory[n][tool]
            size = sum(files[n][name] for name in read) / 1024.0
            ratio = peak / size
            if n == sizes[-1] and ratio >= MAX_MEMORY:
                misses.append("%s at %d: peak memory %.2f x the files read (target < %.1f)"
                              % (tool, n, ratio, MAX_MEMORY))
            rows.append([tool, n, peak, "%.0f" % size, "%.2f" % ratio, peak - baseline])
    table("Peak resident memory (GNU time %%M) in KiB; a run that reads no file peaks at %d KiB"
          % baseline, ["tool", "formats", "peak KiB", "files read KiB", "peak/files",
                       "above baseline KiB"], rows)

    print("Targets at %d formats: %s" % (sizes[-1], "all met" if not misses else "MISSED"))
    for miss in misses:
        print("  " + miss)


if __name__ == "__main__":
    main()
