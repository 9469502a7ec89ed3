// The one writer of lctool's files where the system refuses it: no file descriptor left, a file
// size limit, a full standard output, a socket where the file should be, no temporary folder. POSIX
// calls bring these about, so this part of OutputFilesTest is built on Linux only.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "tests/support/FileSizeLimit.h"
#include "tests/support/LctoolRun.h"
#include "tools/common/OutputFiles.h"

namespace {

namespace fs = std::filesystem;

// No file can be opened while this lives: the limit of descriptors is the lowest one free.
class TNoDescriptorLeft {
 public:
  TNoDescriptorLeft() {
    getrlimit(RLIMIT_NOFILE, &Saved);
    std::FILE* probe = std::fopen("/dev/null", "rb");
    const int lowest = fileno(probe);
    std::fclose(probe);
    const rlimit limited{static_cast<rlim_t>(lowest), Saved.rlim_max};
    setrlimit(RLIMIT_NOFILE, &limited);
  }
  ~TNoDescriptorLeft() { setrlimit(RLIMIT_NOFILE, &Saved); }

 private:
  rlimit Saved{};
};

// Standard output sent to `path` while this lives: glibc's freopen keeps the descriptor's number,
// and the old standard output, opened again through /proc, comes back the same way.
class TStandardOutputTo {
 public:
  explicit TStandardOutputTo(const fs::path& path) {
    std::fflush(stdout);
    Saved = std::fopen("/proc/self/fd/1", "a");
    std::freopen(path.c_str(), "w", stdout);
  }
  ~TStandardOutputTo() {
    std::fflush(stdout);
    std::freopen(("/proc/self/fd/" + std::to_string(fileno(Saved))).c_str(), "a", stdout);
    std::fclose(Saved);
  }

 private:
  std::FILE* Saved = nullptr;
};

// TMPDIR set to `folder` while this lives.
class TTemporaryFolder {
 public:
  explicit TTemporaryFolder(const std::string& folder) {
    if (const char* value = std::getenv("TMPDIR")) Saved = value;
    setenv("TMPDIR", folder.c_str(), 1);
  }
  ~TTemporaryFolder() {
    if (Saved.empty())
      unsetenv("TMPDIR");
    else
      setenv("TMPDIR", Saved.c_str(), 1);
  }

 private:
  std::string Saved;
};

struct TFault {
  const char* reason;
  // Makes the fault and writes; returns the writer's answer, with its error.
  std::function<bool(const fs::path& work, std::string& error)> write;
  std::function<std::string(const fs::path& work)> expected;  // the error
};

class OutputFilesFaultTest : public testing::TestWithParam<TFault> {
 protected:
  void SetUp() override {
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    Work = fs::temp_directory_path() / ("output-files-fault-test-" + std::to_string(stamp));
    fs::create_directories(Work);
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(Work, ignored);
  }

