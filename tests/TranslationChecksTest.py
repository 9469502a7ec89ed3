#!/usr/bin/env python3
"""lctool check against translate-toolkit's pofilter on one PO master with a planted fault in each
message (tests/fixtures/checks): every fault that a pofilter test finds, its matching check finds
too, but for the differences that lctool makes on purpose; and check, status and review give the
same figures for that tree and for the shipped one.

Usage: TranslationChecksTest.py LCTOOL FIXTURES RESOURCES
"""
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

LCTOOL, FIXTURES, RESOURCES = sys.argv[1:4]
PLANTED = os.path.join(FIXTURES, "0404")

# pofilter's tests and the check of lctool that finds the same fault.
MATCHING = {
    "unchanged": "unchanged",
    "endpunc": "end-punctuation",
    "doublespacing": "double-space",
    "newlines": "newlines",
    "brackets": "brackets",
    "startwhitespace": "spaces",
    "endwhitespace": "spaces",
    "puncspacing": "cjk-punctuation",
}

# Where lctool judges otherwise, on purpose: text point, pofilter test, why.
DIFFERENCES = {
    ("Main window - File menu - Save", "brackets"): "\"(&S)\" is how Chinese marks an accelerator",
    ("Main window - File menu - Print", "brackets"): "\"(&P)\" before \"...\" is the same rule",
    ("Options - Optional marker", "brackets"): "full-width brackets are Chinese text's own for \"( )\"",
    ("Main window - Status bar - Checking spelling", "endpunc"): "\"\u2026\" ends as \"...\" does",
    ("Main window - Title bar - Program title", "unchanged"): "the message's flag ignore-unchanged says so",
    ("Options - Apply button", "brackets"): "a fuzzy translation is checked once a translator clears it",
    ("Options - Help button", "brackets"): "a stale translation is checked once it is translated again",
}

ROWS = [  # text point, lctool's checks, pofilter's matching tests, the fault
    ("Main window - Title bar - Program title", [], ["unchanged"], "a name kept on purpose, flagged"),
    ("Main window - Status bar - Insert mode", ["unchanged"], ["unchanged"], "English left as it is"),
    ("Main window - Status bar - Document saved", ["end-punctuation"], ["endpunc"], "a full stop dropped"),
    ("Main window - Status bar - Ready", ["end-punctuation"], ["endpunc"], "a full stop added"),
    ("Main window - Status bar - Page number", ["double-space"], ["doublespacing"], "two spaces"),
    ("Main window - Status bar - Loading document", ["newlines"], ["newlines"], "a line break in a status bar"),
    ("Main window - Title bar - Modified document marker", ["brackets"], ["brackets"], "a \"\uFF08\" left open"),
    ("Main window - File menu - Save", [], ["brackets"], "the accelerator's brackets, the convention"),
    ("Main window - Status bar - Word count", ["cjk-punctuation"], [], "a half-width \":\" after Chinese"),
    ("Main window - Edit menu - Cut", ["cjk-punctuation"], [], "full-width brackets around the accelerator"),
    ("Main window - Status bar - Overwrite mode", ["width"], [], "2.7 \u00d7 as wide as its source"),
    ("Main window - Status bar - Zoom level", ["max-length"], [], "beyond the reference's limit"),
    ("Main window - Status bar - Line and column", ["cjk-punctuation"], ["puncspacing"], "a half-width \",\""),
    ("About - OK button", [], [], "the common translation of \"OK\""),
    ("Options - OK button", [], [], "the same"),
    ("Print dialog - OK button", ["consistency"], [], "\"OK\" translated another way"),
    ("Print dialog - Name label", [], [], "\"\uFF1A\" holds the room of \": \""),
    ("Print dialog - Copies label", ["spaces"], ["endwhitespace"], "a trailing space dropped"),
    ("Main window - File menu - Open", ["accelerators"], [], "the accelerator dropped"),
    ("Wizard - Continue hint", ["brackets"], ["brackets"], "brackets the source lacks"),
    ("Main window - File menu - Print", ["max-length"], ["brackets"], "beyond the message's limit"),
    ("Main window - Status bar - Characters", ["spaces"], ["endwhitespace"], "a trailing space added"),
    ("Main window - Status bar - Selection", [], [], "a faithful translation"),
    ("Main window - Status bar - Checking spelling", [], ["endpunc"], "\"\u2026\" for \"...\""),
    ("Options - Optional marker", [], ["brackets"], "full-width brackets for the source's"),
    ("Options - Cancel button", [], [], "untranslated: a state, not a fault of a text"),
    ("Options - Apply button", [], ["brackets"], "fuzzy"),
    ("Options - Help button", [], ["brackets"], "stale"),
    ("Print dialog - Pages label", ["max-size"], [], "60 pixels of the UI font, beyond the reference's 30"),
    ("Main window - Format menu - Fill", ["width"], [], "3 \u00d7 its source's pixels, though only 2 \u00d7 its columns"),
]

