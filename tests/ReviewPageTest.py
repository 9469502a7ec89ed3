#!/usr/bin/env python3
"""Review pages as a browser builds them: headless Chromium's DOM of the fixture languages' pages
(every string, state and warning where it belongs, escaping, the filters from the address's
fragment): 0407 a strings.tsv, 040C a PO master whose messages are translated, fuzzy with their
previous source, stale and untranslated; and a picture of the shipped 0404 page that is not blank.

Usage: ReviewPageTest.py LCTOOL CHROMIUM_HEADLESS FIXTURES RESOURCES
"""
import html.parser
import json
import os
import re
import subprocess
import sys
import tempfile
import unittest
from concurrent.futures import ThreadPoolExecutor

LCTOOL, BROWSER, FIXTURES, RESOURCES = sys.argv[1:5]
VOID = {"meta", "input", "br", "img", "link", "hr", "wbr", "col", "source"}
RLM = "\u200f"
SYMBOLS = {"translated": "\u2713", "fuzzy": "\u2248", "stale": "\u21bb", "untranslated": "\u2717"}


class TElement:
    def __init__(self, tag, attributes, parent):
        self.Tag, self.Attributes, self.Parent, self.Children = tag, dict(attributes), parent, []

    def Text(self):
        return "".join(child if isinstance(child, str) else child.Text() for child in self.Children)

    def All(self, tag=None, **attributes):
        for child in self.Children:
            if isinstance(child, str):
                continue
            if (tag is None or child.Tag == tag) and all(
                    child.Matches(name.replace("_", "-"), value) for name, value in attributes.items()):
                yield child
            yield from child.All(tag, **attributes)

    def Matches(self, name, value):
        present = self.Attributes.get(name) or ""
        return value in present.split() if name == "class" else present == value

    def One(self, tag=None, **attributes):
        found = list(self.All(tag, **attributes))
        assert len(found) == 1, f"{len(found)} <{tag}> {attributes}"
        return found[0]

    def Hidden(self):
        element = self
        while element is not None:
            if "hidden" in element.Attributes:
                return True
            element = element.Parent
        return False


