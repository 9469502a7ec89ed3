// The shipped library called from several threads at once, as a host with worker threads calls
// it: every answer must be one that some serial order of the same calls gives.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "include/lclib.h"
#include "platform/Platform.h"
#include "stream/ResourceStream.h"
#include "string_store/LocaleStringDataFormat.h"
#include "tests/support/LocaleDLLHost.h"

namespace {

constexpr int ThreadCount = 8;

struct TShippedEntry {
  std::uint32_t ID;
  std::u16string TextPoint;
  std::u16string Text;
};

// The shipped string data as the test embeds it, without the entries whose text point another
// entry shares in any letter case: a lookup by text point may answer either of those.
std::vector<TShippedEntry> ShippedEntries() {
  TResourceStream stream(u"LocaleAxisSingle");
  std::map<std::u16string, std::vector<TShippedEntry>> byKey;
  (void)LocaleStringRecordsWalk(stream, [&](const TLocaleStringRecord& record) {
    std::u16string key = record.Entry.TextPoint;
    CodeUnitsUpperCase(key.data(), key.size());
    byKey[key].push_back({record.Entry.ID, record.Entry.TextPoint, record.Entry.Text});
    return true;
  });
  std::vector<TShippedEntry> entries;
  for (const auto& [key, sharing] : byKey)
    if (sharing.size() == 1 && !key.empty()) entries.push_back(sharing.front());
  return entries;
}

enum class TAnswer { Refused, Right, Wrong };

// A string asked for as a host asks: its size first, then into a buffer of that size. Either call
// may be refused while another thread uninitialises; an answer, once given, must be the entry's.
TAnswer StringAsk(TLocaleDLLQueryFunction dataGet, const TShippedEntry& entry, bool byTextPoint) {
  TLocaleDataRecord record{};
  record.ID = byTextPoint ? 0 : entry.ID;
  record.TextPointSize = static_cast<std::uint32_t>(2 * entry.TextPoint.size());
  record.TextPointBuffer = HostAddressOf(entry.TextPoint.data());
  std::uint32_t errorCode = 0;
  if (LocaleDLLHostTest::Query(dataGet, 0, HostAddressOf(&record), sizeof record, errorCode) != 1)
    return TAnswer::Refused;
  if (record.TextSize != 2 * entry.Text.size()) return TAnswer::Wrong;
  std::u16string text(entry.Text.size() + 1, u'\xFFFF');
  record.TextBuffer = HostAddressOf(text.data());
  if (LocaleDLLHostTest::Query(dataGet, 0, HostAddressOf(&record), sizeof record, errorCode) != 1)
    return TAnswer::Refused;
  const bool right = record.TextSize == 2 * entry.Text.size() && text.substr(0, entry.Text.size()) == entry.Text &&
                     text.back() == u'\xFFFF';
  return right ? TAnswer::Right : TAnswer::Wrong;
}

// Runs `work(thread)` on ThreadCount threads that start together.
template <typename TWork>
void ThreadsRun(TWork work) {
  std::atomic<bool> go{false};
  std::vector<std::thread> threads;
  for (int thread = 0; thread < ThreadCount; ++thread)
    threads.emplace_back([&, thread] {
      while (!go.load()) std::this_thread::yield();
      work(thread);
    });
  go.store(true);
  for (std::thread& thread : threads) thread.join();
}

class LocaleDLLThreadTest : public LocaleDLLHostTest {
 protected:
  void SetUp() override {
    LocaleDLLHostTest::SetUp();
    Entries = ShippedEntries();
    ASSERT_GT(Entries.size(), 500u);
  }

  std::vector<TShippedEntry> Entries;
};

// Each lookup by text point moves the store's search cursor; interleaved walks must not see one
// another's cursor.
TEST_F(LocaleDLLThreadTest, LookupsByTextPointAllAnswerRight) {
  ASSERT_EQ(Functions.Initialize(), 1);
  std::atomic<int> wrong{0}, refused{0};
  ThreadsRun([&](int thread) {
    // Every thread walks all entries from its own starting point.
    for (std::size_t step = 0; step < Entries.size(); ++step) {
      const TShippedEntry& entry = Entries[(step + thread * Entries.size() / ThreadCount) % Entries.size()];
      const TAnswer answer = StringAsk(Functions.DataGet, entry, true);
      wrong += answer == TAnswer::Wrong;
      refused += answer == TAnswer::Refused;
    }
  });
  EXPECT_EQ(wrong.load(), 0);
  EXPECT_EQ(refused.load(), 0);
}

// The first string query reads the string data; threads that all make it at once must see it
// read once and complete. Each round starts from a fresh initialisation.
TEST_F(LocaleDLLThreadTest, FirstStringQueryLoadsOnceForAllThreads) {
  for (int round = 0; round < 20; ++round) {
    ASSERT_EQ(Functions.Initialize(), 1);
    std::atomic<int> wrong{0}, refused{0};
    ThreadsRun([&](int thread) {
      for (std::size_t index = thread; index < Entries.size(); index += 37) {
        const TAnswer answer = StringAsk(Functions.DataGet, Entries[index], index % 2 == 0);
        wrong += answer == TAnswer::Wrong;
        refused += answer == TAnswer::Refused;
      }
    });
    EXPECT_EQ(wrong.load(), 0) << "round " << round;
    EXPECT_EQ(refused.load(), 0) << "round " << round;
    ASSERT_EQ(Functions.UnInitialize(), 1);
  }
}

// One thread initialises and uninitialises over and over while the others query: a query answers
// right or returns 0, and the information queries write their record completely or not at all.
TEST_F(LocaleDLLThreadTest, QueriesRacingInitialiseAndUnInitialise) {
  std::atomic<bool> cycling{true};
  std::atomic<int> wrong{0}, answered{0};
  ThreadsRun([&](int thread) {
    if (thread == 0) {
      for (int cycle = 0; cycle < 300; ++cycle) {
        EXPECT_EQ(Functions.Initialize(), 1);
        std::this_thread::yield();
        EXPECT_EQ(Functions.UnInitialize(), 1);
      }
      cycling.store(false);
      return;
    }
    for (std::size_t step = 0; cycling.load(); ++step) {
      const TShippedEntry& entry = Entries[(step * 7 + thread) % Entries.size()];
      const TAnswer answer = StringAsk(Functions.DataGet, entry, step % 2 == 0);
      wrong += answer == TAnswer::Wrong;
      answered += answer == TAnswer::Right;

      TLocaleInfoNamesRecord names{};
      std::uint32_t errorCode = 7;
      if (LocaleDLLHostTest::Query(Functions.InfoGet, 0, HostAddressOf(&names), sizeof names, errorCode) == 1)
        wrong += !(names.ID == 1028 && names.NameOnEnglishSize == 38 && errorCode == 0);
      else
        wrong += !(names.ID == 0 && names.NameOnEnglishSize == 0 && errorCode == 7);
    }
  });
  EXPECT_EQ(wrong.load(), 0);
  // Not a figure to reach, only a sign that the queries met an initialised library at all.
  RecordProperty("StringsAnswered", answered.load());
}

}  // namespace
