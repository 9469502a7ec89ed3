/*
 * Derives the paths of a language's sources from its folder and loads files whole.
 * LanguageFolderResolve looks only at names and at what exists on disk; the reading functions open
 * the files, each going through FileTextRead. A file that cannot be read adds a diagnostic to the
 * caller's list.
 */
#include "tools/sources/LanguageFolder.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

bool LanguageCodeIs(const std::string& name) {
  return name.size() == 4 && name.find_first_not_of("0123456789ABCDEFabcdef") == std::string::npos;
}

bool StringsPathIsPo(const std::string& path) { return std::filesystem::path(path).extension() == ".po"; }

TLanguageFolder LanguageFolderResolve(const std::filesystem::path& folder) {
  // "resources/0404/" names the same folder as "resources/0404".
  const std::filesystem::path clean = folder.has_filename() ? folder : folder.parent_path();
  // For a bare "0404" the parent is empty, and the paths beside it become relative to the working
  // directory.
  const std::filesystem::path parent = clean.parent_path();
  TLanguageFolder paths;
  paths.Program = (parent / "program.toml").string();
  paths.Locale = (clean / "locale.toml").string();
  // With an error code the check does not throw; a failed one counts as no PO file and falls back
  // to strings.tsv.
  std::error_code missing;
  paths.Strings =
      (clean / (std::filesystem::exists(clean / "strings.po", missing) ? "strings.po" : "strings.tsv")).string();
  if (LanguageCodeIs(clean.filename().string())) paths.Code = clean.filename().string();
  const std::filesystem::path reference = parent / ReferenceCode;
  std::error_code failure;
  // Compares the folders themselves, not their spelling, so the reference folder reached by
  // another path or a link is still not its own reference.
  if (std::filesystem::is_directory(reference, failure) && !std::filesystem::equivalent(reference, clean, failure))
    paths.Reference = reference.string();
  return paths;
}

std::optional<std::string> FileTextRead(const std::string& path, TDiagnostics& diagnostics) {
  std::error_code failure;
  if (std::filesystem::is_directory(path, failure)) {
    diagnostics.push_back({path, 0, "is a folder", "a file"});
    return std::nullopt;
  }
  std::ifstream input(path, std::ios::binary);
  if (!input.is_open()) {
    diagnostics.push_back({path, 0, std::string("cannot be opened: ") + std::strerror(errno), "a readable file"});
    return std::nullopt;
  }
  // Read into its place at once: a master of 100,000 strings is tens of megabytes.
  std::string text;
  std::error_code sizeFailure;
  const std::uintmax_t size = std::filesystem::file_size(path, sizeFailure);
  // The size is only a hint for the reservation; the loop below reads to the end whatever it says.
  if (!sizeFailure && size < text.max_size()) text.reserve(static_cast<std::size_t>(size));
  char buffer[1 << 16];
  // The last block is usually short, which fails the read but still leaves its bytes counted:
  // 70,000 bytes come as 65,536 and then 4,464.
  while (input.read(buffer, sizeof buffer) || input.gcount() > 0)
    text.append(buffer, static_cast<std::size_t>(input.gcount()));
  // Reaching the end sets only the end and fail bits, so the bad bit tells a real read error.
  if (input.bad()) {
    diagnostics.push_back({path, 0, "cannot be read", "a readable file"});
    return std::nullopt;
  }
  return text;
}

TStringsFile StringsFileRead(const std::string& path, TDiagnostics& diagnostics) {
  TStringsFile file{path, {}};
  // An unreadable file leaves Entries empty, as an empty file might; the diagnostics tell them
  // apart.
  if (const auto text = FileTextRead(path, diagnostics)) file.Entries = StringsSourceRead(*text, path, diagnostics);
  return file;
}

// Takes strings.tsv even when a strings.po lies beside it, unlike LanguageFolderResolve.
TStringsFile ReferenceStringsRead(const std::filesystem::path& referenceFolder, TDiagnostics& diagnostics) {
  return StringsFileRead((referenceFolder / "strings.tsv").string(), diagnostics);
}
