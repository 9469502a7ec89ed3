#!/usr/bin/env python3
"""The tools' benchmark on a tiny size, so that it does not rot: the generated tree is the same for
the same seed and is what lctool reads, with the figures it was made with; a run of every command
and the report's table and plots; how a run that does not finish is recorded; the goals judged.

Usage: ToolsBenchTest.py LCTOOL LC0409_SO ROOT
"""
import json
import os
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree

LCTOOL, LIBRARY, ROOT = (os.path.abspath(argument) for argument in sys.argv[1:4])
BENCH = os.path.join(ROOT, "bench")
sys.path.insert(0, BENCH)
import ToolsBench  # noqa: E402
import ToolsBenchReference  # noqa: E402
import ToolsBenchReport  # noqa: E402

PROGRAM = os.path.join(ROOT, "resources", "program.toml")
COUNT = 200


def tree_files(folder):
    files = {}
    for directory, _, names in os.walk(folder):
        for name in names:
            path = os.path.join(directory, name)
            with open(path, "rb") as file:
                files[os.path.relpath(path, folder)] = file.read()
    return files


class GeneratedTree(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.TemporaryDirectory()
        cls.tree = os.path.join(cls.work.name, "tree")
        cls.figures = ToolsBenchReference.tree_write(COUNT, cls.tree, 32, PROGRAM)

    @classmethod
    def tearDownClass(cls):
        cls.work.cleanup()

    def test_the_same_seed_makes_the_same_bytes_and_another_seed_other_strings(self):
        again = os.path.join(self.work.name, "again")
        other = os.path.join(self.work.name, "other")
        ToolsBenchReference.tree_write(COUNT, again, 32, PROGRAM)
        ToolsBenchReference.tree_write(COUNT, other, 33, PROGRAM)
        self.assertEqual(tree_files(self.tree), tree_files(again))
        self.assertNotEqual(tree_files(self.tree)["resources/0409/strings.tsv"],
                            tree_files(other)["resources/0409/strings.tsv"])

    def test_check_counts_the_states_the_master_was_made_with(self):
        checked = subprocess.run([LCTOOL, "check", "resources/0404"], cwd=self.tree, capture_output=True, text=True)
        self.assertEqual(checked.returncode, 0, checked.stderr)
        summary = checked.stdout.strip().splitlines()[-1]
        figures = self.figures
        self.assertIn(f"{COUNT} strings: {figures['translated']} translated, {figures['fuzzy']} fuzzy, "
                      f"{figures['stale']} stale, {figures['untranslated']} untranslated", summary)
        self.assertIn(" 0 errors", summary)
        # Common texts stand in many places with more than one translation.
        self.assertIn("[consistency]", checked.stdout + checked.stderr)
        self.assertGreater(figures["fuzzy"] * figures["untranslated"], 0, "the master has work left in it")

    def test_the_next_release_is_a_reference_that_po_update_takes(self):
        with tempfile.TemporaryDirectory() as folder:
            copy = os.path.join(folder, "resources")
            subprocess.run(["cp", "-r", os.path.join(self.tree, "resources"), copy], check=True)
            updated = subprocess.run([LCTOOL, "po", "update", os.path.join(copy, "0404"), "--reference",
                                      os.path.join(copy, "0409-next")], capture_output=True, text=True)
            self.assertEqual(updated.returncode, 0, updated.stderr)
            with open(os.path.join(copy, "0404", "strings.po"), encoding="utf-8") as file:
                master = file.read()
        self.assertGreater(self.figures["removed"] + self.figures["changed"] + self.figures["added"], 0)
        self.assertIn("#~ msgctxt", master, "a removed string is kept obsolete")
        self.assertIn("#| msgid", master, "a changed one is fuzzy with its old source")

    def test_the_agency_po_and_xliff_carry_the_same_translations(self):
        units = ElementTree.parse(os.path.join(self.tree, "agency.xlf")).getroot().iter(
            "{urn:oasis:names:tc:xliff:document:1.2}trans-unit")
        fromXliff = {}
        for unit in units:
            target = unit.find("{urn:oasis:names:tc:xliff:document:1.2}target")
            fromXliff[unit.get("resname")] = target.text if target is not None else ""
        converted = os.path.join(self.work.name, "agency-converted.po")
        subprocess.run(["msgcat", "--no-wrap", "-o", converted, os.path.join(self.tree, "agency.po")], check=True)
        fromPo = {}
        context = None
        with open(converted, encoding="utf-8") as file:
            for line in file:
                if line.startswith("msgctxt "):
                    context = json.loads(line[8:])
                elif line.startswith("msgstr ") and context is not None:
                    fromPo[context] = json.loads(line[7:]).replace("\\t", "\t")
        self.assertEqual(len(fromXliff), COUNT)
        self.assertEqual(fromPo, fromXliff)


class Run(unittest.TestCase):
    def test_every_command_runs_and_the_report_shows_each_with_its_goals(self):
        with tempfile.TemporaryDirectory() as folder:
            output = os.path.join(folder, "out")
            subprocess.run([sys.executable, os.path.join(BENCH, "ToolsBench.py"), "--lctool", LCTOOL, "--library", LIBRARY,
                            "--sizes", f"{COUNT} {COUNT * 2}", "--output", output], check=True, stdout=subprocess.DEVNULL)
            with open(os.path.join(output, "results.json"), encoding="utf-8") as file:
                results = json.load(file)
            readme = os.path.join(folder, "README.md")
            with open(readme, "w", encoding="utf-8") as file:
                file.write("# Benchmarks\n\nText before.\n")
            for _ in range(2):  # the second run replaces the section
                subprocess.run([sys.executable, os.path.join(BENCH, "ToolsBenchReport.py"),
                                os.path.join(output, "results.json"), readme, folder, "test"], check=True)
            with open(readme, encoding="utf-8") as file:
                text = file.read()
            for name in ("ToolsBenchTime.svg", "ToolsBenchMemory.svg"):
                self.assertEqual(ElementTree.parse(os.path.join(folder, name)).getroot().tag, "{http://www.w3.org/2000/svg}svg")
        self.assertTrue(text.startswith("# Benchmarks\n\nText before.\n"))
        self.assertEqual(text.count(ToolsBenchReport.BEGIN), 1)
        for name, *_ in ToolsBench.COMMANDS:
            for size in (COUNT, COUNT * 2):
                self.assertIn(f"| {name} | {size:,} | ", text)
                run = next(run for run in results["runs"] if run["command"] == name and run["size"] == size)
                self.assertGreater(run["peak_kib"], 0)
                self.assertGreater(run["input_bytes"], 0)
            self.assertRegex(text, f"\\n\\| {name} \\| (met|\\*\\*not met\\*\\*): ")
        peers = {run["tool"] for run in results["runs"]}
        self.assertTrue({"msgmerge", "msgfmt --check", "pofilter", "po2xliff", "xliff2po", "msgcat"} <= peers)


class Outcome(unittest.TestCase):
    def test_a_run_that_does_not_finish_is_recorded_as_such(self):
        cases = [  # command, time limit, memory limit in MiB, outcome, why
            (["true"], 30, 0, "ok", "a command that ends well"),
            (["false"], 30, 0, "failed", "a non-zero exit without a word of memory"),
            (["sleep", "30"], 0.3, 0, "time limit", "stopped at the limit, not waited for"),
            ([sys.executable, "-c", "bytearray(1 << 30)"], 30, 256, "out of memory", "past the address space limit"),
        ]
        with tempfile.TemporaryDirectory() as folder:
            os.makedirs(os.path.join(folder, "run"))
            for argv, limit, memory, outcome, why in cases:
                with self.subTest(why):
                    result = ToolsBench.measured(argv, folder, limit, memory, os.path.join(folder, "run", "stdout.txt"))
                    self.assertEqual(result["outcome"], outcome)
                    self.assertGreater(result["peak_kib"] or 0, 0, "the peak is known, of a stopped run too")


def results_made(rows, sizes=(10000, 100000)):
    """rows: (command, tool, size, seconds, peak MiB, outcome); every run read 110 bytes a string."""
    return {"sizes": list(sizes), "runs": [
        {"command": command, "tool": tool, "size": size, "seconds": seconds, "peak_kib": peak * 1024,
         "outcome": outcome, "input_bytes": size * 110} for command, tool, size, seconds, peak, outcome in rows]}


class Goals(unittest.TestCase):
    def test_each_goal_is_judged_from_the_figures(self):
        cases = [  # rows, command, (linear, beside the peer, memory), why
            ([("pack", "lctool", 10000, 1, 10, "ok"), ("pack", "lctool", 100000, 10, 40, "ok"),
              ("pack", "msgfmt", 100000, 12, 10, "ok")], "pack", (True, True, True),
             "ten times the strings, ten times the time, faster than the peer, 4 times the input"),
            ([("pack", "lctool", 10000, 1, 10, "ok"), ("pack", "lctool", 100000, 100, 40, "ok"),
              ("pack", "msgfmt", 100000, 12, 10, "ok")], "pack", (False, False, True),
             "a hundred times the time for ten times the strings is quadratic"),
            ([("pack", "lctool", 10000, 1, 10, "ok"), ("pack", "lctool", 100000, 10, 400, "ok"),
              ("pack", "msgfmt", 100000, 12, 10, "ok")], "pack", (False, True, False),
             "memory that grows faster than the strings, forty times the input"),
            ([("pack", "lctool", 10000, 1, 10, "ok"), ("pack", "lctool", 100000, 600, 40, "time limit"),
              ("pack", "msgfmt", 100000, 12, 10, "ok")], "pack", (False, False, False),
             "a run stopped at the limit meets no goal"),
            ([("xliff import", "lctool", 10000, 1, 10, "ok"), ("xliff import", "lctool", 100000, 11, 40, "ok"),
              ("xliff import", "xliff2po", 100000, 20, 10, "ok"), ("po import", "lctool", 100000, 5, 10, "ok")],
             "xliff import", (True, False, True), "faster than xliff2po but more than twice po import"),
            ([("xliff import", "lctool", 10000, 1, 10, "ok"), ("xliff import", "lctool", 100000, 9, 40, "ok"),
              ("xliff import", "xliff2po", 100000, 20, 10, "ok"), ("po import", "lctool", 100000, 5, 10, "ok")],
             "xliff import", (True, True, True), "within twice po import"),
            ([("review", "lctool", 10000, 1, 10, "ok"), ("review", "lctool", 100000, 10, 40, "ok")],
             "review", (True, None, True), "no peer: nothing to judge beside one"),
        ]
        for rows, command, expected, why in cases:
            with self.subTest(why):
                results = results_made(rows)
                index = ToolsBenchReport.runs_index(results)
                _, peers = ToolsBenchReport.commands_listed(results)
                judged = (ToolsBenchReport.linear_judged(index, command, results["sizes"])[0],
                          ToolsBenchReport.peer_judged(index, command, peers.get(command, []))[0],
                          ToolsBenchReport.memory_judged(index, command)[0])
                self.assertEqual(judged, expected)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
