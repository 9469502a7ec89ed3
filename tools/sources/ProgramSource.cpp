/*
 * Converts a host program's identity between TOML text and TProgramInfoData, in both directions,
 * and checks version parts against the 16-bit limit. Parsing wraps the root and each table in a
 * reader of its own, and the readers share the caller's diagnostics list, so one run can report
 * faults from several tables. Writing emits the same keys and tables that parsing reads. The key
 * spellings are the file format: a key added or renamed in one function needs the same change in
 * the other, or written files no longer read back.
 */
#include "tools/sources/ProgramSource.h"

#include "tools/sources/TomlSource.h"
#include "tools/sources/TomlText.h"

bool ProgramSourceParse(std::string_view text, const std::string& fileName, TProgramInfoData& data,
                        TDiagnostics& diagnostics) {
  // The caller's list may already hold entries from elsewhere, so success is judged by growth from
  // this count, not by emptiness.
  const std::size_t before = diagnostics.size();
  const auto document = TomlDocumentParse(text, fileName, diagnostics);
  // Without a parsed document there is nothing to read, and data stays as the caller passed it.
  if (!document) return false;
  TTomlTableReader top(*document, "", fileName, diagnostics);
  top.IntegerRead("ProgramInfoVersion", 0xFFFFFFFF, data.ProgramInfoVersion);
  top.CodeRead("QuorvaneProductCode", data.QuorvaneProductCode);
  top.CodeRead("QuorvaneProgramCode", data.QuorvaneProgramCode);
  top.CodeRead("QuorvaneBinaryCode", data.QuorvaneBinaryCode);
  // When the reader yields no table, the block is skipped and these fields keep the values they
  // had on entry.
  if (const toml::table* table = top.TableRead("ProgramVersion")) {
    TTomlTableReader version(*table, "ProgramVersion", fileName, diagnostics);
    TProgramVersionData& parts = data.ProgramVersion;
    // The limit here is the full 32-bit range, wider than what VersionPartsFit accepts: 70000
    // passes this bound, yet is above 65535 and fails there.
    version.IntegerRead("Main", 0xFFFFFFFF, parts.Main);
    version.IntegerRead("MainLengtn", parts.MainLengtn);
    version.IntegerRead("Second", 0xFFFFFFFF, parts.Second);
    version.IntegerRead("SecondLength", parts.SecondLength);
    version.IntegerRead("Third", 0xFFFFFFFF, parts.Third);
    version.IntegerRead("Thirdlength", parts.Thirdlength);
    version.IntegerRead("Fourth", 0xFFFFFFFF, parts.Fourth);
    version.IntegerRead("Fourthlength", parts.Fourthlength);
    // Stands after the last read of the table; reads of new keys belong above it.
    version.UnknownKeysReport();
  }
  if (const toml::table* table = top.TableRead("Release")) {
    TTomlTableReader release(*table, "Release", fileName, diagnostics);
    release.StringRead("ProgramStatus", data.ProgramStatus);
    release.BooleanRead("IngerearingRelease", data.IngerearingRelease);
    release.StringRead("ProgramDate", data.ProgramDate);
    release.UnknownKeysReport();
  }
  if (const toml::table* table = top.TableRead("Names")) {
    TTomlTableReader names(*table, "Names", fileName, diagnostics);
    names.StringRead("ManufactorName", data.ManufactorName);
    names.StringRead("ProgramName", data.ProgramName);
    names.StringRead("ProgramCodeName", data.ProgramCodeName);
    names.BooleanRead("UseCodeName", data.UseCodeName);
    names.StringRead("ProgramType", data.ProgramType);
    names.BooleanRead("UseProgramType", data.UseProgramType);
    names.UnknownKeysReport();
  }
  // The root is reported last, once the three tables have also been asked for by name.
  top.UnknownKeysReport();
  // On false, data may be partly filled, since reading goes on after a fault.
  return diagnostics.size() == before;
}

// The function never sets lossless itself but hands it to each string quote, so the caller must
// start it at true.
std::string ProgramSourceWrite(const TProgramInfoData& data, bool& lossless) {
  // TOML spells booleans as words, while std::to_string would give 1 or 0.
  const auto boolean = [](bool value) { return std::string(value ? "true" : "false"); };
  const TProgramVersionData& parts = data.ProgramVersion;
  // Top-level keys have to come before the first table header, because in TOML a key after a
  // header belongs to that table. The leading std::string makes the first plus a concatenation;
  // two bare literals cannot be added.
  return std::string("# Identity of the host program that every locale library of it carries.\n") +
         "ProgramInfoVersion = " + std::to_string(data.ProgramInfoVersion) + "\n" +
         "QuorvaneProductCode = " + TomlCodeQuote(data.QuorvaneProductCode) + "\n" +
         "QuorvaneProgramCode = " + TomlCodeQuote(data.QuorvaneProgramCode) + "\n" +
         "QuorvaneBinaryCode = " + TomlCodeQuote(data.QuorvaneBinaryCode) + "\n" + "\n[ProgramVersion]\n" +
         "Main = " + std::to_string(parts.Main) + "\n" + "MainLengtn = " + std::to_string(parts.MainLengtn) + "\n" +
         "Second = " + std::to_string(parts.Second) + "\n" + "SecondLength = " + std::to_string(parts.SecondLength) +
         "\n" + "Third = " + std::to_string(parts.Third) + "\n" + "Thirdlength = " + std::to_string(parts.Thirdlength) +
         "\n" + "Fourth = " + std::to_string(parts.Fourth) + "\n" +
         "Fourthlength = " + std::to_string(parts.Fourthlength) + "\n" + "\n[Release]\n" +
         "ProgramStatus = " + TomlStringQuote(data.ProgramStatus, lossless) + "\n" +
         "IngerearingRelease = " + boolean(data.IngerearingRelease) + "\n" +
         "ProgramDate = " + TomlStringQuote(data.ProgramDate, lossless) + "\n" + "\n[Names]\n" +
         "ManufactorName = " + TomlStringQuote(data.ManufactorName, lossless) + "\n" +
         "ProgramName = " + TomlStringQuote(data.ProgramName, lossless) + "\n" +
         "ProgramCodeName = " + TomlStringQuote(data.ProgramCodeName, lossless) + "\n" +
         "UseCodeName = " + boolean(data.UseCodeName) + "\n" +
         "ProgramType = " + TomlStringQuote(data.ProgramType, lossless) + "\n" +
         "UseProgramType = " + boolean(data.UseProgramType) + "\n";
}

// The bound is inclusive: 65535 fits and 65536 does not. The digit widths play no part.
bool VersionPartsFit(const TProgramVersionData& version) {
  return version.Main <= 0xFFFF && version.Second <= 0xFFFF && version.Third <= 0xFFFF && version.Fourth <= 0xFFFF;
}
