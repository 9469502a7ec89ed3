#!/usr/bin/python3
"""Writes a realistic tree of language folders for the lctool benchmark: COUNT strings of English in
0409 (strings.tsv), their Traditional Chinese PO master in 0404, the next release's English in
0409-next, and what a team hands around: an agency's translated PO and the same content as XLIFF,
the templates of both releases. Deterministic: the same COUNT and seed give the same bytes.

ToolsBenchReference.py [--seed N] COUNT FOLDER

FOLDER receives:
  resources/program.toml, resources/0409/{locale.toml,strings.tsv},
  resources/0404/{locale.toml,strings.po}   the master: translated, fuzzy, stale and untranslated
  resources/0409-next/{locale.toml,strings.tsv}   the English of the next release: strings changed,
                                                  removed and added
  template.pot, template-next.pot           both releases' English as gettext templates
  agency.po, agency.xlf                     the master's strings as an agency returns them, translated
  manifest.json                             the figures the tree was made with
"""
import argparse
import json
import os
import random
import shutil
import sys

# Texts that a large program repeats in hundreds of places, each with the ways translators have put
# it (and how often): the consistency check's daily work.
COMMON_BUTTONS = [
    ("OK", [("確定", 90), ("好", 7), ("確認", 3)]),
    ("Cancel", [("取消", 95), ("撤銷", 5)]),
    ("Apply", [("套用", 92), ("應用", 8)]),
    ("Help", [("說明", 90), ("幫助", 10)]),
    ("Close", [("關閉", 100)]),
    ("&Yes", [("是(&Y)", 100)]),
    ("&No", [("否(&N)", 100)]),
    ("&Browse...", [("瀏覽(&B)...", 95), ("瀏覽(&B)…", 5)]),
    ("&Add", [("新增(&A)", 85), ("加入(&A)", 15)]),
    ("&Remove", [("移除(&R)", 90), ("刪除(&R)", 10)]),
    ("&Edit...", [("編輯(&E)...", 100)]),
    ("Reset", [("重設", 90), ("重置", 10)]),
    ("&Next >", [("下一步(&N) >", 100)]),
    ("< &Back", [("< 上一步(&B)", 100)]),
    ("Finish", [("完成", 100)]),
]
COMMON_LABELS = [
    ("Label", [("標籤", 80), ("標示", 15), ("標簽", 5)]),
    ("&Name:", [("名稱(&N)：", 90), ("名字(&N)：", 10)]),
    ("Size:", [("大小：", 85), ("尺寸：", 15)]),
    ("&Width:", [("寬度(&W)：", 100)]),
    ("&Height:", [("高度(&H)：", 100)]),
    ("Color:", [("色彩：", 70), ("顏色：", 30)]),
    ("Font:", [("字型：", 90), ("字體：", 10)]),
    ("Description:", [("描述：", 80), ("說明：", 20)]),
    ("Preview", [("預覽", 100)]),
    ("Options", [("選項", 100)]),
    ("Default", [("預設", 90), ("預設值", 10)]),
]
# Menu commands with their accelerator and shortcut.
COMMON_MENU = [
    ("&Open...\\tCtrl+O", "開啟(&O)...\\tCtrl+O"),
    ("&Save\\tCtrl+S", "儲存(&S)\\tCtrl+S"),
    ("Cu&t\\tCtrl+X", "剪下(&T)\\tCtrl+X"),
    ("&Copy\\tCtrl+C", "複製(&C)\\tCtrl+C"),
    ("&Paste\\tCtrl+V", "貼上(&P)\\tCtrl+V"),
    ("&Undo\\tCtrl+Z", "復原(&U)\\tCtrl+Z"),
    ("&Redo\\tCtrl+Y", "重做(&R)\\tCtrl+Y"),
    ("Select &All\\tCtrl+A", "全選(&A)\\tCtrl+A"),
    ("&Find...\\tCtrl+F", "尋找(&F)...\\tCtrl+F"),
    ("&Print...\\tCtrl+P", "列印(&P)...\\tCtrl+P"),
    ("&Delete\\tDel", "刪除(&D)\\tDel"),
    ("P&roperties\\tAlt+Enter", "內容(&R)\\tAlt+Enter"),
]
NOUNS = [  # singular, plural, Chinese
    ("document", "documents", "文件"), ("page", "pages", "頁面"), ("table", "tables", "表格"),
    ("image", "images", "圖片"), ("file", "files", "檔案"), ("folder", "folders", "資料夾"),
    ("style", "styles", "樣式"), ("template", "templates", "範本"), ("chart", "charts", "圖表"),
    ("comment", "comments", "註解"), ("bookmark", "bookmarks", "書籤"), ("field", "fields", "欄位"),
    ("section", "sections", "節"), ("column", "columns", "欄"), ("row", "rows", "列"),
    ("paragraph", "paragraphs", "段落"), ("footnote", "footnotes", "註腳"), ("heading", "headings", "標題"),
    ("link", "links", "連結"), ("shape", "shapes", "圖形"), ("layer", "layers", "圖層"),
    ("printer", "printers", "印表機"), ("font", "fonts", "字型"), ("dictionary", "dictionaries", "字典"),
    ("macro", "macros", "巨集"), ("record", "records", "記錄"), ("report", "reports", "報表"),
    ("query", "queries", "查詢"), ("filter", "filters", "篩選"), ("sheet", "sheets", "工作表"),
    ("cell", "cells", "儲存格"), ("slide", "slides", "投影片"), ("note", "notes", "附註"),
    ("task", "tasks", "工作"), ("calendar", "calendars", "行事曆"), ("contact", "contacts", "連絡人"),
    ("message", "messages", "訊息"), ("account", "accounts", "帳戶"), ("password", "passwords", "密碼"),
    ("user", "users", "使用者"), ("project", "projects", "專案"), ("library", "libraries", "程式庫"),
    ("plugin", "plugins", "外掛程式"), ("theme", "themes", "佈景主題"), ("toolbar", "toolbars", "工具列"),
    ("shortcut", "shortcuts", "捷徑"), ("border", "borders", "框線"), ("margin", "margins", "邊界"),
    ("header", "headers", "頁首"), ("footer", "footers", "頁尾"), ("index", "indexes", "索引"),
    ("list", "lists", "清單"), ("symbol", "symbols", "符號"), ("equation", "equations", "方程式"),
    ("signature", "signatures", "簽章"), ("certificate", "certificates", "憑證"),
    ("revision", "revisions", "修訂"), ("language", "languages", "語言"), ("region", "regions", "區域"),
    ("outline", "outlines", "大綱"),
]
ADJECTIVES = [
    ("selected", "選取的"), ("current", "目前的"), ("new", "新的"), ("default", "預設的"), ("shared", "共用的"),
    ("linked", "連結的"), ("hidden", "隱藏的"), ("locked", "鎖定的"), ("custom", "自訂的"), ("empty", "空白的"),
    ("recent", "最近的"), ("original", "原始的"), ("temporary", "暫存的"), ("external", "外部的"),
    ("active", "作用中的"), ("previous", "上一個"), ("next", "下一個"), ("protected", "受保護的"),
    ("imported", "匯入的"), ("archived", "封存的"),
]
VERBS = [  # base, past participle, present participle, Chinese
    ("open", "opened", "opening", "開啟"), ("save", "saved", "saving", "儲存"), ("delete", "deleted", "deleting", "刪除"),
    ("rename", "renamed", "renaming", "重新命名"), ("move", "moved", "moving", "移動"), ("copy", "copied", "copying", "複製"),
    ("print", "printed", "printing", "列印"), ("export", "exported", "exporting", "匯出"),
    ("import", "imported", "importing", "匯入"), ("update", "updated", "updating", "更新"),
    ("insert", "inserted", "inserting", "插入"), ("replace", "replaced", "replacing", "取代"),
    ("merge", "merged", "merging", "合併"), ("split", "split", "splitting", "分割"), ("sort", "sorted", "sorting", "排序"),
    ("convert", "converted", "converting", "轉換"), ("lock", "locked", "locking", "鎖定"),
    ("share", "shared", "sharing", "共用"), ("restore", "restored", "restoring", "還原"),
    ("publish", "published", "publishing", "發佈"),
]
STATES = [
    ("read-only", "是唯讀的"), ("in use by another program", "正由其他程式使用"), ("too large", "太大"),
    ("damaged", "已損毀"), ("locked", "已鎖定"), ("empty", "是空的"), ("not available", "無法使用"),
    ("protected", "受到保護"), ("out of date", "已過期"), ("offline", "已離線"),
]
KINDS = [("dialog", "Dialog"), ("window", "Window"), ("panel", "Panel"), ("wizard", "Wizard"), ("page", "Page"),
         ("editor", "Editor"), ("settings", "Settings"), ("manager", "Manager")]
