// The Windows files' one conversion of a UTF-8 path into the UTF-16 that Windows' wide functions take.
#pragma once

#include <windows.h>

#include <string>

// Empty when `pathUtf8` is not UTF-8, which no wide function then finds.
inline std::wstring PathWide(const std::string& pathUtf8) {
  const int length = MultiByteToWideChar(CP_UTF8, 0, pathUtf8.c_str(), -1, nullptr, 0);
  if (length <= 0) return std::wstring();
  std::wstring path(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, pathUtf8.c_str(), -1, path.data(), length);
  path.resize(static_cast<std::size_t>(length - 1));
  return path;
}