  fs::path Work;
};

TEST_P(OutputFilesFaultTest, FailsNamingTheFileAndTheSystemsReason) {
  const TFault& row = GetParam();
  std::string error;
  EXPECT_FALSE(row.write(Work, error));
  EXPECT_EQ(error, row.expected(Work));
}

std::vector<std::uint8_t> Bytes(const std::string& text) { return std::vector<std::uint8_t>(text.begin(), text.end()); }

// `error` with the scratch file's name, which differs from run to run, as "{scratch}".
std::string ScratchNamed(std::string error, const std::string& path) {
  const std::size_t at = error.find(path);
  return at == std::string::npos ? error : error.replace(at, path.size(), "{scratch}");
}

INSTANTIATE_TEST_SUITE_P(
    Rows, OutputFilesFaultTest,
    testing::Values(
        // The file's size matches, so its bytes are read for the comparison: that read fails too.
        TFault{"no descriptor left for reading the file or making its temporary",
               [](const fs::path& work, std::string& error) {
                 FileWrite(work / "a.bin", "old");
                 const TNoDescriptorLeft none;
                 return OutputFilesWrite(work, {OutputTextFile("a.bin", "new")}, error);
               },
               [](const fs::path& work) {
                 return (work / "a.bin").string() + ": cannot be written: Too many open files";
               }},
        TFault{"a socket where the file should be: written in place, which it cannot be",
               [](const fs::path& work, std::string& error) {
                 mknod((work / "a.sock").c_str(), S_IFSOCK | 0600, 0);
                 return OutputFilesWrite(work, {OutputTextFile("a.sock", "new")}, error);
               },
               [](const fs::path& work) {
                 return (work / "a.sock").string() + ": cannot be written: No such device or address";
               }},
        TFault{
            "standard output on a full device",
            [](const fs::path&, std::string& error) {
              const TStandardOutputTo full("/dev/full");
              return OutputFileWrite("-", Bytes("text"), error);
            },
            [](const fs::path&) { return std::string("standard output: cannot be written: No space left on device"); }},
        TFault{
            "a scratch file with no descriptor left, for standard output: none in the temporary folder either",
            [](const fs::path& work, std::string& error) {
              const TTemporaryFolder folder(work.string());
              TScratchFile scratch;
              const TNoDescriptorLeft none;
              return scratch.Create("-", "plain", error);
            },
            [](const fs::path& work) { return work.string() + ": cannot make a temporary file: Too many open files"; }},
        TFault{"a scratch file where the temporary folder does not exist",
               [](const fs::path& work, std::string& error) {
                 const TTemporaryFolder folder((work / "gone").string());
                 TScratchFile scratch;
                 return scratch.Create("-", "plain", error);
               },
               [](const fs::path&) { return std::string("no temporary folder: No such file or directory"); }},
        TFault{"a scratch file removed before it is filled",
               [](const fs::path& work, std::string& error) {
                 TScratchFile scratch;
                 if (!scratch.Create((work / "strings.po").string(), "plain", error)) return true;
                 fs::remove(scratch.Path());
                 const bool filled = scratch.Fill("text", error);
                 error = ScratchNamed(error, scratch.Path());
                 return filled;
               },
               [](const fs::path&) { return std::string("{scratch}: cannot be written: No such file or directory"); }},
        TFault{"a scratch file's fill past a file size limit",
               [](const fs::path& work, std::string& error) {
                 TScratchFile scratch;
                 if (!scratch.Create((work / "strings.po").string(), "plain", error)) return true;
                 const TFileSizeLimit limit(4);
                 const bool filled = scratch.Fill("more than four bytes", error);
                 error = ScratchNamed(error, scratch.Path());
                 return filled;
               },
               [](const fs::path&) { return std::string("{scratch}: cannot be written: File too large"); }}));

// A read-only file is replaced by renaming, never opened for writing: its folder decides, and its
// mode stays.
TEST(OutputFilesModeTest, AReadOnlyFileIsReplacedAndStaysReadOnly) {
  const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
  const fs::path work = fs::temp_directory_path() / ("output-files-mode-test-" + std::to_string(stamp));
  FileWrite(work / "a.bin", "old");
  fs::permissions(work / "a.bin", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  std::string error;
  EXPECT_TRUE(OutputFilesWrite(work, {OutputTextFile("a.bin", "new")}, error)) << error;
  EXPECT_EQ(FileText(work / "a.bin"), "new");
  EXPECT_EQ(fs::status(work / "a.bin").permissions(),
            fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  std::error_code ignored;
  fs::remove_all(work, ignored);
}

// Standard output takes the bytes itself: no file is named "-".
TEST(OutputFilesStandardOutputTest, TakesTheBytes) {
  const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
  const fs::path work = fs::temp_directory_path() / ("output-files-stdout-test-" + std::to_string(stamp));
  fs::create_directories(work);
  const fs::path before = fs::current_path();
  fs::current_path(work);
  std::string error;
  bool written = false;
  {
    const TStandardOutputTo file(work / "out.txt");
    written = OutputFileWrite("-", Bytes("text"), error);
  }
  fs::current_path(before);
  EXPECT_TRUE(written) << error;
  EXPECT_EQ(FileText(work / "out.txt"), "text");
  EXPECT_FALSE(fs::exists(work / "-"));
  std::error_code ignored;
  fs::remove_all(work, ignored);
}

}  // namespace
