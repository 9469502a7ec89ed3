// Where a language's sources are: its folder, the shared program identity beside it, and the
// reference language that it is checked against.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "tools/common/Diagnostic.h"
#include "tools/sources/StringsSource.h"

// The folder of the host program's own language, the source of every translation.
inline constexpr const char* ReferenceCode = "0409";

struct TLanguageFolder {
  std::string Program;    // <folder>/../program.toml
  std::string Locale;     // <folder>/locale.toml
  std::string Strings;    // <folder>/strings.po when it exists, else <folder>/strings.tsv
  std::string Code;       // the folder's name when it is four hex digits, else empty
  std::string Reference;  // <folder>/../0409 when it exists and is not the folder itself, else empty
};

TLanguageFolder LanguageFolderResolve(const std::filesystem::path& folder);

// Whether a strings path names a PO master rather than a strings.tsv.
bool StringsPathIsPo(const std::string& path);

// Whether `name` is four hexadecimal digits, the code of a library lc<code>.
bool LanguageCodeIs(const std::string& name);

// The whole file; no value, with a diagnostic, when it cannot be read.
std::optional<std::string> FileTextRead(const std::string& path, TDiagnostics& diagnostics);

// The entries of <folder>/strings.tsv; every fault lands in `diagnostics`.
TStringsFile StringsFileRead(const std::string& path, TDiagnostics& diagnostics);

// The reference language's source texts: the strings.tsv of its folder.
TStringsFile ReferenceStringsRead(const std::filesystem::path& referenceFolder, TDiagnostics& diagnostics);
