#!/usr/bin/python3
"""Turns ToolsBench.py's results into the table of bench/README.md (between its markers), with the
goals marked met or not, and two plots of cost against size, one panel a command: wall time
(FOLDER/ToolsBenchTime.svg) and peak memory (FOLDER/ToolsBenchMemory.svg).

ToolsBenchReport.py RESULTS.json README.md FOLDER COMMAND
"""
import json
import math
import os
import subprocess
import sys
import tempfile

from ReadmeSection import readme_section_replace

BEGIN = "<!-- lctool commands beside their peers: written by bench/ToolsBenchReport.py -->"
END = "<!-- end of lctool commands beside their peers -->"
# The goals: from the smallest size to the largest, the cost per string grows at most this much
# (linear, with room for the caches); at GOAL_SIZE strings, no slower than the peer, xliff import
# at most twice po import, and a peak of at most MEMORY_FACTOR times the bytes read.
LINEAR_GROWTH = 2.0
GOAL_SIZE = 100000
MEMORY_FACTOR = 4
RATIO_TO = {"xliff import": ("po import", 2.0)}


def figure(value):
    if value is None:
        return "—"
    if value >= 100:
        return f"{value:,.0f}"
    return f"{value:,.3g}" if value >= 0.01 else f"{value:.3f}"


def mib(kib):
    return None if kib is None else kib / 1024


def cost(run, key):
    """A run's figure as the table shows it: what stopped it beside the figure."""
    if run is None:
        return "—"
    if key == "seconds":
        value = figure(run["seconds"])
    else:
        value = figure(mib(run["peak_kib"]))
    outcome = run["outcome"]
    if outcome == "ok":
        return value
    if outcome == "time limit":
        if key == "seconds":
            return f"past the limit ({value} s)"
        return "—" if run["peak_kib"] is None else f"{value} at the limit"
    return f"{value} ({outcome})"


def runs_index(results):
    index = {}
    for run in results["runs"]:
        index[(run["command"], run["tool"], run["size"])] = run
    return index


def commands_listed(results):
    commands = []
    peers = {}
    for run in results["runs"]:
        if run["command"] not in commands:
            commands.append(run["command"])
        if run["tool"] != "lctool":
            peers.setdefault(run["command"], [])
            if run["tool"] not in peers[run["command"]]:
                peers[run["command"]].append(run["tool"])
    return commands, peers


def done(run):
    return run is not None and run["outcome"] == "ok"


def linear_judged(index, command, sizes):
    """Whether the command's cost grows in proportion to the strings, and the growth it shows."""
    runs = [index.get((command, "lctool", size)) for size in sizes]
    if len(sizes) < 2:
        return None, "one size only"
    for size, run in zip(sizes, runs):
        if not done(run):
            outcome = "not measured" if run is None else run["outcome"]
            return False, f"{outcome} at {size:,}"
    first, last = runs[0], runs[-1]
    strings = sizes[-1] / sizes[0]
    time = last["seconds"] / max(first["seconds"], 0.001) / strings
    memory = last["peak_kib"] / first["peak_kib"] / strings
    said = f"per string ×{time:.2f} in time, ×{memory:.2f} in memory"
    return time <= LINEAR_GROWTH and memory <= LINEAR_GROWTH, said


def peer_judged(index, command, peers):
    """At GOAL_SIZE: no slower than each peer (and the ratio to another command where one is set)."""
    own = index.get((command, "lctool", GOAL_SIZE))
    if own is None:
        return None, "not measured"
    verdicts = []
    met = done(own)
    if not done(own):
        verdicts.append(own["outcome"])
    comparisons = [(peer, 1.0) for peer in peers]
    if command in RATIO_TO:
        comparisons.append(RATIO_TO[command])
    if not comparisons:
        return None, "no peer"
    for peer, factor in comparisons:
        other = index.get((command, peer, GOAL_SIZE)) or index.get((peer, "lctool", GOAL_SIZE))
        if not done(other):
            verdicts.append(f"{peer}: {'not measured' if other is None else other['outcome']}")
            continue
        ratio = own["seconds"] / max(other["seconds"], 0.001)
        verdicts.append(f"{ratio:,.2f}× {peer}" + (f" (at most {factor:g}×)" if factor != 1.0 else ""))
        met = met and ratio <= factor
    return met, "; ".join(verdicts)


