// lclib.hpp: a header-only C++17 wrapper of a locale library (lc<code>.dll), protocol version 2.
//
// One lclib::Library is one loaded and initialised library: Open loads it by full path, checks the
// protocol version, finds the six exports and calls LocaleDLLInitialize; the destructor calls
// LocaleDLLUnInitialize and unloads it. It is move-only. Every text is fetched as the protocol
// wants it, its size asked first and then copied into a buffer of exactly that size, and arrives
// as std::u16string (std::wstring on Windows, too). Nothing in it throws; memory running out is
// left to the standard library, as for any std::string.
//
//   // The user's language among the libraries beside the executable (lclib_language.h's rule;
//   // compile lclib_language.c and lclib_load.c with the host for OpenPreferred):
//   lclib::Library library = lclib::Library::OpenPreferred();
//   if (!library) { /* library.ErrorText() says why; every text below is then the English */ }
//   std::u16string ok = library.TextOrEnglish(LclibString_About_OkButton);  // "確定", or "OK"
//   std::optional<std::u16string> same = library.TextByTextPoint("About - OK button");
//   std::u16string label = lclib::AcceleratorStrip(ok);
//
// No value means the library refused: no string has that identifier or text point, or the library
// is not open. A language's library that lacks a string never answers with the English text:
// TextOrEnglish gives the catalogue's English then.
//
// Threads: calls into one Library may come from several threads at once; the library serialises
// them itself. Only the thread that owns the Library closes, moves or destroys it, and only after
// every other thread has stopped using it: a library unloaded while another thread is inside a
// call crashes the host.
#ifndef LCLIB_HPP
#define LCLIB_HPP

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "lclib.h"
#include "lclib_language.h"

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#define LCLIB_HPP_LEAN_DEFINED
#endif
#include <windows.h>
#ifdef LCLIB_HPP_LEAN_DEFINED
#undef WIN32_LEAN_AND_MEAN
#undef LCLIB_HPP_LEAN_DEFINED
#endif
#else
#include <dlfcn.h>
#endif

#if !defined(__cplusplus) || __cplusplus < 201703L
#if !defined(_MSVC_LANG) || _MSVC_LANG < 201703L
#error "lclib.hpp needs C++17 or later"
#endif
#endif

