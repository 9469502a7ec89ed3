// lctool processes on one language folder: two writing one master at once, a run that finds the
// folder locked, and the temporaries that a killed run left for the next one to remove.
#include "tools/common/FolderLock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/FileLock.h"
#include "tests/support/LctoolProcess.h"

namespace {

namespace fs = std::filesystem;

// SetUp writes the language folders and runs po update, so a test starts from a 0407 folder that
// holds locale.toml and strings.po. The helpers start lctool as separate processes, since a lock
// between runs shows only while two processes are alive.
class LctoolConcurrencyTest : public testing::Test {
 protected:
  void SetUp() override {
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    Work = fs::temp_directory_path() / ("lctool-concurrency-test-" + std::to_string(stamp));
    LanguageFoldersWrite(Work / "resources", 20);
    const TRun update = LctoolRunCapture({"po", "update", Folder()});
    // A fatal failure here makes GoogleTest skip the test's body, so no test goes on without its
    // master; TearDown still runs.
    ASSERT_EQ(update.Status, 0) << update.Err;
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(Work, ignored);
  }
  std::string Folder() const { return (Work / "resources/0407").string(); }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    // Dot files are listed too, so a lock file or a temporary left behind shows in the comparison.
    // The order of a directory listing is unspecified, hence the sort.
    for (const auto& entry : fs::directory_iterator(Folder())) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  // Returns with the process started and not yet waited for. The number picks the file's name as
  // well as the message, and the file lies in Work, outside the folder whose names are compared.
  TLctoolProcess PoImport(std::size_t number, const std::string& translation, const TProcessOptions& options = {}) {
    const fs::path file = Work / ("import-" + std::to_string(number) + ".po");
    FileWrite(file, ImportPoText(number, translation));
    return TLctoolProcess(LCTOOL_PATH, {"po", "import", file.string(), Folder()}, Work, options);
  }
  TLctoolProcess XliffImport(std::size_t number, const std::string& translation) {
    const fs::path file = Work / ("import-" + std::to_string(number) + ".xlf");
    const std::string text = std::to_string(number);
    FileWrite(file,
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<xliff version=\"1.2\" "
              "xmlns=\"urn:oasis:names:tc:xliff:document:1.2\">\n<file original=\"strings.po\" "
              "source-language=\"en-US\" target-language=\"de-DE\" datatype=\"plaintext\"><body>\n"
              "<trans-unit id=\"" +
                  text + "\" resname=\"Window - Text " + text + "\"><source>Text " + text +
                  "</source><target state=\"translated\">" + translation +
                  "</target></trans-unit>\n</body></file></xliff>\n");
    return TLctoolProcess(LCTOOL_PATH, {"xliff", "import", file.string(), Folder()}, Work);
  }

