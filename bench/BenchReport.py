#!/usr/bin/env python3
"""Turns LocaleLookupVsGettextBench's JSON results into the table of bench/README.md (between its
markers) and the plot of cost against table size.

BenchReport.py RESULTS.json README.md PLOT.svg COMMAND
"""
import json
import os
import subprocess
import sys
import tempfile

from ReadmeSection import readme_section_replace

BEGIN = "<!-- lookup-vs-gettext results: written by bench/BenchReport.py -->"
END = "<!-- end of lookup-vs-gettext results -->"
# Benchmark name, the table's description, the plot's label.
OPERATIONS = [
    ("Load", "load: initialise plus the first string query / bindtextdomain plus the first lookup", "load"),
    ("ById", "lookup by identifier (gettext: by text point, random order)", "by identifier"),
    ("TextPointKeyOrder", "lookup by text point, in key order", "by text point, key order"),
    ("TextPointWindowOrder", "lookup by text point, one window's strings after another", "by text point, window order"),
    ("TextPointRandom", "lookup by text point, random order", "by text point, random order"),
]
# gettext has no lookup by number: a lookup by identifier is set beside its lookup at random.
PEERS = {"ById": "TextPointRandom"}
TO_MICROSECONDS = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}
# Benchmarks that report counters rather than a time per operation.
COUNTER_OPERATIONS = {"FirstLookups", "Memory"}


def results_read(path):
    with open(path, encoding="utf-8") as file:
        data = json.load(file)
    times = {}
    counters = {}
    for run in data["benchmarks"]:
        if run.get("run_type") != "iteration" or run.get("error_occurred"):
            continue
        side, operation, entries = run["name"].split("/")[:3]
        if operation in COUNTER_OPERATIONS:
            counters.update({(name, int(entries)): value for name, value in run.items() if name[0].isupper()})
            continue
        times[(side, operation, int(entries))] = run["real_time"] * TO_MICROSECONDS[run["time_unit"]]
    return data["context"], times, counters


def figure(value):
    if value is None:
        return "—"
    return f"{value:,.3g}" if value < 100 else f"{value:,.0f}"


def counters_write(counters, sizes):
    lines = ["", "After a load (median of the loads): the slowest and the median of the first 64 lookups by text point, "
             "each timed alone, and the heap that the load leaves in use (blocks that malloc maps on their own included) next to gettext's catalogue file:", "",
             "| Entries | slowest lookup (µs) | median lookup (µs) | slowest ÷ median | library heap per entry (bytes) "
             "| gettext catalogue per entry (bytes) |", "|---:|---:|---:|---:|---:|---:|"]
    for entries in sizes:
        slowest = counters.get(("SlowestLookupMicroseconds", entries))
        median = counters.get(("MedianLookupMicroseconds", entries))
        ratio = f"{slowest / median:,.1f}×" if slowest and median else "—"
        library = counters.get(("LibraryBytesPerEntry", entries))
        catalogue = counters.get(("CatalogueBytesPerEntry", entries))
        lines.append(f"| {entries:,} | {figure(slowest)} | {figure(median)} | {ratio} | {figure(library)} | {figure(catalogue)} |")
    return lines


