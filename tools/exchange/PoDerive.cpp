/*
 * Fills a Chinese language's PO master by converting the translations in another Chinese
 * language's master. The run checks both languages and opens the converter before it changes
 * anything on disk; then it makes the target folder if need be, locks it, takes a snapshot of its
 * master, writes a missing locale.toml, loads the target, fills its messages and writes them. Both
 * masters are loaded against the same reference, so their messages match by text point. The
 * derived flag decides what a later run may overwrite: a translation without it is kept.
 */
#include "tools/exchange/PoDerive.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>

#include "tools/checks/ChineseScript.h"
#include "tools/common/FolderLock.h"
#include "tools/common/OutputFiles.h"
#include "tools/common/Utf8Text.h"
#include "tools/exchange/ChineseConversion.h"
#include "tools/exchange/TranslationExchange.h"
#include "tools/sources/LanguageFolder.h"
#include "tools/sources/LocaleSource.h"
#include "tools/sources/TomlText.h"

namespace {

// The description that a derived language starts with.
struct TChineseLocale {
  std::uint32_t ID;
  const char* Tag;
  const char16_t* NameOnEnglish;
  const char16_t* NameOnLocal;
  const char16_t* MicrosoftName;
};

// A target must have a row here: PoDeriveRun refuses a code that ChineseLocaleFind does not find.
const TChineseLocale ChineseLocales[] = {
    {0x0404, "zh-TW", u"Traditional Chinese", u"傳統中文", u"Chinese - Taiwan"},
    {0x0804, "zh-CN", u"Simplified Chinese", u"简体中文", u"Chinese - People's Republic of China"},
    {0x0C04, "zh-HK", u"Traditional Chinese (Hong Kong)", u"繁體中文（香港）", u"Chinese - Hong Kong SAR"},
    {0x1004, "zh-SG", u"Simplified Chinese (Singapore)", u"简体中文（新加坡）", u"Chinese - Singapore"},
    {0x1404, "zh-MO", u"Traditional Chinese (Macao)", u"繁體中文（澳門）", u"Chinese - Macao SAR"},
};

const TChineseLocale* ChineseLocaleFind(std::uint32_t identifier) {
  for (const TChineseLocale& locale : ChineseLocales)
    if (locale.ID == identifier) return &locale;
  return nullptr;
}

// Only the start is compared, so a flag naming any source code counts; the prefix must stay the
// one that DerivedFlag writes.
bool FlagIsDerived(const std::string& flag) { return flag.rfind("derived:", 0) == 0; }

bool MessageIsDerived(const TPoMessage& message) {
  return std::any_of(message.Flags.begin(), message.Flags.end(), FlagIsDerived);
}

// Pads to four digits, as the language folders are named: 1028 gives "0404", not "404".
std::string CodeText(std::uint32_t identifier) {
  char code[8];
  std::snprintf(code, sizeof code, "%04X", static_cast<unsigned>(identifier));
  return code;
}

std::string LocaleText(const TChineseLocale& locale, const std::string& fromCode,
                       const std::optional<double>& widthFactor) {
  bool lossless = true;
  std::string text = "# " + Utf8Of(locale.NameOnEnglish) + ": Windows locale identifier 0x" + CodeText(locale.ID) +
                     " (" + std::to_string(locale.ID) + "), derived from " + fromCode + " by lctool po derive.\n" +
                     "ID = 0x" + CodeText(locale.ID) + "\nTranslatedBy = 0\n" +
                     "# The language tag that the PO and XLIFF files of this language carry.\n" + "Language = \"" +
                     locale.Tag + "\"\n" + "NameOnEnglish = " + TomlStringQuote(locale.NameOnEnglish, lossless) + "\n" +
                     "NameOnLocal = " + TomlStringQuote(locale.NameOnLocal, lossless) + "\n" +
                     "MicrosoftName = " + TomlStringQuote(locale.MicrosoftName, lossless) + "\n";
  if (widthFactor) {
    char factor[32];
    // "%g" drops a zero fraction, so a factor of 2 prints as "2" and gets ".0" below to stay a
    // TOML float; 1.5 is written as it is.
    std::snprintf(factor, sizeof factor, "%g", *widthFactor);
    text +=
        "# A translation wider on screen than this many times its English source is warned by lctool check.\n"
        "WidthFactor = " +
        std::string(factor) + (std::string(factor).find('.') == std::string::npos ? ".0" : "") + "\n";
  }
  return text;
}

// What the run did, for its summary line.
struct TDeriveCounts {
  std::size_t Converted = 0;
  std::size_t Reviewed = 0;      // kept: translated and no longer flagged derived
  std::size_t Untranslated = 0;  // the source has no translation either
};

// The target's messages filled from the source's: a reviewed one stays, every other one takes the
// source's translation converted, its fuzzy mark and its flags, and the derived flag.
bool MessagesDerive(TPoMaster& target, const TPoMaster& source, const std::string& fromCode,
                    const TChineseConverter& converter, TDeriveCounts& counts, std::string& error) {
  // Keyed by the exact text point, without normalizing: loading copies the reference's spelling
  // into every current message of both masters. Obsolete messages are left out, so a removed
  // string's translation is not converted.
  std::map<std::u16string, const TPoMessage*> sourceOf;
  for (const TPoMessage& message : source.Messages)
    if (!message.Obsolete && message.Context) sourceOf.emplace(*message.Context, &message);
  for (TPoMessage& message : target.Messages) {
    if (message.Obsolete || !message.Context) continue;
    // A translation without the flag counts as reviewed even when it is fuzzy. An empty one is
    // filled whether or not it carries the flag.
    if (!message.Translation.empty() && !MessageIsDerived(message)) {
      ++counts.Reviewed;
      continue;
    }
    const auto found = sourceOf.find(*message.Context);
    // The target message is left as it stands, so an earlier derived translation survives when its
    // source has since lost its own.
    if (found == sourceOf.end() || found->second->Translation.empty()) {
      ++counts.Untranslated;
      continue;
    }
    const TPoMessage& from = *found->second;
    // The result goes straight into the target message. A failure stops midway with some messages
    // already changed, which is harmless only because the caller then writes no master.
    if (!converter.Convert(from.Translation, message.Translation, error)) {
      error = source.Path + ":" + std::to_string(from.Line) + ": " + error;
      return false;
    }
    // The fuzzy mark and the previous source and context travel together, since they describe the
    // source's translation that was just converted.
    message.Fuzzy = from.Fuzzy;
    message.PreviousSource = from.PreviousSource;
    message.PreviousContext = from.PreviousContext;
    // The old flags go first and the source's own derived flags are passed over, so the message
    // ends with exactly one: a source message flagged derived:0404 in 0804 gives derived:0804 in
    // the target.
    message.Flags.clear();
    for (const std::string& flag : from.Flags)
      if (!FlagIsDerived(flag)) message.Flags.push_back(flag);
    message.Flags.push_back(DerivedFlag(fromCode));
    ++counts.Converted;
  }
  return true;
}

}  // namespace

