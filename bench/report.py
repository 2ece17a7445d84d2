#!/usr/bin/env python3
"""Prints the results of bench/run from its work directory: each target, met or not, with the
figure and its spread over the rounds, then the medians, peak memory, notes and checks.

    report.py WORK_DIR SIZE...

A figure is computed from the medians of all runs of all rounds; the bracket gives the lowest
and the highest value of the same figure computed round by round (in a round, the commands it
compares ran one after the other), the figure from the fastest run of each command, and the
figure from the mean processor time (user + system); the last two are disturbed less by other work
on a loaded machine. Met or missed is decided on the medians of the wall time.
"""

import json
import os
import re
import statistics
import sys

WRITERS = ["settings change", "label remove", "label add"]
# The files each command reads, by the names of sizes.txt.
READS = {
    "listing": ("func", "rc"),
    "settings change": ("func", "rc"),
    "label remove": ("func", "paperinf", "imaging", "dimension", "rc"),
    "label add": ("func", "paperinf", "imaging", "dimension", "rc"),
    "check": ("func", "paperinf", "imaging", "dimension", "rc"),
}


def load(directory):
    """From the hyperfine exports in directory: {command: {round: [wall seconds of each run]}}
    and {command: {round: mean user + system seconds}}."""
    runs, cpu = {}, {}
    if not os.path.isdir(directory):
        return runs, cpu
    for name in sorted(os.listdir(directory)):
        found = re.search(r"-(\d+)\.json$", name)
        if not found:
            continue
        with open(os.path.join(directory, name)) as f:
            for result in json.load(f)["results"]:
                command, r = result["command"], int(found.group(1))
                runs.setdefault(command, {})[r] = result["times"]
                cpu.setdefault(command, {})[r] = result["user"] + result["system"]
    return runs, cpu


class Times:
    def __init__(self, loaded):
        self.runs, self.cpu_by_round = loaded

    def has(self, *commands):
        return all(c in self.runs for c in commands)

    def median(self, command):
        pooled = [t for times in self.runs[command].values() for t in times]
        return statistics.median(pooled) * 1000.0

    def round_median(self, command, r):
        return statistics.median(self.runs[command][r]) * 1000.0

    def rounds(self, *commands):
        return sorted(set.intersection(*(set(self.runs[c]) for c in commands)))

    def cpu(self, command):
        """Mean user + system time of a run over all rounds, in milliseconds."""
        rounds = self.cpu_by_round[command]
        weights = [len(self.runs[command][r]) for r in rounds]
        total = sum(rounds[r] * w for r, w in zip(rounds, weights))
        return total / sum(weights) * 1000.0

    def fastest(self, command):
        return min(t for times in self.runs[command].values() for t in times) * 1000.0

    def figure(self, f, *commands):
        """f of the commands' pooled medians, its lowest and highest value by round, f of their
        fastest runs, and f of their mean processor times."""
        whole = f(*(self.median(c) for c in commands))
        by_round = [f(*(self.round_median(c, r) for c in commands))
                    for r in self.rounds(*commands)]
        return (whole, min(by_round), max(by_round), f(*(self.fastest(c) for c in commands)),
                f(*(self.cpu(c) for c in commands)))

    def spread(self, command):
        values = [self.round_median(command, r) for r in self.runs[command]]
        return min(values), max(values)


def key_values(path):
    found = {}
    if os.path.exists(path):
        with open(path) as f:
            for line in f:
                name, _, value = line.rstrip("\n").rpartition(" ")
                found[name] = int(value)
    return found


