// lctool's PO reader and writer against GNU gettext's on the same bytes: a file that one reader
// takes and the other refuses, or reads otherwise, is a fault of lctool's; and so is a master that
// the two writers write differently.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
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
    const bool purpose =
        diagnostic.What == "a NUL byte within string" || diagnostic.What.rfind("a domain line", 0) == 0;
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
  if (!read) return 0;
  if (!(GettextFileOf(master) == *judged)) std::abort();
  static const std::string written =
      (std::filesystem::temp_directory_path() / "lclib-PoSyntaxFuzz-written.po").string();
  std::string gettextText;
  std::string error;
  // A master that gettext's writer refuses (an escape it warns of) is refused by lctool's as well.
  const bool byGettext = PoMasterGettextText(master, written, gettextText, error);
  error.clear();
  const bool byLctool = PoMasterWrite(master, written, error);
  if (byGettext != byLctool) std::abort();
  if (!byLctool) return 0;
  std::ifstream file(written, std::ios::binary);
  const std::string lctoolText((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (lctoolText != gettextText) std::abort();
  return 0;
}
