// Running lctool's commands in-process, and the files they read and write.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "tools/LctoolCommands.h"

// Runs a tool command inside the test process with string streams for its output and errors, so
// that a test can check both texts and the status together, and reads and writes the files such
// commands work on.
struct TRun {
  int Status = -1;
  std::string Out;
  std::string Err;
};

inline TRun LctoolRunCapture(const std::vector<std::string>& arguments) {
  std::ostringstream out;
  std::ostringstream err;
  TRun run;
  run.Status = LctoolRun(arguments, out, err);
  run.Out = out.str();
  run.Err = err.str();
  return run;
}

inline std::vector<std::uint8_t> FileBytes(const std::filesystem::path& path) {
  // Binary mode keeps line ends as stored. A file that cannot be opened gives an empty result,
  // just as an empty file does.
  std::ifstream input(path, std::ios::binary);
  return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(input)), std::istreambuf_iterator<char>());
}

inline std::string FileText(const std::filesystem::path& path) {
  const std::vector<std::uint8_t> bytes = FileBytes(path);
  return std::string(bytes.begin(), bytes.end());
}

// Creates the folders on the way.
inline void FileWrite(const std::filesystem::path& path, const std::string& text) {
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
  std::ofstream output(path, std::ios::binary | std::ios::trunc);
  output << text;
}
