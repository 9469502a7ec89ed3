// The command `lctool catalogue`: the string catalogue for hosts (StringCatalogue.h).
#pragma once

#include <functional>
#include <ostream>

#include <CLI/CLI.hpp>

// Adds the command to `app`; when it is parsed, `run` is set to carry it out.
void StringCatalogueCommandAdd(CLI::App& app, std::function<int(std::ostream& out, std::ostream& err)>& run);
