// The platform seam on Windows: resources of our own module, user32's upper-casing, the ANSI code page.
#include "platform/Platform.h"

#include <windows.h>

#include <atomic>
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

using TCharUpperBuffW = DWORD(WINAPI*)(LPWSTR, DWORD);

constinit std::atomic<TCharUpperBuffW> CharUpperBuffFound{nullptr};

// USER32's CharUpperBuffW, looked up on the first key that needs it rather than imported: a
// program without windows would otherwise pay USER32's start-up when it loads the library (25 ms
// under Wine, bench/README.md). USER32 is one of the system's known DLLs, so its name alone loads
// the system's copy, never a file beside the host. It stays loaded; threads that race here load it
// twice and find the same function. Null when the system has none.
TCharUpperBuffW CharUpperBuffFind() {
  TCharUpperBuffW function = CharUpperBuffFound.load(std::memory_order_acquire);
  if (function != nullptr) return function;
  HMODULE user32 = LoadLibraryW(L"user32.dll");
  if (user32 == nullptr) return nullptr;
  function = reinterpret_cast<TCharUpperBuffW>(reinterpret_cast<void*>(GetProcAddress(user32, "CharUpperBuffW")));
  CharUpperBuffFound.store(function, std::memory_order_release);
  return function;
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
  const TCharUpperBuffW charUpperBuff = CharUpperBuffFind();
  if (charUpperBuff == nullptr) {
    // Without USER32 only ASCII letters have a capital: a key that differs from its text point in
    // the case of another letter is then not found, and no other record is.
    for (std::size_t index = 0; index < count; ++index)
      if (units[index] >= u'a' && units[index] <= u'z') units[index] = static_cast<char16_t>(units[index] - 0x20);
    return;
  }
  // CharUpperBuffW takes a 32-bit count; larger buffers go in pieces.
  while (count > 0) {
    DWORD piece = count > 0x40000000u ? 0x40000000u : static_cast<DWORD>(count);
    charUpperBuff(reinterpret_cast<LPWSTR>(units), piece);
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
