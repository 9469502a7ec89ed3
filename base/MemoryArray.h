// A growable array of plain values whose growth reports exhausted memory by its result: the
// store's index, its node blocks and its load keep their tables in it.
#pragma once

#include <cstddef>
#include <cstring>
#include <limits>
#include <type_traits>
#include <utility>

#include "base/MemoryBlock.h"

// The room that a full array of `capacity` items grows to: twice as much, at most `limit` items, and
// 0 when it is at the limit already. Doubling in size_t would wrap past 2 GiB of 1-byte items.
constexpr std::size_t MemoryArrayCapacityNext(std::size_t capacity, std::size_t limit) noexcept {
  if (capacity >= limit) return 0;
  if (capacity == 0) return limit < 16 ? limit : 16;
  return capacity > limit / 2 ? limit : 2 * capacity;
}

template <typename T>
class TMemoryArray {
  static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

 public:
  TMemoryArray() = default;
  TMemoryArray(TMemoryArray&& other) noexcept
      : Items(std::exchange(other.Items, nullptr)),
        Count(std::exchange(other.Count, 0)),
        Capacity(std::exchange(other.Capacity, 0)) {}
  TMemoryArray& operator=(TMemoryArray&& other) noexcept {
    TMemoryArray taken(std::move(other));
    Swap(taken);
    return *this;
  }
  ~TMemoryArray() { MemoryBlockFree(Items); }

  // Room for `capacity` items in all; false, with the array as it was, when memory runs out.
  [[nodiscard]] bool Reserve(std::size_t capacity) noexcept {
    if (capacity <= Capacity) return true;
    if (capacity > std::numeric_limits<std::size_t>::max() / sizeof(T)) return false;
    T* grown = static_cast<T*>(MemoryBlockGet(capacity * sizeof(T)));
    if (grown == nullptr) return false;
    if (Count != 0) std::memcpy(static_cast<void*>(grown), Items, Count * sizeof(T));
    MemoryBlockFree(Items);
    Items = grown;
    Capacity = capacity;
    return true;
  }
  // `count` items, each `value`; false, with the array as it was, when memory runs out.
  [[nodiscard]] bool Assign(std::size_t count, const T& value) noexcept {
    TMemoryArray filled;
    if (!filled.Reserve(count)) return false;
    for (std::size_t index = 0; index < count; ++index) filled.Items[index] = value;
    filled.Count = count;
    Swap(filled);
    return true;
  }
  // `count` items: the first ones kept, new ones zero. False, with the array as it was, when memory
  // runs out.
  [[nodiscard]] bool Resize(std::size_t count) noexcept {
    if (!Reserve(count)) return false;
    if (count > Count) std::memset(static_cast<void*>(Items + Count), 0, (count - Count) * sizeof(T));
    Count = count;
    return true;
  }
  // Appends, doubling the room when it is full; false, with the array as it was, when memory runs out.
  [[nodiscard]] bool Append(const T& value) noexcept {
    if (!RoomForOne()) return false;
    Items[Count++] = value;
    return true;
  }
  // Inserts at `position` (at most Size()); false, with the array as it was, when memory runs out.
  [[nodiscard]] bool Insert(std::size_t position, const T& value) noexcept {
    if (!RoomForOne()) return false;
    std::memmove(static_cast<void*>(Items + position + 1), Items + position, (Count - position) * sizeof(T));
    Items[position] = value;
    ++Count;
    return true;
  }
  // Drops every item and frees the memory.
  void Clear() noexcept {
    TMemoryArray emptied;
    Swap(emptied);
  }
  void Swap(TMemoryArray& other) noexcept {
    std::swap(Items, other.Items);
    std::swap(Count, other.Count);
    std::swap(Capacity, other.Capacity);
  }

  std::size_t Size() const noexcept { return Count; }
  bool Empty() const noexcept { return Count == 0; }
  T& operator[](std::size_t index) noexcept { return Items[index]; }
  const T& operator[](std::size_t index) const noexcept { return Items[index]; }
  T& Back() noexcept { return Items[Count - 1]; }
  T* begin() noexcept { return Items; }
  T* end() noexcept { return Items + Count; }
  const T* begin() const noexcept { return Items; }
  const T* end() const noexcept { return Items + Count; }

 private:
  [[nodiscard]] bool RoomForOne() noexcept {
    if (Count < Capacity) return true;
    const std::size_t next = MemoryArrayCapacityNext(Capacity, std::numeric_limits<std::size_t>::max() / sizeof(T));
    return next != 0 && Reserve(next);
  }

  T* Items = nullptr;
  std::size_t Count = 0;
  std::size_t Capacity = 0;
};
