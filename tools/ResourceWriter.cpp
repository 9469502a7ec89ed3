/*
 * Appends the fields of each resource to a TResourceBytes in the order in which they are stored.
 * The order and the widths are the binary format, so a change here needs the same change in the
 * code that reads the resource. The field names matter too: the dump uses them to say where stored
 * bytes differ.
 */
#include "tools/ResourceWriter.h"

#include <algorithm>

#include "tools/StringsSource.h"

TResourceBytes StringsResourceWrite(std::vector<TLocaleStringData> entries) {
  // Works on its own copy of the entries. Being stable, the sort keeps entries with equal keys in
  // the order given.
  std::stable_sort(entries.begin(), entries.end(), [](const TLocaleStringData& left, const TLocaleStringData& right) {
    return TextPointKey(left.TextPoint) < TextPointKey(right.TextPoint);
  });
  TResourceBytes bytes;
  for (const TLocaleStringData& entry : entries) {
    // Covers what follows the size field. "Exit" with "Ende" gives 24 + 2 * 8 = 40, so the whole
    // record takes 48 bytes.
    const std::uint64_t recordSize = 24 + 2 * static_cast<std::uint64_t>(entry.TextPoint.size() + entry.Text.size());
    bytes.ValueAppend("record size", recordSize, 8);
    bytes.ValueAppend("identifier", entry.ID, 8);
    bytes.StringAppend("text point", entry.TextPoint);
    bytes.StringAppend("text", entry.Text);
  }
  return bytes;
}

// The two numbers fill 8 bytes, so the length of the first name sits at offset 8.
TResourceBytes LocaleResourceWrite(const LocaleInfoClassHeaders::TLocalOptions& options) {
  TResourceBytes bytes;
  bytes.ValueAppend("ID", options.ID, 4);
  bytes.ValueAppend("TranslatedBy", options.TranslatedBy, 4);
  bytes.StringAppend("NameOnEnglish", options.NameOnEnglish);
  bytes.StringAppend("NameOnLocal", options.NameOnLocal);
  bytes.StringAppend("MicrosoftName", options.MicrosoftName);
  return bytes;
}

TResourceBytes ProgramResourceWrite(const TProgramInfoData& data) {
  TResourceBytes bytes;
  bytes.ValueAppend("ProgramInfoVersion", data.ProgramInfoVersion, 4);
  bytes.CodeAppend("QuorvaneProductCode", data.QuorvaneProductCode, 12);
  bytes.CodeAppend("QuorvaneProgramCode", data.QuorvaneProgramCode, 12);
  bytes.CodeAppend("QuorvaneBinaryCode", data.QuorvaneBinaryCode, 12);
  // The version starts at offset 4 + 3 * 12 = 40. Its four parts take 5 bytes each, which puts
  // ProgramStatus at 60, the last fixed offset.
  const TProgramVersionData& version = data.ProgramVersion;
  bytes.ValueAppend("Main", version.Main, 4);
  bytes.ValueAppend("MainLengtn", version.MainLengtn, 1);
  bytes.ValueAppend("Second", version.Second, 4);
  bytes.ValueAppend("SecondLength", version.SecondLength, 1);
  bytes.ValueAppend("Third", version.Third, 4);
  bytes.ValueAppend("Thirdlength", version.Thirdlength, 1);
  bytes.ValueAppend("Fourth", version.Fourth, 4);
  bytes.ValueAppend("Fourthlength", version.Fourthlength, 1);
  bytes.StringAppend("ProgramStatus", data.ProgramStatus);
  bytes.BooleanAppend("IngerearingRelease", data.IngerearingRelease);
  bytes.StringAppend("ProgramDate", data.ProgramDate);
  bytes.StringAppend("ManufactorName", data.ManufactorName);
  bytes.StringAppend("ProgramName", data.ProgramName);
  bytes.StringAppend("ProgramCodeName", data.ProgramCodeName);
  bytes.BooleanAppend("UseCodeName", data.UseCodeName);
  bytes.StringAppend("ProgramType", data.ProgramType);
  bytes.BooleanAppend("UseProgramType", data.UseProgramType);
  return bytes;
}