def memory_judged(index, command):
    own = index.get((command, "lctool", GOAL_SIZE))
    if own is None:
        return None, "not measured"
    if not done(own) or own["peak_kib"] is None:
        return False, own["outcome"]
    factor = own["peak_kib"] * 1024 / max(own["input_bytes"], 1)
    return factor <= MEMORY_FACTOR, f"{factor:,.1f}× the {own['input_bytes'] / 2**20:,.1f} MiB read"


def mark(met):
    return {True: "met", False: "**not met**", None: "—"}[met]


def section_write(results, command):
    index = runs_index(results)
    commands, peers = commands_listed(results)
    sizes = sorted(results["sizes"])
    machine = results["machine"]
    lines = [BEGIN, "",
             f"Produced by `{command}` on {results['date']} from commit {results['commit'] or 'unknown'} "
             f"({machine['cpus']} CPUs, {machine['processor']}; i386 lctool); sizes "
             f"{', '.join(f'{size:,}' for size in sizes)}; time limit {results['limit_seconds']:g} s, "
             f"address space limit {results['memory_limit_mib']:,} MiB; the whole run took "
             f"{results['total_seconds'] / 60:,.0f} minutes. One run of each; on a shared machine single "
             "figures vary by up to a third between runs.", ""]
    lines += ["| Command | Strings | lctool (s) | lctool peak (MiB) | read (MiB) | Peer | peer (s) | peer peak (MiB) "
              "| lctool ÷ peer |", "|---|---:|---:|---:|---:|---|---:|---:|---:|"]
    for name in commands:
        for size in sizes:
            own = index.get((name, "lctool", size))
            if own is None:
                continue
            others = peers.get(name, []) or [None]
            for peer in others:
                other = index.get((name, peer, size)) if peer else None
                ratio = "—"
                if done(own) and done(other):
                    ratio = f"{own['seconds'] / max(other['seconds'], 0.001):,.2f}×"
                elif own["outcome"] == "time limit" and done(other):
                    ratio = f"> {own['seconds'] / max(other['seconds'], 0.001):,.0f}×"
                lines.append(f"| {name} | {size:,} | {cost(own, 'seconds')} | {cost(own, 'peak')} | "
                             f"{own['input_bytes'] / 2**20:,.1f} | {f'`{peer}`' if peer else '—'} | "
                             f"{cost(other, 'seconds')} | {cost(other, 'peak')} | {ratio} |")
    failures = [run for run in results["runs"] if run["outcome"] != "ok" and run.get("said")]
    if failures:
        lines += ["", "What the runs that did not finish said (last lines of standard error):", ""]
        for run in failures:
            said = " / ".join(run["said"])[:400].replace("|", "\\|")
            lines.append(f"- {run['command']}, {run['size']:,} strings, `{run['tool']}` ({run['outcome']}): {said}")
    lines += ["", f"The goals: linear (from {sizes[0]:,} to {sizes[-1]:,} strings the time and the peak memory per "
              f"string grow at most {LINEAR_GROWTH:g}×); at {GOAL_SIZE:,} strings at most the time of the peer "
              f"(xliff import also at most {RATIO_TO['xliff import'][1]:g}× po import of the same content) and a "
              f"peak of at most {MEMORY_FACTOR}× the bytes the command reads.", "",
              "| Command | linear | time beside the peer | peak memory |", "|---|---|---|---|"]
    for name in commands:
        linear, linearSaid = linear_judged(index, name, sizes)
        peer, peerSaid = peer_judged(index, name, peers.get(name, []))
        memory, memorySaid = memory_judged(index, name)
        lines.append(f"| {name} | {mark(linear)}: {linearSaid} | {mark(peer)}: {peerSaid} | {mark(memory)}: {memorySaid} |")
    lines += ["", "![Wall time against strings, one panel a command](ToolsBenchTime.svg)", "",
              "![Peak memory against strings, one panel a command](ToolsBenchMemory.svg)", "", END]
    return "\n".join(lines)


