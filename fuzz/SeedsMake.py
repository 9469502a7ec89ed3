#!/usr/bin/env python3
# Writes the fuzzers' large seeds, which reach the faults that small ones never grow into within a
# run: nesting tens of thousands deep, files of thousands of units or messages, resource tables whose
# entries all lead to one place. Made at build time, never committed; each under a megabyte or two.
# SeedsMake.py TARGET FOLDER   (TARGET: TomlSourceFuzz, XliffImportFuzz, PoImportFuzz, PoSyntaxFuzz, LibraryVerifyFuzz,
# PeResourceFuzz, KitVerifyFuzz)
import struct
import sys
from pathlib import Path

XLIFF_HEAD = ('<?xml version="1.0" encoding="UTF-8"?>\n'
              '<xliff version="1.2" xmlns="urn:oasis:names:tc:xliff:document:1.2">\n'
              '<file original="strings.tsv" source-language="en-US" datatype="plaintext"><body>\n')
XLIFF_TAIL = '</body></file></xliff>\n'


def unit(identifier, resname, source, target):
    return (f'<trans-unit id="{identifier}" resname="{resname}"><source>{source}</source>'
            f'<target state="translated">{target}</target></trans-unit>\n')


def xliff_seeds():
    depth = 40000  # inline markup as deep as a broken or hostile CAT tool may write (280 KB)
    yield 'DeepInline.xlf', XLIFF_HEAD + unit(
        1, 'Dialog - Title', 'Page %1 of %2',
        ''.join(f'<g id="{n % 10}">' for n in range(depth)) + 'x' + '</g>' * depth) + XLIFF_TAIL
    depth = 60000  # groups inside groups (900 KB)
    yield 'DeepGroups.xlf', XLIFF_HEAD + '<group>' * depth + unit(4, 'About - OK button', 'OK', 'OK') + \
        '</group>' * depth + XLIFF_TAIL
    yield 'WideUnits.xlf', XLIFF_HEAD + ''.join(
        unit(n % 5, f'Unit {n}', 'OK', f'Text {n}') for n in range(4000)) + XLIFF_TAIL
    # What CAT tools write besides units: comments, processing instructions, CDATA.
    yield 'Markup.xlf', XLIFF_HEAD + '<!-- a comment, <target> -->\n<?tool step="2"?>\n' + unit(
        1, 'Dialog - Title', 'Page %1 of %2', '<![CDATA[Seite %1 <von> %2]]><!-- x --><?pi?>') + XLIFF_TAIL


PO_HEAD = 'msgid ""\nmsgstr "Content-Type: text/plain; charset=UTF-8\\n"\n\n'


def po_seeds():
    yield 'WideMessages.po', PO_HEAD + ''.join(
        f'#. ID {n}\nmsgctxt "Unit {n}"\nmsgid "OK"\nmsgstr "Text {n}"\n\n' for n in range(5000))
    yield 'LongContinuation.po', PO_HEAD + 'msgctxt "Dialog - Title"\nmsgid "Page %1 of %2"\nmsgstr ""\n' + \
        '"Seite von "\n' * 40000
    yield 'ManyComments.po', PO_HEAD + '# a translator comment\n' * 30000 + \
        'msgctxt "About - OK button"\nmsgid "OK"\nmsgstr "OK"\n'


def po_syntax_seeds():
    # Every part of the syntax once, for mutations to cross.
    yield 'Comments.po', PO_HEAD + '# a\n#\n#x\n#.  two\n#: x:1 x:1 y: 2 z: w :3\n#, fuzzy qt-format,x\n#! c-format\n' \
        'msgid "a"\nmsgstr "b"\n'
    yield 'Escapes.po', PO_HEAD + 'msgctxt"A"\n"B"\nmsgid "\\n\\t\\b\\r\\f\\v\\a\\\\\\"\\101\\x41"\nmsgstr ""\r\n'
    yield 'Previous.po', PO_HEAD + '#| msgctxt "Old"\n#| msgid "was"\n#| msgid_plural "were"\nmsgctxt "New"\n' \
        'msgid "is"\nmsgstr "ist"\n\n#~| msgid "o"\n#~ msgid "gone"\n#~ msgstr "weg"\n'
    yield 'Plural.po', PO_HEAD + 'msgid "a"\nmsgid_plural "as"\nmsgstr[0] "b"\nmsgstr[1] "bs"\n'


def toml_seeds():
    # Deeper than the TOML parser's stack allows, and at the deepest level that the pass before it
    # lets through (64).
    yield 'DeepHeader.toml', 'ID = 1\n[' + '.'.join(['a'] * 100000) + ']\nb = 1\n'
    yield 'DeepKey.toml', '[t]\n' + '.'.join(['"a"'] * 100000) + ' = 1\n'
    yield 'DeepArrays.toml', 'a = ' + '[' * 1000 + ']' * 1000 + '\n'
    yield 'DeepInline.toml', 'a = ' + '{b = ' * 1000 + '1' + '}' * 1000 + '\n'
    yield 'DeepestAllowed.toml', '[' + '.'.join(['a'] * 59) + ']\nb.c = [{d = 1}]\n'
    yield 'OpenStrings.toml', 'a = """one\n"two"\nb = \'x\nc = "y\\\n'


