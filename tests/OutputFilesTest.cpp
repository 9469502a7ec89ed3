// The one writer of lctool's files: a set of files replaced whole or not at all, a file that
// someone else changed since it was read left alone, a file that holds the bytes already not
// touched, and scratch files beside their file.
#include "tools/common/OutputFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/LctoolRun.h"

namespace {

namespace fs = std::filesystem;

// Runs the writer on real files under a work folder of each test's own, whose subfolder out/ is
// where most sets go. A test first puts files or obstacles there, then calls OutputFilesWrite, and
// last compares the answer, the start or the whole of the error, the bytes on disk and the sorted
// listing of the folder. The listing is what shows a temporary or second name left behind, so
// tests compare it whole. The fixtures derived from this one add only a row type. Faults that must
// strike during a write, and files that must not have changed, travel in a TOutputChecks.
class OutputFilesTest : public testing::Test {
 protected:
  void SetUp() override {
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    // The clock's tick count keeps the folders of separate tests and runs apart. One call makes
    // Work and out/ together.
    Work = fs::temp_directory_path() / ("output-files-test-" + std::to_string(stamp));
    fs::create_directories(Work / "out");
  }
  void TearDown() override {
    // With an error code, remove_all reports a failed clean-up instead of throwing out of
    // TearDown.
    std::error_code ignored;
    fs::remove_all(Work, ignored);
  }
  // Directory iteration has no set order, so the names are sorted before they are compared.
  // Dot-named files are listed too, which is how a forgotten temporary would show; subfolders are
  // not entered.
  static std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path Work;
};

// Three files whose names stay the same from set to set while the bytes follow `version`: "old"
// gives a.bin the text "a old". "old" and "new" are equally long, so the sizes of two such sets
// cannot tell them apart.
std::vector<TOutputFile> Set(const std::string& version) {
  return {OutputTextFile("a.bin", "a " + version), OutputTextFile("b.bin", "b " + version),
          OutputTextFile("c.bin", "c " + version)};
}

struct TSetFault {
  const char* reason;
  std::vector<bool> existed;  // of a.bin, b.bin, c.bin
  std::size_t folder;         // the file that a folder replaces once all are staged
};

// WithParamInterface alone is added, since the base already is a testing::Test; TestWithParam
// would bring in a second one.
class OutputFilesSetTest : public OutputFilesTest, public testing::WithParamInterface<TSetFault> {};

// The rename over a folder fails, a real fault of the system, after the files before it are in.
TEST_P(OutputFilesSetTest, AFailedRenamePutsTheEarlierFilesBack) {
  const TSetFault& row = GetParam();
  const std::vector<TOutputFile> old = Set("old");
  std::vector<std::string> expected;
  for (std::size_t index = 0; index < old.size(); ++index) {
    if (!row.existed[index]) continue;
    FileWrite(Work / "out" / old[index].first, std::string(old[index].second.begin(), old[index].second.end()));
    expected.push_back(old[index].first);
  }
  // The folder put in the way takes a name of its own even where no file had it. For {true, true,
  // false} with folder 2, the loop expects a.bin and b.bin, and this adds c.bin.
  if (!row.existed[row.folder]) expected.push_back(old[row.folder].first);
  std::sort(expected.begin(), expected.end());
  const fs::path faulty = Work / "out" / old[row.folder].first;
  TOutputChecks checks;
  // Run by the writer between staging and renaming, so the fault comes too late for a check made
  // earlier. remove only returns false for a file that is not there, which lets the row of a new
  // file use the same hook. The inner folder keeps the obstacle from being empty, so a plain
  // remove cannot clear it.
  checks.BeforeRename = [&faulty] {
    fs::remove(faulty);
    fs::create_directories(faulty / "inside");
  };
  std::string error;
  EXPECT_FALSE(OutputFilesWrite(Work / "out", Set("new"), error, checks));
  // rfind from position 0 asks whether the error starts with this text. The system's own reason
  // follows and is left out of the comparison.
  EXPECT_EQ(error.rfind(faulty.string() + ": cannot be written: ", 0), 0u) << error;
  for (std::size_t index = 0; index < old.size(); ++index) {
    const fs::path path = Work / "out" / old[index].first;
    if (index == row.folder)
      EXPECT_TRUE(fs::is_directory(path));
    else if (row.existed[index])
      EXPECT_EQ(FileBytes(path), old[index].second) << path;
    else
      EXPECT_FALSE(fs::exists(path)) << path;
  }
  // A backup or staged file left over from the undoing would be one name too many here.
  EXPECT_EQ(Names(Work / "out"), expected);
}

// In the second row a.bin and b.bin are renamed in as new files, c.bin fails, and both go again:
// the listing must be c.bin alone, now a folder.
INSTANTIATE_TEST_SUITE_P(
    Rows, OutputFilesSetTest,
    testing::Values(TSetFault{"the last of three fails: the two replaced before it get their old bytes back",
                              {true, true, true},
                              2},
                    TSetFault{"the last fails after two new files: they go again", {false, false, true}, 2},
                    TSetFault{"the rename itself fails, of a file that was new", {true, true, false}, 2},
                    TSetFault{"the middle fails: the first is put back, the last never renamed", {true, true, true}, 1},
                    TSetFault{"the first fails: nothing renamed", {true, true, true}, 0}));

TEST_F(OutputFilesTest, ASetGoesInWholeAndLeavesNoSecondName) {
  std::string error;
  ASSERT_TRUE(OutputFilesWrite(Work / "out", Set("old"), error)) << error;
  // The first call creates the files and this one replaces them, so both ways into the folder are
  // covered.
  ASSERT_TRUE(OutputFilesWrite(Work / "out", Set("new"), error)) << error;
  EXPECT_EQ(FileText(Work / "out/a.bin"), "a new");
  EXPECT_EQ(FileText(Work / "out/c.bin"), "c new");
  EXPECT_EQ(Names(Work / "out"), (std::vector<std::string>{"a.bin", "b.bin", "c.bin"}));
}

TEST_F(OutputFilesTest, MakesTheFolderAndTheFoldersAboveIt) {
  std::string error;
  // SetUp makes only out/, so neither "new" nor "deeper" exists yet.
  ASSERT_TRUE(OutputFilesWrite(Work / "new/deeper", Set("new"), error)) << error;
  EXPECT_EQ(Names(Work / "new/deeper"), (std::vector<std::string>{"a.bin", "b.bin", "c.bin"}));
}

struct TRefusal {
  const char* reason;
  std::function<void(const fs::path& out)> make;  // what stands in the way, in the folder out/
  std::string folder;                             // written into, relative to out/
  std::string named;                              // what the error names, relative to out/
  std::string error;                              // the start of the error, after that name
};

class OutputFilesRefusalTest : public OutputFilesTest, public testing::WithParamInterface<TRefusal> {};

TEST_P(OutputFilesRefusalTest, NamesWhatStandsInTheWayAndWritesNothing) {
  const TRefusal& row = GetParam();
  row.make(Work / "out");
  // Taken after the obstacle is made, so the obstacle itself belongs to the expected listing.
  const std::vector<std::string> before = Names(Work / "out");
  std::string error;
  EXPECT_FALSE(OutputFilesWrite(Work / "out" / row.folder, Set("new"), error));
  const std::string expected = (Work / "out" / row.named).string() + row.error;
  // Only the start is compared, because a system reason may follow; substr also copes with an
  // error shorter than expected.
  EXPECT_EQ(error.substr(0, expected.size()), expected) << error;
  // In the first row a.bin comes before the blocked b.bin in the set and must still not appear.
  EXPECT_EQ(Names(Work / "out"), before);
}

INSTANTIATE_TEST_SUITE_P(Rows, OutputFilesRefusalTest,
                         testing::Values(TRefusal{"a folder where a file should be",
                                                  [](const fs::path& out) {
                                                    fs::create_directories(out / "b.bin" / "inside");
                                                  },
                                                  "", "b.bin", ": cannot be written: it is a folder"},
                                         TRefusal{"a file where the folder should be",
                                                  [](const fs::path& out) { FileWrite(out / "sub", "a file"); }, "sub",
                                                  "sub", ": cannot create the folder: "}));

struct TChange {
  const char* reason;
  std::function<void(const fs::path& file)> change;
  std::string what;  // in the message
};

class OutputFilesSnapshotTest : public OutputFilesTest, public testing::WithParamInterface<TChange> {};

TEST_P(OutputFilesSnapshotTest, AFileChangedSinceItWasReadIsNotReplaced) {
  const TChange& row = GetParam();
  const fs::path master = Work / "out/strings.po";
  FileWrite(master, "as read\n");
  TOutputChecks checks;
  // The snapshot is added empty and then filled in place by FileSnapshotTake.
  checks.Unchanged.emplace_back();
  std::string error;
  ASSERT_TRUE(FileSnapshotTake(master.string(), checks.Unchanged.back(), error)) << error;
  row.change(master);
  // Recorded after the change: what must survive is the other program's state, not the text first
  // read.
  const bool existed = fs::exists(master);
  const std::string other = existed ? FileText(master) : "";
  EXPECT_FALSE(OutputFilesWrite(Work / "out", {OutputTextFile("strings.po", "merged\n")}, error, checks));
  EXPECT_EQ(error, master.string() + ": " + row.what +
                       " by another program since this command read it; nothing written: run the command again");
  EXPECT_EQ(fs::exists(master), existed);
  if (existed) {
    EXPECT_EQ(FileText(master), other);
  }
  EXPECT_EQ(Names(Work / "out"), existed ? std::vector<std::string>{"strings.po"} : std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Rows, OutputFilesSnapshotTest,
                         testing::Values(TChange{"replaced by another file, as an editor saves",
                                                 [](const fs::path& file) {
                                                   // The new file holds the very same bytes, so
                                                   // comparing contents alone would miss that it was
                                                   // replaced.
                                                   FileWrite(file.string() + ".new", "as read\n");
                                                   fs::rename(file.string() + ".new", file);
                                                 },
                                                 "changed"},
                                         TChange{"rewritten in place, same size and time: only the bytes tell",
                                                 [](const fs::path& file) {
                                                   // The time is read before the rewrite and put back
                                                   // after it. "as rea!\n" has eight bytes, as "as
                                                   // read\n" has, so neither size nor time gives the
                                                   // change away.
                                                   const auto time = fs::last_write_time(file);
                                                   FileWrite(file, "as rea!\n");
                                                   fs::last_write_time(file, time);
                                                 },
                                                 "changed"},
                                         TChange{"removed", [](const fs::path& file) { fs::remove(file); },
                                                 "removed"}));

TEST_F(OutputFilesTest, AFileThatWasMissingAndStillIsMayBeWritten) {
  TOutputChecks checks;
  checks.Unchanged.emplace_back();
  std::string error;
  // A snapshot of a missing file succeeds and records its absence. It guards strings.tsv, which is
  // not in the set written below: once that file appears, the same checks refuse the write of
  // strings.po.
  ASSERT_TRUE(FileSnapshotTake((Work / "out/strings.tsv").string(), checks.Unchanged.back(), error)) << error;
  EXPECT_TRUE(OutputFilesWrite(Work / "out", {OutputTextFile("strings.po", "new\n")}, error, checks)) << error;
  FileWrite(Work / "out/strings.tsv", "made meanwhile\n");
  EXPECT_FALSE(OutputFilesWrite(Work / "out", {OutputTextFile("strings.po", "newer\n")}, error, checks));
  EXPECT_EQ(FileText(Work / "out/strings.po"), "new\n");
}

// A file that holds the bytes already keeps its time: nothing was written, nor renamed over it.
TEST_F(OutputFilesTest, AFileThatHoldsTheBytesAlreadyIsLeftAlone) {
  std::string error;
  ASSERT_TRUE(OutputFilesWrite(Work / "out", Set("old"), error)) << error;
  // A day back, so that a rewrite would show even where file times are coarse.
  const auto earlier = fs::last_write_time(Work / "out/a.bin") - std::chrono::hours(24);
  fs::last_write_time(Work / "out/a.bin", earlier);
  std::vector<TOutputFile> files = Set("new");
  files[0] = OutputTextFile("a.bin", "a old");
  ASSERT_TRUE(OutputFilesWrite(Work / "out", files, error)) << error;
  EXPECT_EQ(fs::last_write_time(Work / "out/a.bin"), earlier);
  EXPECT_EQ(FileText(Work / "out/b.bin"), "b new");
}

struct TScratchPlace {
  const char* reason;
  std::string beside;  // relative to the work folder, or "-"
  std::string folder;  // where the scratch file lies, relative to the work folder; empty for the temporary folder
};

class OutputFilesScratchTest : public OutputFilesTest, public testing::WithParamInterface<TScratchPlace> {};

TEST_P(OutputFilesScratchTest, LiesBesideItsFileDotNamedAndGoes) {
  const TScratchPlace& row = GetParam();
  FileWrite(Work / "out/strings.po", "master\n");
  // Declared outside the block, to be looked up once the scratch file's destructor has run.
  std::string path;
  {
    TScratchFile scratch;
    std::string error;
    // "-" is passed as it stands; joined to Work it would name a file.
    ASSERT_TRUE(scratch.Create(row.beside == "-" ? row.beside : (Work / row.beside).string(), "plain", error)) << error;
    path = scratch.Path();
    ASSERT_TRUE(scratch.Fill("scratch\n", error)) << error;
    // Compared by their names in one form: a folder may end in a separator.
    const fs::path folder = row.folder.empty() ? fs::temp_directory_path() : Work / row.folder;
    // A temporary folder given as "/tmp/" and a parent path of "/tmp" both become "/tmp/x".
    EXPECT_EQ((fs::path(path).parent_path() / "x").lexically_normal(), (folder / "x").lexically_normal()) << path;
    EXPECT_TRUE(FileTemporaryNameIs(fs::path(path).filename().string())) << path;
    EXPECT_EQ(FileText(path), "scratch\n");
  }
  EXPECT_FALSE(fs::exists(path));
}

INSTANTIATE_TEST_SUITE_P(Rows, OutputFilesScratchTest,
                         testing::Values(TScratchPlace{"beside a master", "out/strings.po", "out"},
                                         TScratchPlace{"beside a master yet to be made", "out/new.po", "out"},
                                         TScratchPlace{"standard output has no folder: the temporary one", "-", ""}));

}  // namespace