def lines(path):
    if not os.path.exists(path):
        return []
    with open(path) as f:
        return [line.rstrip("\n") for line in f]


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
    times = {n: Times(load(os.path.join(work, str(n)))) for n in sizes}
    queue = Times(load(os.path.join(work, "queue")))
    memory = {n: key_values(os.path.join(work, str(n), "memory.txt")) for n in sizes}
    files = {n: key_values(os.path.join(work, str(n), "sizes.txt")) for n in sizes}
    results = []  # (met or None when not measured, text)

    def target(text, unit, limit, figure):
        if figure is None:
            results.append((None, "%s: not measured" % text))
            return
        whole, low, high, fastest, cpu = figure
        spread = "" if low is None else " (rounds %.2f to %.2f; fastest runs %.2f%s; cpu %.2f%s)" % (
            low, high, fastest, unit, cpu, unit)
        results.append((whole <= limit, "%s: %.2f%s%s, target at most %g%s"
                        % (text, whole, unit, spread, limit, unit)))

    def measured(t, *commands):
        return t.has(*commands) or None

    for n in (100, 1000):
        if n not in times:
            continue
        t = times[n]
        target("%d formats: listing minus floor" % n, " ms", 1.5,
               measured(t, "listing", "floor") and t.figure(lambda a, b: a - b, "listing", "floor"))
        for writer in WRITERS:
            peer = "sed peer: " + writer
            target("%d formats: %s / its sed peer" % (n, writer), "", 1.0,
                   measured(t, writer, peer) and t.figure(lambda a, b: a / b, writer, peer))
    if 100000 in times:
        t = times[100000]
        target("100000 formats: listing / grep -c", "", 10.0,
               measured(t, "listing", "grep -c") and t.figure(lambda a, b: a / b, "listing", "grep -c"))
        for command, read in READS.items():
            size = sum(files[100000].get(name, 0) for name in read)
            peak = memory[100000].get(command)
            ratio = peak * 1024.0 / size if peak and size else None
            target("100000 formats: %s peak memory / files read" % command, "", 4.0,
                   ratio and (ratio, None, None, None, None))
    if 10000 in times and 100000 in times:
        small, large = times[10000], times[100000]
        for command in ["listing"] + WRITERS:
            if not (small.has(command) and large.has(command)):
                target("growth 10000 -> 100000: %s" % command, "", 12.0, None)
                continue
            rounds = sorted(set(small.runs[command]) & set(large.runs[command]))
            by_round = [large.round_median(command, r) / small.round_median(command, r)
                        for r in rounds]
            target("growth 10000 -> 100000: %s" % command, "", 12.0,
                   (large.median(command) / small.median(command), min(by_round), max(by_round),
                    large.fastest(command) / small.fastest(command),
                    large.cpu(command) / small.cpu(command)))
    if 1000 in times:
        t = times[1000]
        target("1000 formats: vnlabeladm check / (listing + read of the media command files)", "",
               1.3, measured(t, "check", "listing", "read media")
               and t.figure(lambda a, b, c: a / (b + c), "check", "listing", "read media"))
    target("apply of 100 new formats to a queue / one lpadmin -P upload", "", 3.0,
           measured(queue, "apply 100 new", "lpadmin -P upload")
           and queue.figure(lambda a, b: a / b, "apply 100 new", "lpadmin -P upload"))
    facts = key_values(os.path.join(work, "queue", "facts.txt"))
    for key, text in (("changes_same", "files or PPD changed by the re-apply of 1000 unchanged formats"),
                      ("uploads_same", "PPD uploads by the re-apply of 1000 unchanged formats")):
        if key in facts:
            results.append((facts[key] == 0, "%s, in all runs: %d, target 0" % (text, facts[key])))
        else:
            results.append((None, "%s: not measured" % text))
    if "uploads_new" in facts:
        results.append((facts["uploads_new"] <= 1, "PPD uploads by the apply of 100 new formats: "
                        "%d, target at most 1" % facts["uploads_new"]))
    target("re-apply of 1000 unchanged formats / (the same without a queue + one PPD fetch)", "",
           1.5, measured(queue, "re-apply 1000 unchanged", "re-apply 1000 without a queue",
                         "one PPD fetch")
           and queue.figure(lambda a, b, c: a / (b + c), "re-apply 1000 unchanged",
                            "re-apply 1000 without a queue", "one PPD fetch"))

    for line in lines(os.path.join(work, "about.txt")):
        print(line)
    print()
    met = [m for m, _ in results if m is not None]
    print("Targets: %d of %d measured met%s" % (sum(met), len(met),
          "" if len(met) == len(results) else ", %d not measured" % (len(results) - len(met))))
    for m, text in results:
        print("  %-7s %s" % ("-" if m is None else "met" if m else "MISSED", text))
    print()

    commands = []
    for n in sizes:
        commands += [c for c in times[n].runs if c not in commands]
    rows = []
    for command in commands:
        cells = [command]
        for n in sizes:
            if times[n].has(command):
                low, high = times[n].spread(command)
                cells.append("%.2f (%.2f-%.2f) %.2f" % (times[n].median(command), low, high,
                                                        times[n].cpu(command)))
            else:
                cells.append("-")
        rows.append(cells)
    table("Median wall time in ms by label formats, in brackets the lowest and highest round's "
          "median, then the mean cpu (user + system) time", ["command"] + [str(n) for n in sizes], rows)
    if queue.runs:
        rows = [[command, "%.2f (%.2f-%.2f) %.2f" % ((queue.median(command),)
                                                     + queue.spread(command) + (queue.cpu(command),))]
                for command in queue.runs]
        table("Against a private CUPS server, median wall time in ms", ["command", "ms"], rows)

    rows = []
    for command in ["floor", "listing", "check"] + WRITERS:
        cells = [command]
        for n in sizes:
            peak = memory[n].get(command)
            size = sum(files[n].get(name, 0) for name in READS.get(command, ()))
            cells.append("-" if peak is None else
                         "%d (%.1fx)" % (peak, peak * 1024.0 / size) if size else "%d" % peak)
        if any(cell != "-" for cell in cells[1:]):
            rows.append(cells)
    table("Peak resident memory in KiB (GNU time %M); in brackets per byte of the driver files "
          "read", ["command"] + [str(n) for n in sizes], rows)

    for title, name in (("Notes", "notes.txt"), ("Checks", "checks.txt")):
        found = lines(os.path.join(work, name))
        if found:
            print(title)
            for line in found:
                print("  " + line)
            print()


if __name__ == "__main__":
    main()