AREAS = {"message": "Messages", "status": "Status bar", "tooltip": "Tooltips", "menu": "Menu", "title": "Headings"}
PRODUCT = "Vellumtide"

# Of the master's strings (the rest are translated).
FUZZY_SHARE = 0.05
STALE_SHARE = 0.005
UNTRANSLATED_SHARE = 0.10
# Translations with a fault that a check warns of: a placeholder, an accelerator or the end's
# punctuation lost.
FAULT_SHARE = 0.005
# Of the next release's strings.
CHANGED_SHARE = 0.02
REMOVED_SHARE = 0.01
ADDED_SHARE = 0.02
# Of the agency's file: untranslated strings it translated, translated ones it revised.
AGENCY_TRANSLATES = 0.8
AGENCY_REVISES = 0.03


def capital(text):
    return text[:1].upper() + text[1:]


def weighted(rng, choices):
    total = sum(weight for _, weight in choices)
    pick = rng.random() * total
    for text, weight in choices:
        pick -= weight
        if pick < 0:
            return text
    return choices[-1][0]


def accelerated(rng, english, chinese):
    """English with an accelerator on one of its letters, and the Chinese with "(&X)" after it."""
    letters = [index for index, character in enumerate(english) if character.isalpha()]
    index = letters[rng.randrange(min(len(letters), 3))]
    return english[:index] + "&" + english[index:], f"{chinese}(&{english[index].upper()})"


