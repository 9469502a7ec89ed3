// An lctool process interrupted while it writes a master (SIGTERM, SIGINT, SIGHUP, a file size
// limit's SIGXFSZ, SIGKILL): the old file stays byte for byte, and no temporary is left in the
// folder or in the temporary folder, at once or after the next run.
#include "tools/common/Interrupt.h"

#include <gtest/gtest.h>

#include <sys/ioctl.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/FileDurable.h"
#include "tests/support/LctoolProcess.h"

namespace {

namespace fs = std::filesystem;

class InterruptTest : public testing::Test {
 protected:
  void SetUp() override {
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    Work = fs::temp_directory_path() / ("interrupt-test-" + std::to_string(stamp));
    // Enough strings that the writing of the master takes a moment to stop it in.
    LanguageFoldersWrite(Work / "resources", 1000);
    const TRun update = LctoolRunCapture({"po", "update", Folder()});
    ASSERT_EQ(update.Status, 0) << update.Err;
    Before = FileText(Folder() + "/strings.po");
    fs::create_directories(Work / "tmp");
    Options.Environment = {{"TMPDIR", (Work / "tmp").string()}};
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(Work, ignored);
  }
  std::string Folder() const { return (Work / "resources/0407").string(); }
  static std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  // Whether the new master's temporary is there: the process is then before its rename.
  bool ScratchPresent() const {
    for (const std::string& name : Names(Folder()))
      if (FileTemporaryNameIs(name)) return true;
    return false;
  }
  // Whether the process holds its interrupts back, as it does while it renames its files into place.
  static bool InterruptsHeld(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
      if (line.rfind("SigBlk:", 0) == 0) return (std::stoull(line.substr(7), nullptr, 16) >> (SIGTERM - 1)) & 1;
    return false;
  }
  // Stops the process while it is at work on the master, so that `signal` surely comes before the
  // master is replaced; false when it ended first.
  bool SignalWhileWriting(const TLctoolProcess& process, int signal) const {
    while (process.Running()) {
      if (ScratchPresent()) {
        kill(process.Pid, SIGSTOP);
        siginfo_t stopped{};
        waitid(P_PID, static_cast<id_t>(process.Pid), &stopped, WSTOPPED | WNOWAIT);
        const bool caught = ScratchPresent() && !InterruptsHeld(process.Pid);
        if (caught) kill(process.Pid, signal);
        kill(process.Pid, SIGCONT);
        if (caught) return true;
      }
      std::this_thread::yield();
    }
    return false;
  }

  fs::path Work;
  std::string Before;
  TProcessOptions Options;
};

struct TInterruptCase {
  const char* reason;
  int signal;
  std::vector<std::string> (*arguments)(const fs::path& work, const std::string& folder);
  std::string err;  // what the interrupted run says; empty for SIGKILL, which it cannot see
};

class InterruptSignalTest : public InterruptTest, public testing::WithParamInterface<TInterruptCase> {};

TEST_P(InterruptSignalTest, LeavesTheOldMasterAndNoTemporary) {
  const TInterruptCase& row = GetParam();
  FileWrite(Work / "import.po", ImportPoText(3, "Neu"));
  FileWrite(Work / "import.xlf",
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<xliff version=\"1.2\" "
            "xmlns=\"urn:oasis:names:tc:xliff:document:1.2\">\n<file original=\"strings.po\" source-language=\"en-US\" "
            "target-language=\"de-DE\" datatype=\"plaintext\"><body>\n<trans-unit id=\"3\" resname=\"Window - Text "
            "3\"><source>Text 3</source><target state=\"translated\">Neu</target></trans-unit>\n"
            "</body></file></xliff>\n");
  // A changed English text, so that po update has a master to write.
  std::string reference = FileText(Work / "resources/0409/strings.tsv");
  reference.replace(reference.find("\tText 2\n"), 8, "\tText two\n");
  FileWrite(Work / "resources/0409/strings.tsv", reference);
  // The master's temporary lives for milliseconds: a run that ends before it is caught is undone
  // and tried again.
  std::unique_ptr<TLctoolProcess> process;
  for (int attempt = 0; attempt < 50; ++attempt) {
    process = std::make_unique<TLctoolProcess>(LCTOOL_PATH, row.arguments(Work, Folder()), Work, Options);
    if (SignalWhileWriting(*process, row.signal)) break;
    ASSERT_EQ(process->Wait(), 0) << process->Err();
    FileWrite(Folder() + "/strings.po", Before);
    process.reset();
  }
  ASSERT_TRUE(process) << "every run ended before it was caught writing";
  const int status = process->Wait();
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == row.signal) << status << " " << process->Err();
  EXPECT_EQ(process->Out(), "");
  EXPECT_EQ(FileText(Folder() + "/strings.po"), Before);
  EXPECT_EQ(Names(Work / "tmp"), std::vector<std::string>{});
  if (!row.err.empty()) {
    EXPECT_EQ(process->Err(), row.err);
  } else {
    // What a killed run leaves is lctool's own: its temporaries and its lock file; the next run removes them.
    const std::vector<std::string> left = Names(Folder());
    EXPECT_GT(left.size(), 2u);
    for (const std::string& name : left)
      EXPECT_TRUE(name == "locale.toml" || name == "strings.po" || name == ".lctool.lock" || FileTemporaryNameIs(name))
          << name;
    const TRun next = LctoolRunCapture({"po", "import", (Work / "import.po").string(), Folder()});
    EXPECT_EQ(next.Status, 0) << next.Err;
  }
  EXPECT_EQ(Names(Folder()), (std::vector<std::string>{"locale.toml", "strings.po"}));
}

