#!/usr/bin/python3
"""Times each lctool command, and the gettext or translate-toolkit command that a team would
otherwise run for the same job, on generated references of each size (bench/ToolsBenchReference.py):
wall time and peak memory of the child, from its resource usage. A command past the time limit is
stopped; one that runs out of memory is recorded as such. The results go to OUTPUT/results.json.

ToolsBench.py --lctool LCTOOL --library LC0409_SO [--sizes "10000 100000"] [--limit SECONDS]
              [--memory MIB] [--only COMMAND,...] --output FOLDER
"""
import argparse
import datetime
import json
import os
import platform
import resource
import shutil
import signal
import struct
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import ToolsBenchReference  # noqa: E402

# pofilter's tests that find what lctool check's wording checks find.
POFILTER_TESTS = ["accelerators", "variables", "printf", "unchanged", "endpunc", "doublespacing", "newlines",
                  "brackets", "startwhitespace", "endwhitespace", "puncspacing"]
# The resources of a locale library, by the name that the library file gives them.
LIBRARY_RESOURCES = [("LOCALEAXISSINGLE", "LocaleAxisSingle.bin"), ("LOCALEAXISSINGLEINDEX", "LocaleAxisSingleIndex.bin"),
                     ("LOCALEINFO", "LocaleInfo.bin"), ("PROGRAMINFO", "ProgramInfo.bin"),
                     ("RESOURCEDIGEST", "ResourceDigest.bin")]
# What a child that ran out of memory says.
OUT_OF_MEMORY = ("bad_alloc", "MemoryError", "out of memory", "Cannot allocate memory", "memory exhausted")

# Exit statuses other than 0 that end a job done: msgfmt --check says so when it found faults.
FINDINGS_EXIT = {"msgfmt --check": 1}

MASTER = "resources/0404/strings.po"
REFERENCE = "resources/0409/strings.tsv"
FOLDER_INPUTS = ["resources/program.toml", "resources/0404/locale.toml", MASTER, REFERENCE]


def lctool(*arguments):
    return ["@lctool", *arguments]


# Each command: its name, what it runs, the files it reads, whether it writes into a copy of the
# tree, and its peers (name, what it runs, the files it reads). Paths are relative to the size's
# tree; "run/" is the scratch folder, "prepared/" what was made before any timing.
COMMANDS = [
    ("check", lctool("check", "resources/0404"), FOLDER_INPUTS, False, [
        ("msgfmt --check", ["msgfmt", "--check", "-o", "/dev/null", MASTER], [MASTER]),
        ("pofilter", ["pofilter", "--progress=none", "--language=zh_TW", *[f"--test={test}" for test in POFILTER_TESTS],
                      MASTER, "run/pofilter.po"], [MASTER]),
    ]),
    ("pack", lctool("pack", "resources/0404", "--output", "run/packed"), FOLDER_INPUTS, False, [
        ("msgfmt", ["msgfmt", "-o", "run/strings.mo", MASTER], [MASTER]),
    ]),
    ("po update", lctool("po", "update", "run/resources/0404", "--reference", "run/resources/0409-next"),
     ["resources/0409-next/strings.tsv", MASTER], True, [
        ("msgmerge", ["msgmerge", "--quiet", "--previous", "-o", "run/merged.po", MASTER, "template-next.pot"],
         [MASTER, "template-next.pot"]),
    ]),
    ("po import", lctool("po", "import", "agency.po", "run/resources/0404"), ["agency.po", REFERENCE, MASTER], True, [
        ("msgcat --use-first", ["msgcat", "--use-first", "-o", "run/merged.po", "agency.po", MASTER], ["agency.po", MASTER]),
    ]),
    ("po export", lctool("po", "export", "resources/0404", "-o", "run/export.po"), [REFERENCE, MASTER], False, [
        ("msgcat", ["msgcat", "-o", "run/export.po", MASTER], [MASTER]),
    ]),
    ("po template", lctool("po", "template", "--reference", "resources/0409", "-o", "run/template.pot"), [REFERENCE],
     False, []),
    ("xliff export", lctool("xliff", "export", "resources/0404", "-o", "run/export.xlf"), [REFERENCE, MASTER], False, [
        ("po2xliff", ["po2xliff", "--progress=none", MASTER, "run/export.xlf"], [MASTER]),
    ]),
    ("xliff import", lctool("xliff", "import", "agency.xlf", "run/resources/0404"), ["agency.xlf", REFERENCE, MASTER],
     True, [
        ("xliff2po", ["xliff2po", "--progress=none", "agency.xlf", "run/agency.po"], ["agency.xlf"]),
    ]),
    ("review", lctool("review", "resources/0404", "-o", "run/review.html"), FOLDER_INPUTS, False, []),
    ("status", lctool("status", "resources"), FOLDER_INPUTS, False, [
        ("msgfmt --statistics", ["msgfmt", "--statistics", "-o", "/dev/null", MASTER], [MASTER]),
    ]),
    ("pseudo", lctool("pseudo", "--reference", "resources/0409", "-o", "run/pseudo"), [REFERENCE], False, [
        ("podebug", ["podebug", "--progress=none", "--rewrite=unicode", "template.pot", "run/pseudo.po"], ["template.pot"]),
    ]),
    ("catalogue", lctool("catalogue", "--reference", "resources/0409", "--lang", "c", "-o", "run/lclib_strings.h"),
     [REFERENCE], False, []),
    ("dump", lctool("dump", "--kind", "strings", "prepared/packed/LocaleAxisSingle.bin"),
     ["prepared/packed/LocaleAxisSingle.bin"], False, [
        ("msgunfmt", ["msgunfmt", "prepared/english.mo"], ["prepared/english.mo"]),
    ]),
    ("verify", lctool("verify", "prepared/lc0409.so"), ["prepared/lc0409.so"], False, [
        ("sha256sum --check", ["sha256sum", "--check", "--quiet", "prepared/lc0409.so.sha256"], ["prepared/lc0409.so"]),
    ]),
]


