// lctool's PO reader against GNU gettext's on the same bytes: a file that one reads and the other
// refuses, or reads otherwise, is a fault of lctool's.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/GettextPoJudge.h"
#include "tools/sources/PoMaster.h"

namespace {

// Where lctool refuses on purpose what GNU gettext takes: a file whose bytes are no UTF-8 or whose
// header names no UTF-8, escapes that make bytes of no UTF-8, a NUL that gettext cuts a string at,
// a domain line.
bool RefusedOnPurpose(const TDiagnostics& diagnostics) {
  for (const TDiagnostic& diagnostic : diagnostics) {
    const bool syntax = diagnostic.Expected == "the PO syntax that GNU gettext reads";
    const bool purpose = diagnostic.What == "a NUL byte within string" || diagnostic.What.rfind("a domain line", 0) == 0;
    const bool judged = (syntax && !purpose) || diagnostic.Expected.rfind("each msgctxt and msgid once", 0) == 0 ||
                        diagnostic.Expected == "one msgid and one msgstr";
    if (!judged) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string path = (std::filesystem::temp_directory_path() / "lclib-PoSyntaxFuzz.po").string();
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), size);
  TPoMaster master;
  TDiagnostics diagnostics;
  const bool read = PoMasterRead(path, master, diagnostics);
  if (!read && RefusedOnPurpose(diagnostics)) return 0;
  const std::optional<TGettextFile> judged = GettextPoRead(path);
  if (read != judged.has_value()) std::abort();
  if (read && !(GettextFileOf(master) == *judged)) std::abort();
  return 0;
}