def sentence(rng):
    """A message, tooltip or menu text built from the vocabulary: English and Chinese, tsv-escaped."""
    singular, plural, noun = rng.choice(NOUNS)
    adjective, adjectiveChinese = rng.choice(ADJECTIVES)
    base, past, present, verb = rng.choice(VERBS)
    state, stateChinese = rng.choice(STATES)
    form = rng.randrange(9)
    if form == 0:
        return (f"Could not {base} the {adjective} {singular} \"%1\".", f"無法{verb}{adjectiveChinese}{noun}「%1」。", "message")
    if form == 1:
        return (f"The {adjective} {singular} cannot be {past} because it is {state}.",
                f"無法{verb}{adjectiveChinese}{noun}，因為它{stateChinese}。", "message")
    if form == 2:
        return (f"%1 of %2 {plural} {past}.", f"已{verb} %1 個{noun}，共 %2 個。", "status")
    if form == 3:
        return (f"Do you want to {base} the {adjective} {singular}?", f"您要{verb}{adjectiveChinese}{noun}嗎？", "message")
    if form == 4:
        return (f"{capital(base)} the {adjective} {singular}", f"{verb}{adjectiveChinese}{noun}", "tooltip")
    if form == 5:
        return (f"{capital(present)} {singular} %s...", f"正在{verb}{noun} %s...", "status")
    if form == 6:
        return (f"%d {plural} selected", f"已選取 %d 個{noun}", "status")
    if form == 7:
        english, chinese = accelerated(rng, f"{capital(base)} {plural}", f"{verb}{noun}")
        return (english + "...", chinese + "...", "menu")
    return (f"{capital(adjective)} {capital(singular)} Properties", f"{adjectiveChinese}{noun}內容", "title")


def faulty(chinese):
    """The translation with one fault of the kind a tired translator makes."""
    if "%1" in chinese:
        return chinese.replace("%1", "", 1)
    if "(&" in chinese:
        return chinese[: chinese.index("(&")] + chinese[chinese.index("(&") + 4:]
    if chinese.endswith("。") or chinese.endswith("？"):
        return chinese[:-1]
    return chinese + "!"


class TString:
    def __init__(self, identifier, textPoint, english, chinese, comment="", maxLength=None, flags=()):
        self.ID = identifier
        self.TextPoint = textPoint
        self.English = english
        self.Chinese = chinese
        self.Comment = comment  # the group's comment line before the string
        self.MaxLength = maxLength
        self.Flags = list(flags)


