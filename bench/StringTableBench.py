#!/usr/bin/env python3
"""Runs the Windows benchmark under Wine and writes its tables into bench/README.md (between its
markers): lc0404.dll and a library of 10,000 strings through their exports beside resource-only
DLLs with the same texts in STRINGTABLE blocks (LoadStringW), the loads with the loader counted,
and where the loader's time goes.

StringTableBench.py BUILD README PLOT.svg COMMAND [PROCESSES]

BUILD is the Windows build tree (build/win32), after its target LocaleLookupVsStringTableBenchData.
The benchmark runs in PROCESSES processes (3) of 5 rounds each; each figure is the median of the
processes' medians, beside the range of those. LoaderCostProbe times one LoadLibraryW in a fresh
process, which has no USER32, 9 times for each DLL.
"""
import datetime
import json
import os
import statistics
import subprocess
import sys
import tempfile

from ReadmeSection import readme_section_replace

BEGIN = "<!-- string-table results: written by bench/StringTableBench.py -->"
END = "<!-- end of string-table results -->"
ROUNDS = 5
PROBE_RUNS = 9
# Probe name, what it stands for.
PROBES = [
    ("lcstrings550", "resource-only DLL, the 550 strings in STRINGTABLE blocks: no code, no imports"),
    ("LoaderProbeKernel32", "a DLL of its own entry, importing KERNEL32 alone"),
    ("LoaderProbeCrt", "with the C run-time library's start-up as mingw-w64 links it (msvcrt)"),
    ("LoaderProbeUser32", "the same, importing USER32's CharUpperBuffW"),
    ("lc0404", "lc0404.dll"),
]
# Measurement, the plot's label and whether the library (solid) or the string table (dashed) draws it.
PLOTTED = [
    ("Library/Load", "library: load, loader counted", 1, True),
    ("StringTable/Load", "string table: LoadLibraryW plus the first LoadStringW", 1, False),
    ("Library/ById", "library: by identifier", 2, True),
    ("Library/ByIdSizeFirst", "library: by identifier, size asked first", 3, True),
    ("StringTable/ById", "string table: LoadStringW into a buffer", 2, False),
    ("StringTable/ByIdPointer", "string table: LoadStringW, pointer to the resource", 3, False),
    ("Library/TextPointRandom", "library: by text point, random order", 4, True),
]
# The goals: by identifier with the size asked first at most 0.4× LoadStringW; the load with the
# loader counted at most 1.1× the resource-only DLL's.
SIZE_FIRST_MOST = 0.4
LOAD_MOST = 1.1


def fail(message):
    sys.exit(f"StringTableBench.py: {message}")


def run(command):
    done = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    if done.returncode != 0:
        fail(f"{' '.join(command)} failed ({done.returncode}): {done.stderr.strip()}")
    return done.stdout


def benchmark_runs(build, processes):
    """Each measurement's median in each process."""
    arguments = open(os.path.join(build, "bench", "StringTableBenchArguments.txt"), encoding="utf-8").read().split()
    wine = os.path.join(build, "wine-run")
    program = os.path.join(build, "bin", "LocaleLookupVsStringTableBench.exe")
    medians = {}
    with tempfile.TemporaryDirectory() as folder:
        for process in range(processes):
            output = os.path.join(folder, f"run{process}.json")
            run([wine, program, output, str(ROUNDS)] + arguments)
            with open(output, encoding="utf-8") as file:
                for name, values in json.load(file).items():
                    medians.setdefault(name, []).append(statistics.median(values))
    return medians, arguments


def probe_runs(build, arguments):
    """One LoadLibraryW in each of PROBE_RUNS fresh processes, per probe DLL: their median."""
    paths = {arguments[index + 1]: arguments[index + 2] for index in range(len(arguments)) if arguments[index] == "probe"}
    wine = os.path.join(build, "wine-run")
    program = os.path.join(build, "bin", "LoaderCostProbe.exe")
    fresh = {}
    for name, _ in PROBES:
        if name not in paths:
            fail(f"no probe {name} in the arguments")
        times = [float(run([wine, program, paths[name]]).strip()) for _ in range(PROBE_RUNS)]
        fresh[name] = times
    return fresh


def figure(value):
    if value is None:
        return "—"
    return f"{value:,.3g}" if value < 100 else f"{value:,.0f}"


def spread(values):
    """The median, and the range when there is one."""
    if not values:
        return "—"
    median = statistics.median(values)
    if len(values) == 1:
        return figure(median)
    return f"{figure(median)} ({figure(min(values))}–{figure(max(values))})"


def ratio(numerators, denominators):
    """The median of the processes' ratios, and their range; each process's sides ran together."""
    if not numerators or not denominators:
        return None, "—"
    ratios = [numerator / denominator for numerator, denominator in zip(numerators, denominators)]
    median = statistics.median(ratios)
    text = f"{median:,.2f}×" if len(ratios) == 1 else f"{median:,.2f}× ({min(ratios):,.2f}–{max(ratios):,.2f})"
    return median, text