def measured(argv, folder, limit, memory, stdout, findingsExit=None):
    """Runs argv in folder: its wall time, peak resident memory and how it ended. GNU time reports
    the peak: a child of this interpreter would count the interpreter's own pages, which it holds
    until it executes the command."""
    run = os.path.join(folder, "run")
    stderrPath = os.path.join(run, "stderr.txt")
    peakPath = os.path.join(run, "peak.txt")

    def limits():
        if memory:
            resource.setrlimit(resource.RLIMIT_AS, (memory << 20, memory << 20))

    with open(stdout, "wb") as out, open(stderrPath, "wb") as err:
        start = time.monotonic()
        child = subprocess.Popen(["/usr/bin/time", "-f", "%M", "-o", peakPath, *argv], cwd=folder,
                                 stdin=subprocess.DEVNULL, stdout=out, stderr=err, preexec_fn=limits,
                                 start_new_session=True)
        stopped = threading.Event()
        peakAtStop = []

        def stop():
            stopped.set()
            peakAtStop.append(peak_of_children(child.pid))
            os.killpg(child.pid, signal.SIGKILL)

        timer = threading.Timer(limit, stop)
        timer.start()
        child.wait()
        seconds = time.monotonic() - start
        timer.cancel()
    with open(stderrPath, "rb") as err:
        said = err.read().decode("utf-8", "replace")
    report = []
    if os.path.exists(peakPath):
        with open(peakPath, encoding="utf-8") as file:
            report = [line.strip() for line in file if line.strip()]
    peak = int(report[-1]) if report and report[-1].isdigit() else None
    if peak is None and peakAtStop:
        peak = peakAtStop[0]
    signalled = any(line.startswith("Command terminated by signal") for line in report)
    result = {"seconds": round(seconds, 3), "peak_kib": peak, "exit": child.returncode}
    if stopped.is_set():
        result["outcome"] = "time limit"
    elif child.returncode != 0 and (any(word in said for word in OUT_OF_MEMORY) or signalled):
        result["outcome"] = "out of memory"
    elif child.returncode != 0 and child.returncode != findingsExit:
        result["outcome"] = "failed"
    else:
        result["outcome"] = "ok"
    if result["outcome"] != "ok":
        result["said"] = [line for line in said.strip().splitlines() if line.strip()][-3:] + report[:-1]
    return result


def peak_of_children(pid):
    """The largest peak resident set of the processes that pid started, in KiB, while they run;
    what GNU time cannot report of a child stopped with it."""
    peak = None
    try:
        with open(f"/proc/{pid}/task/{pid}/children", encoding="ascii") as file:
            children = file.read().split()
        for child in children:
            with open(f"/proc/{child}/status", encoding="ascii") as file:
                for line in file:
                    if line.startswith("VmHWM:"):
                        peak = max(peak or 0, int(line.split()[1]))
    except OSError:
        pass
    return peak


def library_prepare(lctoolPath, library, folder):
    """The reference's library file for verify and dump, and the same strings as a compiled gettext
    catalogue for the peers: the tree's 0409 packed, its resources in place of those of a copy of
    the development build's lc0409.so."""
    prepared = os.path.join(folder, "prepared")
    os.makedirs(prepared, exist_ok=True)
    subprocess.run([lctoolPath, "pack", "--program", "resources/program.toml", "--locale", "resources/0409/locale.toml",
                    "--strings", REFERENCE, "--code", "0409", "--output", "prepared/packed"], cwd=folder, check=True,
                   stdout=subprocess.DEVNULL)
    blob = b"LCRS" + struct.pack("<I", len(LIBRARY_RESOURCES))
    for name, file in LIBRARY_RESOURCES:
        with open(os.path.join(prepared, "packed", file), "rb") as data:
            content = data.read()
        blob += struct.pack("<I", len(name)) + name.encode("ascii") + struct.pack("<I", len(content)) + content
    with open(os.path.join(prepared, "resources.bin"), "wb") as file:
        file.write(blob)
    subprocess.run(["objcopy", "--rename-section", "lclib_resources=lclib_shipped", "--add-section",
                    "lclib_resources=" + os.path.join(prepared, "resources.bin"), library,
                    os.path.join(prepared, "lc0409.so")], check=True)
    sums = subprocess.run(["sha256sum", "prepared/lc0409.so"], cwd=folder, check=True, capture_output=True, text=True)
    with open(os.path.join(prepared, "lc0409.so.sha256"), "w", encoding="utf-8") as file:
        file.write(sums.stdout)
    # The English as its own translation: the catalogue of the same strings.
    subprocess.run(["msgen", "-o", "prepared/english.po", "template.pot"], cwd=folder, check=True)
    subprocess.run(["msgfmt", "-o", "prepared/english.mo", "prepared/english.po"], cwd=folder, check=True)