def table_write(context, times, counters, command):
    sizes = sorted({entries for (_, _, entries) in times})
    lines = [BEGIN, "", f"Produced by `{command}` on {context['date']} ({context['num_cpus']} CPUs at "
             f"{context['mhz_per_cpu']} MHz, i386 build). Times are per operation, in microseconds (wall clock).", ""]
    lines += ["gettext is called as hosts call it, `gettext(text point)`; beside it, with the longer keys that "
              "`pgettext` builds (`text point\\004identifier`).", ""]
    lines += ["| Operation | Entries | Library (µs) | gettext (µs) | Library ÷ gettext | gettext, pgettext keys (µs) "
              "| Library ÷ that |", "|---|---:|---:|---:|---:|---:|---:|"]
    for operation, description, _ in OPERATIONS:
        for entries in sizes:
            library = times.get(("Library", operation, entries))
            cells = []
            for side in ("Gettext", "GettextContext"):
                gettext = times.get((side, PEERS.get(operation, operation), entries))
                ratio = f"{library / gettext:,.2f}×" if library and gettext else "—"
                cells += [figure(gettext), ratio]
            lines.append(f"| {description} | {entries:,} | {figure(library)} | " + " | ".join(cells) + " |")
    lines += ["", "A lookup by text point in random order against one by identifier, both in the same run; and the "
              "same with the host's text points laid out in the order asked, so that the host's own read of its "
              "text point comes from the cache and only the library's reads miss; and the lookup by identifier "
              "made to wait for the host's read of its text point, as a lookup by text point must: the reads of a "
              "lookup by text point, without its hashing and comparing:", "",
              "| Entries | by text point ÷ by identifier | the same, host's text points cached (µs) | ÷ by identifier "
              "| by identifier after the host's text point (µs) | ÷ by identifier |",
              "|---:|---:|---:|---:|---:|---:|"]
    for entries in sizes:
        byIdentifier = times.get(("Library", "ById", entries))
        cells = []
        for operation in ("TextPointRandom", "TextPointRandomKeysCached", "ByIdAfterTextPoint"):
            byTextPoint = times.get(("Library", operation, entries))
            if operation != "TextPointRandom":
                cells.append(figure(byTextPoint))
            cells.append(f"{byTextPoint / byIdentifier:,.2f}×" if byTextPoint and byIdentifier else "—")
        lines.append(f"| {entries:,} | " + " | ".join(cells) + " |")
    lines += ["", f"Growth from {sizes[0]:,} to {sizes[-1]:,} entries ({sizes[-1] / sizes[0]:,.0f}× the entries):", "",
              "| Operation | Library | gettext |", "|---|---:|---:|"]
    for operation, description, _ in OPERATIONS:
        cells = []
        for side in ("Library", "Gettext"):
            first, last = times.get((side, operation, sizes[0])), times.get((side, operation, sizes[-1]))
            cells.append(f"{last / first:,.1f}×" if first and last else "—")
        lines.append(f"| {description} | {cells[0]} | {cells[1]} |")
    lines += counters_write(counters, sizes)
    lines += ["", "![Cost per operation against table size](cost-vs-size.svg)", "", END]
    return "\n".join(lines)


def plot_write(times, path):
    series = []
    with tempfile.TemporaryDirectory() as folder:
        # One colour per operation; the library drawn solid, gettext dashed.
        for colour, (operation, _, short) in enumerate(OPERATIONS, start=1):
            for side, label in (("Library", "library"), ("Gettext", "gettext")):
                if side == "Gettext" and operation in PEERS:
                    continue
                points = sorted((entries, time) for (s, o, entries), time in times.items() if s == side and o == operation)
                if not points:
                    continue
                data = os.path.join(folder, f"{side}-{operation}.dat")
                with open(data, "w", encoding="utf-8") as file:
                    file.writelines(f"{entries} {time}\n" for entries, time in points)
                style = "dashtype 1 pointtype 7" if side == "Library" else "dashtype 2 pointtype 4"
                series.append(f"'{data}' using 1:2 with linespoints linecolor {colour} linewidth 2 {style} "
                              f"title '{label}: {short}'")
        script = "\n".join([
            "set terminal svg size 900,560 dynamic font 'sans,11'",
            f"set output '{path}'",
            "set logscale xy",
            "set xlabel 'entries in the table'",
            "set ylabel 'microseconds per operation'",
            "set key outside right top",
            "set xrange [300:200000]",
            "set grid",
            "plot " + ", \\\n  ".join(series),
        ])
        subprocess.run(["gnuplot"], input=script, text=True, check=True)


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    results, readme, plot, command = sys.argv[1:]
    context, times, counters = results_read(results)
    if not times:
        sys.exit(f"{results}: no results")
    readme_section_replace(readme, table_write(context, times, counters, command), BEGIN, END)
    plot_write(times, plot)


if __name__ == "__main__":
    main()