# --- A 32-bit DLL: headers, one section at 0x1000 that holds the resource table.
RVA = 0x1000
HEADERS = 0x200
DIRECTORY = 0x80000000


def dll(table):
    headers = bytearray(HEADERS)
    headers[0:2] = b'MZ'
    struct.pack_into('<I', headers, 0x3C, 0x40)
    struct.pack_into('<IHH', headers, 0x40, 0x4550, 0x14C, 1)
    struct.pack_into('<H', headers, 0x54, 224)
    optional = 0x58
    struct.pack_into('<H', headers, optional, 0x10B)
    struct.pack_into('<I', headers, optional + 92, 16)
    struct.pack_into('<II', headers, optional + 96 + 16, RVA, len(table))
    struct.pack_into('<8sIIII', headers, optional + 224, b'.rsrc', len(table), RVA, len(table), HEADERS)
    return bytes(headers) + bytes(table)


def directory(entries):
    return struct.pack('<12xHH', 0, len(entries)) + b''.join(struct.pack('<II', *entry) for entry in entries)


def pe_seeds():
    # The N entries of RCDATA's directory all lead to one directory of N names, whose entries all
    # lead to one empty directory: N squared steps for a reader that walks it.
    n = 65535
    names = 16 + 8 * n
    languages = names + 16 + 8 * n
    yield 'WideDirectories.dll', dll(directory([(10, DIRECTORY | names)] * n) +
                                     directory([(k, DIRECTORY | languages) for k in range(n)]) + directory([]))
    # 4,200 languages all lead to one data entry of 200 KB: 840 MB for a reader that copies each.
    count = 4200
    entry = 64 + 8 * count
    size = 200 * 1024
    yield 'SharedData.dll', dll(directory([(10, DIRECTORY | 24)]) + directory([(1, DIRECTORY | 48)]) +
                                directory([(0x404, entry)] * count) + struct.pack('<II8x', RVA + entry + 16, size) +
                                bytes(size))
    # A name's language entry that leads back to the first directory.
    yield 'Loop.dll', dll(directory([(10, DIRECTORY | 24)]) + directory([(1, DIRECTORY | 48)]) +
                          directory([(0x404, DIRECTORY | 0)]))


def generator_seeds():
    # Inputs of PeResourceGenerator.h: a byte picking resources, then each one's length and bytes,
    # then bends (an operation byte and its choices).
    whole = bytes([0x1F]) + b''.join(bytes([8]) + bytes(range(k, k + 8)) for k in range(5))
    yield 'Whole.bin', whole
    # A wide directory (bend 3) of 65,535 RCDATA entries that all lead to directory 1, put where an
    # entry led: RCDATA's directory then shared 65,535 times.
    yield 'WideShared.bin', whole + bytes([3, 0xFF, 0xFF, 0, 1, 0, 0, 0, 0])
    # A chain 4,095 deep (bend 4) whose last entry
    # leads back to the first directory, put where the first name's entry led.
    yield 'DeepLoop.bin', whole + bytes([4, 0xFE, 0x0F, 0, 0, 0, 2, 0])
    # A blob of a megabyte (bend 6) for the first data entry, then four more data entries at it
    # (bend 5), with its size.
    yield 'SharedBlob.bin', whole + bytes([6, 0xFF, 0x5A, 0, 0]) + b''.join(
        bytes([5, entry, 0, 0, 6, 0, 0, 0]) for entry in range(1, 5))


def kit_seeds():
    yield from generator_seeds()
    # One resource of a megabyte (a length byte of 255, of which the input gives the first 64
    # bytes) and a digest, whole in itself, that lists it 1,024 times (bend 13): a gigabyte to
    # hash for a check that hashes it once per entry.
    yield 'RepeatedDigestEntries.bin', bytes([0x02, 0xFF]) + bytes(64) + bytes([13, 0xFF, 0x03, 0, 0])


SEEDS = {'TomlSourceFuzz': toml_seeds, 'XliffImportFuzz': xliff_seeds, 'PoImportFuzz': po_seeds, 'PoSyntaxFuzz': po_syntax_seeds, 'LibraryVerifyFuzz': pe_seeds,
         'PeResourceFuzz': kit_seeds, 'KitVerifyFuzz': kit_seeds}

if __name__ == '__main__':
    target, folder = sys.argv[1], Path(sys.argv[2])
    folder.mkdir(parents=True, exist_ok=True)
    for name, content in SEEDS[target]():
        (folder / name).write_bytes(content.encode() if isinstance(content, str) else content)
