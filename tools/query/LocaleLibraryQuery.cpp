/*
 * Loads a locale library, checks its protocol, initialises it and copies its answers into a report
 * that no longer needs the library. Texts of variable length are fetched in two calls on one
 * record: the first brings back the sizes, then buffers are put in and the same query is repeated.
 * The session owns the loaded library, so Open must succeed before a read, and leaving
 * LocaleLibraryQuery after the load ends the session by whatever path. A failed read gives up the
 * whole report, while a string the library does not have is an ordinary answer.
 */
#include "tools/query/LocaleLibraryQuery.h"

#include <cstring>
#include <filesystem>

#include "host/LocaleDLLFunctions.h"
#include "include/lclib.h"
#include "platform/LibraryLoad.h"

namespace {

// One string field of a record: its size and buffer pair, and the buffer the host owns for it.
class TStringPair {
 public:
  // Counted in bytes, as Size is: 16777216 bytes, or 8388608 UTF-16 code units; exactly that many
  // are still accepted.
  static constexpr std::uint32_t TextSizeMax = 16u << 20;

  // Both arguments are fields of one record and are kept by reference, so that record must outlive
  // the pair. What the library writes into the record is seen here at once.
  TStringPair(std::uint32_t& size, TLocaleDLLAddress& buffer) : Size(size), Buffer(buffer) {}
  // The first call asks for the size only: capacity 0, no buffer.
  void SizeAsk() {
    Size = 0;
    Buffer = 0;
  }
  // The second call brings a buffer of the size that the first call returned.
  // A size beyond any sensible text gets no buffer, so that TextTake fails instead of the
  // allocation.
  void BufferGive() {
    const bool sensible = Size <= TextSizeMax;
    // The two extra bytes keep Bytes from being empty, and TextTake subtracts them again. A Size
    // of 10 gives 12 bytes and a capacity of 10; a Size beyond the limit gives 2 bytes and a
    // capacity of 0, so TextTake refuses it.
    Bytes.assign(sensible ? Size + 2 : 2, 0);
    // The library gets the address of memory inside Bytes, so the pair must stay alive and Bytes
    // unchanged until the second query has returned.
    Buffer = Size == 0 || !sensible ? 0 : HostAddressOf(Bytes.data());
  }
  // False when the text did not fit after all.
  template <typename TText>
  bool TextTake(TText& text) const {
    // Size is read again because the second call may have changed it: with room for 10 bytes, a
    // new Size of 14 is refused before anything is read past the end. BufferGive must have run
    // first, since on an empty Bytes the subtraction would wrap round to a huge capacity.
    if (Size > Bytes.size() - 2) return false;
    // Size is in bytes and a code unit takes two, so an odd last byte is dropped: 5 bytes give 2
    // units.
    std::u16string taken(Size / 2, u'\0');
    for (std::size_t index = 0; index < taken.size(); ++index)
      taken[index] = static_cast<char16_t>(Bytes[2 * index] | (Bytes[2 * index + 1] << 8));
    text = taken;
    return true;
  }

 private:
  std::uint32_t& Size;
  TLocaleDLLAddress& Buffer;
  std::vector<std::uint8_t> Bytes;
};

// An 8-bit text of a fixed byte range: the library writes no terminator, the record was zeroed.
std::string FixedTextTake(const char* bytes, std::size_t width) { return std::string(bytes, strnlen(bytes, width)); }

// Owns the library handle from construction on. Functions points into the loaded library, so none
// of its entries may be called after the unload.
class TLibrarySession {
 public:
  explicit TLibrarySession(TLibraryHandle library) : Library(library) {}
  ~TLibrarySession() {
    // Only a session whose own Initialize returned 1 undoes it; after a refused one the library is
    // just unloaded. The call has to come before the unload, which takes the function's code away.
    if (Functions.UnInitialize != nullptr && Initialized) Functions.UnInitialize();
    LibraryUnload(Library);
  }
  // A copy would uninitialise and unload the same library a second time.
  TLibrarySession(const TLibrarySession&) = delete;
  TLibrarySession& operator=(const TLibrarySession&) = delete;

  bool Open(TLocaleLibraryReport& report, std::string& error);
  bool ProgramRead(TQueriedProgram& program, std::string& error);
  bool LocaleRead(TQueriedLocale& locale, std::string& error);
  bool StringRead(TQueriedString& request, std::string& error);

