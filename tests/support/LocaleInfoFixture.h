// The locale description this library ships, as its 110 bytes of data.
#pragma once

#include <cstdint>
#include <vector>

#include "tests/support/ByteWriter.h"
#include "tests/support/RefStringPrint.h"

inline std::vector<std::uint8_t> LocaleInfoShippedBytes() {
  return TByteWriter()
      .UInt32Write(0x0404)
      .UInt32Write(0)
      .StringWrite(u"Traditional Chinese")
      .StringWrite(u"\u50B3\u7D71\u4E2D\u6587")
      .StringWrite(u"Chinese - Taiwan")
      .Bytes();
}
