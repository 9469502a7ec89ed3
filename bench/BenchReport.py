#!/usr/bin/env python3
"""Turns LocaleLookupVsGettextBench's JSON results into the tables of bench/README.md (between its
markers) and the plot of cost against table size: the library beside gettext, Qt and ICU.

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
    ("LoadWithLoader", "load with the loader counted: dlopen, the exports, initialise and the first string query "
     "/ bindtextdomain plus the first lookup", "load, dlopen counted"),
    ("ById", "lookup by identifier (gettext: by text point, random order)", "by identifier"),
    ("TextPointKeyOrder", "lookup by text point, in key order", "by text point, key order"),
    ("TextPointWindowOrder", "lookup by text point, one window's strings after another", "by text point, window order"),
    ("TextPointRandom", "lookup by text point, random order", "by text point, random order"),
]
# The peers have no lookup by number: a lookup by identifier is set beside their lookup at random.
PEERS = {"ById": "TextPointRandom", "LoadWithLoader": "Load"}
# The peers beside the library: benchmark side, name, the plot's dash type, and the most that a
# lookup by text point may cost against the peer's.
SIDES = [("Gettext", "gettext", 2, 0.3), ("Qt", "Qt", 3, 0.5), ("Icu", "ICU", 4, 0.6)]
TEXT_POINT_OPERATIONS = ["TextPointKeyOrder", "TextPointWindowOrder", "TextPointRandom"]
# A lookup by text point must read the host's text point, which one by identifier need not: the
# floor is a lookup by identifier that waits for that read, and a lookup by text point at random
# may cost at most this much of it at the largest size.
FLOOR_MOST = 1.2
FLOOR_ENTRIES = 100000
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
             "each timed alone, and the heap that the load leaves in use (blocks that malloc maps on their own included); "
             "beside it what each side's file takes per entry, which each runtime maps whole: the library's string data "
             "and its index (its own record format), gettext's catalogue, the .qm and the ICU bundle:", "",
             "| Entries | slowest lookup (µs) | median lookup (µs) | slowest ÷ median | library heap per entry (bytes) "
             "| library string data and index per entry (bytes) | gettext catalogue per entry (bytes) "
             "| .qm per entry (bytes) | ICU bundle per entry (bytes) |", "|---:|---:|---:|---:|---:|---:|---:|---:|---:|"]
    for entries in sizes:
        slowest = counters.get(("SlowestLookupMicroseconds", entries))
        median = counters.get(("MedianLookupMicroseconds", entries))
        ratio = f"{slowest / median:,.1f}×" if slowest and median else "—"
        library = counters.get(("LibraryBytesPerEntry", entries))
        files = [counters.get((name, entries)) for name in ("StringDataBytesPerEntry", "CatalogueBytesPerEntry",
                                                              "QtFileBytesPerEntry", "IcuFileBytesPerEntry")]
        lines.append(f"| {entries:,} | {figure(slowest)} | {figure(median)} | {ratio} | {figure(library)} | "
                     + " | ".join(figure(value) for value in files) + " |")
    return lines


def peers_write(times, sizes):
    """The table beside Qt and ICU, and the goals for lookups by text point against every peer."""
    lines = ["", "Beside Qt 5's `QTranslator::translate(window, text point)` on a `.qm` that `lrelease` made, and ICU's "
             "`ures_getStringByKey(text point)` on a bundle that `genrb` made, from the same strings; opening: a new "
             "`QTranslator` and its `load`, `ures_openDirect`; each plus the first lookup:", "",
             "| Operation | Entries | Library (µs) | Qt (µs) | Library ÷ Qt | ICU (µs) | Library ÷ ICU |",
             "|---|---:|---:|---:|---:|---:|---:|"]
    for operation, description, _ in OPERATIONS:
        description = description.replace("gettext:", "peers:").replace(" / bindtextdomain plus the first lookup",
                                                                          " / opening plus the first lookup")
        for entries in sizes:
            library = times.get(("Library", operation, entries))
            cells = []
            for side in ("Qt", "Icu"):
                peer = times.get((side, PEERS.get(operation, operation), entries))
                cells += [figure(peer), f"{library / peer:,.2f}×" if library and peer else "—"]
            lines.append(f"| {description} | {entries:,} | {figure(library)} | " + " | ".join(cells) + " |")
    missed = []
    asked = 0
    for side, name, _, most in SIDES:
        for operation in TEXT_POINT_OPERATIONS:
            for entries in sizes:
                library, peer = times.get(("Library", operation, entries)), times.get((side, operation, entries))
                asked += 1
                if not library or not peer:
                    missed.append(f"{operation} at {entries:,} beside {name}: no figure")
                elif library / peer > most:
                    missed.append(f"{operation} at {entries:,}: {library / peer:,.2f}× {name}'s (at most {most}×)")
    goals = "; ".join(f"{name} at most {most}×" for _, name, _, most in SIDES)
    lines += ["", f"The goal for lookups by text point, in every order at every size ({goals}): "
              + (f"met in all {asked}." if not missed else f"missed in {len(missed)} of {asked}: " + "; ".join(missed) + ".")]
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
    lines += peers_write(times, sizes)
    lines += ["", "A lookup by text point in random order against one by identifier, both in the same run; and the "
              "same with the host's text points laid out in the order asked, so that the host's own read of its "
              "text point comes from the cache and only the library's reads miss; and the lookup by identifier "
              "made to wait for the host's read of its text point, as a lookup by text point must: the reads of a "
              "lookup by text point, without its hashing and comparing:", "",
              "| Entries | by text point ÷ by identifier | the same, host's text points cached (µs) | ÷ by identifier "
              "| by identifier after the host's text point (µs) | ÷ by identifier | by text point ÷ that "
              f"(at most {FLOOR_MOST}× at {FLOOR_ENTRIES:,}) |",
              "|---:|---:|---:|---:|---:|---:|---:|"]
    for entries in sizes:
        byIdentifier = times.get(("Library", "ById", entries))
        cells = []
        for operation in ("TextPointRandom", "TextPointRandomKeysCached", "ByIdAfterTextPoint"):
            byTextPoint = times.get(("Library", operation, entries))
            if operation != "TextPointRandom":
                cells.append(figure(byTextPoint))
            cells.append(f"{byTextPoint / byIdentifier:,.2f}×" if byTextPoint and byIdentifier else "—")
        random, floor = times.get(("Library", "TextPointRandom", entries)), times.get(("Library", "ByIdAfterTextPoint", entries))
        cells.append(f"{random / floor:,.2f}×" if random and floor else "—")
        lines.append(f"| {entries:,} | " + " | ".join(cells) + " |")
    lines += ["", f"Growth from {sizes[0]:,} to {sizes[-1]:,} entries ({sizes[-1] / sizes[0]:,.0f}× the entries):", "",
              "| Operation | Library | gettext | Qt | ICU |", "|---|---:|---:|---:|---:|"]
    for operation, description, _ in OPERATIONS:
        cells = []
        for side in ("Library", "Gettext", "Qt", "Icu"):
            first, last = times.get((side, operation, sizes[0])), times.get((side, operation, sizes[-1]))
            cells.append(f"{last / first:,.1f}×" if first and last and (side == "Library" or operation not in PEERS) else "—")
        lines.append(f"| {description} | " + " | ".join(cells) + " |")
    lines += counters_write(counters, sizes)
    lines += ["", "![Cost per operation against table size](cost-vs-size.svg)", "", END]
    return "\n".join(lines)


def plot_write(times, path):
    series = []
    with tempfile.TemporaryDirectory() as folder:
        # One colour per operation; the library drawn solid, each peer in a dash of its own.
        for colour, (operation, _, short) in enumerate(OPERATIONS, start=1):
            for side, label, dash in [("Library", "library", 1)] + [(side, name, dash) for side, name, dash, _ in SIDES]:
                if side != "Library" and operation in PEERS:
                    continue
                points = sorted((entries, time) for (s, o, entries), time in times.items() if s == side and o == operation)
                if not points:
                    continue
                data = os.path.join(folder, f"{side}-{operation}.dat")
                with open(data, "w", encoding="utf-8") as file:
                    file.writelines(f"{entries} {time}\n" for entries, time in points)
                style = "dashtype 1 pointtype 7" if side == "Library" else f"dashtype {dash} pointtype {dash + 2}"
                series.append(f"'{data}' using 1:2 with linespoints linecolor {colour} linewidth 2 {style} "
                              f"title '{label}: {short}'")
        script = "\n".join([
            "set terminal svg size 1000,640 dynamic font 'sans,11'",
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