std::string DerivedFlag(const std::string& code) { return "derived:" + code; }

int PoDeriveRun(const TDeriveOptions& options, std::ostream& out, std::ostream& err) {
  const TLanguageFolder from = LanguageFolderResolve(options.From);
  const std::string reference = options.Reference.empty() ? from.Reference : options.Reference;
  if (reference.empty()) {
    err << options.From << ": no " << ReferenceCode << " beside it; name one with --reference\n";
    return LctoolExitUsage;
  }
  const std::filesystem::path toFolder = std::filesystem::path(options.To).lexically_normal();
  // A path ending in a slash has an empty file name, so the code comes from its parent:
  // "resources/0804/" gives "0804" as "resources/0804" does.
  const std::string toCode = (toFolder.has_filename() ? toFolder : toFolder.parent_path()).filename().string();
  if (!LanguageCodeIs(toCode)) {
    err << options.To << ": a new language folder is named by its locale identifier, four hex digits such as 0804\n";
    return LctoolExitUsage;
  }
  // The check above has to come first, as stoul throws on text that is not a number. "0804" gives
  // 0x0804, which is 2052.
  const std::uint32_t toIdentifier = static_cast<std::uint32_t>(std::stoul(toCode, nullptr, 16));

  TDiagnostics diagnostics;
  TLanguageMaster source;
  const bool sourceSound = LanguageMasterLoad(options.From, reference, source, diagnostics);
  DiagnosticsPrint(diagnostics, err);
  if (!sourceSound) return LctoolExitData;
  TLocaleInfoData fromLocale;
  std::optional<double> widthFactor;
  TDiagnostics reported;  // the load above read the description and reported its faults
  if (const auto text = FileTextRead(from.Locale, reported))
    LocaleSourceParse(*text, from.Locale, fromLocale, reported, nullptr, &widthFactor);
  const std::string fromCode = CodeText(fromLocale.ID);
  // A set TsvPath means that the load took the translations from strings.tsv; only a strings.po
  // serves as the source here.
  if (source.TsvPath.size() != 0 || !std::filesystem::exists(source.PoPath)) {
    err << options.From << ": no PO master (strings.po) to derive from; lctool po update makes one\n";
    return LctoolExitData;
  }
  const std::vector<std::string> configs = ChineseConversionConfigs(fromLocale.ID, toIdentifier);
  const TChineseLocale* toLocale = ChineseLocaleFind(toIdentifier);
  if (ChineseVariantOf(fromLocale.ID).Region == TChineseRegion::None || toLocale == nullptr || configs.empty()) {
    err << "lctool po derive converts between the Chinese of Taiwan (0404), Hong Kong (0C04), Macao (1404), the "
           "Mainland (0804) and Singapore (1004), of two regions; "
        << fromCode << " to " << toCode << " is not such a pair\n";
    return LctoolExitUsage;
  }
  TChineseConverter converter;
  std::string error;
  if (!converter.Open(configs, error)) {
    err << error << "\n";
    return LctoolExitData;
  }

  const std::filesystem::path poPath = toFolder / "strings.po";
  const std::filesystem::path localePath = toFolder / "locale.toml";
  std::error_code failure;
  // Only strings.po is looked for. A target with just a strings.tsv goes on, and its translations,
  // which carry no derived flag, are kept as reviewed.
  if (std::filesystem::exists(poPath, failure) && !options.Update) {
    err << poPath.string() << " exists; --update converts again only its messages that are still derived\n";
    return LctoolExitData;
  }
  // Noted before the folder is created, because undo removes the whole folder on the strength of
  // it; a folder that stood before the run must never be deleted.
  const bool folderMade = !std::filesystem::exists(toFolder, failure);
  if (folderMade && !std::filesystem::create_directories(toFolder, failure)) {
    err << toFolder.string() << ": cannot be made: " << failure.message() << "\n";
    return LctoolExitData;
  }
  // What this run made goes again when it fails, so that no half language stays for the build.
  bool localeMade = false;
  const auto undo = [&] {
    if (localeMade) std::filesystem::remove(localePath, failure);
    if (folderMade) std::filesystem::remove_all(toFolder, failure);
  };
  TFolderLock lock;
  TFileSnapshot master;
  // The snapshot is taken before the master is loaded, so it records the file that the load then
  // reads; PoMasterWrite gets it at the end.
  if (!lock.Take(toFolder.string(), error) || !FileSnapshotTake(poPath.string(), master, error)) {
    err << error << "\n";
    // The lock is released before undo, which may remove the very folder it was taken on.
    lock.Release();
    undo();
    return LctoolExitData;
  }
  // This precedes the load, which reads the target's description and checks it against the
  // folder's code. An existing locale.toml is left alone, with whatever was edited in it.
  if (!std::filesystem::exists(localePath, failure)) {
    if (!TextFileWrite(localePath, LocaleText(*toLocale, fromCode, widthFactor), error)) {
      err << error << "\n";
      lock.Release();
      undo();
      return LctoolExitData;
    }
    localeMade = true;
  }
  TLanguageMaster target;
  TDeriveCounts counts;
  TDiagnostics targetDiagnostics;
  // With no master in the folder yet, the load still yields one untranslated message for each
  // non-empty reference string, and MessagesDerive fills those.
  const bool targetSound = LanguageMasterLoad(toFolder.string(), reference, target, targetDiagnostics);
  DiagnosticsPrint(targetDiagnostics, err);
  // The order matters: each step runs only if the one before succeeded, so the master is written
  // only after every message was handled. An unsound load has already printed its diagnostics and
  // leaves `error` empty.
  if (!targetSound || !MessagesDerive(target.Master, source.Master, fromCode, converter, counts, error) ||
      !PoMasterWrite(target.Master, target.PoPath, error, {master})) {
    if (!error.empty()) err << error << "\n";
    lock.Release();
    undo();
    return LctoolExitData;
  }
  out << target.PoPath << ": " << counts.Converted << " converted from " << fromCode << " with OpenCC's ";
  for (std::size_t index = 0; index < configs.size(); ++index) out << (index == 0 ? "" : " and ") << configs[index];
  out << ", flagged " << DerivedFlag(fromCode) << " until reviewed; " << counts.Reviewed << " reviewed kept, "
      << counts.Untranslated << " untranslated" << (localeMade ? "; " + localePath.string() + " written" : "") << "\n";
  return 0;
}
