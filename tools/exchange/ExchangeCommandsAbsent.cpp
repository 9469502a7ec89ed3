// The Windows lctool: GNU gettext's PO library and pugixml are built for the Linux build machine only.
#include "tools/exchange/ExchangeCommands.h"

void ExchangeCommandsAdd(CLI::App& app, TLctoolCommandRun&) {
  app.footer(
      "The po and xliff commands (PO and XLIFF files to and from strings.tsv) are in the Linux lctool only; this "
      "build has no PO or XLIFF library.");
}