namespace lclib {

// The identity of the program that the library belongs to (LocaleDLLInfoGet).
struct ProgramInfo {
  std::string ProductCode;  // the three 12-character codes, 8-bit
  std::string ProgramCode;
  std::string BinaryCode;
  std::uint32_t VersionMain = 0;
  std::uint32_t VersionSecond = 0;
  std::uint32_t VersionThird = 0;
  std::uint32_t VersionFourth = 0;
  bool EngineeringRelease = false;  // the record's IngerearingRelease
  std::string Date;                 // "MM/DD/YYYY"
  std::u16string Status;
  std::u16string Manufacturer;
  std::u16string Name;
  std::u16string CodeName;
  std::u16string Type;
};

// The language of the library (LocaleInfoGet, mode 0).
struct LocaleNames {
  std::uint32_t ID = 0;  // the Windows locale identifier, such as 1028 (0x0404)
  std::u16string NameOnEnglish;
  std::u16string NameOnLocal;
  std::u16string MicrosoftName;
};

// Why Open gave a library that is not open.
enum class OpenError {
  None,               // open
  NotLoaded,          // no such file, or not a library for this platform
  OtherProtocol,      // no LocaleDLLProtocolVersionGet, or it does not answer 2
  ExportMissing,      // protocol 2 but one of the five other exports is missing
  InitializeRefused,  // LocaleDLLInitialize returned 0 and the library does not answer: memory
                      // ran out (one that this process initialised already is shared)
  NotOpened           // a default-constructed or moved-from Library
};

// UTF-16 to UTF-8, an unpaired surrogate as U+FFFD.
inline std::string Utf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t index = 0; index < text.size(); ++index) {
    std::uint32_t unit = text[index];
    if (unit >= 0xD800 && unit < 0xDC00 && index + 1 < text.size() && text[index + 1] >= 0xDC00 &&
        text[index + 1] < 0xE000) {
      unit = 0x10000 + ((unit - 0xD800) << 10) + (text[index + 1] - 0xDC00);
      ++index;
    } else if (unit >= 0xD800 && unit < 0xE000) {
      unit = 0xFFFD;
    }
    if (unit < 0x80) {
      out += static_cast<char>(unit);
    } else if (unit < 0x800) {
      out += static_cast<char>(0xC0 | (unit >> 6));
      out += static_cast<char>(0x80 | (unit & 0x3F));
    } else if (unit < 0x10000) {
      out += static_cast<char>(0xE0 | (unit >> 12));
      out += static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (unit & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (unit >> 18));
      out += static_cast<char>(0x80 | ((unit >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (unit & 0x3F));
    }
  }
  return out;
}

// UTF-8 to UTF-16; a byte that does not belong to a sound sequence becomes U+FFFD.
inline std::u16string Utf16(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  std::size_t index = 0;
  while (index < text.size()) {
    const unsigned char lead = static_cast<unsigned char>(text[index]);
    std::size_t length = lead < 0x80                   ? 1
                         : lead >= 0xC2 && lead < 0xE0 ? 2
                         : lead >= 0xE0 && lead < 0xF0 ? 3
                         : lead >= 0xF0 && lead < 0xF5 ? 4
                                                       : 0;
    std::uint32_t point = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
    bool sound = length != 0 && index + length <= text.size();
    for (std::size_t next = 1; sound && next < length; ++next) {
      const unsigned char trail = static_cast<unsigned char>(text[index + next]);
      sound = (trail & 0xC0) == 0x80;
      point = (point << 6) | (trail & 0x3F);
    }
    sound = sound && !(length == 3 && (point < 0x800 || (point >= 0xD800 && point < 0xE000))) &&
            !(length == 4 && (point < 0x10000 || point > 0x10FFFF));
    if (!sound) {
      out += u'\uFFFD';
      ++index;
      continue;
    }
    if (point >= 0x10000) {
      out += static_cast<char16_t>(0xD800 + ((point - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + ((point - 0x10000) & 0x3FF));
    } else {
      out += static_cast<char16_t>(point);
    }
    index += length;
  }
  return out;
}

#ifdef __cpp_lib_char8_t
// The same for the UTF-8 texts of C++20 (u8"...").
inline std::u16string Utf16(std::u8string_view text) {
  return Utf16(std::string_view(reinterpret_cast<const char*>(text.data()), text.size()));
}
#endif

#ifdef _WIN32
// On Windows, wchar_t is a UTF-16 code unit.
inline std::wstring Wide(std::u16string_view text) { return std::wstring(text.begin(), text.end()); }
#endif

// `text` with %1 to %9 replaced by the arguments in that order and %% by %. A placeholder without
// its argument and any other % (the %s and %d of texts that go to printf) stay as they are; the
// arguments are not searched for placeholders.
inline std::u16string Format(std::u16string_view text, const std::u16string_view* arguments, std::size_t count) {
  std::u16string out;
  out.reserve(text.size());
  for (std::size_t index = 0; index < text.size(); ++index) {
    const char16_t next = index + 1 < text.size() ? text[index + 1] : u'\0';
    if (text[index] == u'%' && next == u'%') {
      out += u'%';
      ++index;
    } else if (text[index] == u'%' && next >= u'1' && next <= u'9' && static_cast<std::size_t>(next - u'1') < count) {
      out += arguments[next - u'1'];
      ++index;
    } else {
      out += text[index];
    }
  }
  return out;
}
inline std::u16string Format(std::u16string_view text, std::initializer_list<std::u16string_view> arguments) {
  return Format(text, arguments.begin(), arguments.size());
}

// `text` as a label without a keyboard cue shows it: "&&" becomes "&", "&X" becomes "X", and an
// accelerator in parentheses, as East Asian texts write it ("另存新檔(&A)"), goes whole.
inline std::u16string AcceleratorStrip(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (std::size_t index = 0; index < text.size(); ++index) {
    if (text.compare(index, 2, u"(&") == 0 && index + 3 < text.size() && text[index + 2] != u'&' &&
        text[index + 3] == u')') {
      index += 3;
    } else if (text[index] == u'&') {
      if (index + 1 < text.size() && text[index + 1] == u'&') out += u'&';
      if (index + 1 < text.size()) ++index;
      if (text[index] != u'&') out += text[index];
    } else {
      out += text[index];
    }
  }
  return out;
}

class Library {
 public:
  Library() = default;
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;
  Library(Library&& other) noexcept { Take(other); }
  Library& operator=(Library&& other) noexcept {
    if (this != &other) {
      Close();
      Take(other);
    }
    return *this;
  }
  ~Library() { Close(); }

  // Loads the library at `path` (UTF-8), checks its protocol version and initialises it. A null
  // `path` is NotLoaded.
  static Library Open(const char* path) {
    if (path == nullptr) return Failed(OpenError::NotLoaded, "no file name");
#ifdef _WIN32
    const std::u16string wide = Utf16(path);
    return Open(std::wstring(wide.begin(), wide.end()).c_str());
#else
    Library library;
    library.module_ = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (library.module_ == nullptr) {
      const char* text = dlerror();
      return Failed(OpenError::NotLoaded, text != nullptr ? text : "dlopen failed");
    }
    library.Connect();
    return library;
#endif
  }
  static Library Open(const std::string& path) { return Open(path.c_str()); }
#ifdef __cpp_lib_char8_t
  static Library Open(std::u8string_view path) {
    return Open(std::string(reinterpret_cast<const char*>(path.data()), path.size()));
  }
#endif
#ifdef _WIN32
  static Library Open(const wchar_t* path) {
    if (path == nullptr) return Failed(OpenError::NotLoaded, "no file name");
    Library library;
    library.module_ = reinterpret_cast<void*>(LoadLibraryW(path));
    if (library.module_ == nullptr)
      return Failed(OpenError::NotLoaded, "LoadLibraryW failed with Windows error " + std::to_string(GetLastError()));
    library.Connect();
    return library;
  }
#endif

  // Picks among the libraries beside the executable for `preferred` (BCP 47 tags or identifiers;
  // the user's preferred languages when empty) by the kit's rule, opens the pick by full path and
  // confirms that it reports the identifier its file name promises; a pick that fails is dropped
  // and the next one tried. A language that this process has open already through it (or C's
  // LclibLanguageOpen) is the same library, counted: the last Close uninitialises and unloads it.
  // Not open when none is left, and ErrorText() then says why (LclibLanguageOpenReport). Compile
  // lclib_language.c and lclib_load.c with the host to use it.
  static Library OpenPreferred(const std::vector<std::string>& preferred = {}) {
    std::vector<const char*> tags;
    for (const std::string& tag : preferred) tags.push_back(tag.c_str());
    TLclibFunctions functions;
    if (LclibLanguageOpen(preferred.empty() ? nullptr : tags.data(), tags.size(), &functions) == 0)
      return Failed(OpenError::NotLoaded, LclibLanguageOpenReport());
    Library library;
    library.module_ = functions.Library;
    library.initialize_ = functions.Initialize;
    library.unInitialize_ = functions.UnInitialize;
    library.dllInfoGet_ = functions.DLLInfoGet;
    library.infoGet_ = functions.InfoGet;
    library.dataGet_ = functions.DataGet;
    library.protocolVersionGet_ = functions.ProtocolVersionGet;
    // Taken by address here alone, so that a host without the C files still links Close.
    library.sharedClose_ = &LclibLanguageClose;
    library.error_ = OpenError::None;
    return library;
  }

  // Uninitialises and unloads; the Library is then not open. Open libraries close by themselves.
  void Close() noexcept {
    if (module_ == nullptr) return;
    if (error_ == OpenError::None && sharedClose_ == nullptr) {
      std::vector<OpenLibrary>& open = OpenLibraries();
      for (std::size_t index = 0; index < open.size(); ++index) {
        if (open[index].Module != module_) continue;
        if (--open[index].Opens == 0) {
          if (open[index].Owned) unInitialize_();
          open.erase(open.begin() + static_cast<std::ptrdiff_t>(index));
        }
        break;
      }
      Unload(OpenError::NotOpened, "closed");
      return;
    }
    if (sharedClose_ != nullptr) {
      TLclibFunctions functions = {module_, protocolVersionGet_, initialize_, unInitialize_, dllInfoGet_, infoGet_,
                                   dataGet_};
      sharedClose_(&functions);
      sharedClose_ = nullptr;
      module_ = nullptr;
      error_ = OpenError::NotOpened;
      errorText_ = "closed";
      return;
    }
    if (error_ == OpenError::None) unInitialize_();
    Unload(OpenError::NotOpened, "closed");
  }

  bool IsOpen() const noexcept { return error_ == OpenError::None; }
  explicit operator bool() const noexcept { return IsOpen(); }
  OpenError Error() const noexcept { return error_; }
  const std::string& ErrorText() const noexcept { return errorText_; }

  // One string by its identifier (not 0). The identifier alone is looked up.
  std::optional<std::u16string> TextById(std::uint32_t id) const { return Text(id, std::u16string_view()); }
  // One string by its text point, the English text that names its place; letter case is ignored.
  std::optional<std::u16string> TextByTextPoint(std::u16string_view textPoint) const { return Text(0, textPoint); }
  std::optional<std::u16string> TextByTextPoint(std::string_view utf8TextPoint) const {
    return Text(0, Utf16(utf8TextPoint));
  }
  // A null `utf8TextPoint` finds nothing.
  std::optional<std::u16string> TextByTextPoint(const char* utf8TextPoint) const {
    if (utf8TextPoint == nullptr) return std::nullopt;
    return TextByTextPoint(std::string_view(utf8TextPoint));
  }
#ifdef __cpp_lib_char8_t
  std::optional<std::u16string> TextByTextPoint(std::u8string_view utf8TextPoint) const {
    return Text(0, Utf16(utf8TextPoint));
  }
#endif
  // The text of catalogue string `name` (lclib_strings.h), or its English text when the library
  // lacks it or is not open. An empty translation is an answer, not a miss.
  std::u16string TextOrEnglish(const TLclibStringName& name) const {
    std::optional<std::u16string> text = TextById(name.ID);
    return text ? *std::move(text) : Utf16(name.English != nullptr ? name.English : "");
  }
  // The protocol's own form: an identifier that is not 0 wins, 0 looks the text point up.
  std::optional<std::u16string> Text(std::uint32_t id, std::u16string_view textPoint) const {
    if (!IsOpen()) return std::nullopt;
    TLocaleDataRecord record{};
    record.ID = id;
    record.TextPointSize = textPoint.size() * 2;  // size_t is 32 bits: the header refuses 64
    record.TextPointBuffer = Address(textPoint.data());
    std::u16string text;
    // Size first; again only if the text grew in between, which no library does.
    for (int attempt = 0; attempt < 4; ++attempt) {
      record.TextSize = text.size() * 2;
      record.TextBuffer = text.empty() ? 0 : Address(text.data());
      if (Query(dataGet_, LocaleDataMode, &record, sizeof record) != 1) return std::nullopt;
      if (record.TextSize <= text.size() * 2 && (record.TextBuffer != 0 || record.TextSize == 0)) {
        text.resize(record.TextSize / 2);
        return text;
      }
      text.assign(record.TextSize / 2, u'\0');
    }
    return std::nullopt;
  }
#ifdef _WIN32
  std::optional<std::wstring> WideTextById(std::uint32_t id) const { return WideOf(TextById(id)); }
  std::wstring WideTextOrEnglish(const TLclibStringName& name) const { return Wide(TextOrEnglish(name)); }
  std::optional<std::wstring> WideTextByTextPoint(std::wstring_view textPoint) const {
    return WideOf(Text(0, std::u16string(textPoint.begin(), textPoint.end())));
  }
#endif

  // The program identity (LocaleDLLInfoGet).
  std::optional<ProgramInfo> Program() const {
    if (!IsOpen()) return std::nullopt;
    TLocaleDLLInfoRecord record{};
    ProgramInfo info;
    std::u16string* texts[] = {&info.Status, &info.Manufacturer, &info.Name, &info.CodeName, &info.Type};
    TLocaleDLLUInt32* sizes[] = {&record.ProgramStatusSize, &record.ManufactorNameSize, &record.ProgramNameSize,
                                 &record.ProgramCodeNameSize, &record.ProgramTypeSize};
    TLocaleDLLAddress* buffers[] = {&record.ProgramStatusBuffer, &record.ManufactorNameBuffer,
                                    &record.ProgramNameBuffer, &record.ProgramCodeNameBuffer,
                                    &record.ProgramTypeBuffer};
    if (!TextsFetch(dllInfoGet_, LocaleDLLInfoMode, &record, sizeof record, texts, sizes, buffers, 5))
      return std::nullopt;
    info.ProductCode = Fixed(record.QuorvaneProductCode, sizeof record.QuorvaneProductCode);
    info.ProgramCode = Fixed(record.QuorvaneProgramCode, sizeof record.QuorvaneProgramCode);
    info.BinaryCode = Fixed(record.QuorvaneBinaryCode, sizeof record.QuorvaneBinaryCode);
    info.VersionMain = record.ProgramVersionMain;
    info.VersionSecond = record.ProgramVersionSecond;
    info.VersionThird = record.ProgramVersionThird;
    info.VersionFourth = record.ProgramVersionFourth;
    info.EngineeringRelease = record.IngerearingRelease != 0;
    info.Date = Fixed(record.ProgramDate, sizeof record.ProgramDate);
    return info;
  }

  // The language (LocaleInfoGet, mode 0).
  std::optional<LocaleNames> Locale() const {
    if (!IsOpen()) return std::nullopt;
    TLocaleInfoNamesRecord record{};
    LocaleNames names;
    std::u16string* texts[] = {&names.NameOnEnglish, &names.NameOnLocal, &names.MicrosoftName};
    TLocaleDLLUInt32* sizes[] = {&record.NameOnEnglishSize, &record.NameOnLocalSize, &record.MicrosoftNameSize};
    TLocaleDLLAddress* buffers[] = {&record.NameOnEnglishBuffer, &record.NameOnLocalBuffer,
                                    &record.MicrosoftNameBuffer};
    if (!TextsFetch(infoGet_, LocaleInfoNamesMode, &record, sizeof record, texts, sizes, buffers, 3))
      return std::nullopt;
    names.ID = record.ID;
    return names;
  }

  // The translator code (LocaleInfoGet, mode 1): 2 for every library of this protocol.
  std::optional<std::uint32_t> TranslatedBy() const {
    if (!IsOpen()) return std::nullopt;
    TLocaleInfoTranslatedByRecord record{};
    if (Query(infoGet_, LocaleInfoTranslatedByMode, &record, sizeof record) != 1) return std::nullopt;
    return record.TranslatedBy;
  }

 private:
  static Library Failed(OpenError error, std::string text) {
    Library library;
    library.error_ = error;
    library.errorText_ = std::move(text);
    return library;
  }

  void* Symbol(const char* name) const {
#ifdef _WIN32
    FARPROC symbol = GetProcAddress(reinterpret_cast<HMODULE>(module_), name);
    void* address;
    std::memcpy(&address, &symbol, sizeof address);
    return address;
#else
    return dlsym(module_, name);
#endif
  }
  template <typename TFunction>
  TFunction Find(const char* name) const {
    void* symbol = Symbol(name);
    TFunction function;
    static_assert(sizeof function == sizeof symbol, "a 32-bit host");
    std::memcpy(&function, &symbol, sizeof function);
    return function;
  }

  // Checks the version, finds the exports and initialises; on failure unloads and says why.
  void Connect() {
    const auto versionGet = Find<TLocaleDLLLifecycleFunction>("LocaleDLLProtocolVersionGet");
    if (versionGet == nullptr || versionGet() != LocaleDLLProtocolVersion) {
      Unload(OpenError::OtherProtocol, "the library does not speak protocol version 2");
      return;
    }
    initialize_ = Find<TLocaleDLLLifecycleFunction>("LocaleDLLInitialize");
    unInitialize_ = Find<TLocaleDLLLifecycleFunction>("LocaleDLLUnInitialize");
    dllInfoGet_ = Find<TLocaleDLLQueryFunction>("LocaleDLLInfoGet");
    infoGet_ = Find<TLocaleDLLQueryFunction>("LocaleInfoGet");
    dataGet_ = Find<TLocaleDLLQueryFunction>("LocaleDataGet");
    if (initialize_ == nullptr || unInitialize_ == nullptr || dllInfoGet_ == nullptr || infoGet_ == nullptr ||
        dataGet_ == nullptr) {
      Unload(OpenError::ExportMissing, "the library lacks an export of protocol version 2");
      return;
    }
    // The module's own count went up with the load; Close gives it back.
    std::vector<OpenLibrary>& open = OpenLibraries();
    bool shared = false;
    for (OpenLibrary& library : open)
      if (library.Module == module_) {
        ++library.Opens;
        shared = true;
      }
    if (!shared) {
      const bool owned = initialize_() == 1;
      TLocaleInfoNamesRecord record{};
      if (!owned && Query(infoGet_, LocaleInfoNamesMode, &record, sizeof record) != 1) {
        Unload(OpenError::InitializeRefused, "LocaleDLLInitialize returned 0");
        return;
      }
      open.push_back({module_, 1, owned});
    }
    error_ = OpenError::None;
    errorText_.clear();
  }

  void Unload(OpenError error, const char* text) {
#ifdef _WIN32
    FreeLibrary(reinterpret_cast<HMODULE>(module_));
#else
    dlclose(module_);
#endif
    module_ = nullptr;
    error_ = error;
    errorText_ = text;
  }

  void Take(Library& other) noexcept {
    module_ = std::exchange(other.module_, nullptr);
    error_ = std::exchange(other.error_, OpenError::NotOpened);
    errorText_ = std::move(other.errorText_);
    initialize_ = other.initialize_;
    unInitialize_ = other.unInitialize_;
    dllInfoGet_ = other.dllInfoGet_;
    infoGet_ = other.infoGet_;
    dataGet_ = other.dataGet_;
    protocolVersionGet_ = other.protocolVersionGet_;
    sharedClose_ = std::exchange(other.sharedClose_, nullptr);
  }

  static TLocaleDLLAddress Address(const void* pointer) { return reinterpret_cast<std::uintptr_t>(pointer); }

  static TLocaleDLLInt32 Query(TLocaleDLLQueryFunction function, TLocaleDLLUInt32 mode, void* record,
                               TLocaleDLLUInt32 size) {
    const TLocaleDLLAddress address = Address(record);
    TLocaleDLLUInt32 errorCode = 0;
    return function(&mode, &address, &size, &errorCode);
  }

  // Every pair asked with capacity 0, then given a buffer of the size reported: each pair stands
  // alone, so one call tells all sizes.
  template <typename TRecord>
  static bool TextsFetch(TLocaleDLLQueryFunction function, TLocaleDLLUInt32 mode, TRecord* record,
                         TLocaleDLLUInt32 size, std::u16string* const* texts, TLocaleDLLUInt32* const* sizes,
                         TLocaleDLLAddress* const* buffers, int count) {
    for (int attempt = 0; attempt < 4; ++attempt) {
      for (int index = 0; index < count; ++index) {
        *sizes[index] = texts[index]->size() * 2;
        *buffers[index] = texts[index]->empty() ? 0 : Address(texts[index]->data());
      }
      if (Query(function, mode, record, size) != 1) return false;
      bool fitted = true;
      for (int index = 0; index < count; ++index) {
        if (*sizes[index] > texts[index]->size() * 2 || (*buffers[index] == 0 && *sizes[index] != 0)) {
          texts[index]->assign(*sizes[index] / 2, u'\0');
          fitted = false;
        } else {
          texts[index]->resize(*sizes[index] / 2);
        }
      }
      if (fitted) return true;
    }
    return false;
  }

  static std::string Fixed(const char* text, std::size_t width) {
    const void* end = std::memchr(text, 0, width);
    return std::string(text, end != nullptr ? static_cast<std::size_t>(static_cast<const char*>(end) - text) : width);
  }

#ifdef _WIN32
  static std::optional<std::wstring> WideOf(const std::optional<std::u16string>& text) {
    if (!text) return std::nullopt;
    return Wide(*text);
  }
#endif

  // A library that Library objects have open in this process: its module, their count, and whether
  // this header initialised it (one that another part of the process initialised is only shared).
  struct OpenLibrary {
    void* Module;
    int Opens;
    bool Owned;
  };
  // Never destroyed, so that a Library closed after exit() began still finds it.
  static std::vector<OpenLibrary>& OpenLibraries() {
    static std::vector<OpenLibrary>* const libraries = new std::vector<OpenLibrary>();
    return *libraries;
  }

  void* module_ = nullptr;
  OpenError error_ = OpenError::NotOpened;
  std::string errorText_ = "not opened";
  TLocaleDLLLifecycleFunction initialize_ = nullptr;
  TLocaleDLLLifecycleFunction unInitialize_ = nullptr;
  TLocaleDLLQueryFunction dllInfoGet_ = nullptr;
  TLocaleDLLQueryFunction infoGet_ = nullptr;
  TLocaleDLLQueryFunction dataGet_ = nullptr;
  TLocaleDLLLifecycleFunction protocolVersionGet_ = nullptr;
  // Set for a library of OpenPreferred, which LclibLanguageClose gives back.
  int (*sharedClose_)(TLclibFunctions*) = nullptr;
};

}  // namespace lclib

#endif  // LCLIB_HPP