def reference_make(rng, count):
    """The reference's strings: windows of 20 to 60 strings, identifiers in blocks of 100 a window."""
    strings = []
    names = set()
    window = 0
    while len(strings) < count:
        window += 1
        singular, _, _ = rng.choice(NOUNS)
        adjective, _ = rng.choice(ADJECTIVES)
        kind, title = rng.choice(KINDS)
        name = f"{capital(adjective)} {singular} {kind}"
        while name.upper() in names:
            name = f"{capital(adjective)} {singular} {kind} {rng.randrange(2, 1000)}"
        names.add(name.upper())
        identifier = window * 100
        size = rng.randrange(20, 61)
        comment = f"{name} - {capital(singular)} {title.lower()}"
        used = set()

        def add(area, element, english, chinese, **options):
            nonlocal identifier, comment
            textPoint = f"{name} - {area} - {element}"
            if textPoint.upper() in used or len(strings) >= count:
                return
            used.add(textPoint.upper())
            identifier += 1
            strings.append(TString(identifier, textPoint, english, chinese, comment, **options))
            comment = ""

        add("Title bar", "Title", f"{capital(adjective)} {capital(singular)} {title}", None)
        if rng.random() < 0.05:
            add("Title bar", "Product name", PRODUCT, PRODUCT, flags=["ignore-unchanged"])
        for english, chinese in rng.sample(COMMON_BUTTONS, rng.randrange(2, 6)):
            maxLength = 24 if rng.random() < 0.05 else None
            add("Buttons", english.replace("&", "").replace(".", "").replace("<", "").replace(">", "").strip() + " button",
                english, weighted(rng, chinese), maxLength=maxLength)
        for english, chinese in rng.sample(COMMON_LABELS, rng.randrange(2, 7)):
            add("Labels", english.replace("&", "").replace(":", "") + " label", english, weighted(rng, chinese))
        if rng.random() < 0.3:
            for english, chinese in rng.sample(COMMON_MENU, rng.randrange(3, 9)):
                add("Menu", english.split("\\t")[0].replace("&", "").replace(".", "") + " command", english, chinese)
        element = 0
        while identifier - window * 100 < size and len(strings) < count:
            element += 1
            english, chinese, role = sentence(rng)
            add(AREAS[role], f"{capital(role)} {element}", english, chinese)
    for string in strings:
        if string.Chinese is None:  # a title: its Chinese from the window's words
            string.Chinese = title_chinese(string.English)
    return strings


def title_chinese(english):
    words = english.split(" ")
    adjective = dict((capital(a), c) for a, c in ADJECTIVES)[words[0]]
    noun = dict((capital(s), c) for s, _, c in NOUNS)[words[1]]
    kind = {"Dialog": "對話方塊", "Window": "視窗", "Panel": "面板", "Wizard": "精靈", "Page": "頁面",
            "Editor": "編輯器", "Settings": "設定", "Manager": "管理員"}[words[2]]
    return adjective + noun + kind


def tsv_write(path, strings):
    lines = [f"# {PRODUCT}: the English of a program of {len(strings):,} strings, made by bench/ToolsBenchReference.py"]
    for string in strings:
        if string.Comment:
            lines.append(f"# {string.Comment}")
        if string.MaxLength:
            lines.append(f"# max-length: {string.MaxLength}")
        lines.append(f"{string.ID}\t{string.TextPoint}\t{string.English}")
    file_write(path, "\n".join(lines) + "\n")


def po_quoted(text):
    """A tsv text as a PO string: the escapes are the same, and the quote is escaped."""
    return '"' + text.replace('"', '\\"') + '"'


def format_flag(english):
    numbered = any(f"%{digit}" in english for digit in range(1, 10))
    typed = "%s" in english or "%d" in english
    if numbered == typed:
        return None
    return "qt-format" if numbered else "c-format"


HEADER = ("Project-Id-Version: Vellumtide 1.2.0.0\\n", "PO-Revision-Date: 2026-12-01 09:30+0000\\n",
          "Last-Translator: Lin Mei-ling <mei-ling@example.com>\\n", "Language-Team: Chinese (Taiwan)\\n", "Language: zh_TW\\n", "MIME-Version: 1.0\\n",
          "Content-Type: text/plain; charset=UTF-8\\n", "Content-Transfer-Encoding: 8bit\\n", "X-Generator: lctool\\n")


