// The command `lctool catalogue`: the string catalogue for hosts (StringCatalogue.h).
#pragma once

#include "tools/common/LctoolCommand.h"

// Adds the command to `app`; when it is parsed, `run` is set to carry it out.
void StringCatalogueCommandAdd(CLI::App& app, TLctoolCommandRun& run);
