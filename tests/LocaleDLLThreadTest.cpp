// The libraries called from several threads at once, as a host with worker threads calls them:
// every answer must be one that some serial order of the same calls gives, and queries that meet an
// initialised library must be answered. Each test runs against a library that answers from its
// index and against the same data without it, which the store answers. The host's records, buffers
// and text points lie below 4 GiB, so that their 32-bit addresses hold in a 64-bit build too.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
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
// Text points longer than this are answered under the lock, also by the index.
constexpr std::size_t LongTextPointUnits = 256;

struct TThreadLibrary {
  const char* Name;
  const char* Path;
  const char16_t* Data;  // the test's own copy of the library's string data
  bool LongTextPoints;   // it has text points longer than LongTextPointUnits
};

const TThreadLibrary ThreadLibraries[] = {
    {"Index0404", LCLIB_LIBRARY_PATH, u"DATA0404", false},
    {"Store0404", LCLIB_STORE_LIBRARY_PATH, u"DATA0404", false},
    {"IndexLarge", LCLIB_LARGE_LIBRARY_PATH, u"DATALARGE", true},
    {"StoreLarge", LCLIB_LARGE_STORE_LIBRARY_PATH, u"DATALARGE", true},
};

struct TShippedEntry {
  std::uint32_t ID;
  std::u16string TextPoint;
  std::u16string Text;
  TLocaleDLLAddress TextPointAddress = 0;  // the text point in the host's memory
};

// The string data as the test embeds it, without the entries whose text point another entry shares
// in any letter case, since a lookup by text point may answer either of those. Of a large data set
// every long text point and a share of the rest, so that a test takes seconds under the race
// detector too.
std::vector<TShippedEntry> ShippedEntries(const char16_t* data) {
  TResourceStream stream(data);
  std::map<std::u16string, std::vector<TShippedEntry>> byKey;
  (void)LocaleStringRecordsWalk(stream, [&](const TLocaleStringRecord& record) {
    std::u16string key = record.Entry.TextPoint;
    CodeUnitsUpperCase(key.data(), key.size());
    byKey[key].push_back({record.Entry.ID, record.Entry.TextPoint, record.Entry.Text});
    return true;
  });
  const std::size_t stride = byKey.size() / 600 + 1;
  std::vector<TShippedEntry> entries;
  std::size_t position = 0;
  for (const auto& [key, sharing] : byKey) {
    const bool taken = position++ % stride == 0 || key.size() > LongTextPointUnits;
    if (sharing.size() == 1 && !key.empty() && taken) entries.push_back(sharing.front());
  }
  return entries;
}

enum class TAnswer { Refused, Right, Wrong };

// One thread's record and text buffer.
class THostQuery {
 public:
  explicit THostQuery(std::size_t textBytesMax)
      : Record(sizeof(TLocaleDataRecord), 0), Text(textBytesMax + 2, 0), Names(sizeof(TLocaleInfoNamesRecord), 0) {}

  // A string asked for as a host asks: its size first, then into a buffer of that size. Either call
  // may be refused while another thread uninitialises; an answer, once given, must be the entry's,
  // with no byte written beyond it.
  TAnswer StringAsk(TLocaleDLLQueryFunction dataGet, const TShippedEntry& entry, bool byTextPoint) {
    TLocaleDataRecord record{};
    record.ID = byTextPoint ? 0 : entry.ID;
    record.TextPointSize = static_cast<std::uint32_t>(2 * entry.TextPoint.size());
    record.TextPointBuffer = entry.TextPointAddress;
    if (Ask(dataGet, record) != 1) return TAnswer::Refused;
    const std::uint32_t size = RecordRead().TextSize;
    if (size != 2 * entry.Text.size()) return TAnswer::Wrong;
    std::memset(Text.Data(), 0xEE, size + 2);
    record.TextSize = size;
    record.TextBuffer = Text.Address();
    if (Ask(dataGet, record) != 1) return TAnswer::Refused;
    const bool right = RecordRead().TextSize == size && std::memcmp(Text.Data(), entry.Text.data(), size) == 0 &&
                       Text.Untouched(size, size + 2, 0xEE);
    return right ? TAnswer::Right : TAnswer::Wrong;
  }

  // The locale's names, sizes only: written completely or not at all.
  TAnswer NamesAsk(TLocaleDLLQueryFunction infoGet) {
    std::memset(Names.Data(), 0, sizeof(TLocaleInfoNamesRecord));
    std::uint32_t errorCode = 7;
    const std::int32_t result =
        LocaleDLLHostTest::Query(infoGet, 0, Names.Address(), sizeof(TLocaleInfoNamesRecord), errorCode);
    TLocaleInfoNamesRecord names;
    std::memcpy(&names, Names.Data(), sizeof names);
    if (result != 1)
      return names.ID == 0 && names.NameOnEnglishSize == 0 && errorCode == 7 ? TAnswer::Refused : TAnswer::Wrong;
    return names.ID == 1028 && names.NameOnEnglishSize == 38 && errorCode == 0 ? TAnswer::Right : TAnswer::Wrong;
  }

 private:
  std::int32_t Ask(TLocaleDLLQueryFunction dataGet, const TLocaleDataRecord& record) {
    std::memcpy(Record.Data(), &record, sizeof record);
    std::uint32_t errorCode = 0;
    return LocaleDLLHostTest::Query(dataGet, 0, Record.Address(), sizeof record, errorCode);
  }
  TLocaleDataRecord RecordRead() const {
    TLocaleDataRecord record;
    std::memcpy(&record, Record.Data(), sizeof record);
    return record;
  }

