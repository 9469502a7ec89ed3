// The platform seam on Windows: resources of our own module, user32's upper-casing, the ANSI code page.
#include "platform/Platform.h"

#include <windows.h>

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

std::optional<std::span<const std::uint8_t>> ResourceBytesFind(const std::u16string& name) {
  HMODULE module = OwnModuleFind();
  if (module == nullptr) return std::nullopt;
  // An empty name would read as a null pointer, which FindResourceW takes for no name at all.
  if (name.empty()) return std::nullopt;
  std::wstring zeroTerminated(name.begin(), name.end());
  HRSRC info = FindResourceW(module, zeroTerminated.c_str(), MAKEINTRESOURCEW(10));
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

std::string AnsiTextConvert(const std::u16string& text) {
  if (text.empty()) return {};
  const auto* wide = reinterpret_cast<LPCWCH>(text.data());
  int length = static_cast<int>(text.size());
  int needed = WideCharToMultiByte(CP_ACP, 0, wide, length, nullptr, 0, nullptr, nullptr);
  if (needed <= 0) return {};
  std::string converted(static_cast<std::size_t>(needed), '\0');
  WideCharToMultiByte(CP_ACP, 0, wide, length, converted.data(), needed, nullptr, nullptr);
  return converted;
}
