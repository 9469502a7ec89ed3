#!/usr/bin/env python3
"""Reads a built locale DLL with an independent PE reader (pefile), as a host's tools read it: the
six exports with their ordinals, the header flags that a hardened host checks (DYNAMIC_BASE,
NX_COMPAT, NO_SEH), the five raw data resources with their names, language and bytes, the digest
among them naming the other four by size and SHA-256 (hashlib's, not lctool's),
the version information, the checksum, no timestamp, debug data or build path, and its size: at
most 64 KiB beside its resources, and lc0404.dll within 128 KiB.

Usage: LocaleDLLPeTest.py DLL PACKED_DIR BUILD_PATH...
  PACKED_DIR holds the packed resources that the DLL must carry byte for byte; no BUILD_PATH may
  occur in the file.
"""
import hashlib
import os
import re
import struct
import sys

import pefile

EXPORTS = ["LocaleDLLProtocolVersionGet", "LocaleDLLInitialize", "LocaleDLLUnInitialize",
           "LocaleDLLInfoGet", "LocaleInfoGet", "LocaleDataGet"]
RESOURCES = {"LOCALEAXISSINGLE": "LocaleAxisSingle.bin", "LOCALEAXISSINGLEINDEX": "LocaleAxisSingleIndex.bin",
             "LOCALEINFO": "LocaleInfo.bin",
             "PROGRAMINFO": "ProgramInfo.bin", "RESOURCEDIGEST": "ResourceDigest.bin"}
failures = []


def Check(condition, what):
    if not condition:
        failures.append(what)


def ResourceEntries(pe, typeId):
    for typeEntry in pe.DIRECTORY_ENTRY_RESOURCE.entries:
        if typeEntry.id == typeId:
            for nameEntry in typeEntry.directory.entries:
                name = str(nameEntry.name) if nameEntry.name is not None else nameEntry.id
                yield name, nameEntry.directory.entries