  TGuardedBytes Record;
  TGuardedBytes Text;
  TGuardedBytes Names;
};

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

class LocaleDLLThreadTest : public LocaleDLLHostTest, public testing::WithParamInterface<TThreadLibrary> {
 protected:
  LocaleDLLThreadTest() : LocaleDLLHostTest(GetParam().Path) {}

  void SetUp() override {
    LocaleDLLHostTest::SetUp();
    Entries = ShippedEntries(GetParam().Data);
    ASSERT_GT(Entries.size(), 500u);
    std::size_t textPointBytes = 0;
    bool longTextPoints = false;
    for (const TShippedEntry& entry : Entries) {
      textPointBytes += 2 * entry.TextPoint.size();
      TextBytesMax = std::max(TextBytesMax, 2 * entry.Text.size());
      longTextPoints = longTextPoints || entry.TextPoint.size() > LongTextPointUnits;
    }
    ASSERT_EQ(longTextPoints, GetParam().LongTextPoints);
    TextPoints = std::make_unique<TGuardedBytes>(textPointBytes, 0);
    ASSERT_NE(TextPoints->Data(), nullptr);
    std::size_t offset = 0;
    for (TShippedEntry& entry : Entries) {
      std::memcpy(TextPoints->Data() + offset, entry.TextPoint.data(), 2 * entry.TextPoint.size());
      entry.TextPointAddress = HostAddressOf(TextPoints->Data() + offset);
      offset += 2 * entry.TextPoint.size();
    }
  }

  std::vector<TShippedEntry> Entries;
  std::size_t TextBytesMax = 0;
  std::unique_ptr<TGuardedBytes> TextPoints;
};

// Each lookup by text point moves the store's search cursor; interleaved walks must not see one
// another's cursor.
TEST_P(LocaleDLLThreadTest, LookupsByTextPointAllAnswerRight) {
  ASSERT_EQ(Functions.Initialize(), 1);
  std::atomic<int> wrong{0}, refused{0};
  ThreadsRun([&](int thread) {
    THostQuery host(TextBytesMax);
    // Every thread walks all entries from its own starting point.
    for (std::size_t step = 0; step < Entries.size(); ++step) {
      const TShippedEntry& entry = Entries[(step + thread * Entries.size() / ThreadCount) % Entries.size()];
      const TAnswer answer = host.StringAsk(Functions.DataGet, entry, true);
      wrong += answer == TAnswer::Wrong;
      refused += answer == TAnswer::Refused;
    }
  });
  EXPECT_EQ(wrong.load(), 0);
  EXPECT_EQ(refused.load(), 0);
}

// The first string query reads the string data or opens its index; threads that all make it at
// once must see that done once and complete. Each round starts from a fresh initialisation.
TEST_P(LocaleDLLThreadTest, FirstStringQueriesFromManyThreads) {
  for (int round = 0; round < 20; ++round) {
    ASSERT_EQ(Functions.Initialize(), 1);
    std::atomic<int> wrong{0}, refused{0};
    ThreadsRun([&](int thread) {
      THostQuery host(TextBytesMax);
      for (std::size_t index = thread; index < Entries.size(); index += 37) {
        const TAnswer answer = host.StringAsk(Functions.DataGet, Entries[index], index % 2 == 0);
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
// right or returns 0, and the information queries write their record completely or not at all. The
// cycles go on until every querying thread has had answers of both kinds, so that the test proves
// that queries racing the cycles are answered, not only that none is wrong.
TEST_P(LocaleDLLThreadTest, QueriesRacingInitialiseAndUnInitialise) {
  constexpr int CyclesMin = 300;
  constexpr int CyclesMax = 200000;
  std::atomic<bool> cycling{true};
  std::atomic<int> wrong{0}, answeringThreads{0}, cycles{0};
  ThreadsRun([&](int thread) {
    if (thread == 0) {
      for (int cycle = 0; cycle < CyclesMin || (answeringThreads.load() < ThreadCount - 1 && cycle < CyclesMax);
           ++cycle) {
        EXPECT_EQ(Functions.Initialize(), 1);
        std::this_thread::yield();
        EXPECT_EQ(Functions.UnInitialize(), 1);
        cycles.store(cycle + 1);
      }
      cycling.store(false);
      return;
    }
    THostQuery host(TextBytesMax);
    bool stringAnswered = false, namesAnswered = false;
    for (std::size_t step = 0; cycling.load(); ++step) {
      const TShippedEntry& entry = Entries[(step * 7 + thread) % Entries.size()];
      const TAnswer string = host.StringAsk(Functions.DataGet, entry, step % 2 == 0);
      const TAnswer names = host.NamesAsk(Functions.InfoGet);
      wrong += (string == TAnswer::Wrong) + (names == TAnswer::Wrong);
      const bool answeredBefore = stringAnswered && namesAnswered;
      stringAnswered = stringAnswered || string == TAnswer::Right;
      namesAnswered = namesAnswered || names == TAnswer::Right;
      if (!answeredBefore && stringAnswered && namesAnswered) ++answeringThreads;
    }
  });
  EXPECT_EQ(wrong.load(), 0);
  EXPECT_EQ(answeringThreads.load(), ThreadCount - 1) << "after " << cycles.load() << " cycles";
}

INSTANTIATE_TEST_SUITE_P(Libraries, LocaleDLLThreadTest, testing::ValuesIn(ThreadLibraries),
                         [](const testing::TestParamInfo<TThreadLibrary>& info) { return info.param.Name; });

}  // namespace
