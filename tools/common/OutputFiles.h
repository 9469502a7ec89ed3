// Writing a set of output files so that none of them is left half written.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

using TOutputFile = std::pair<std::string, std::vector<std::uint8_t>>;  // file name, bytes

// A text file's output: its UTF-8 bytes as they stand.
inline TOutputFile OutputTextFile(const std::string& name, const std::string& text) {
  return {name, std::vector<std::uint8_t>(text.begin(), text.end())};
}

// Creates `directory` if needed, writes every file under a temporary name beside its final one,
// and renames them only when all were written. False, with `error` saying why, when the folder,
// a write or a rename fails; after a failed write no file has been replaced.
bool OutputFilesWrite(const std::filesystem::path& directory, const std::vector<TOutputFile>& files,
                      std::string& error);

// One text file at `path` (in the working folder when it names no folder), written as above.
bool TextFileWrite(const std::filesystem::path& path, const std::string& text, std::string& error);