FIGURES = ("strings", "translated", "fuzzy", "stale", "untranslated", "always_empty")


def Run(*arguments):
    return subprocess.run([LCTOOL, *arguments], capture_output=True, text=True)


def CheckFigures(line):
    found = re.match(r"(\d+) strings?: (\d+) translated, (\d+) fuzzy, (\d+) stale, (\d+) untranslated, "
                     r"(\d+) empty in every language; ", line)
    assert found, line
    return [int(figure) for figure in found.groups()]


def ChecksOfMessages(stderr, poPath):
    """text point -> names of the checks that lctool check reported on its message."""
    lines = {}
    with open(poPath, encoding="utf-8") as po:
        for number, line in enumerate(po, 1):
            if line.startswith("msgctxt "):
                lines[number] = json.loads(line[len("msgctxt "):])
    found = {}
    for line in stderr.splitlines():
        match = re.match(r".*strings\.po:(\d+): .*\[([a-z-]+)\]$", line)
        if match:
            found.setdefault(lines[int(match.group(1))], []).append(match.group(2))
    return found


def PofilterTests(poPath):
    """text point -> the tests of pofilter --language=zh_TW that fail on its message."""
    with tempfile.TemporaryDirectory() as work:
        output = os.path.join(work, "failed.po")
        subprocess.run(["pofilter", "--progress=none", "--language=zh_TW", poPath, output], check=True,
                       capture_output=True)
        found = {}
        tests = []
        with open(output, encoding="utf-8") as failed:
            for line in failed:
                note = re.match(r"# \(pofilter\) ([a-z]+):", line)
                if note:
                    tests.append(note.group(1))
                elif line.startswith("msgctxt "):
                    found[json.loads(line[len("msgctxt "):])] = tests
                    tests = []
        return found


# Faults that a Taiwanese reviewer finds by eye, planted in a copy of the shipped master: text point,
# the translation planted, lctool's checks, the fault.
REVIEWER_ROWS = [
    ("Options - Title", "\u8BBE\u7F6E", ["chinese-script"], "Simplified characters for \"Options\""),
    ("Main window - File menu - Print", "\u6253\u5370(&P)...\\tCtrl+P", ["regional-terms"], "the Mainland's word for Print"),
    ("Main window - File menu - Open", "\u958B&\u555F\u820A\u6A94...\\tCtrl+O", ["cjk-accelerator"],
     "the accelerator on a Chinese character"),
    ("Update check - New version available text",
     "\u5DF2\u6709\u65B0\u7248\u672C\u53EF\u4F9B\u4E0B\u8F09\uFF0C\u7248\u672C\uFF1A%1\u3002", [],
     "\"\u3002\" ends the sentence after \"\uFF1A%1\""),
]


def Planted(resources, work, rows):
    """A copy of RESOURCES in WORK whose 0404 master gives each row's text point the row's translation."""
    copy = os.path.join(work, "resources")
    shutil.copytree(resources, copy)
    path = os.path.join(copy, "0404", "strings.po")
    with open(path, encoding="utf-8") as po:
        lines = po.read().split("\n")
    planted = {row[0]: row[1] for row in rows}
    context = None
    for index, line in enumerate(lines):
        if line.startswith("msgctxt "):
            context = json.loads(line[len("msgctxt "):])
        elif line.startswith("msgstr ") and context in planted:
            lines[index] = "msgstr \"" + planted.pop(context) + "\""
    assert not planted, planted
    with open(path, "w", encoding="utf-8") as po:
        po.write("\n".join(lines))
    return os.path.join(copy, "0404")


class TranslationChecksTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.Check = Run("check", PLANTED)
        cls.Checks = ChecksOfMessages(cls.Check.stderr, os.path.join(PLANTED, "strings.po"))
        cls.Pofilter = PofilterTests(os.path.join(PLANTED, "strings.po"))

    def test_each_planted_fault_is_found_by_its_check(self):
        self.assertEqual(self.Check.returncode, 1, "a limit passed is an error")
        for textPoint, checks, _, why in ROWS:
            with self.subTest(textPoint=textPoint, why=why):
                self.assertEqual(sorted(self.Checks.get(textPoint, [])), sorted(checks))
        self.assertEqual(set(self.Checks) - {row[0] for row in ROWS}, set(), "a finding outside the table")

    def test_what_pofilter_finds_check_finds_but_for_the_documented_differences(self):
        for textPoint, _, tests, why in ROWS:
            with self.subTest(textPoint=textPoint, why=why):
                found = [test for test in self.Pofilter.get(textPoint, []) if test in MATCHING]
                self.assertEqual(sorted(found), sorted(tests), "the table says what pofilter finds")
                for test in found:
                    if (textPoint, test) in DIFFERENCES:
                        self.assertNotIn(MATCHING[test], self.Checks.get(textPoint, []))
                    else:
                        self.assertIn(MATCHING[test], self.Checks.get(textPoint, []), test)
        for textPoint, test in DIFFERENCES:
            self.assertIn(test, self.Pofilter.get(textPoint, []), "a difference that pofilter no longer shows")
        flagged = {textPoint for textPoint, tests in self.Pofilter.items() if set(tests) & set(MATCHING)}
        self.assertEqual(flagged - {row[0] for row in ROWS}, set(), "a pofilter finding outside the table")

    def test_a_reviewers_faults_are_found_and_the_shipped_master_raises_none(self):
        shipped = Run("check", os.path.join(RESOURCES, "0404"))
        self.assertEqual(shipped.returncode, 0, shipped.stderr)
        self.assertNotRegex(shipped.stderr, r"\[(chinese-script|regional-terms|cjk-accelerator|end-punctuation)\]")
        with tempfile.TemporaryDirectory() as work:
            folder = Planted(RESOURCES, work, REVIEWER_ROWS)
            check = Run("check", folder)
            found = ChecksOfMessages(check.stderr, os.path.join(folder, "strings.po"))
        for textPoint, _, checks, why in REVIEWER_ROWS:
            with self.subTest(textPoint=textPoint, why=why):
                self.assertEqual(sorted(found.get(textPoint, [])), sorted(checks))
        self.assertEqual(set(found) - {row[0] for row in REVIEWER_ROWS}, set(), "a finding outside the table")

    def test_check_status_and_review_give_the_same_figures(self):
        for resources, code in ((FIXTURES, "0404"), (RESOURCES, "0404")):
            with self.subTest(resources=resources):
                folder = os.path.join(resources, code)
                check = CheckFigures(Run("check", folder).stdout)
                status = json.loads(Run("status", "--json", resources).stdout)
                language = next(item for item in status["languages"] if item["code"] == code)
                self.assertEqual([language[name] for name in FIGURES], check, "status")
                self.assertEqual([status["strings"], status["languages"][0]["always_empty"]], [check[0], check[5]])
                with tempfile.TemporaryDirectory() as work:
                    page = os.path.join(work, "page.html")
                    review = Run("review", folder, "-o", page)
                    self.assertEqual(CheckFigures(review.stdout.split(": ", 1)[1]), check, "review's summary")
                    with open(page, encoding="utf-8") as html:
                        text = html.read()
                    table = re.search(r'<table class="figures">.*?</table>', text, re.S).group(0)
                    if resources == FIXTURES:
                        self.assertIn("; 60 px of a limit of 30 px <strong class=\"too-long\">beyond it</strong>", text,
                                      "the pixels beside the limit")
                    cells = re.findall(r"<td[^>]*>([^<]*)</td>", table)
                    self.assertEqual([int(cell) for cell in cells[:6]], check, "the page's figures")
        self.assertEqual(CheckFigures(Run("check", PLANTED).stdout), [31, 27, 1, 1, 1, 1],
                         "the planted tree has a string of each state")


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]], verbosity=2)
