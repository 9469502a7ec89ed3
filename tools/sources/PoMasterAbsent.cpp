// The Windows lctool: GNU gettext's PO library is built for the Linux build machine only.
#include "tools/sources/PoMaster.h"

namespace {

const char* const Absent = "a PO file, which only the Linux lctool reads (this build has no PO library)";

}  // namespace

bool PoMasterRead(const std::string& path, TPoMaster&, TDiagnostics& diagnostics) {
  diagnostics.push_back({path, 0, "cannot be read here", Absent});
  return false;
}

bool PoMasterWrite(const TPoMaster&, const std::string& path, std::string& error, const std::vector<TFileSnapshot>&) {
  error = path + ": cannot be written here; expected " + Absent;
  return false;
}

bool PoMasterAvailable() { return false; }
