// The C header for hosts against the library: the same records field for field, and modes and
// minimum sizes that the built library accepts exactly.
#include <gtest/gtest.h>

#include <cstddef>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "protocol/LocaleDLLProtocolV2Headers.h"
#include "tests/support/LclibHeaderLayout.h"
#include "tests/support/LocaleDLLHost.h"

namespace {

#define LCLIB_FIELD(record, field)                                         \
  {                                                                        \
#record "." #field, { offsetof(record, field), sizeof(record::field) } \
  }
#define LCLIB_RECORD(record)       \
  {                                \
#record, { 0, sizeof(record) } \
  }

// The library's own view of the same records.
const std::map<std::string, std::pair<std::size_t, std::size_t>> LibraryLayout = {
#include "tests/support/LclibRecordFields.inc"
};

TEST(LclibHeaderTest, RecordsMatchTheLibrarysFieldForField) {
  std::map<std::string, std::pair<std::size_t, std::size_t>> headerLayout;
  for (unsigned index = 0; index < LclibHeaderLayoutCount; ++index)
    headerLayout[LclibHeaderLayout[index].Name] = {LclibHeaderLayout[index].Offset, LclibHeaderLayout[index].Size};
  EXPECT_EQ(headerLayout, LibraryLayout);
}

// Each of the header's modes with its minimum size is accepted, one byte less is refused.
TEST_F(LocaleDLLHostTest, LclibHeaderModesAndSizesAreTheLibrarys) {
  ASSERT_EQ(Functions.Initialize(), 1);
  const TLocaleDLLQueryFunction functions[4] = {Functions.DataGet, Functions.DLLInfoGet, Functions.InfoGet,
                                                Functions.InfoGet};
  const std::uint32_t librarySizes[4] = {LocaleDataRecordSizeMin, LocaleDLLInfoRecordSizeMin,
                                         LocaleInfoNamesRecordSizeMin, LocaleInfoTranslatedByRecordSizeMin};
  for (int query = 0; query < 4; ++query) {
    EXPECT_EQ(LclibHeaderSizesMin[query], librarySizes[query]) << query;
    std::vector<std::uint8_t> record(256, 0);
    TLocaleDataRecord* data = reinterpret_cast<TLocaleDataRecord*>(record.data());
    if (query == 0) data->ID = 331;  // a string the shipped data has
    std::uint32_t errorCode = 0;
    const std::uint32_t size = LclibHeaderSizesMin[query];
    EXPECT_EQ(Query(functions[query], LclibHeaderModes[query], HostAddressOf(record.data()), size - 1, errorCode), 0)
        << query;
    EXPECT_EQ(Query(functions[query], LclibHeaderModes[query], HostAddressOf(record.data()), size, errorCode), 1)
        << query;
  }
}

}  // namespace
