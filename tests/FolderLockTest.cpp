// The lock on a folder within one process, on both platforms: a second holder waits and gives up,
// the lock file goes with the lock, and taking it removes lctool's own stale temporaries only.
#include "tools/common/FolderLock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/LctoolRun.h"

namespace {

namespace fs = std::filesystem;

class FolderLockTest : public testing::Test {
 protected:
  void SetUp() override {
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    Folder = fs::temp_directory_path() / ("folder-lock-test-" + std::to_string(stamp));
    fs::create_directories(Folder);
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(Folder, ignored);
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(Folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path Folder;
};

TEST_F(FolderLockTest, ASecondHolderGivesUpUntilTheFirstReleases) {
  TFolderLock first;
  TFolderLock second;
  std::string error;
  ASSERT_TRUE(first.Take(Folder.string(), error)) << error;
  EXPECT_EQ(Names(), std::vector<std::string>{FolderLockName});
  EXPECT_FALSE(second.Take(Folder.string(), error, 0.1));
  EXPECT_EQ(error.rfind(Folder.string() + ": process ", 0), 0u) << error;
  first.Release();
  EXPECT_EQ(Names(), std::vector<std::string>{});
  error.clear();
  EXPECT_TRUE(second.Take(Folder.string(), error, 0)) << error;
  second.Release();
  EXPECT_EQ(Names(), std::vector<std::string>{});
}

TEST_F(FolderLockTest, TakingItRemovesOnlyLctoolsOwnTemporaries) {
  const std::vector<std::string> stale = {".strings.po.lctool-0123abcd.tmp", ".strings.po.plain.lctool-89abcdef.tmp",
                                          ".locale.toml.lctool-00000000.tmp"};
  const std::vector<std::string> kept = {
      ".strings.po.tmp",                  // no lctool mark
      ".strings.po.lctool-0123abcg.tmp",  // a letter that is no hex digit
      ".strings.po.lctool-0123abc.tmp",   // seven digits
      "strings.po.lctool-0123abcd.tmp",   // not dot-named
      ".strings.po.lctool-0123abcd.bak",  // another ending
      "strings.po",
  };
  for (const std::string& name : stale) FileWrite(Folder / name, "left by a killed run");
  for (const std::string& name : kept) FileWrite(Folder / name, "mine");
  TFolderLock lock;
  std::string error;
  ASSERT_TRUE(lock.Take(Folder.string(), error)) << error;
  lock.Release();
  std::vector<std::string> expected = kept;
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Names(), expected);
}

}  // namespace
