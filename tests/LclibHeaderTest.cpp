// The C header for hosts against the built library: each mode with its minimum record size is
// accepted and one byte less refused. The header checks its own layout where the compiler can.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "include/lclib.h"
#include "tests/support/LocaleDLLHost.h"

namespace {

TEST_F(LocaleDLLHostTest, LclibHeaderModesAndSizesAreTheLibrarys) {
  ASSERT_EQ(Functions.Initialize(), 1);
  const struct {
    TLocaleDLLQueryFunction Function;
    std::uint32_t Mode;
    std::uint32_t SizeMin;
  } queries[] = {
      {Functions.DataGet, LocaleDataMode, LocaleDataRecordSizeMin},
      {Functions.DLLInfoGet, LocaleDLLInfoMode, LocaleDLLInfoRecordSizeMin},
      {Functions.InfoGet, LocaleInfoNamesMode, LocaleInfoNamesRecordSizeMin},
      {Functions.InfoGet, LocaleInfoTranslatedByMode, LocaleInfoTranslatedByRecordSizeMin},
  };
  for (const auto& query : queries) {
    std::vector<std::uint8_t> record(256, 0);
    reinterpret_cast<TLocaleDataRecord*>(record.data())->ID = 331;  // a string the shipped data has
    std::uint32_t errorCode = 0;
    EXPECT_EQ(Query(query.Function, query.Mode, HostAddressOf(record.data()), query.SizeMin - 1, errorCode), 0)
        << query.Mode << "/" << query.SizeMin;
    EXPECT_EQ(Query(query.Function, query.Mode, HostAddressOf(record.data()), query.SizeMin, errorCode), 1)
        << query.Mode << "/" << query.SizeMin;
  }
}

}  // namespace