def main():
    path, packed, buildPaths = sys.argv[1], sys.argv[2], sys.argv[3:]
    fileName = os.path.basename(path)
    code = int(re.fullmatch(r"lc([0-9A-Fa-f]{4})\.dll", fileName).group(1), 16)
    data = open(path, "rb").read()
    pe = pefile.PE(data=data)

    Check(pe.FILE_HEADER.Machine == pefile.MACHINE_TYPE["IMAGE_FILE_MACHINE_I386"], "a 32-bit x86 image")
    Check(pe.FILE_HEADER.Characteristics & pefile.IMAGE_CHARACTERISTICS["IMAGE_FILE_DLL"], "a DLL")
    Check(pe.FILE_HEADER.TimeDateStamp == 0, f"timestamp {pe.FILE_HEADER.TimeDateStamp}, expected 0")
    Check(pe.OPTIONAL_HEADER.CheckSum != 0 and pe.OPTIONAL_HEADER.CheckSum == pe.generate_checksum(),
          f"checksum {pe.OPTIONAL_HEADER.CheckSum:#x}, computed {pe.generate_checksum():#x}")
    flags = pe.OPTIONAL_HEADER.DllCharacteristics
    for flag in ("IMAGE_DLLCHARACTERISTICS_DYNAMIC_BASE", "IMAGE_DLLCHARACTERISTICS_NX_COMPAT",
                 "IMAGE_DLLCHARACTERISTICS_NO_SEH"):
        Check(flags & pefile.DLL_CHARACTERISTICS[flag], f"{flag[len('IMAGE_DLLCHARACTERISTICS_'):]} in the header")
    Check(not hasattr(pe, "DIRECTORY_ENTRY_DEBUG"), "no debug directory")
    Check(not any(section.Name.startswith(b".debug") or section.Name.startswith(b"/") for section in pe.sections),
          "no debug sections")
    for buildPath in buildPaths:
        for encoded in (buildPath.encode(), buildPath.encode("utf-16-le")):
            Check(encoded not in data, f"the build path {buildPath} occurs in the file")

    # The run-time library's exception machinery, once linked, takes more than this on its own.
    resources = sum(section.SizeOfRawData for section in pe.sections if section.Name.rstrip(b"\0") == b".rsrc")
    Check(len(data) - resources <= 64 * 1024, f"{len(data) - resources} bytes beside the resources, at most 65536")
    Check(code != 0x0404 or len(data) <= 128 * 1024, f"{len(data)} bytes, at most 131072")

    # The minimum Windows version that the README states, and that the slim reader/writer locks need.
    header = pe.OPTIONAL_HEADER
    Check((header.MajorOperatingSystemVersion, header.MinorOperatingSystemVersion) == (6, 0) and
          (header.MajorSubsystemVersion, header.MinorSubsystemVersion) == (6, 0),
          f"operating system version {header.MajorOperatingSystemVersion}.{header.MinorOperatingSystemVersion}, "
          f"subsystem version {header.MajorSubsystemVersion}.{header.MinorSubsystemVersion}, expected 6.0 (Vista)")

    exports = pe.DIRECTORY_ENTRY_EXPORT
    Check(exports.struct.Base == 1, f"ordinal base {exports.struct.Base}")
    byOrdinal = sorted((symbol.ordinal, symbol.name.decode() if symbol.name else None) for symbol in exports.symbols)
    Check(byOrdinal == list(enumerate(EXPORTS, 1)), f"exports by ordinal {byOrdinal}")

    rcdata = dict(ResourceEntries(pe, pefile.RESOURCE_TYPE["RT_RCDATA"]))
    Check(sorted(rcdata) == sorted(RESOURCES), f"raw data resources {sorted(rcdata)}")
    for name, languages in rcdata.items():
        Check([(entry.data.lang, entry.data.sublang) for entry in languages] == [(0, 0)],
              f"{name}: languages {[(entry.data.lang, entry.data.sublang) for entry in languages]}, expected neutral")
        if name in RESOURCES and languages:
            entry = languages[0].data.struct
            stored = pe.get_data(entry.OffsetToData, entry.Size)
            expected = open(os.path.join(packed, RESOURCES[name]), "rb").read()
            Check(stored == expected, f"{name}: {len(stored)} bytes that differ from the packed {len(expected)}")

    # The digest, read by its layout: "LCRD", version 1, the count, entries of name, size, SHA-256.
    digest = open(os.path.join(packed, RESOURCES["RESOURCEDIGEST"]), "rb").read()
    signature, version, count = struct.unpack_from("<4sII", digest)
    Check((signature, version, len(digest)) == (b"LCRD", 1, 12 + 68 * count + 32), "the digest's header")
    Check(hashlib.sha256(digest[:-32]).digest() == digest[-32:], "the digest's own SHA-256")
    listed = {}
    for index in range(count):
        name, size, sha256 = struct.unpack_from("<32sI32s", digest, 12 + 68 * index)
        listed[name.rstrip(b"\0").decode()] = (size, sha256)
    Check(sorted(listed) == sorted(set(RESOURCES) - {"RESOURCEDIGEST"}), f"the digest lists {sorted(listed)}")
    for name, (size, sha256) in listed.items():
        if rcdata.get(name):
            entry = rcdata[name][0].data.struct
            stored = pe.get_data(entry.OffsetToData, entry.Size)
            Check((len(stored), hashlib.sha256(stored).digest()) == (size, sha256), f"{name}: not as the digest says")

    versions = [(name, [(entry.data.lang, entry.data.sublang) for entry in languages])
                for name, languages in ResourceEntries(pe, pefile.RESOURCE_TYPE["RT_VERSION"])]
    Check(versions == [(1, [(0, 0)])], f"version resources (name, languages) {versions}, expected one, neutral")
    others = [typeEntry.id for typeEntry in pe.DIRECTORY_ENTRY_RESOURCE.entries
              if typeEntry.id not in (pefile.RESOURCE_TYPE["RT_RCDATA"], pefile.RESOURCE_TYPE["RT_VERSION"])]
    Check(others == [], f"other resource types {others}")

    fixed = pe.VS_FIXEDFILEINFO[0]
    dotted = "%d.%d.%d.%d" % (fixed.FileVersionMS >> 16, fixed.FileVersionMS & 0xFFFF, fixed.FileVersionLS >> 16,
                              fixed.FileVersionLS & 0xFFFF)
    tables = {}
    translations = []
    for fileInfo in pe.FileInfo[0]:
        if fileInfo.Key == b"StringFileInfo":
            for table in fileInfo.StringTable:
                tables[table.LangID.decode().upper()] = {k.decode(): v.decode() for k, v in table.entries.items()}
        elif fileInfo.Key == b"VarFileInfo":
            for var in fileInfo.Var:
                translations += list(var.entry.values())
    key = "%04X04B0" % code
    Check(list(tables) == [key], f"string tables {list(tables)}, expected {key}")
    strings = tables.get(key, {})
    Check(strings.get("Comments") == f"Locale, code {code}", f"Comments {strings.get('Comments')!r}")
    Check(strings.get("OriginalFilename") == fileName and strings.get("InternalName") == fileName,
          f"file names {strings.get('OriginalFilename')!r}, {strings.get('InternalName')!r}")
    Check(strings.get("FileVersion") == dotted, f"FileVersion {strings.get('FileVersion')!r}, fixed {dotted}")
    Check(all(strings.get(name) for name in ("CompanyName", "FileDescription", "ProductName", "ProductVersion")),
          f"empty version strings in {strings}")
    Check(translations == ["0x%04x 0x04b0" % code], f"translations {translations}")

    for failure in failures:
        print(f"FAIL: {fileName}: {failure}", file=sys.stderr)
    print(f"{fileName}: {len(data)} bytes, timestamp 0, checksum {pe.OPTIONAL_HEADER.CheckSum:#x}, "
          f"resources {', '.join(sorted(rcdata))}, version {dotted}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