  fs::path Work;
};

// Reads the msgstr that follows the message's msgctxt; 8 is the length of msgstr, a space and the
// opening quote. The text ends at the next quote, so this suits translations on one line without
// an escaped quote. A missing context and an empty msgstr both give an empty string.
std::string Translation(const std::string& master, std::size_t number) {
  const std::string context = "msgctxt \"Window - Text " + std::to_string(number) + "\"\n";
  const std::size_t at = master.find(context);
  if (at == std::string::npos) return "";
  const std::size_t start = master.find("msgstr \"", at) + 8;
  return master.substr(start, master.find('"', start) - start);
}

// Both runs wait for the lock that the test holds, so that they overlap, then take it in turn.
TEST_F(LctoolConcurrencyTest, TwoImportsAtOnceBothArrive) {
  TFolderLock held;
  std::string error;
  ASSERT_TRUE(held.Take(Folder(), error)) << error;
  TLctoolProcess po = PoImport(3, "Erste");
  TLctoolProcess xliff = XliffImport(7, "Zweite");
  // The expectations do not hang on this pause: a run that reaches the lock later finds it free
  // and ends the same way. The pause makes the overlap likely.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  held.Release();
  const int poStatus = po.Wait();
  const int xliffStatus = xliff.Wait();
  EXPECT_TRUE(WIFEXITED(poStatus) && WEXITSTATUS(poStatus) == 0) << po.Err();
  EXPECT_TRUE(WIFEXITED(xliffStatus) && WEXITSTATUS(xliffStatus) == 0) << xliff.Err();
  // Had both runs read the master before either wrote, the later write would drop the other's
  // translation. Message 5 is in neither file and has to come through both writes.
  const std::string master = FileText(Folder() + "/strings.po");
  EXPECT_EQ(Translation(master, 3), "Erste");
  EXPECT_EQ(Translation(master, 7), "Zweite");
  EXPECT_EQ(Translation(master, 5), "Text Nummer 5");
  EXPECT_EQ(Names(), (std::vector<std::string>{"locale.toml", "strings.po"}));
}

TEST_F(LctoolConcurrencyTest, ARunThatFindsTheLockTakenNamesItsHolderAndWritesNothing) {
  const std::string before = FileText(Folder() + "/strings.po");
  TFolderLock held;
  std::string error;
  ASSERT_TRUE(held.Take(Folder(), error)) << error;
  // The lock is released only after Wait returns, so the run has to give up by itself; the 0.2 for
  // LCTOOL_LOCK_WAIT keeps that short.
  TLctoolProcess import = PoImport(3, "Erste", {RLIM_INFINITY, {{"LCTOOL_LOCK_WAIT", "0.2"}}});
  const int status = import.Wait();
  // The status is the raw one of wait, so WIFEXITED comes first: it tells exit code 1 from an end
  // by a signal.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
  // The test holds the lock: the message names this process.
  EXPECT_EQ(ProcessDescription().rfind("process ", 0), 0u);
  EXPECT_NE(import.Err().find(Folder() + ": " + ProcessDescription() + " is writing"), std::string::npos)
      << import.Err();
  EXPECT_NE(import.Err().find("is writing this folder and holds its lock (" + Folder() +
                              "/.lctool.lock); nothing written: run the command again when it is done\n"),
            std::string::npos)
      << import.Err();
  EXPECT_EQ(import.Out(), "");
  EXPECT_EQ(FileText(Folder() + "/strings.po"), before);
  held.Release();
  EXPECT_EQ(Names(), (std::vector<std::string>{"locale.toml", "strings.po"}));
}

// A run killed while it held the lock leaves its lock file and temporaries; the next run takes the
// lock (the system gave it back) and removes lctool's own temporaries, and nothing else.
TEST_F(LctoolConcurrencyTest, TheNextRunRemovesTheTemporariesThatAKilledRunLeft) {
  // Both names carry .lctool- and eight hexadecimal digits before .tmp. The kept name lacks that
  // part, so a removal that went by .tmp alone would fail the test.
  const std::vector<std::string> stale = {".strings.po.lctool-0123abcd.tmp", ".strings.po.plain.lctool-89abcdef.tmp"};
  const std::vector<std::string> kept = {".strings.po.tmp"};
  for (const std::string& name : stale) FileWrite(Folder() + "/" + name, "left");
  for (const std::string& name : kept) FileWrite(Folder() + "/" + name, "mine");
  // Nobody holds a lock on this file, it merely exists: a run that took its presence for a held
  // lock would fail the status check below.
  FileWrite(Folder() + "/.lctool.lock", "process 1 (lctool po import, killed)\n");
  FileWrite(Work / "import.po", ImportPoText(3, "Erste"));
  const TRun import = LctoolRunCapture({"po", "import", (Work / "import.po").string(), Folder()});
  ASSERT_EQ(import.Status, 0) << import.Err;
  std::vector<std::string> expected = kept;
  expected.insert(expected.end(), {"locale.toml", "strings.po"});
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Names(), expected);
  EXPECT_EQ(Translation(FileText(Folder() + "/strings.po"), 3), "Erste");
}

}  // namespace
