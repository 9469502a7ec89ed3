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
    LCLIB_RECORD(TLocaleDataRecord),
    LCLIB_FIELD(TLocaleDataRecord, ID),
    LCLIB_FIELD(TLocaleDataRecord, TextPointSize),
    LCLIB_FIELD(TLocaleDataRecord, TextPointBuffer),
    LCLIB_FIELD(TLocaleDataRecord, TextSize),
    LCLIB_FIELD(TLocaleDataRecord, TextBuffer),
    LCLIB_FIELD(TLocaleDataRecord, Unused),
    LCLIB_RECORD(TLocaleDLLInfoRecord),
    LCLIB_FIELD(TLocaleDLLInfoRecord, QuorvaneProductCode),
    LCLIB_FIELD(TLocaleDLLInfoRecord, Gap12),
    LCLIB_FIELD(TLocaleDLLInfoRecord, QuorvaneProgramCode),
    LCLIB_FIELD(TLocaleDLLInfoRecord, Gap28),
    LCLIB_FIELD(TLocaleDLLInfoRecord, QuorvaneBinaryCode),
    LCLIB_FIELD(TLocaleDLLInfoRecord, Gap44),
    LCLIB_FIELD(TLocaleDLLInfoRecord, ProgramVersionMain),
    LCLIB_FIELD(TLocaleDLLInfoRecord, ProgramVersionSecond),
    LCLIB_FIELD(TLocaleDLLInfoRecord, ProgramVersionThird),
    LCLIB_FIELD(TLocaleDLLInfoRecord, ProgramVersionFourth),
    LCLIB_FIELD(TLocaleDLLInfoRecord, ProgramStatusSize),
    LCLIB_FIELD(TLocaleDLLInfoRecord, ProgramStatusBuffer),
    LCLIB_FIELD(TLocaleDLLInfoRecord, IngerearingRelease),
    LCLIB_FIELD(TLocaleDLLInfoRecord, Gap76),
    LCLIB_FIELD(TLocaleDLLInfoRecord, ProgramDate),
    LCLIB_FIELD(TLocaleDLLInfoRecord, Gap90),
    LCLIB_FIELD(TLocaleDLLInfoRecord, ManufactorNameSize),
    LCLIB_FIELD(TLocaleDLLInfoRecord, ManufactorNameBuffer),
    LCLIB_FIELD(TLocaleDLLInfoRecord, ProgramNameSize),
    LCLIB_FIELD(TLocaleDLLInfoRecord, ProgramNameBuffer),
    LCLIB_FIELD(TLocaleDLLInfoRecord, ProgramCodeNameSize),
    LCLIB_FIELD(TLocaleDLLInfoRecord, ProgramCodeNameBuffer),
    LCLIB_FIELD(TLocaleDLLInfoRecord, ProgramTypeSize),
    LCLIB_FIELD(TLocaleDLLInfoRecord, ProgramTypeBuffer),
    LCLIB_RECORD(TLocaleInfoNamesRecord),
    LCLIB_FIELD(TLocaleInfoNamesRecord, ID),
    LCLIB_FIELD(TLocaleInfoNamesRecord, NameOnEnglishSize),
    LCLIB_FIELD(TLocaleInfoNamesRecord, NameOnEnglishBuffer),
    LCLIB_FIELD(TLocaleInfoNamesRecord, NameOnLocalSize),
    LCLIB_FIELD(TLocaleInfoNamesRecord, NameOnLocalBuffer),
    LCLIB_FIELD(TLocaleInfoNamesRecord, MicrosoftNameSize),
    LCLIB_FIELD(TLocaleInfoNamesRecord, MicrosoftNameBuffer),
    LCLIB_FIELD(TLocaleInfoNamesRecord, Unused),
    LCLIB_RECORD(TLocaleInfoTranslatedByRecord),
    LCLIB_FIELD(TLocaleInfoTranslatedByRecord, TranslatedBy),
    LCLIB_FIELD(TLocaleInfoTranslatedByRecord, Unused),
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
