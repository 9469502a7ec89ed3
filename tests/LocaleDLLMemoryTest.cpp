// Memory running out inside the exports: the library returns 0 and is left not initialised, with
// nothing half built. Linux only: there the library takes operator new from the process, so the
// test host can make it fail; the DLL carries its own run-time library.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "LocaleDLLHost.h"
#include "protocol/LocaleDLLProtocolV2Headers.h"

namespace {

// Allocations left before the next one fails; negative means never fail.
int AllocationsBeforeFailure = -1;

}  // namespace

void* operator new(std::size_t size) {
  if (AllocationsBeforeFailure == 0) throw std::bad_alloc();
  if (AllocationsBeforeFailure > 0) --AllocationsBeforeFailure;
  if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
  throw std::bad_alloc();
}

// The replaced operator new takes its memory from malloc, so free is its matching release.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }

namespace {

std::int32_t WithAllocationsFailingAfter(int allowed, TLocaleDLLLifecycleFunction function) {
  AllocationsBeforeFailure = allowed;
  const std::int32_t result = function();
  AllocationsBeforeFailure = -1;
  return result;
}

TEST_F(LocaleDLLHostTest, InitialiseThatRunsOutOfMemoryLeavesTheLibraryNotInitialised) {
  int allowed = 0;
  for (; WithAllocationsFailingAfter(allowed, Functions.Initialize) == 0; ++allowed) {
    ASSERT_LT(allowed, 10000) << "initialisation never succeeds";
    EXPECT_EQ(Functions.UnInitialize(), 0) << "half initialised after " << allowed << " allocations";
    TLocaleDataRecord record{};
    record.ID = 331;
    std::uint32_t errorCode = 0;
    EXPECT_EQ(Query(Functions.DataGet, 0, HostAddress(&record), sizeof record, errorCode), 0) << allowed;
  }
  EXPECT_GT(allowed, 0) << "initialisation allocated nothing";
  EXPECT_EQ(Functions.UnInitialize(), 1);
}

std::int32_t StringQuery331(TLocaleDLLQueryFunction function) {
  TLocaleDataRecord record{};
  record.ID = 331;
  std::uint32_t errorCode = 0;
  return LocaleDLLHostTest::Query(function, 0, HostAddress(&record), sizeof record, errorCode);
}

TEST_F(LocaleDLLHostTest, AStringDataLoadThatRunsOutOfMemoryIsNotTriedAgainUntilTheNextInitialisation) {
  ASSERT_EQ(Functions.Initialize(), 1);
  AllocationsBeforeFailure = 0;
  EXPECT_EQ(StringQuery331(Functions.DataGet), 0);
  AllocationsBeforeFailure = -1;
  EXPECT_EQ(StringQuery331(Functions.DataGet), 0);
  ASSERT_EQ(Functions.UnInitialize(), 1);
  ASSERT_EQ(Functions.Initialize(), 1);
  EXPECT_EQ(StringQuery331(Functions.DataGet), 1);
}

TEST_F(LocaleDLLHostTest, AStringLookupThatRunsOutOfMemoryReturns0AndWritesNothing) {
  ASSERT_EQ(Functions.Initialize(), 1);
  ASSERT_EQ(StringQuery331(Functions.DataGet), 1);  // the string data is loaded
  char16_t text[2] = {u'x', u'x'};
  for (int allowed = 0;; ++allowed) {
    ASSERT_LT(allowed, 1000) << "the lookup never succeeds";
    TLocaleDataRecord record{};
    record.ID = 331;
    record.TextSize = sizeof text;
    record.TextBuffer = HostAddress(text);
    std::uint32_t errorCode = 0;
    AllocationsBeforeFailure = allowed;
    const std::int32_t result = Query(Functions.DataGet, 0, HostAddress(&record), sizeof record, errorCode);
    AllocationsBeforeFailure = -1;
    if (result == 1) {
      EXPECT_EQ(text[0], u'\u78BA');
      break;
    }
    EXPECT_EQ(record.TextSize, sizeof text) << allowed;
    EXPECT_EQ(text[0], u'x') << allowed;
  }
}

}  // namespace