def section_write(medians, fresh, processes, command):
    sizes = sorted({int(name.split("/")[2]) for name in medians if name.startswith("Library/ById/")})
    date = datetime.datetime.now(datetime.timezone.utc).replace(microsecond=0).isoformat()
    lines = [BEGIN, "", f"Produced by `{command}` on {date}, under Wine ({run(['wine', '--version']).strip()}), "
             f"{processes} processes of {ROUNDS} rounds each: the median of the processes' medians, and their range, "
             "in microseconds; each ratio within each process.", "",
             "| Entries | by identifier | the same, size asked first | `LoadStringW` into a buffer | by identifier ÷ "
             "`LoadStringW` | size asked first ÷ `LoadStringW` | `LoadStringW`, pointer to its resource | by text "
             "point, key order | window order | random order |", "|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|"]
    missed = []
    for entries in sizes:
        get = lambda side, operation: medians.get(f"{side}/{operation}/{entries}", [])
        _, byIdRatio = ratio(get("Library", "ById"), get("StringTable", "ById"))
        sizeFirst, sizeFirstRatio = ratio(get("Library", "ByIdSizeFirst"), get("StringTable", "ById"))
        if sizeFirst is None or sizeFirst > SIZE_FIRST_MOST:
            missed.append(f"by identifier with the size asked first at {entries:,}: {sizeFirstRatio} LoadStringW's")
        cells = [spread(get("Library", "ById")), spread(get("Library", "ByIdSizeFirst")), spread(get("StringTable", "ById")),
                 byIdRatio, sizeFirstRatio, spread(get("StringTable", "ByIdPointer"))]
        cells += [spread(get("Library", operation)) for operation in ("TextPointKeyOrder", "TextPointWindowOrder", "TextPointRandom")]
        lines.append(f"| {entries:,} | " + " | ".join(cells) + " |")
    lines += ["", "The load with the loader counted: `LoadLibraryW`, the six exports looked up, `LocaleDLLInitialize` and "
              "the first lookup by identifier, against `LoadLibraryW` of the resource-only DLL and its first `LoadStringW` "
              "(`FreeLibrary` after each is not timed; the median of 40 loads a round); and the library's own part, "
              "`LocaleDLLInitialize` and the first lookup in the loaded library:", "",
              "| Entries | library, loader counted | string table | ÷ string table | library's own part |",
              "|---:|---:|---:|---:|---:|"]
    for entries in sizes:
        get = lambda side, operation: medians.get(f"{side}/{operation}/{entries}", [])
        load, loadRatio = ratio(get("Library", "Load"), get("StringTable", "Load"))
        if load is None or load > LOAD_MOST:
            missed.append(f"the load at {entries:,}: {loadRatio} the string table's")
        lines.append(f"| {entries:,} | {spread(get('Library', 'Load'))} | {spread(get('StringTable', 'Load'))} | "
                     f"{loadRatio} | {spread(get('Library', 'Initialize'))} |")
    lines += ["", "Where the loader's time goes: `LoadLibraryW` alone of DLLs that differ in one thing each, in the "
              "benchmark's process, which has USER32 loaded as every program with a window has; and in a fresh process "
              f"without it (`LoaderCostProbe`, the median of {PROBE_RUNS} processes):", "",
              "| DLL | in a host with USER32 (µs) | in a fresh process without USER32 (µs) |", "|---|---:|---:|"]
    for name, description in PROBES:
        lines.append(f"| {description} | {spread(medians.get(f'Probe/Load/{name}', []))} | {figure(statistics.median(fresh[name]))} |")
    goals = (f"by identifier with the size asked first at most {SIZE_FIRST_MOST}× `LoadStringW`, the load with the "
             f"loader counted at most {LOAD_MOST}× the resource-only DLL's")
    lines += ["", f"The goals ({goals}): " + ("met." if not missed else "missed: " + "; ".join(missed) + "."), "",
              "![The DLL beside Win32 string tables under Wine](string-table-vs-size.svg)", "", END]
    return "\n".join(lines)


def plot_write(medians, path):
    series = []
    with tempfile.TemporaryDirectory() as folder:
        for index, (measurement, label, colour, library) in enumerate(PLOTTED):
            points = sorted((int(name.split("/")[2]), statistics.median(values)) for name, values in medians.items()
                            if name.rsplit("/", 1)[0] == measurement)
            if not points:
                continue
            data = os.path.join(folder, f"{index}.dat")
            with open(data, "w", encoding="utf-8") as file:
                file.writelines(f"{entries} {time}\n" for entries, time in points)
            style = "dashtype 1 pointtype 7" if library else "dashtype 2 pointtype 4"
            series.append(f"'{data}' using 1:2 with linespoints linecolor {colour} linewidth 2 {style} title '{label}'")
        script = "\n".join([
            "set terminal svg size 900,480 dynamic font 'sans,11'",
            f"set output '{path}'",
            "set logscale xy",
            "set xlabel 'entries in the table'",
            "set ylabel 'microseconds per operation (under Wine)'",
            "set key outside right top",
            "set xrange [300:20000]",
            "set grid",
            "plot " + ", \\\n  ".join(series),
        ])
        subprocess.run(["gnuplot"], input=script, text=True, check=True)


def main():
    if len(sys.argv) not in (5, 6):
        sys.exit(__doc__)
    build, readme, plot, command = sys.argv[1:5]
    processes = int(sys.argv[5]) if len(sys.argv) == 6 else 3
    medians, arguments = benchmark_runs(build, processes)
    fresh = probe_runs(build, arguments)
    readme_section_replace(readme, section_write(medians, fresh, processes, command), BEGIN, END)
    plot_write(medians, plot)


if __name__ == "__main__":
    main()
