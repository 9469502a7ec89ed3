// The platform seam on Windows: resources of our own module, user32's upper-casing, the ANSI code page.
#include "platform/Platform.h"

#include <windows.h>

#include <cstring>
#include <new>

namespace {

// The module that holds this code: the DLL in the product, the program itself when a test links
// the code statically. Never the host's executable.
HMODULE OwnModuleFind() {
  HMODULE module = nullptr;
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCWSTR>(&OwnModuleFind), &module);
  return module;
}

}  // namespace

std::optional<std::span<const std::uint8_t>> ResourceBytesFind(std::u16string_view name) {
  HMODULE module = OwnModuleFind();
  if (module == nullptr) return std::nullopt;
  // An empty name would read as a null pointer, which FindResourceW takes for no name at all.
  if (name.empty()) return std::nullopt;
  // Without memory for the terminated name there is no way to ask: the resource is not found.
  auto* zeroTerminated = static_cast<wchar_t*>(::operator new((name.size() + 1) * sizeof(wchar_t), std::nothrow));
  if (zeroTerminated == nullptr) return std::nullopt;
  std::memcpy(zeroTerminated, name.data(), name.size() * sizeof(wchar_t));
  zeroTerminated[name.size()] = 0;
  HRSRC info = FindResourceW(module, zeroTerminated, MAKEINTRESOURCEW(10));
  ::operator delete(zeroTerminated);
  if (info == nullptr) return std::nullopt;
  HGLOBAL loaded = LoadResource(module, info);
  if (loaded == nullptr) return std::nullopt;
  const void* bytes = LockResource(loaded);
  DWORD size = SizeofResource(module, info);
  if (bytes == nullptr && size != 0) return std::nullopt;
  return std::span<const std::uint8_t>(static_cast<const std::uint8_t*>(bytes), size);
}

void CodeUnitsUpperCase(char16_t* units, std::size_t count) {
  static_assert(sizeof(wchar_t) == sizeof(char16_t));
  // CharUpperBuffW takes a 32-bit count; larger buffers go in pieces.
  while (count > 0) {
    DWORD piece = count > 0x40000000u ? 0x40000000u : static_cast<DWORD>(count);
    CharUpperBuffW(reinterpret_cast<LPWSTR>(units), piece);
    units += piece;
    count -= piece;
  }
}

std::size_t AnsiTextConvert(std::u16string_view text, char* buffer, std::size_t capacity) {
  if (text.empty() || text.size() > 0x7FFFFFFFu) return 0;
  const auto* wide = reinterpret_cast<LPCWCH>(text.data());
  int length = static_cast<int>(text.size());
  int needed = WideCharToMultiByte(CP_ACP, 0, wide, length, nullptr, 0, nullptr, nullptr);
  if (needed <= 0) return 0;
  if (static_cast<std::size_t>(needed) > capacity) return static_cast<std::size_t>(needed);
  // A conversion that fails now gives the empty text rather than a buffer of unset bytes.
  return WideCharToMultiByte(CP_ACP, 0, wide, length, buffer, needed, nullptr, nullptr) == needed
             ? static_cast<std::size_t>(needed)
             : 0;
}
