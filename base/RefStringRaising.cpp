// The forms of the library's strings that raise std::bad_alloc, for tools and tests.
#include <new>

#include "base/RefString.h"

template <typename TUnit>
TRefString<TUnit>::TRefString(TView units) {
  // Assign builds its copy apart and swaps it in only on success, so on failure this string is
  // still empty and the throw leaves no block behind.
  if (!Assign(units)) throw std::bad_alloc();
}

// The view measures up to the first zero unit, so the pointer must not be null.
template <typename TUnit>
TRefString<TUnit>::TRefString(const TUnit* units) : TRefString(TView(units)) {}

template <typename TUnit>
TRefString<TUnit>::TRefString(const std::basic_string<TUnit>& units) : TRefString(TView(units)) {}

template <typename TUnit>
TRefString<TUnit>::operator std::basic_string<TUnit>() const {
  return std::basic_string<TUnit>(View());
}

// Named one by one because the class instantiation in RefString.cpp does not see these
// definitions; a new unit type needs its own four lines.
template TRefString<char16_t>::TRefString(std::u16string_view);
template TRefString<char16_t>::TRefString(const char16_t*);
template TRefString<char16_t>::TRefString(const std::u16string&);
template TRefString<char16_t>::operator std::u16string() const;
template TRefString<char>::TRefString(std::string_view);
template TRefString<char>::TRefString(const char*);
template TRefString<char>::TRefString(const std::string&);
template TRefString<char>::operator std::string() const;