std::vector<std::string> PoImport(const fs::path& work, const std::string& folder) {
  return {"po", "import", (work / "import.po").string(), folder};
}
std::vector<std::string> XliffImport(const fs::path& work, const std::string& folder) {
  return {"xliff", "import", (work / "import.xlf").string(), folder};
}
std::vector<std::string> PoUpdate(const fs::path&, const std::string& folder) { return {"po", "update", folder}; }

INSTANTIATE_TEST_SUITE_P(Rows, InterruptSignalTest,
                         testing::Values(TInterruptCase{"SIGTERM during a po import", SIGTERM, PoImport,
                                                        "lctool: interrupted: nothing written (SIGTERM)\n"},
                                         TInterruptCase{"Ctrl+C during an xliff import", SIGINT, XliffImport,
                                                        "lctool: interrupted: nothing written (SIGINT)\n"},
                                         TInterruptCase{"a closed terminal during a po update", SIGHUP, PoUpdate,
                                                        "lctool: interrupted: nothing written (SIGHUP)\n"},
                                         TInterruptCase{"SIGKILL during a po import: the next run cleans up", SIGKILL,
                                                        PoImport, ""}));

struct TSizeLimitCase {
  const char* reason;
  std::vector<std::string> (*arguments)(const fs::path& work, const std::string& folder);
  std::string target;              // relative to the work folder
  std::vector<std::string> names;  // in the target's folder afterwards
};

class InterruptSizeLimitTest : public InterruptTest, public testing::WithParamInterface<TSizeLimitCase> {};

// A file size limit whose signal is not ignored ends the process in the middle of a write.
TEST_P(InterruptSizeLimitTest, LeavesTheOldFileAndNoTemporary) {
  const TSizeLimitCase& row = GetParam();
  FileWrite(Work / "out/de.xlf", "an earlier export\n");
  std::string reference = FileText(Work / "resources/0409/strings.tsv");
  reference.replace(reference.find("\tText 2\n"), 8, "\tText two\n");
  FileWrite(Work / "resources/0409/strings.tsv", reference);
  const fs::path target = Work / row.target;
  const std::string before = FileText(target);
  Options.FileSizeLimit = 4096;
  TLctoolProcess process(LCTOOL_PATH, row.arguments(Work, Folder()), Work, Options);
  const int status = process.Wait();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGXFSZ) << status << " " << process.Err();
  EXPECT_EQ(process.Err(), "lctool: interrupted: nothing written (SIGXFSZ, the file size limit)\n");
  EXPECT_EQ(FileText(target), before);
  EXPECT_EQ(Names(target.parent_path()), row.names);
  EXPECT_EQ(Names(Work / "tmp"), std::vector<std::string>{});
}

std::vector<std::string> XliffExport(const fs::path& work, const std::string& folder) {
  return {"xliff", "export", folder, "-o", (work / "out/de.xlf").string()};
}

INSTANTIATE_TEST_SUITE_P(
    Rows, InterruptSizeLimitTest,
    testing::Values(TSizeLimitCase{"xliff export over an earlier one", XliffExport, "out/de.xlf", {"de.xlf"}},
                    TSizeLimitCase{"po update of the master",
                                   PoUpdate,
                                   "resources/0407/strings.po",
                                   {"locale.toml", "strings.po"}}));

// A FIFO whose reader has stopped keeps lctool waiting in its write, after any rename: an interrupt
// then names nothing as written, as nothing whole went in.
TEST_F(InterruptTest, AnInterruptWhileAFifoWaitsNamesNothingWritten) {
  const fs::path fifo = Work / "de.xlf";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // Opened for reading and writing, which waits for no other end, so that lctool's open finds a
  // reader; nothing is read, so its one write of the whole file, larger than the pipe, waits.
  std::FILE* reader = std::fopen(fifo.c_str(), "r+");
  ASSERT_NE(reader, nullptr);
  TLctoolProcess process(LCTOOL_PATH, {"xliff", "export", Folder(), "-o", fifo.string()}, Work, Options);
  int held = 0;
  while (process.Running() && (ioctl(fileno(reader), FIONREAD, &held) != 0 || held == 0)) std::this_thread::yield();
  ASSERT_GT(held, 0) << "ended before it wrote: " << process.Err();
  kill(process.Pid, SIGTERM);
  const int status = process.Wait();
  std::fclose(reader);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status << " " << process.Err();
  EXPECT_EQ(process.Err(), "lctool: interrupted: nothing written (SIGTERM)\n");
}

}  // namespace
