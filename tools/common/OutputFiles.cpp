#include "tools/common/OutputFiles.h"

#include <fstream>
#include <system_error>

bool OutputFilesWrite(const std::filesystem::path& directory, const std::vector<TOutputFile>& files,
                      std::string& error) {
  std::error_code failure;
  std::filesystem::create_directories(directory, failure);
  if (failure) {
    error = directory.string() + ": cannot create the folder: " + failure.message();
    return false;
  }
  std::vector<std::filesystem::path> written;
  const auto temporaryRemove = [&written] {
    std::error_code ignored;
    for (const auto& path : written) std::filesystem::remove(path, ignored);
  };
  for (const auto& [name, bytes] : files) {
    const std::filesystem::path temporary = directory / (name + ".tmp");
    std::ofstream output(temporary, std::ios::binary | std::ios::trunc);
    output.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    output.close();
    written.push_back(temporary);
    if (!output) {
      error = temporary.string() + ": cannot be written";
      temporaryRemove();
      return false;
    }
  }
  for (std::size_t index = 0; index < files.size(); ++index) {
    std::filesystem::rename(written[index], directory / files[index].first, failure);
    if (failure) {
      error = (directory / files[index].first).string() + ": cannot be replaced: " + failure.message();
      temporaryRemove();
      return false;
    }
  }
  return true;
}

bool TextFileWrite(const std::filesystem::path& path, const std::string& text, std::string& error) {
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
  return OutputFilesWrite(folder, {OutputTextFile(path.filename().string(), text)}, error);
}
