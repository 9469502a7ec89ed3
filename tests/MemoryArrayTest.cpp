// The growable array of the base module: growth that never wraps, and exhausted memory as a result.
#include "base/MemoryArray.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "tests/support/AllocationFailure.h"

namespace {

// Checks that the next capacity of a growing array is clamped to a limit, and that a refused
// allocation comes back as false with the stored items unchanged.
constexpr std::size_t SizeMax = std::numeric_limits<std::size_t>::max();

TEST(MemoryArrayTest, GrowthDoublesUpToTheLimitAndNeverWraps) {
  const struct {
    const char* reason;
    std::size_t capacity;
    std::size_t limit;
    std::size_t next;
  } rows[] = {
      {"an empty array starts with room for 16", 0, SizeMax, 16},
      {"a full one doubles", 16, SizeMax, 32},
      {"a limit below the first room", 0, 10, 10},
      {"doubling would pass the limit: the limit", SizeMax / 2 + 1, SizeMax, SizeMax},
      {"past 2 GiB of 1-byte items, where doubling wrapped to 0", std::size_t{1} << 31, SizeMax, SizeMax},
      {"at the limit: no more room", SizeMax, SizeMax, 0},
      {"the limit of 8-byte items", SizeMax / 8, SizeMax / 8, 0},
  };
  // A next capacity of 0 means the array is full at its limit, so a caller has to treat it as a
  // refusal and not as a size.
  for (const auto& row : rows) EXPECT_EQ(MemoryArrayCapacityNext(row.capacity, row.limit), row.next) << row.reason;
}

TEST(MemoryArrayTest, AppendAndInsertKeepTheArrayWhenMemoryRunsOut) {
  TMemoryArray<std::uint32_t> array;
  // Sixteen items fill the first room, so the next item needs an allocation.
  for (std::uint32_t value = 0; value < 16; ++value) ASSERT_TRUE(array.Append(value));
  AllocationFailureArm(0, TAllocationFailure::FromThenOn);
  const bool appended = array.Append(16);
  const bool inserted = array.Insert(0, 99);
  // Disarmed before the checks, because reporting a failed check allocates too.
  AllocationFailureDisarm();
  EXPECT_FALSE(appended);
  EXPECT_FALSE(inserted);
  ASSERT_EQ(array.Size(), 16u);
  for (std::uint32_t value = 0; value < 16; ++value) EXPECT_EQ(array[value], value);
}

TEST(MemoryArrayTest, ReserveRefusesASizeThatWouldWrap) {
  TMemoryArray<std::uint64_t> array;
  // One item more than fits: times 8 bytes, this count wraps to exactly 0.
  EXPECT_FALSE(array.Reserve(SizeMax / 8 + 1));
  EXPECT_TRUE(array.Empty());
}

}  // namespace
