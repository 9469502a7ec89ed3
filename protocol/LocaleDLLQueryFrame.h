// The frame that the three query exports share: its tests in their fixed order, the error code,
// and the guarantee that no error leaves an export.
#pragma once

#include <cstddef>
#include <cstdint>

#include "protocol/HostRecordAccess.h"

// A mode that a query defines and the smallest record that it accepts in that mode.
struct TLocaleDLLQueryMode {
  std::uint32_t Mode;
  std::uint32_t RecordSizeMin;
};

enum class TLocaleDLLErrorCodeWrite {
  OnSuccess,  // 0 is written at ErrorCode when the query succeeds
  Never       // the query has no use for ErrorCode
};

// Tests, in this order, that the library is initialised, that the mode at `Mode` is one of
// `modes`, that the record address in the cell at `RecordAddress` is not null and that the size
// at `RecordSize` is at least the mode's minimum; a failing test returns 0 having read no further
// argument and written nothing. Then `body(mode, record)` does the query's own work and returns
// false for a miss or when memory runs out, which gives 0. On success the error code is written
// as `errorCodeWrite` says and the result is 1.
template <std::size_t ModeCount, typename TBody>
std::int32_t LocaleDLLQueryRun(bool initialized, const TLocaleDLLQueryMode (&modes)[ModeCount],
                               TLocaleDLLErrorCodeWrite errorCodeWrite, const std::uint32_t* Mode,
                               const std::uint32_t* RecordAddress, const std::uint32_t* RecordSize,
                               std::uint32_t* ErrorCode, TBody&& body) {
  if (!initialized) return 0;
  const std::uint32_t mode = *Mode;
  const TLocaleDLLQueryMode* accepted = nullptr;
  for (const TLocaleDLLQueryMode& candidate : modes)
    if (candidate.Mode == mode) accepted = &candidate;
  if (accepted == nullptr) return 0;
  auto* record = static_cast<std::uint8_t*>(HostAddressToPointer(*RecordAddress));
  if (record == nullptr) return 0;
  if (*RecordSize < accepted->RecordSizeMin) return 0;
  if (!body(mode, record)) return 0;
  if (errorCodeWrite == TLocaleDLLErrorCodeWrite::OnSuccess) *ErrorCode = 0;
  return 1;
}