class TDomBuilder(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.Root = self.Current = TElement("#document", {}, None)

    def handle_starttag(self, tag, attributes):
        element = TElement(tag, attributes, self.Current)
        self.Current.Children.append(element)
        if tag not in VOID:
            self.Current = element

    def handle_endtag(self, tag):
        element = self.Current
        while element is not None and element.Tag != tag:
            element = element.Parent
        if element is not None and element.Parent is not None:
            self.Current = element.Parent

    def handle_data(self, data):
        self.Current.Children.append(data)


def Browser(*arguments):
    return subprocess.run([BROWSER, *arguments], check=True, capture_output=True, timeout=60)


def Dom(page, fragment="", width=1024):
    """The document after its script ran, as Chromium serialises it in a window `width` pixels wide."""
    builder = TDomBuilder()
    builder.feed(Browser(f"--window-size={width},900", "--dump-dom",
                         "file://" + os.path.abspath(page) + fragment).stdout.decode("utf-8"))
    return builder.Root


# Appended to a copy of a page: where the browser laid out the figures and the strings, as JSON.
MEASURE = """<script>
(function () {
  function right(element) { return element.getBoundingClientRect().right; }
  function lines(range) {
    var tops = {};
    Array.prototype.forEach.call(range.getClientRects(), function (box) {
      if (box.width > 0) tops[Math.round(box.top)] = true;
    });
    return Object.keys(tops).length;
  }
  // Latin words of the texts and names that the browser broke across lines, and figures ("100 %").
  function splitWords() {
    var split = [];
    document.querySelectorAll('table.figures td').forEach(function (cell) {
      var range = document.createRange();
      range.selectNodeContents(cell);
      if (lines(range) > 1) split.push(cell.textContent);
    });
    document.querySelectorAll('tr[data-state] > td.text-point, tr[data-state] > td.source, ' +
                              'tr[data-state] > td.translation, table.figures td').forEach(function (cell) {
      var walker = document.createTreeWalker(cell, NodeFilter.SHOW_TEXT);
      for (var node = walker.nextNode(); node; node = walker.nextNode()) {
        var words = /[A-Za-z]{2,}/g, word;
        while ((word = words.exec(node.data))) {
          var range = document.createRange();
          range.setStart(node, word.index);
          range.setEnd(node, word.index + word[0].length);
          if (lines(range) > 1) split.push(word[0]);
        }
      }
    });
    return split;
  }
  var scroller = document.querySelector('.figures-scroll');
  var cells = Array.prototype.slice.call(document.querySelectorAll('table.figures td, table.figures th'));
  var shown = Array.prototype.slice.call(document.querySelectorAll('tr[data-state] > *')).slice(0, 200);
  var result = {viewport: document.documentElement.clientWidth, page: document.documentElement.scrollWidth,
    figures: Math.max.apply(null, cells.map(right)), scroller: right(scroller),
    scrolls: scroller.scrollWidth > scroller.clientWidth, overflow: getComputedStyle(scroller).overflowX,
    strings: Math.max.apply(null, shown.map(right)), splitWords: splitWords()};
  var out = document.createElement('pre');
  out.id = 'measured';
  out.textContent = JSON.stringify(result);
  document.body.appendChild(out);
})();
</script>"""


def Measured(page, width):
    with open(page, encoding="utf-8") as original:
        html = original.read()
    measuring = page.replace(".html", f"-measured-{width}.html")
    with open(measuring, "w", encoding="utf-8") as copy:
        copy.write(html.replace("</body>", MEASURE + "</body>"))
    return json.loads(Dom(measuring, width=width).One("pre", id="measured").Text())


def Row(dom, identifier):
    return dom.One("tr", id=f"string-{identifier}")


def Cell(row, label):
    return next(cell for cell in row.Children if not isinstance(cell, str) and cell.Attributes.get("data-label") == label)


def Shown(dom):
    return sorted(int(row.Attributes["id"].split("-")[1]) for row in dom.All("tr") if "data-state" in row.Attributes
                  and not row.Hidden())


def FileWrite(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as file:
        file.write(text)


LOCALE = 'ID = 0x{code}\nTranslatedBy = 0\nNameOnEnglish = "{name}"\nNameOnLocal = "{name}"\nMicrosoftName = "{name}"\n'

# Texts too long for a comparison of every word with every word: one word changed amid thirty
# thousand, and two texts with no word in common.
LONG_WORDS = [f"w{number}" for number in range(30000)]
LONG_BEFORE = " ".join(LONG_WORDS[:15000] + ["old"] + LONG_WORDS[15001:])
LONG_NOW = " ".join(LONG_WORDS[:15000] + ["new"] + LONG_WORDS[15001:])
OTHER_BEFORE = " ".join(f"a{number}" for number in range(1500))
OTHER_NOW = " ".join(f"b{number}" for number in range(1500))
# A reference whose folder is not named 0409 and a PO master far from it, with a double space, a
# limit passed and fuzzy messages whose source gained words since.
MARKED_REFERENCE = f"""1\tDialog - Save button\tSave file
2\tDialog - Name label\tName
3\tDialog - Open button\tOpen file
4\tDialog - Close button\tClose this window
5\tDialog - Help button\tHelp
6\tDialog - Long text\t{LONG_NOW}
7\tDialog - Other long text\t{OTHER_NOW}
"""
MARKED_MASTER = f"""msgid ""
msgstr ""
"Language: de_DE\\n"
"Content-Type: text/plain; charset=UTF-8\\n"

#. ID 1
msgctxt "Dialog - Save button"
msgid "Save file"
msgstr "Datei  speichern"

#. ID 2
#, max-length:4
msgctxt "Dialog - Name label"
msgid "Name"
msgstr "Dateiname"

#. ID 3
#, fuzzy
#| msgid "Open"
msgctxt "Dialog - Open button"
msgid "Open file"
msgstr "\u00d6ffnen"

#. ID 4
#, fuzzy
#| msgid "Close the window"
msgctxt "Dialog - Close button"
msgid "Close this window"
msgstr "Fenster schlie\u00dfen"

#. ID 5
msgctxt "Dialog - Help button"
msgid "Help"
msgstr "Hilfe"

#. ID 6
#, fuzzy
#| msgid "{LONG_BEFORE}"
msgctxt "Dialog - Long text"
msgid "{LONG_NOW}"
msgstr "Langer Text"

#. ID 7
#, fuzzy
#| msgid "{OTHER_BEFORE}"
msgctxt "Dialog - Other long text"
msgid "{OTHER_NOW}"
msgstr "Anderer langer Text"
"""

# A language large enough to be split: one window of 15,000 strings, fifty of a hundred, and one of
# a few strings so long that a page of them passes the bound in bytes long before its count.
SPLIT_PAGE_STRINGS = 1000
SPLIT_BOUND = 3.5e6


def SplitLanguageWrite(resources):
    reference, translation, identifier = [], [], 0
    windows = [("Main window", 15000)] + [(f"Dialog {number}", 100) for number in range(50)] + [("Long texts", 20)]
    for window, count in windows:
        for index in range(count):
            identifier += 1
            text = "Text of the string number %d" % identifier
            if window == "Long texts":
                text = ("word %d " % index) * 20000 + "end"
            reference.append(f"{identifier}\t{window} - Area {index // 40} - String {index}\t{text}")
            if identifier % 10 == 3:
                continue  # untranslated
            # Every seventh has a warning: a trailing space that the source lacks.
            translation.append(f"{identifier}\t{window} - Area {index // 40} - String {index}\t"
                               f"Text der Zeichenkette {identifier}{' ' if identifier % 7 == 0 else ''}"
                               if window != "Long texts" else reference[-1])
    FileWrite(os.path.join(resources, "0409", "strings.tsv"), "\n".join(reference) + "\n")
    FileWrite(os.path.join(resources, "0409", "locale.toml"), LOCALE.format(code="0409", name="English"))
    FileWrite(os.path.join(resources, "0407", "strings.tsv"), "\n".join(translation) + "\n")
    FileWrite(os.path.join(resources, "0407", "locale.toml"), LOCALE.format(code="0407", name="German"))
    return identifier


def StaticDom(path):
    builder = TDomBuilder()
    with open(path, encoding="utf-8") as page:
        builder.feed(page.read())
    return builder.Root


class ReviewPageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.Work = tempfile.TemporaryDirectory()
        cls.Page = os.path.join(cls.Work.name, "0407.html")
        review = subprocess.run([LCTOOL, "review", os.path.join(FIXTURES, "0407"), "-o", cls.Page],
                                capture_output=True, text=True)
        cls.ReviewStatus, cls.ReviewErr = review.returncode, review.stderr
        cls.PoPage = os.path.join(cls.Work.name, "040C.html")
        review = subprocess.run([LCTOOL, "review", os.path.join(FIXTURES, "040C"), "-o", cls.PoPage],
                                capture_output=True, text=True)
        cls.PoReviewStatus, cls.PoReviewErr = review.returncode, review.stderr
        with open(os.path.join(FIXTURES, "040C", "strings.po"), encoding="utf-8") as po:
            cls.PoLines = {line.rstrip("\n"): number for number, line in enumerate(po, 1)}
        # Each browser start takes a second; the pages are opened side by side.
        fragments = {"": "", "untranslated": "#state=untranslated", "warnings": "#warnings=1",
                     "text": "#text=ZITATE", "stale": "#state=stale&text=geladen"}
        poFragments = {"": "", "fuzzy": "#state=fuzzy", "stale": "#state=stale", "warnings": "#warnings=1",
                       "text": "#text=GUILLEMETS", "both": "#state=translated&warnings=1"}
        # The planted faults of the checks' fixture: long warnings, whose column takes room from the
        # texts beside it. Reached through a long folder name, since the page shows its paths, and a
        # checkout may sit anywhere: a name with no break in it.
        deep = os.path.join(cls.Work.name, "ACheckoutWhoseFolderNameAloneIsWiderThanANarrowWindow")
        os.symlink(os.path.abspath(os.path.join(FIXTURES, "..", "checks")), deep)
        cls.Warned = os.path.join(cls.Work.name, "0404-warned.html")
        subprocess.run([LCTOOL, "review", os.path.join(deep, "0404"), "-o", cls.Warned], capture_output=True)
        cls.Shipped = os.path.join(cls.Work.name, "0404-shipped.html")
        subprocess.run([LCTOOL, "review", os.path.join(RESOURCES, "0404"), "-o", cls.Shipped], check=True,
                       capture_output=True)
        marked = os.path.join(cls.Work.name, "marked")
        FileWrite(os.path.join(marked, "english", "strings.tsv"), MARKED_REFERENCE)
        FileWrite(os.path.join(marked, "english", "locale.toml"), LOCALE.format(code="0409", name="English"))
        FileWrite(os.path.join(marked, "far", "0407", "strings.po"), MARKED_MASTER)
        FileWrite(os.path.join(marked, "far", "0407", "locale.toml"), LOCALE.format(code="0407", name="German"))
        cls.MarkedPage = os.path.join(cls.Work.name, "marked.html")
        cls.MarkedReview = subprocess.run([LCTOOL, "review", os.path.join(marked, "far", "0407"), "--reference",
                                           os.path.join(marked, "english"), "-o", cls.MarkedPage],
                                          capture_output=True, text=True)
        cls.Unreferenced = subprocess.run([LCTOOL, "review", os.path.join(marked, "far", "0407"), "-o",
                                           os.path.join(cls.Work.name, "unreferenced.html")],
                                          capture_output=True, text=True)
        clashing = os.path.join(cls.Work.name, "clashing")
        FileWrite(os.path.join(clashing, "0409", "strings.tsv"), "".join(
            f"{number}\tDialog - Buttons - Button {number}\tB&utton {number}\n" for number in range(1, 7)) +
            "7\tOther - Button\tB&utton\n")
        FileWrite(os.path.join(clashing, "0407", "strings.tsv"), "".join(
            f"{number}\tDialog - Buttons - Button {number}\t&Knopf {number}\n" for number in range(1, 7)) +
            "7\tOther - Button\t&Knopf\n")
        FileWrite(os.path.join(clashing, "0407", "locale.toml"), LOCALE.format(code="0407", name="German"))
        cls.ClashPage = os.path.join(cls.Work.name, "clashing.html")
        subprocess.run([LCTOOL, "review", os.path.join(clashing, "0407"), "-o", cls.ClashPage], capture_output=True)
        split = os.path.join(cls.Work.name, "split")
        cls.SplitStrings = SplitLanguageWrite(os.path.join(split, "resources"))
        cls.SplitOut = os.path.join(split, "review")
        cls.SplitReview = subprocess.run([LCTOOL, "review", os.path.join(split, "resources"), "--all", "-o",
                                          cls.SplitOut, "--page-strings", str(SPLIT_PAGE_STRINGS)],
                                         capture_output=True, text=True)
        cls.SplitPage = os.path.join(cls.SplitOut, "0407.html")
        cls.SplitFirst = os.path.join(cls.SplitOut, "0407-1.html")
        with ThreadPoolExecutor() as pool:
            markedDom = pool.submit(Dom, cls.MarkedPage)
            splitDoms = {name: pool.submit(Dom, page, "#state=untranslated")
                         for name, page in (("language", cls.SplitPage), ("first", cls.SplitFirst))}
            splitLast = pool.submit(Dom, os.path.join(cls.SplitOut, "0407-3.html"), "#warnings=1&at=window-0")
            doms = {name: pool.submit(Dom, cls.Page, fragment) for name, fragment in fragments.items()}
            poDoms = {name: pool.submit(Dom, cls.PoPage, fragment) for name, fragment in poFragments.items()}
            shipped = {name: pool.submit(Dom, cls.Shipped, fragment)
                       for name, fragment in {"": "", "unchanged": "#unchanged=1"}.items()}
            measured = {width: pool.submit(Measured, cls.Shipped, width) for width in (500, 900, 1400)}
            warned = {width: pool.submit(Measured, cls.Warned, width) for width in (500, 1400)}
            cls.Doms = {name: dom.result() for name, dom in doms.items()}
            cls.PoDoms = {name: dom.result() for name, dom in poDoms.items()}
            cls.ShippedDoms = {name: dom.result() for name, dom in shipped.items()}
            cls.Measured = {width: layout.result() for width, layout in measured.items()}
            cls.WarnedMeasured = {width: layout.result() for width, layout in warned.items()}
            cls.MarkedDom = markedDom.result()
            cls.SplitDoms = {name: dom.result() for name, dom in splitDoms.items()}
            cls.SplitDoms["third"] = splitLast.result()

    @classmethod
    def tearDownClass(cls):
        cls.Work.cleanup()

    def test_a_language_with_errors_gets_its_page_with_the_errors_at_the_top(self):
        self.assertEqual(self.ReviewStatus, 1, "an error in the sources is the exit status's")
        findings = self.Doms[""].One("section", id="findings")
        self.assertIn("1 error", findings.One("h2").Text())
        self.assertIn("0407/strings.tsv:13: text point \"Nowhere - Button\" is not in the reference", findings.Text())

    def test_the_figures_are_those_of_lctool_status(self):
        languages = {}
        for folder in (FIXTURES, RESOURCES):
            status = json.loads(subprocess.run([LCTOOL, "status", "--json", folder], capture_output=True).stdout)
            languages.update({language["code"]: language for language in status["languages"]})
        # The figures are written by lctool, not by the page's script: the file as it is shows them.
        shipped = os.path.join(self.Work.name, "0404-figures.html")
        subprocess.run([LCTOOL, "review", os.path.join(RESOURCES, "0404"), "-o", shipped], check=True, capture_output=True)
        builder = TDomBuilder()
        with open(shipped, encoding="utf-8") as page:
            builder.feed(page.read())
        cases = [  # language, its page, figures, why
            ("0407", self.Doms[""], ["11", "9", "0", "0", "2", "0", "0", "6", "1", "81\u00a0%"],
             "untranslated strings are no warnings"),
            ("040C", self.PoDoms[""], ["11", "8", "1", "1", "1", "0", "0", "13", "0", "72\u00a0%"],
             "fuzzy and stale count apart, not as warnings"),
            ("0404", builder.Root, ["550", "548", "0", "0", "0", "2", "0", "0", "0", "100\u00a0%"],
             "the strings empty in every language are counted apart, not as strings to translate"),
        ]
        for code, dom, expected, why in cases:
            with self.subTest(language=code, why=why):
                figures = [cell.Text() for cell in dom.One("table", **{"class": "figures"}).All("td")]
                language = languages[code]
                self.assertEqual(figures, [str(language[name]) for name in
                                           ("strings", "translated", "fuzzy", "stale", "untranslated", "always_empty",
                                            "derived", "warnings", "errors")] +
                                 [f"{language['percent']}\u00a0%"])
                self.assertEqual(figures, expected)

    def test_every_string_sits_in_its_window_and_area_in_the_reference_order(self):
        dom = self.Doms[""]
        windows = [(group.Attributes["data-window"], [int(row.Attributes["id"].split("-")[1]) for row in group.All("tr")
                                                      if "data-state" in row.Attributes])
                   for group in dom.All("details", **{"class": "window"})]
        self.assertEqual(windows, [("Styles dialog", [1, 2, 3, 4, 5]), ("Main window", [6, 7, 8, 9]), ("About", [10, 11])])
        areas = [group.Attributes["data-area"] for group in dom.All("details", **{"class": "area"})]
        self.assertEqual(areas, ["Buttons", "Preview", "Status bar", "Title bar"])
        self.assertIn("5 strings, 5 translated, 3 with warnings", dom.One("details", data_window="Styles dialog").Children[0].Text())
        for row in dom.All("tr"):
            if "data-state" in row.Attributes:
                self.assertTrue(all(cell.Attributes.get("scope") == "col" for cell in row.Parent.Parent.One("thead").All("th")))

    def test_states_and_warnings_are_on_their_strings_in_words(self):
        dom = self.Doms[""]
        cases = [  # identifier, state, words of each warning, why
            (1, "translated", [], "a text not twice and a half as wide as its source is no warning"),
            (2, "translated", ["accelerator \"A\" is also the accelerator of 3"], "a clash names the other string"),
            (3, "translated", ["8 columns wide where the source takes 3", "accelerator \"A\" is also the accelerator of 2"],
             "and is marked on both; a text too wide is warned"),
            (4, "translated", ["2 accelerator marks \"&\" where the source has 1", "shortcut \"\\tEntf\" where the source has shortcut \"\\tEsc\""], "two warnings"),
            (5, "translated", [], "markup-like text is text"),
            (6, "translated", ["placeholders %1 where the source has %1 %2"], ""),
            (7, "untranslated", [], "a missing string: its state says so"),
            (8, "translated", ["a trailing space that the source lacks"], ""),
            (9, "untranslated", ["an empty text where the source has one"], ""),
            (10, "translated", ["a leading space that the source lacks"], ""),
            (11, "translated", [], "the same letter in another window is no clash"),
        ]
        for identifier, state, warnings, why in cases:
            with self.subTest(identifier=identifier, why=why):
                row = Row(dom, identifier)
                self.assertEqual(row.Attributes["data-state"], state)
                self.assertEqual(Cell(row, "State").Text().split(), [SYMBOLS[state], state])
                found = [item.One("span", **{"class": "warning"}).Text() for item in Cell(row, "Warnings").All("li")]
                self.assertEqual(len(found), len(warnings), found)
                for words, text in zip(warnings, found):
                    self.assertIn(words, text)
                for item in Cell(row, "Warnings").All("li"):
                    self.assertRegex(item.One("span", **{"class": "where"}).Text(), r"0407/strings\.tsv:\d+$")
                self.assertEqual("clash" in row.Attributes["class"].split(), identifier in (2, 3))

    def test_marks_of_a_text_are_shown_and_markup_stays_text(self):
        dom = self.Doms[""]
        sample = Row(dom, 5)
        self.assertEqual(Cell(sample, "English source").Text(), 'Sample <b>text</b> & "quotes"')
        translation = Cell(sample, "Translation")
        self.assertEqual(translation.Text(), RLM + "Beispiel <b>Text</b> & \"Zitate\" 'x'")
        self.assertEqual(list(translation.All("b")), [], "no element came from the text")
        self.assertEqual(translation.One("span", **{"class": "invisible"}).Attributes["data-mark"], "RLM")
        self.assertEqual(len(list(translation.All("bdi"))), 1, "the translation is isolated for its direction")
        close = Row(dom, 4)
        self.assertEqual([u.Text() for u in Cell(close, "English source").All("u", **{"class": "accelerator"})], ["C"])
        self.assertEqual([u.Text() for u in Cell(close, "Translation").All("u", **{"class": "accelerator"})], ["S", "ß"])
        self.assertEqual(Cell(close, "Translation").One("span", **{"class": "shortcut"}).Text(), "\\tEntf")
        self.assertEqual([u.Text() for u in Cell(Row(dom, 2), "Translation").All("u", **{"class": "clash"})], ["A"])
        self.assertEqual([p.Text() for p in Cell(Row(dom, 7), "English source").All("span", **{"class": "placeholder"})],
                         ["%1", "%%"])
        self.assertIn("wider than 2.5 \u00d7 the source", Cell(Row(dom, 3), "Width").Text())
        self.assertIn("8 / 3 columns", Cell(Row(dom, 3), "Width").Text())
        self.assertNotIn("wider", Cell(Row(dom, 2), "Width").Text())

    def test_filters_from_the_fragment_hide_the_other_strings(self):
        cases = [  # filter, strings left, why
            ("", list(range(1, 12)), "no filter shows all"),
            ("untranslated", [7, 9], "by state"),
            ("warnings", [2, 3, 4, 6, 8, 9, 10], "with warnings only"),
            ("text", [5], "free text, in any letter case"),
            ("stale", [], "a strings.tsv records no stale string"),
        ]
        for name, shown, why in cases:
            with self.subTest(filter=name, why=why):
                dom = self.Doms[name]
                self.assertEqual(Shown(dom), shown)
                self.assertIn(f"{len(shown)} of 11 strings shown", dom.One("output").Text())
        # A window without a string left is hidden as a whole.
        windows = {group.Attributes["data-window"]: group.Hidden() for group in self.Doms["text"].All("details", **{"class": "window"})}
        self.assertEqual(windows, {"Styles dialog": False, "Main window": True, "About": True})
        # Nor does a table stay on screen, with its header, once none of its strings is left.
        for name, dom in self.Doms.items():
            for table in dom.All("table", **{"class": "strings"}):
                rows = [row for row in table.All("tr") if "data-state" in row.Attributes]
                with self.subTest(filter=name, table=table.One("caption").Text()):
                    self.assertEqual(table.Hidden(), all(row.Hidden() for row in rows))

    def test_a_po_master_s_states_and_warnings_are_on_their_strings(self):
        self.assertEqual(self.PoReviewStatus, 0, self.PoReviewErr)
        dom = self.PoDoms[""]
        cases = [  # identifier, state, words of each warning, why
            (1, "translated", ["35 columns wide where the source takes 6"], "a long text is too wide"),
            (2, "translated", ['accelerator "A" is also 3 "Styles dialog - Buttons - Add button"'],
             "a clash names the other string"),
            (3, "translated", ["a trailing space that the source lacks", "8 columns wide where the source takes 3",
                               'accelerator "A" is also 2 "Styles dialog - Buttons - Apply button"'],
             "and is warned on both"),
            (4, "translated", ['2 accelerator marks "&" where the source has 1',
                               'shortcut "\\t\u00c9chap" where the source has shortcut "\\tEsc"',
                               "16 columns wide where the source takes 5",
                               '"Close" is translated "Fermer & quitter" here, but "Fermer" at line 77 (11 "About - '
                               'Close button")'], "four warnings"),
            (5, "translated", [], "markup-like text is text"),
            (6, "translated", ["placeholders %1 where the source has %1 %2"], ""),
            (7, "untranslated", [], "an empty msgstr: its state says so"),
            (8, "fuzzy", [], "marked fuzzy: its state says so"),
            (9, "stale", ['stale: translated from "Vellumtide Editor", while the source is now "Vellumtide"'],
             "a msgid other than the current source, not marked fuzzy"),
            (10, "translated", ["a leading space that the source lacks"], ""),
            (11, "translated", ['no accelerator mark "&" where the source has one',
                                '"Close" is translated "Fermer" here, but "Fermer & quitter" at line 30'],
             "a dropped accelerator, and another translation of the same source"),
        ]
        for identifier, state, warnings, why in cases:
            with self.subTest(identifier=identifier, why=why):
                row = Row(dom, identifier)
                self.assertEqual(row.Attributes["data-state"], state)
                self.assertEqual(Cell(row, "State").Text().split(), [SYMBOLS[state], state])
                items = list(Cell(row, "Warnings").All("li"))
                self.assertEqual([words in item.One("span", **{"class": "warning"}).Text()
                                  for words, item in zip(warnings, items)], [True] * len(warnings),
                                 [item.Text() for item in items])
                self.assertEqual(len(items), len(warnings))
                # Each warning names the line of the string's msgctxt.
                line = self.PoLines[f'msgctxt "{Cell(row, "Text point").Text()}"']
                for item in items:
                    self.assertTrue(item.One("span", **{"class": "where"}).Text().endswith(f"040C/strings.po:{line}"))
                self.assertEqual("clash" in row.Attributes["class"].split(), identifier in (2, 3))
        for identifier in (2, 3):
            self.assertEqual([u.Text() for u in Cell(Row(dom, identifier), "Translation").All("u", **{"class": "clash"})],
                             ["A"])

    def test_fuzzy_and_stale_show_the_source_they_were_made_from_word_by_word(self):
        dom = self.PoDoms[""]
        cases = [  # identifier, text of the previous source, removed words, added words, why
            (8, "Translated from: Ready to work", [" to work"], [], "fuzzy, with its #| msgid"),
            (9, "Translated from: Vellumtide Editor", [" Editor"], [], "stale, from its msgid"),
        ]
        for identifier, text, removed, added, why in cases:
            with self.subTest(identifier=identifier, why=why):
                source = Cell(Row(dom, identifier), "English source")
                previous = source.One("div", **{"class": "previous"})
                self.assertEqual(previous.Text(), text)
                self.assertEqual([element.Text() for element in previous.All("del")], removed)
                self.assertEqual([element.Text() for element in previous.All("ins")], added)
        self.assertEqual([row for row in range(1, 12) if list(Cell(Row(dom, row), "English source").All("div"))],
                         [8, 9], "only they have a previous source")

    def test_a_po_master_s_markup_like_text_stays_text(self):
        sample = Row(self.PoDoms[""], 5)
        self.assertEqual(Cell(sample, "English source").Text(), 'Sample <b>text</b> & "quotes"')
        translation = Cell(sample, "Translation")
        self.assertEqual(translation.Text(), RLM + 'Exemple <b>texte</b> & "guillemets" \'x\'')
        self.assertEqual(list(translation.All("b")), [], "no element came from the text")
        self.assertEqual(translation.One("span", **{"class": "invisible"}).Attributes["data-mark"], "RLM")

    def test_the_filters_hide_a_po_master_s_strings_by_state(self):
        cases = [  # filter, strings left, why
            ("", list(range(1, 12)), "no filter shows all"),
            ("fuzzy", [8], "fuzzy"),
            ("stale", [9], "stale"),
            ("warnings", [1, 2, 3, 4, 6, 9, 10, 11], "with warnings only: a stale string has its warning"),
            ("text", [5], "free text over the translation, in any letter case"),
            ("both", [1, 2, 3, 4, 6, 10, 11], "state and warnings together"),
        ]
        for name, shown, why in cases:
            with self.subTest(filter=name, why=why):
                dom = self.PoDoms[name]
                self.assertEqual(Shown(dom), shown)
                self.assertIn(f"{len(shown)} of 11 strings shown", dom.One("output").Text())

    def test_spaces_at_either_end_are_marked_and_others_are_not(self):
        cases = [  # identifier, the marked spaces of its translation, why
            (8, [" "], "a trailing space"),
            (10, [" "], "a leading space"),
            (5, [], "spaces between words are plain"),
        ]
        for identifier, spaces, why in cases:
            with self.subTest(identifier=identifier, why=why):
                translation = Cell(Row(self.Doms[""], identifier), "Translation")
                self.assertEqual([span.Text() for span in translation.All("span", **{"class": "edge-space"})], spaces)
        self.assertEqual(Cell(Row(self.Doms[""], 8), "Translation").Text(), "Bereit ", "the space itself stays")

    def test_each_warning_names_its_check(self):
        cases = [  # identifier, the checks named, why
            (3, ["width", "accelerator-clash"], "a text too wide, and a clash"),
            (4, ["accelerators", "shortcut"], "two faults of marks"),
            (9, [], "an empty text is a state, no check"),
        ]
        for identifier, checks, why in cases:
            with self.subTest(identifier=identifier, why=why):
                warnings = Cell(Row(self.Doms[""], identifier), "Warnings")
                self.assertEqual([span.Text() for span in warnings.All("span", **{"class": "check"})], checks)

    def test_translations_identical_to_their_source_are_marked_and_filtered(self):
        dom = self.ShippedDoms[""]
        rows = [row for row in dom.All("tr") if "data-state" in row.Attributes]
        identical = sorted(int(row.Attributes["id"].split("-")[1]) for row in rows
                           if Cell(row, "Translation").Text() == Cell(row, "English source").Text()
                           and Cell(row, "English source").Text())
        self.assertIn(1, identical, "the program's name stays English")
        for row in rows:
            marked = row.Attributes["data-unchanged"] == "1"
            self.assertEqual(marked, int(row.Attributes["id"].split("-")[1]) in identical, row.Attributes["id"])
            self.assertEqual(bool(list(Cell(row, "State").All("span", **{"class": "unchanged-mark"}))), marked)
        self.assertEqual(Shown(self.ShippedDoms["unchanged"]), identical)
        self.assertEqual(Cell(Row(dom, 1), "Warnings").Text(), "", "its flag ignore-unchanged silences the warning")

    def test_the_figures_and_strings_fit_at_1400_900_and_500_pixels(self):
        for page, width, layout in [("shipped", width, layout) for width, layout in self.Measured.items()] + \
                [("with warnings", width, layout) for width, layout in self.WarnedMeasured.items()]:
            with self.subTest(page=page, width=width):
                self.assertLessEqual(layout["page"], layout["viewport"], "the page needs no sideways scrolling")
                self.assertLessEqual(layout["strings"], layout["viewport"] + 0.5, "every string's cell is on screen")
                # Each figure is on screen, or the table scrolls within its own box.
                fits = layout["figures"] <= layout["scroller"] + 0.5
                self.assertTrue(fits or (layout["scrolls"] and layout["overflow"] == "auto"), layout)
                self.assertTrue(fits, f"at {width} pixels the figures wrap: {layout}")

    def test_no_word_of_a_text_or_a_name_and_no_figure_is_broken_across_lines(self):
        for page, measured in (("shipped", self.Measured), ("with warnings", self.WarnedMeasured)):
            for width, layout in measured.items():
                with self.subTest(page=page, width=width):
                    self.assertEqual(layout["splitWords"], [])

    def test_a_double_space_a_limit_passed_and_added_words_are_shown(self):
        self.assertEqual(self.MarkedReview.returncode, 1, "a limit passed is an error")
        self.assertEqual(self.Unreferenced.returncode, 1)
        self.assertIn("has no reference folder 0409 beside it", self.Unreferenced.stderr,
                      "without --reference the folder has none")
        dom = self.MarkedDom
        self.assertIn("english", dom.One("header").One("code").Text(), "--reference is the page's reference")
        save = Cell(Row(dom, 1), "Translation")
        self.assertEqual([span.Text() for span in save.All("span", **{"class": "double-space"})], [" ", " "],
                         "each space of a double one is marked")
        self.assertEqual(list(save.All("span", **{"class": "edge-space"})), [])
        self.assertEqual(list(Cell(Row(dom, 3), "Translation").All("span", **{"class": "double-space"})), [],
                         "a text without a double space has none marked")
        cases = [  # identifier, words of its state, why
            (2, ["\u26a0", "error"], "a limit passed: no green tick though its message is translated"),
            (5, [SYMBOLS["translated"], "translated"], "a sound translation is translated"),
            (3, [SYMBOLS["fuzzy"], "fuzzy"], "fuzzy whatever its warnings"),
        ]
        for identifier, words, why in cases:
            with self.subTest(identifier=identifier, why=why):
                self.assertEqual(Cell(Row(dom, identifier), "State").Text().split(), words)
        self.assertEqual(Row(dom, 2).Attributes["data-state"], "translated", "the state filter still finds it")
        cases = [  # identifier, removed words, added words, why
            (3, [], [" file"], "a word the new source added"),
            (4, ["the"], ["this"], "a word replaced is removed and added"),
            (6, ["old"], ["new"], "thirty thousand words the same at either end are no comparison"),
            (7, [OTHER_BEFORE], [OTHER_NOW], "too many words between to compare: all removed and all added"),
        ]
        for identifier, removed, added, why in cases:
            with self.subTest(identifier=identifier, why=why):
                previous = Cell(Row(dom, identifier), "English source").One("div", **{"class": "previous"})
                self.assertEqual([element.Text() for element in previous.All("del")], removed)
                self.assertEqual([element.Text() for element in previous.All("ins")], added)

    def test_a_clash_among_many_names_a_few_and_counts_the_others(self):
        dom = StaticDom(self.ClashPage)
        cases = [  # identifier, its clash warning, why
            (1, 'accelerator "K" is also the accelerator of 2 "Dialog - Buttons - Button 2", 3 "Dialog - Buttons - '
                'Button 3", 4 "Dialog - Buttons - Button 4" and 2 more', "five others: three named"),
            (6, 'accelerator "K" is also the accelerator of 1 "Dialog - Buttons - Button 1", 2 "Dialog - Buttons - '
                'Button 2", 3 "Dialog - Buttons - Button 3" and 2 more', "the others come in the reference's order"),
            (7, None, "the same letter in another window is no clash"),
        ]
        for identifier, warning, why in cases:
            with self.subTest(identifier=identifier, why=why):
                found = [item.One("span", **{"class": "warning"}).Text()
                         for item in Cell(Row(dom, identifier), "Warnings").All("li")]
                self.assertEqual(found, [warning] if warning else [])

    def test_the_small_shipped_language_keeps_one_page(self):
        self.assertEqual(sorted(name for name in os.listdir(self.Work.name) if name.startswith("0404-shipped")
                                and "measured" not in name), ["0404-shipped.html"])
        self.assertEqual(len(list(self.ShippedDoms[""].All("tr", data_state="translated"))) +
                         len(list(self.ShippedDoms[""].All("tr", data_state="untranslated"))), 550)

    def test_a_large_language_is_split_into_pages_below_the_bound_that_its_page_links(self):
        self.assertEqual(self.SplitReview.returncode, 0, self.SplitReview.stderr)
        parts = sorted((name for name in os.listdir(self.SplitOut) if name.startswith("0407-")),
                       key=lambda name: int(name[5:-5]))
        self.assertIn(f"0407.html and {len(parts)} pages beside it", self.SplitReview.stdout)
        self.assertEqual(sorted(os.listdir(self.SplitOut)), sorted(["index.html", "0407.html"] + parts))
        for name in ["0407.html"] + parts:
            with self.subTest(page=name):
                self.assertLess(os.path.getsize(os.path.join(self.SplitOut, name)), SPLIT_BOUND)
        language = StaticDom(self.SplitPage)
        links = [link.Attributes["href"] for link in language.One("table", **{"class": "pages"}).All("a")]
        self.assertEqual(sorted({link.split("#")[0] for link in links}, key=lambda name: int(name[5:-5])), parts,
                         "every page is linked from the language's page")
        self.assertIn('href="0407.html"', open(os.path.join(self.SplitOut, "index.html"), encoding="utf-8").read())
        identifiers, pageOf = [], {}
        for name in parts:
            # Twenty MB of pages: their rows and windows are read by pattern, which is quicker than a parse.
            with open(os.path.join(self.SplitOut, name), encoding="utf-8") as page:
                text = page.read()
            rows = [int(identifier) for identifier in re.findall(r'<tr id="string-(\d+)"', text)]
            with self.subTest(page=name):
                self.assertLessEqual(len(rows), SPLIT_PAGE_STRINGS)
                self.assertIn('<a data-carry href="0407.html">All pages', text)
            identifiers += rows
            for window in re.findall(r'<details class="group window" open id="(window-\d+)"', text):
                pageOf.setdefault(window, set()).add(name)
        self.assertEqual(identifiers, list(range(1, self.SplitStrings + 1)), "each string once, in the reference's order")
        for link in links:
            file, window = link.split("#")
            self.assertIn(file, pageOf[window], f"{link}: the window is on the page it links")
        titles = [row.One("th").Text() for row in language.All("tr") if "data-mix" in row.Attributes]
        self.assertIn("Main window (part 15 of 15)", titles, "a window of 15,000 strings is split")
        self.assertTrue(any(title.startswith("Long texts (part 2 of") for title in titles),
                        "a few long strings are split by their bytes")
        self.assertIn("Dialog 0", titles, "a small window is whole on one page")

    def test_the_filters_count_the_split_pages_and_go_with_their_links(self):
        untranslated = len([identifier for identifier in range(1, self.SplitStrings + 1) if identifier % 10 == 3])
        language = self.SplitDoms["language"]
        self.assertIn(f"{untranslated} of {self.SplitStrings} strings shown", language.One("output").Text())
        rows = [row for row in language.All("tr") if "data-mix" in row.Attributes]
        self.assertEqual([row.One("th").Text() for row in rows if row.Hidden()], [],
                         "every window has an untranslated string")
        self.assertEqual(sum(int(row.One("td", **{"class": "shown"}).Text()) for row in rows), untranslated,
                         "each window counts its own")
        for row in rows:
            href = row.One("a").Attributes["href"]
            self.assertRegex(href, r"^0407-\d+\.html#state=untranslated&at=window-\d+$")
        first = self.SplitDoms["first"]
        shown = len([row for row in first.All("tr") if "data-state" in row.Attributes and not row.Hidden()])
        self.assertRegex(first.One("output").Text(), rf"^{shown} of \d+ strings shown on this page$")
        self.assertTrue(all(row.Attributes["data-state"] == "untranslated" for row in first.All("tr")
                            if "data-state" in row.Attributes and not row.Hidden()))
        self.assertEqual([link.Attributes["href"] for link in next(first.All("nav")).All("a")],
                         ["0407.html#state=untranslated", "0407-2.html#state=untranslated"],
                         "the first page links the language's page and the next page, with its filters")
        third = self.SplitDoms["third"]
        self.assertEqual([link.Attributes["href"] for link in next(third.All("nav")).All("a")],
                         ["0407.html#warnings=1", "0407-2.html#warnings=1", "0407-4.html#warnings=1"],
                         "the fragment's window is no filter")
        self.assertEqual(sorted({row.Attributes["data-warnings"] != "0" for row in third.All("tr")
                                 if "data-state" in row.Attributes and not row.Hidden()}), [True])

    def test_the_shipped_page_renders_to_a_picture_that_is_not_blank(self):
        from PIL import Image
        page = os.path.join(self.Work.name, "0404.html")
        subprocess.run([LCTOOL, "review", os.path.join(RESOURCES, "0404"), "-o", page], check=True, capture_output=True)
        picture = os.path.join(self.Work.name, "0404.png")
        Browser("--window-size=1024,800", "--screenshot=" + picture, "file://" + page)
        with Image.open(picture) as image:
            pixels = image.convert("RGB").getdata()
            colours = len(set(pixels))
            inked = sum(1 for pixel in pixels if pixel != (255, 255, 255)) / len(pixels)
        self.assertGreater(colours, 50, "text, tables and bars give many colours")
        self.assertGreater(inked, 0.05)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]], verbosity=2)