 private:
  // Passes the record by address with its size and returns the library's result, where 1 means
  // answered. The error code is dropped, so callers can tell only success from refusal.
  static std::int32_t Query(TLocaleDLLQueryFunction function, std::uint32_t mode, void* record, std::uint32_t size) {
    std::uint32_t errorCode = 0;
    return LocaleDLLQueryCall(function, mode, HostAddressOf(record), size, errorCode);
  }

  TLibraryHandle Library;
  bool Initialized = false;
  TLocaleDLLFunctions Functions;
};

bool TLibrarySession::Open(TLocaleLibraryReport& report, std::string& error) {
  // The missing exports are remembered but not reported yet, because the protocol version decides
  // which message fits.
  const std::string missing = LocaleDLLFunctionsFind(Library, Functions);
  // The version comes first: a library of another protocol may have other exports.
  if (Functions.ProtocolVersionGet == nullptr) {
    error = "does not export LocaleDLLProtocolVersionGet; it is no locale library";
    return false;
  }
  report.ProtocolVersion = Functions.ProtocolVersionGet();
  if (report.ProtocolVersion != 2) {
    error = "speaks protocol version " + std::to_string(report.ProtocolVersion) + "; lctool speaks version 2 only";
    return false;
  }
  if (!missing.empty()) {
    error = "speaks protocol version 2 but does not export " + missing;
    return false;
  }
  Initialized = Functions.Initialize() == 1;
  if (!Initialized) error = "LocaleDLLInitialize returned 0 (the library was initialised already)";
  return Initialized;
}

// Fills the program identity from one record that is queried twice. The pairs and the target texts
// are matched by index, so a field added to one array needs its partner at the same place in the
// other, and the count in the loop raised.
bool TLibrarySession::ProgramRead(TQueriedProgram& program, std::string& error) {
  TLocaleDLLInfoRecord record;
  std::memset(&record, 0, sizeof record);
  TStringPair pairs[] = {{record.ProgramStatusSize, record.ProgramStatusBuffer},
                         {record.ManufactorNameSize, record.ManufactorNameBuffer},
                         {record.ProgramNameSize, record.ProgramNameBuffer},
                         {record.ProgramCodeNameSize, record.ProgramCodeNameBuffer},
                         {record.ProgramTypeSize, record.ProgramTypeBuffer}};
  for (TStringPair& pair : pairs) pair.SizeAsk();
  if (Query(Functions.DLLInfoGet, 0, &record, sizeof record) != 1) {
    error = "LocaleDLLInfoGet refused a record of 128 bytes";
    return false;
  }
  for (TStringPair& pair : pairs) pair.BufferGive();
  std::u16string* texts[] = {&program.ProgramStatus, &program.ManufactorName, &program.ProgramName,
                             &program.ProgramCodeName, &program.ProgramType};
  bool fitted = Query(Functions.DLLInfoGet, 0, &record, sizeof record) == 1;
  // TextTake stands before fitted so that it runs for each pair; the other way round, the first
  // failure would leave the later texts untouched.
  for (std::size_t index = 0; index < 5; ++index) fitted = pairs[index].TextTake(*texts[index]) && fitted;
  if (!fitted) {
    error = "LocaleDLLInfoGet needed more room than it asked for";
    return false;
  }
  // Codes of fixed width come inside the record itself and need no buffers. A code of 4 characters
  // ends at the first zero byte, one that fills all 12 is taken whole.
  program.QuorvaneProductCode = FixedTextTake(record.QuorvaneProductCode, 12);
  program.QuorvaneProgramCode = FixedTextTake(record.QuorvaneProgramCode, 12);
  program.QuorvaneBinaryCode = FixedTextTake(record.QuorvaneBinaryCode, 12);
  program.ProgramVersion[0] = record.ProgramVersionMain;
  program.ProgramVersion[1] = record.ProgramVersionSecond;
  program.ProgramVersion[2] = record.ProgramVersionThird;
  program.ProgramVersion[3] = record.ProgramVersionFourth;
  program.IngerearingRelease = record.IngerearingRelease != 0;
  program.ProgramDate = FixedTextTake(record.ProgramDate, 10);
  return true;
}

// Reads the names with mode 0 and the translator's code with mode 1, each mode having its own
// record. A refusal skips the later queries, and one message at the end covers all failures.
bool TLibrarySession::LocaleRead(TQueriedLocale& locale, std::string& error) {
  TLocaleInfoNamesRecord names;
  std::memset(&names, 0, sizeof names);
  TStringPair pairs[] = {{names.NameOnEnglishSize, names.NameOnEnglishBuffer},
                         {names.NameOnLocalSize, names.NameOnLocalBuffer},
                         {names.MicrosoftNameSize, names.MicrosoftNameBuffer}};
  for (TStringPair& pair : pairs) pair.SizeAsk();
  bool answered = Query(Functions.InfoGet, 0, &names, sizeof names) == 1;
  // Done even after a refused first query, because the TextTake calls below need the buffers in
  // place.
  for (TStringPair& pair : pairs) pair.BufferGive();
  answered = answered && Query(Functions.InfoGet, 0, &names, sizeof names) == 1;
  const bool fitted = pairs[0].TextTake(locale.NameOnEnglish) && pairs[1].TextTake(locale.NameOnLocal) &&
                      pairs[2].TextTake(locale.MicrosoftName);
  locale.ID = names.ID;
  TLocaleInfoTranslatedByRecord translatedBy;
  std::memset(&translatedBy, 0, sizeof translatedBy);
  answered = answered && Query(Functions.InfoGet, 1, &translatedBy, sizeof translatedBy) == 1;
  locale.TranslatedBy = translatedBy.TranslatedBy;
  if (!answered || !fitted) error = "LocaleInfoGet refused a query or needed more room than it asked for";
  return answered && fitted;
}

// Looks up one string by the identifier or text point in the request and writes Found and Text
// back into it. False means that the library contradicted itself between the two calls, not that
// the string is missing.
bool TLibrarySession::StringRead(TQueriedString& request, std::string& error) {
  TLocaleDataRecord record;
  std::memset(&record, 0, sizeof record);
  std::vector<std::uint8_t> textPoint;
  // The text point travels as UTF-16 bytes, low byte first and without a terminator: "AB" becomes
  // 41 00 42 00 with a size of 4. The vector must live until the second query, as the record holds
  // only its address.
  for (const char16_t unit : request.TextPoint) {
    textPoint.push_back(static_cast<std::uint8_t>(unit & 0xFF));
    textPoint.push_back(static_cast<std::uint8_t>(unit >> 8));
  }
  record.ID = request.ID;
  record.TextPointSize = static_cast<std::uint32_t>(textPoint.size());
  record.TextPointBuffer = textPoint.empty() ? 0 : HostAddressOf(textPoint.data());
  TStringPair text(record.TextSize, record.TextBuffer);
  text.SizeAsk();
  // 0 is the library's only answer for a string it does not have.
  request.Found = Query(Functions.DataGet, 0, &record, sizeof record) == 1;
  // A missing string is a valid result, so the remaining requests are still asked.
  if (!request.Found) return true;
  text.BufferGive();
  if (Query(Functions.DataGet, 0, &record, sizeof record) != 1 || !text.TextTake(request.Text)) {
    error = "LocaleDataGet answered the size of a text but not the text";
    return false;
  }
  return true;
}

}  // namespace

