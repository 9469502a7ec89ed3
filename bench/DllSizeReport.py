#!/usr/bin/env python3
"""Reports the size of each section of the given DLLs, read with pefile, as a Markdown table; with
--write FILE it replaces the table between the markers of FILE instead of printing it.

DllSizeReport.py [--write FILE] DLL...
"""
import os
import sys

import pefile

BEGIN = "<!-- section sizes: written by bench/DllSizeReport.py -->"
END = "<!-- end of section sizes -->"


def Table(paths):
    sections = []
    sizes = {}
    for path in paths:
        pe = pefile.PE(path, fast_load=True)
        sizes[path] = {}
        for section in pe.sections:
            name = section.Name.rstrip(b"\0").decode(errors="replace")
            if name not in sections:
                sections.append(name)
            sizes[path][name] = section.SizeOfRawData
        sizes[path]["headers"] = pe.OPTIONAL_HEADER.SizeOfHeaders
        sizes[path]["file"] = os.path.getsize(path)
    names = [os.path.basename(path) for path in paths]
    lines = ["| section (bytes in the file) | " + " | ".join(names) + " |",
             "|---|" + "---:|" * len(paths)]
    for row in ["headers"] + sections + ["file"]:
        cells = [f"{sizes[path][row]:,}" if row in sizes[path] else "" for path in paths]
        label = "**whole file**" if row == "file" else f"`{row}`" if row != "headers" else "headers"
        lines.append(f"| {label} | " + " | ".join(cells) + " |")
    return "\n".join(lines) + "\n"


def main():
    arguments = sys.argv[1:]
    target = None
    if arguments[:1] == ["--write"]:
        target, arguments = arguments[1], arguments[2:]
    table = Table(arguments)
    if target is None:
        sys.stdout.write(table)
        return
    with open(target, encoding="utf-8") as source:
        text = source.read()
    before, rest = text.split(BEGIN, 1)
    _, after = rest.split(END, 1)
    with open(target, "w", encoding="utf-8") as out:
        out.write(before + BEGIN + "\n" + table + END + after)


if __name__ == "__main__":
    main()