def scratch_made(folder, copyTree):
    run = os.path.join(folder, "run")
    shutil.rmtree(run, ignore_errors=True)
    os.makedirs(run)
    if copyTree:
        shutil.copytree(os.path.join(folder, "resources"), os.path.join(run, "resources"))


def bytes_read(folder, inputs):
    return sum(os.path.getsize(os.path.join(folder, path)) for path in inputs)


def size_run(arguments, count, only, runs):
    folder = os.path.join(arguments.output, str(count))
    shutil.rmtree(folder, ignore_errors=True)
    figures = ToolsBenchReference.tree_write(count, folder, arguments.seed, arguments.program)
    library_prepare(arguments.lctool, arguments.library, folder)
    for name, argv, inputs, writes, peers in COMMANDS:
        if only and name not in only:
            continue
        for tool, command, reads, copyTree in [("lctool", argv, inputs, writes)] + [
                (peer, peerArgv, peerInputs, False) for peer, peerArgv, peerInputs in peers]:
            scratch_made(folder, copyTree)
            line = [arguments.lctool if part == "@lctool" else part for part in command]
            shown = " ".join("lctool" if part == "@lctool" else part for part in command)
            print(f"{count:>7,} {name:<13} {tool:<20}", end=" ", flush=True)
            result = measured(line, folder, arguments.limit, arguments.memory, os.path.join(folder, "run", "stdout.txt"),
                              FINDINGS_EXIT.get(tool))
            peak = f"{result['peak_kib'] / 1024:9.1f} MiB" if result["peak_kib"] is not None else "        — MiB"
            print(f"{result['seconds']:9.2f} s {peak}  {result['outcome']}", flush=True)
            runs.append({"command": name, "size": count, "tool": tool, "run": shown,
                         "input_bytes": bytes_read(folder, reads), **result})
    return figures


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--lctool", required=True)
    parser.add_argument("--library", required=True, help="the development build's lc0409.so")
    parser.add_argument("--sizes", default="10000 100000")
    parser.add_argument("--limit", type=float, default=600, help="seconds a command may run")
    parser.add_argument("--memory", type=int, default=4096, help="MiB of address space a command may take (0: no limit)")
    parser.add_argument("--only", default="", help="commands to run, separated by commas (default: all)")
    parser.add_argument("--seed", type=int, default=32)
    parser.add_argument("--program", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources",
                                                          "program.toml"))
    parser.add_argument("--output", required=True)
    arguments = parser.parse_args()
    arguments.lctool = os.path.abspath(arguments.lctool)
    arguments.library = os.path.abspath(arguments.library)
    arguments.output = os.path.abspath(arguments.output)
    sizes = [int(size) for size in arguments.sizes.replace(",", " ").split()]
    only = {name.strip() for name in arguments.only.split(",") if name.strip()}
    unknown = only - {name for name, *_ in COMMANDS}
    if unknown:
        sys.exit(f"ToolsBench.py: no command {', '.join(sorted(unknown))}")
    started = time.monotonic()
    commit = subprocess.run(["git", "rev-parse", "--short", "HEAD"], capture_output=True, text=True,
                            cwd=os.path.dirname(os.path.abspath(__file__))).stdout.strip()
    results = {
        "date": datetime.datetime.now(datetime.timezone.utc).replace(microsecond=0).isoformat(),
        "commit": commit,
        "machine": {"cpus": os.cpu_count(), "processor": processor_name(), "system": platform.platform()},
        "limit_seconds": arguments.limit,
        "memory_limit_mib": arguments.memory,
        "sizes": [],
        "trees": {},
        "runs": [],
    }
    path = os.path.join(arguments.output, "results.json")
    # Written after each size, so that a long run stopped at the largest keeps the others.
    for count in sizes:
        results["trees"][str(count)] = size_run(arguments, count, only, results["runs"])
        results["sizes"].append(count)
        results["total_seconds"] = round(time.monotonic() - started, 1)
        with open(path + ".tmp", "w", encoding="utf-8") as file:
            json.dump(results, file, indent=1, ensure_ascii=False)
            file.write("\n")
        os.replace(path + ".tmp", path)
    print(f"{path}: {len(results['runs'])} runs in {results['total_seconds']:,.0f} s")


def processor_name():
    try:
        with open("/proc/cpuinfo", encoding="utf-8") as file:
            for line in file:
                if line.startswith("model name"):
                    return line.split(":", 1)[1].strip()
    except OSError:
        pass
    return platform.processor()


if __name__ == "__main__":
    main()