std::optional<TLocaleLibraryReport> LocaleLibraryQuery(const std::string& path, std::vector<TQueriedString> strings,
                                                       std::string& error) {
  // The loaders look for a bare file name in system places, not in the current folder.
  std::error_code ignored;
  // A file that exists is passed with its absolute path; any other name goes to the loader as
  // given, which may still find it in its own search places.
  const std::filesystem::path file =
      std::filesystem::exists(path, ignored) ? std::filesystem::absolute(path, ignored) : std::filesystem::path(path);
  const std::u8string fileUtf8 = file.u8string();
  const TLibraryHandle library = LibraryLoad(std::string(fileUtf8.begin(), fileUtf8.end()));
  if (library == nullptr) {
    // Taken first: looking at the file may overwrite the loader's reason.
    const std::string reason = LibraryLoadErrorText();
    const std::string hint = LibraryOtherPlatformHint(path);
    error = "cannot be loaded: " + (std::filesystem::exists(path, ignored) ? reason : std::string("file not found")) +
            (hint.empty() ? "" : " (" + hint + ")");
    return std::nullopt;
  }
  // From here on the session unloads the library, so each return below needs no cleanup of its
  // own.
  TLibrarySession session(library);
  TLocaleLibraryReport report;
  if (!session.Open(report, error) || !session.ProgramRead(report.Program, error) ||
      !session.LocaleRead(report.Locale, error))
    return std::nullopt;
  for (TQueriedString& request : strings)
    if (!session.StringRead(request, error)) return std::nullopt;
  // The entries keep the order in which they were asked, and QueryRun relies on that to match them
  // with its requests by index.
  report.Strings = std::move(strings);
  return report;
}
