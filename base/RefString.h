// The library's strings: immutable once shared, shared by reference count, and never raising an
// error. A copy only counts a reference, or copies a short string's units, so copying an entry or a
// record cannot run out of memory; only making a long string can, and that reports it by its result.
#pragma once

#include <atomic>
#include <compare>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

template <typename TUnit>
class TRefString {
  // Before a long string's units, in memory of its own.
  struct THeader {
    // 0 marks a literal in static storage, which is never freed.
    std::atomic<std::uint32_t> References;
  };
  // A string of up to InlineCapacity units keeps them in the string itself, as most interface
  // texts are: no memory of their own, and no visit to it when the text is copied out.
  static constexpr std::size_t InlineBytes = 16;
  static constexpr std::size_t InlineCapacity = InlineBytes / sizeof(TUnit) - 1;

 public:
  using TView = std::basic_string_view<TUnit>;

  // A text in static storage that strings share without memory of their own, so that defaults
  // cannot fail. Made by Literal; declare it constinit.
  template <std::size_t Size>
  struct TLiteral {
    constexpr TLiteral(const TUnit (&text)[Size]) : Header{{0}} {
      for (std::size_t index = 0; index < Size; ++index) Units[index] = text[index];
    }
    THeader Header;
    TUnit Units[Size] = {};
  };
  template <std::size_t Size>
  static constexpr TLiteral<Size> Literal(const TUnit (&text)[Size]) {
    return TLiteral<Size>(text);
  }
  template <std::size_t Size>
  TRefString(const TLiteral<Size>& literal) noexcept : Length(static_cast<std::uint32_t>(Size - 1)) {
    if (IsInline())
      std::memcpy(Storage.Inline, literal.Units, Size * sizeof(TUnit));
    else
      Storage.Block = const_cast<THeader*>(&literal.Header);
  }

  TRefString() noexcept = default;
  TRefString(const TRefString& other) noexcept : Length(other.Length), Storage(other.Storage) { Retain(); }
  TRefString(TRefString&& other) noexcept : Length(other.Length), Storage(other.Storage) { other.Reset(); }
  TRefString& operator=(const TRefString& other) noexcept {
    TRefString copy(other);
    Swap(copy);
    return *this;
  }
  TRefString& operator=(TRefString&& other) noexcept {
    TRefString taken(std::move(other));
    Swap(taken);
    return *this;
  }
  ~TRefString() { Release(); }

  // For tools and tests: these raise std::bad_alloc when memory runs out. They are not part of the
  // library's own code, which therefore cannot call them: a locale library would not link.
  TRefString(TView units);
  TRefString(const TUnit* units);
  TRefString(const std::basic_string<TUnit>& units);
  operator std::basic_string<TUnit>() const;

  // Replaces the string with a copy of `units`. False, with the string as it was, when memory
  // runs out.
  [[nodiscard]] bool Assign(TView units) noexcept;
  // Replaces the string with `count` units, followed by a terminating zero, that the caller fills
  // before copying or sharing the string; they hold no set value until then. Null, with the
  // string as it was, when memory runs out. A short string needs no memory.
  [[nodiscard]] TUnit* UnitsAllocate(std::size_t count) noexcept;
  // The units of a string that its creator has not yet shared, to change them in place; null for
  // the empty string and for a shared one.
  TUnit* UnitsWritable() noexcept;
  // Keeps the first `count` units of a string that is not shared; a larger count changes nothing.
  void Shorten(std::size_t count) noexcept;
  void Clear() noexcept {
    Release();
    Reset();
  }

  TView View() const noexcept { return TView(data(), size()); }
  operator TView() const noexcept { return View(); }
  // Zero-terminated, never null. A short string's units live in the string object itself: valid
  // while it lives, as with std::basic_string.
  const TUnit* data() const noexcept { return IsInline() ? Storage.Inline : Units(); }
  std::size_t size() const noexcept { return Length; }
  bool empty() const noexcept { return Length == 0; }
  const TUnit* begin() const noexcept { return data(); }
  const TUnit* end() const noexcept { return data() + size(); }
  TUnit operator[](std::size_t index) const noexcept { return data()[index]; }

  friend bool operator==(const TRefString& left, TView right) noexcept { return left.View() == right; }
  friend auto operator<=>(const TRefString& left, TView right) noexcept { return left.View() <=> right; }
  // Between two strings without a conversion, so that neither operand order is preferred; a
  // template, so that a literal still compares through the view.
  template <std::same_as<TRefString> TOther>
  friend bool operator==(const TRefString& left, const TOther& right) noexcept {
    return left.View() == right.View();
  }
  template <std::same_as<TRefString> TOther>
  friend auto operator<=>(const TRefString& left, const TOther& right) noexcept {
    return left.View() <=> right.View();
  }

 private:
  bool IsInline() const noexcept { return Length <= InlineCapacity; }
  TUnit* Units() const noexcept { return reinterpret_cast<TUnit*>(Storage.Block + 1); }
  void Retain() noexcept {
    // A literal's count stays 0; a shared block's count is at least 1 while this string holds it.
    if (!IsInline() && Storage.Block->References.load(std::memory_order_relaxed) != 0)
      Storage.Block->References.fetch_add(1, std::memory_order_relaxed);
  }
  void Release() noexcept;
  // The empty string, without releasing what the string held.
  void Reset() noexcept {
    Length = 0;
    Storage.Inline[0] = 0;
  }
  void Swap(TRefString& other) noexcept {
    std::swap(Length, other.Length);
    std::swap(Storage, other.Storage);
  }

  std::uint32_t Length = 0;
  union TStorage {
    THeader* Block;
    TUnit Inline[InlineBytes / sizeof(TUnit)] = {};
  } Storage;
};

extern template class TRefString<char16_t>;
extern template class TRefString<char>;

// UTF-16 text, as the data formats and the host records carry it.
using TUnicodeString = TRefString<char16_t>;
// Text in 8-bit units: the program codes and text in the ANSI code page.
using TAnsiString = TRefString<char>;