def quoted(text):
    return "'" + text.replace("'", "''") + "'"


def plot_write(results, path, key, label):
    """One panel a command: lctool solid, each peer dashed, a dotted line of linear growth from
    lctool's first point; a run that did not finish is a cross at the cost it had reached."""
    index = runs_index(results)
    commands, peers = commands_listed(results)
    sizes = sorted(results["sizes"])
    columns = 4
    rows = math.ceil(len(commands) / columns)
    lowest, highest = sizes[0] / 2, sizes[-1] * 2
    script = [f"set terminal svg size 1200,{290 * rows} dynamic font 'sans,10'", f"set output {quoted(path)}",
              "set logscale xy", "set grid", "set key bottom right font 'sans,8' samplen 2", f"set xrange [{lowest}:{highest}]",
              "set format x '%.0s%c'", f"set multiplot layout {rows},{columns}"]
    with tempfile.TemporaryDirectory() as folder:
        for name in commands:
            series = []
            for colour, tool in enumerate(["lctool"] + peers.get(name, []), start=1):
                points = [(size, index.get((name, tool, size))) for size in sizes]
                points = [(size, run) for size, run in points if run is not None]
                value = (lambda run: run["seconds"]) if key == "seconds" else (lambda run: mib(run["peak_kib"]))
                finished = [(size, value(run)) for size, run in points if done(run) and value(run)]
                stopped = [(size, value(run)) for size, run in points if not done(run) and value(run)]
                for kind, data in (("done", finished), ("stopped", stopped)):
                    if not data:
                        continue
                    file = os.path.join(folder, f"{name}-{tool}-{kind}.dat".replace(" ", "_"))
                    with open(file, "w", encoding="utf-8") as out:
                        out.writelines(f"{size} {amount}\n" for size, amount in data)
                    if kind == "done":
                        dash = 1 if tool == "lctool" else 2
                        series.append(f"{quoted(file)} using 1:2 with linespoints linecolor {colour} linewidth 2 "
                                      f"dashtype {dash} pointtype 7 title {quoted(tool)}")
                    else:
                        series.append(f"{quoted(file)} using 1:2 with points linecolor {colour} pointtype 2 "
                                      f"pointsize 2 title {quoted(tool + ': did not finish')}")
                if tool == "lctool" and finished:
                    size, amount = finished[0]
                    series.append(f"{amount} * x / {size} with lines linecolor 'gray40' dashtype 3 title 'linear'")
            script += [f"set title {quoted(name)}", f"set ylabel {quoted(label)}", "set xlabel 'strings'"]
            script.append("plot " + ", ".join(series) if series else "plot NaN notitle")
        script.append("unset multiplot")
        subprocess.run(["gnuplot"], input="\n".join(script), text=True, check=True)


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    resultsPath, readme, folder, command = sys.argv[1:]
    with open(resultsPath, encoding="utf-8") as file:
        results = json.load(file)
    if not results.get("runs"):
        sys.exit(f"{resultsPath}: no results")
    readme_section_replace(readme, section_write(results, command), BEGIN, END)
    plot_write(results, os.path.join(folder, "ToolsBenchTime.svg"), "seconds", "seconds")
    plot_write(results, os.path.join(folder, "ToolsBenchMemory.svg"), "peak", "peak MiB")


if __name__ == "__main__":
    main()