def po_write(path, title, messages, language="zh_TW"):
    """messages: (string, msgid, msgstr, fuzzy, previous msgid or None, obsolete)."""
    parts = [f"# {title}\nmsgid \"\"\nmsgstr \"\"\n" + "".join(
        f'"{line}"\n' if not line.startswith("Language:") else f'"Language: {language}\\n"\n' for line in HEADER)]
    for string, msgid, msgstr, fuzzy, previous in messages:
        lines = []
        if string.Comment:
            lines.append(f"#. {string.Comment}")
        lines.append(f"#. ID {string.ID}")
        lines.append("#: " + string.TextPoint.replace(" ", "+"))
        flags = (["fuzzy"] if fuzzy else []) + string.Flags
        if format_flag(msgid):
            flags.append(format_flag(msgid))
        if flags:
            lines.append("#, " + ", ".join(flags))
        if previous is not None:
            lines.append(f"#| msgid {po_quoted(previous)}")
        lines.append(f"msgctxt {po_quoted(string.TextPoint)}")
        lines.append(f"msgid {po_quoted(msgid)}")
        lines.append(f"msgstr {po_quoted(msgstr)}")
        parts.append("\n".join(lines) + "\n")
    file_write(path, "\n".join(parts))


def xml_text(text):
    """A tsv text as XML character data: its escapes undone, then XML's own."""
    plain = text.replace("\\t", "\t").replace("\\n", "\n").replace("\\\\", "\\")
    return plain.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;").replace('"', "&quot;")


def xliff_write(path, messages):
    """The same messages as an XLIFF 1.2 file, one trans-unit per string, as a CAT tool returns it."""
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<xliff version="1.2" xmlns="urn:oasis:names:tc:xliff:document:1.2">',
             '  <file original="strings.po" datatype="plaintext" source-language="en-US" target-language="zh-TW" '
             'product-name="Vellumtide 1.2.0.0">', "    <body>"]
    for string, msgid, msgstr, fuzzy, _ in messages:
        approved = "" if fuzzy or not msgstr else ' approved="yes"'
        lines.append(f'      <trans-unit id="{string.ID}" resname="{xml_text(string.TextPoint)}" xml:space="preserve"{approved}>')
        lines.append(f"        <source>{xml_text(msgid)}</source>")
        if msgstr:
            state = "needs-review-translation" if fuzzy else "translated"
            lines.append(f'        <target state="{state}">{xml_text(msgstr)}</target>')
        lines.append(f'        <note from="developer">ID {string.ID}</note>')
        lines.append("      </trans-unit>")
    lines += ["    </body>", "  </file>", "</xliff>"]
    file_write(path, "\n".join(lines) + "\n")


def file_write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as file:
        file.write(text)


def older_english(english):
    """The English a string had before its last change: its end or its letter case another."""
    if english.endswith("..."):
        return english[:-3]
    if english[-1] in ".:?":
        return english[:-1]
    return english.lower() if english != english.lower() else capital(english)


LOCALE_0409 = """# English as written in the United States: Windows locale identifier 0x0409 (1033).
ID = 0x0409
TranslatedBy = 0
Language = "en-US"
NameOnEnglish = "English"
NameOnLocal = "English"
MicrosoftName = "English - United States"
"""
LOCALE_0404 = """# Traditional Chinese as written in Taiwan: Windows locale identifier 0x0404 (1028).
ID = 0x0404
TranslatedBy = 0
Language = "zh-TW"
NameOnEnglish = "Traditional Chinese"
NameOnLocal = "傳統中文"
MicrosoftName = "Chinese - Taiwan"
WidthFactor = 2.0
"""


def tree_write(count, folder, seed, program):
    rng = random.Random(seed)
    strings = reference_make(rng, count)
    resources = os.path.join(folder, "resources")
    file_write(os.path.join(resources, "0409", "locale.toml"), LOCALE_0409)
    file_write(os.path.join(resources, "0409-next", "locale.toml"), LOCALE_0409)
    file_write(os.path.join(resources, "0404", "locale.toml"), LOCALE_0404)
    shutil.copyfile(program, os.path.join(resources, "program.toml"))
    tsv_write(os.path.join(resources, "0409", "strings.tsv"), strings)

    # The master: each string translated, fuzzy (with the English it was made from), stale (made from
    # an English the reference no longer has) or untranslated.
    figures = {"strings": len(strings), "translated": 0, "fuzzy": 0, "stale": 0, "untranslated": 0, "faults": 0}
    master = []
    agency = []
    for string in strings:
        chinese = string.Chinese
        if rng.random() < FAULT_SHARE and "ignore-unchanged" not in string.Flags:
            chinese = faulty(chinese)
            figures["faults"] += 1
        pick = rng.random()
        if pick < FUZZY_SHARE:
            previous = older_english(string.English)
            master.append((string, string.English, chinese, True, previous))
            figures["fuzzy"] += 1
        elif pick < FUZZY_SHARE + STALE_SHARE:
            master.append((string, older_english(string.English), chinese, False, None))
            figures["stale"] += 1
        elif pick < FUZZY_SHARE + STALE_SHARE + UNTRANSLATED_SHARE:
            master.append((string, string.English, "", False, None))
            figures["untranslated"] += 1
        else:
            master.append((string, string.English, chinese, False, None))
            figures["translated"] += 1
        # The agency works on an export of the current English: it finishes most of what was open
        # and revises a few finished translations.
        _, _, translation, fuzzy, _ = master[-1]
        if not translation or fuzzy or master[-1][1] != string.English:
            translation = string.Chinese if rng.random() < AGENCY_TRANSLATES else ""
        elif rng.random() < AGENCY_REVISES:
            translation = string.Chinese
        agency.append((string, string.English, translation, False, None))
    po_write(os.path.join(resources, "0404", "strings.po"),
             f"Traditional Chinese translation of {PRODUCT} 1.2.0.0, the master file of 0404.", master)
    po_write(os.path.join(folder, "agency.po"), f"Traditional Chinese translation of {PRODUCT}, from the agency.", agency)
    xliff_write(os.path.join(folder, "agency.xlf"), agency)
    template = [(string, string.English, "", False, None) for string in strings]
    po_write(os.path.join(folder, "template.pot"), f"{PRODUCT} 1.2.0.0 user interface, template.", template, language="")

    # The next release: a few strings removed, a few changed, new ones in the windows' free
    # identifiers, many of them an English text the program already has.
    following = []
    window_last = {}
    for string in strings:
        window_last[string.ID // 100] = max(window_last.get(string.ID // 100, 0), string.ID)
    changes = {"removed": 0, "changed": 0, "added": 0}
    for string in strings:
        pick = rng.random()
        if pick < REMOVED_SHARE:
            changes["removed"] += 1
            continue
        english = string.English
        if pick < REMOVED_SHARE + CHANGED_SHARE and "ignore-unchanged" not in string.Flags:
            english = english + " later" if not english.endswith(".") else english[:-1] + " later."
            changes["changed"] += 1
        following.append(TString(string.ID, string.TextPoint, english, string.Chinese, string.Comment, string.MaxLength,
                                 string.Flags))
        last = window_last[string.ID // 100]
        if string.ID == last and rng.random() < ADDED_SHARE * 40:
            for extra in range(1, 1 + rng.randrange(1, 3)):
                if last + extra >= (string.ID // 100 + 1) * 100:
                    break
                if rng.random() < 0.5:
                    english, _ = rng.choice(COMMON_BUTTONS)
                else:
                    english, _, _ = sentence(rng)
                following.append(TString(last + extra, string.TextPoint.rsplit(" - ", 1)[0] + f" - Added {extra}",
                                         english, None))
                changes["added"] += 1
    tsv_write(os.path.join(resources, "0409-next", "strings.tsv"), following)
    po_write(os.path.join(folder, "template-next.pot"), f"{PRODUCT} 1.3.0.0 user interface, template.",
             [(string, string.English, "", False, None) for string in following], language="")
    figures.update(changes)
    figures["seed"] = seed
    with open(os.path.join(folder, "manifest.json"), "w", encoding="utf-8") as file:
        json.dump(figures, file, indent=1)
        file.write("\n")
    return figures


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--seed", type=int, default=32)
    parser.add_argument("--program", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources",
                                                          "program.toml"))
    parser.add_argument("count", type=int)
    parser.add_argument("folder")
    arguments = parser.parse_args()
    if arguments.count < 100:
        sys.exit("ToolsBenchReference.py: at least 100 strings")
    figures = tree_write(arguments.count, arguments.folder, arguments.seed, arguments.program)
    print(json.dumps(figures))


if __name__ == "__main__":
    main()
