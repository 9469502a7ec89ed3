#include "tools/exchange/TranslationExchange.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <map>
#include <set>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

#include "base/TextPointKey.h"
#include "tools/checks/ReferenceCheck.h"
#include "tools/common/Progress.h"
#include "tools/common/Utf8Text.h"
#include "tools/sources/LanguageFolder.h"
#include "tools/sources/LocaleSource.h"
#include "tools/sources/LocaleTags.h"
#include "tools/sources/ProgramSource.h"

namespace {

std::string VersionText(const TProgramVersionData& version) {
  return std::to_string(version.Main) + "." + std::to_string(version.Second) + "." + std::to_string(version.Third) +
         "." + std::to_string(version.Fourth);
}

// The comment lines above each entry of the reference (its section), by the entry's line.
std::map<std::size_t, std::string> SectionComments(const std::string& referenceText) {
  std::map<std::size_t, std::string> comments;
  std::string pending;
  StringsSourceLinesVisit(referenceText, [&](std::size_t lineNumber, std::string_view line) {
    if (line.empty()) return;
    if (line.front() == '#') {
      std::string_view comment = line.substr(1);
      if (!comment.empty() && comment.front() == ' ') comment.remove_prefix(1);
      pending += (pending.empty() ? "" : "\n") + std::string(comment);
      return;
    }
    if (!pending.empty()) comments.emplace(lineNumber, pending);
    pending.clear();
  });
  return comments;
}

// gettext writes the region with an underscore ("zh_TW").
std::string GettextLanguage(std::string tag) {
  for (char& character : tag)
    if (character == '-') character = '_';
  return tag;
}

// The header fields that msgfmt --check asks for and that name people, where the master has none:
// placeholders that say so, which msgfmt takes (it refuses only the template's own).
std::string HeaderPeopleKept(std::string header) {
  for (const char* field : {"Last-Translator", "Language-Team"})
    if (PoHeaderField(header, field).empty()) header = PoHeaderFieldSet(header, field, "none named");
  return header;
}

// The time of the write as PO editors give it: "2027-01-04 05:12+0100", local time.
std::string PoRevisionDateNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  return std::strftime(text, sizeof text, "%Y-%m-%d %H:%M%z", &local) == 0 ? std::string() : std::string(text);
}

bool MessagesSame(const std::vector<TPoMessage>& first, const std::vector<TPoMessage>& second) {
  const auto fields = [](const TPoMessage& message) {
    return std::tie(message.Context, message.Source, message.Translation, message.PreviousSource,
                    message.PreviousContext, message.ExtractedComments, message.TranslatorComments, message.References,
                    message.Flags, message.Fuzzy, message.Obsolete);
  };
  return std::equal(first.begin(), first.end(), second.begin(), second.end(),
                    [&](const TPoMessage& one, const TPoMessage& other) { return fields(one) == fields(other); });
}

// A master whose messages changed gets the time of the write as its PO-Revision-Date, as a PO
// editor gives it; one without the field gets it too. An unchanged master keeps its bytes.
void MasterRevisionStamp(TPoMaster& master, bool changed) {
  const std::string date = PoHeaderField(master.Header, "PO-Revision-Date");
  if (changed || date.empty() || date.rfind("YEAR-MO-DA", 0) == 0)
    master.Header = PoHeaderFieldSet(master.Header, "PO-Revision-Date", PoRevisionDateNow());
}

// These six fields are set again at each load, whatever the file held, so they follow the
// program's version and the folder's language. For a template the tag is empty, and so is
// Language.
std::string HeaderCurrent(std::string header, const TLanguageMaster& language) {
  header = PoHeaderFieldSet(header, "Project-Id-Version", language.ProjectName);
  header = PoHeaderFieldSet(header, "Language", GettextLanguage(language.Tag));
  header = PoHeaderFieldSet(header, "MIME-Version", "1.0");
  header = PoHeaderFieldSet(header, "Content-Type", "text/plain; charset=UTF-8");
  header = PoHeaderFieldSet(header, "Content-Transfer-Encoding", "8bit");
  return PoHeaderFieldSet(header, "X-Generator", "lctool");
}

// A strings.tsv's translations as messages of the sources they stand beside.
bool MasterFromTsv(const std::string& path, const TStringsFile& reference, TPoMaster& master,
                   TDiagnostics& diagnostics) {
  // Success means that the list has not grown since here; diagnostics that the caller already had
  // do not count.
  const std::size_t before = diagnostics.size();
  const TStringsFile strings = StringsFileRead(path, diagnostics);
  // Collected apart, because warnings must not lengthen the shared list: the test below would take
  // them for failures.
  TDiagnostics findings;
  ReferenceCheck(strings, reference, findings);
  for (TDiagnostic& finding : findings)
    if (!finding.Warning) diagnostics.push_back(std::move(finding));
  if (diagnostics.size() != before) return false;
  std::map<std::u16string, std::u16string> sources;
  for (const TStringsSourceEntry& entry : reference.Entries)
    sources.emplace(TextPointNormalize(entry.Data.TextPoint), entry.Data.Text);
  for (const TStringsSourceEntry& entry : strings.Entries) {
    // at() throws on a missing key, so this line relies on the check above having stopped a text
    // point that the reference lacks.
    const std::u16string& source = sources.at(TextPointNormalize(entry.Data.TextPoint));
    // A string without a translation needs no message here, since PoMasterUpdate makes an empty
    // one from the reference.
    if (source.empty() || entry.Data.Text.empty()) continue;
    TPoMessage message;
    // Only the text point, source and translation are filled; PoMasterUpdate adds the identifier,
    // section and reference when it rebuilds the list.
    message.Context = entry.Data.TextPoint;
    message.Source = source;
    message.Translation = entry.Data.Text;
    master.Messages.push_back(std::move(message));
  }
  return true;
}

}  // namespace

// Treats "_" as "-" and ignores ASCII case, so "zh_TW" matches "zh-tw". There is no fallback to
// the bare language: "zh" and "zh-TW" differ in length and do not match.
bool LanguageTagsMatch(const std::string& first, const std::string& second) {
  if (first.size() != second.size()) return false;
  for (std::size_t index = 0; index < first.size(); ++index) {
    const auto fold = [](char character) {
      return character == '_' ? '-' : (character >= 'A' && character <= 'Z' ? char(character - 'A' + 'a') : character);
    };
    if (fold(first[index]) != fold(second[index])) return false;
  }
  return true;
}

bool LanguageMasterLoad(const std::string& folder, const std::string& referenceFolder, TLanguageMaster& language,
                        TDiagnostics& diagnostics) {
  const std::size_t before = diagnostics.size();
  const TLanguageFolder reference = LanguageFolderResolve(referenceFolder);
  language.Folder = folder;
  TProgramInfoData program;
  if (const auto text = FileTextRead(reference.Program, diagnostics);
      text && ProgramSourceParse(*text, reference.Program, program, diagnostics))
    language.ProjectName = Utf8Of(program.ProgramName) + " " + VersionText(program.ProgramVersion);
  TLocaleInfoData referenceLocale;
  if (const auto text = FileTextRead(reference.Locale, diagnostics);
      text && LocaleSourceParse(*text, reference.Locale, referenceLocale, diagnostics, &language.SourceTag) &&
      language.SourceTag.empty())
    language.SourceTag = LocaleTagOf(referenceLocale.ID);
  const std::string referenceStrings = (std::filesystem::path(referenceFolder) / "strings.tsv").string();
  if (const auto text = FileTextRead(referenceStrings, diagnostics)) {
    language.ReferenceText = *text;
    language.Reference = {referenceStrings, StringsSourceRead(*text, referenceStrings, diagnostics)};
    // An emptied reference would turn every translation obsolete.
    if (language.Reference.Entries.empty() && diagnostics.size() == before)
      diagnostics.push_back({referenceStrings, 0, "holds no strings", "the host program's source texts"});
  }
  if (!folder.empty()) {
    const TLanguageFolder paths = LanguageFolderResolve(folder);
    language.PoPath = (std::filesystem::path(paths.Locale).parent_path() / "strings.po").string();
    TLocaleInfoData locale;
    // A new language's description is checked where it starts, as check and pack check it.
    if (const auto text = FileTextRead(paths.Locale, diagnostics);
        text && LocaleSourceParse(*text, paths.Locale, locale, diagnostics, &language.Tag) &&
        LocaleSourceFolderCheck(locale, language.Tag, paths.Code, paths.Locale, diagnostics) && language.Tag.empty())
      language.Tag = LocaleTagOf(locale.ID);
    std::error_code missing;
    if (diagnostics.size() != before) {
    } else if (std::filesystem::exists(language.PoPath, missing)) {
      PoMasterRead(language.PoPath, language.Master, diagnostics);
    } else if (const std::string tsv = (std::filesystem::path(language.PoPath).parent_path() / "strings.tsv").string();
               std::filesystem::exists(tsv, missing)) {
      language.TsvPath = tsv;
      MasterFromTsv(tsv, language.Reference, language.Master, diagnostics);
    }
    if (language.Master.HeaderComments.empty())
      language.Master.HeaderComments = Utf8Of(locale.NameOnEnglish) + " translation of " + language.ProjectName +
                                       ", the master file of " + paths.Code +
                                       ": msgctxt is the text point (\"#:\" too, for tools that drop msgctxt), msgid "
                                       "the source text, \"#. ID\" the identifier.\n" +
                                       ExchangeEmptyNote(language);
  }
  if (diagnostics.size() != before) return false;
  language.Master.Path = language.PoPath;
  language.Master.Header = HeaderCurrent(language.Master.Header, language);
  if (folder.empty()) {
    language.Master.HeaderComments =
        language.ProjectName + " user interface, template for a new language.\n" + ExchangeEmptyNote(language);
  }
  TPoMaster updated = PoMasterUpdate(language.Master, language);
  if (folder.empty()) {
    for (TPoMessage& message : updated.Messages) message.Translation.clear();
  } else {
    updated.Header = HeaderPeopleKept(updated.Header);
    MasterRevisionStamp(updated, !MessagesSame(language.Master.Messages, updated.Messages));
  }
  language.Master = std::move(updated);
  return true;
}

namespace {

// The lines of an old message's extracted comments after its "ID n" line: added by hand, not by the
// reference, which gives the section and the identifier again.
std::string ExtractedExtras(const std::string& comments) {
  // Looks for the identifier line at the very start or after a line break. In "Menu\nID 12\nkeep
  // short" it finds the break at 4, the end of the identifier line at 10, and returns "keep
  // short". Without such a line nothing is returned, since added lines could not be told from the
  // section.
  const std::size_t identifier = comments.rfind("ID ", 0) == 0 ? 0 : comments.find("\nID ");
  if (identifier == std::string::npos) return "";
  const std::size_t end = comments.find('\n', identifier + 1);
  return end == std::string::npos ? "" : comments.substr(end + 1);
}

}  // namespace

TPoMaster PoMasterUpdate(const TPoMaster& master, const TLanguageMaster& language) {
  TPoMaster updated{master.Path, master.Header, master.HeaderComments, {}};
  std::unordered_set<std::u16string> referenceKeys;
  referenceKeys.reserve(language.Reference.Entries.size());
  for (const TStringsSourceEntry& entry : language.Reference.Entries)
    referenceKeys.insert(TextPointNormalize(entry.Data.TextPoint));
  std::unordered_map<std::u16string, const TPoMessage*> oldByKey;
  oldByKey.reserve(master.Messages.size());
  // A string renamed under the same identifier: its old text point is gone from the reference.
  std::unordered_map<std::uint32_t, const TPoMessage*> renamedByIdentifier;
  // The first finished translation of each English text, for a string that has none.
  std::unordered_map<std::u16string, const TPoMessage*> translationOfSource;
  // A current message wins over an obsolete one.
  for (const bool obsolete : {false, true})
    for (const TPoMessage& message : master.Messages) {
      if (message.Obsolete != obsolete) continue;
      // An import keeps a message known only by its identifier as an obsolete entry without a text point.
      if (!message.Context) {
        if (const auto identifier = PoMessageIdentifier(message); identifier && obsolete)
          renamedByIdentifier.emplace(*identifier, &message);
        continue;
      }
      const std::u16string key = TextPointNormalize(*message.Context);
      oldByKey.emplace(key, &message);
      if (const auto identifier = PoMessageIdentifier(message); identifier && referenceKeys.count(key) == 0)
        renamedByIdentifier.emplace(*identifier, &message);
      if (!message.Translation.empty() && !message.Fuzzy) translationOfSource.emplace(message.Source, &message);
    }
  const std::map<std::size_t, std::string> sections = SectionComments(language.ReferenceText);
  std::unordered_set<const TPoMessage*> taken;
  TProgress progress("updating the messages", language.Reference.Entries.size());
  for (const TStringsSourceEntry& entry : language.Reference.Entries) {
    progress.Step();
    if (entry.Data.Text.empty()) continue;
    TPoMessage message;
    message.Context = entry.Data.TextPoint;
    message.Source = entry.Data.Text;
    const auto section = sections.find(entry.Line);
    message.ExtractedComments =
        (section == sections.end() ? std::string() : section->second + "\n") + "ID " + std::to_string(entry.Data.ID);
    // The text point again where po2xliff keeps it, as the unit's location.
    message.References = {PoReferenceOfTextPoint(entry.Data.TextPoint)};
    const TPoMessage* old = nullptr;
    if (const auto found = oldByKey.find(TextPointNormalize(entry.Data.TextPoint)); found != oldByKey.end())
      old = found->second;
    else if (const auto renamed = renamedByIdentifier.find(entry.Data.ID);
             renamed != renamedByIdentifier.end() && taken.count(renamed->second) == 0)
      old = renamed->second;
    if (old != nullptr) {
      taken.insert(old);
      if (const std::string extras = ExtractedExtras(old->ExtractedComments); !extras.empty())
        message.ExtractedComments += "\n" + extras;
      message.Translation = old->Translation;
      message.TranslatorComments = old->TranslatorComments;
      message.Flags = old->Flags;
      message.Fuzzy = old->Fuzzy;
      if (old->Fuzzy) {
        message.PreviousSource = old->PreviousSource;
        message.PreviousContext = old->PreviousContext;
      }
      const bool renamed =
          old->Context && TextPointNormalize(*old->Context) != TextPointNormalize(entry.Data.TextPoint);
      if ((old->Source != message.Source || renamed) && !old->Translation.empty()) {
        // A fuzzy translation was made from its previous source, not from its msgid.
        if (!old->Fuzzy || !old->PreviousSource) message.PreviousSource = old->Source;
        if (renamed && (!old->Fuzzy || !old->PreviousContext)) message.PreviousContext = old->Context;
        message.Fuzzy = true;
      }
      if (old->Translation.empty()) {
        message.Fuzzy = false;
        message.PreviousSource.reset();
        message.PreviousContext.reset();
      }
    }
    updated.Messages.push_back(std::move(message));
  }
  // Suggestions come after every match, so that none takes a message that a string has by its
  // text point or identifier.
  for (TPoMessage& message : updated.Messages) {
    if (!message.Translation.empty()) continue;
    const auto suggestion = translationOfSource.find(message.Source);
    if (suggestion == translationOfSource.end()) continue;
    // An obsolete message whose translation a string takes is no longer kept apart, as msgmerge does.
    taken.insert(suggestion->second);
    message.Translation = suggestion->second->Translation;
    message.Flags = suggestion->second->Flags;
    message.Fuzzy = true;
    message.PreviousContext = suggestion->second->Context;
    message.PreviousSource = suggestion->second->Source;
  }
  for (const TPoMessage& old : master.Messages) {
    if (taken.count(&old) != 0 || old.Translation.empty()) continue;
    TPoMessage obsolete = old;
    obsolete.Obsolete = true;
    obsolete.Line = 0;
    updated.Messages.push_back(std::move(obsolete));
  }
  return updated;
}

std::string ImportSummaryText(const TImportSummary& summary, const std::string& file, const std::string& poPath,
                              bool writtenOut) {
  const std::size_t total =
      summary.Written + summary.Kept + summary.Fuzzy + summary.Untranslated + summary.Obsolete + summary.Refused;
  if (!writtenOut)
    return file + " into " + poPath + ": nothing written" +
           (total == 0 ? std::string()
                       : ", " + std::to_string(summary.Refused) + " of " + std::to_string(total) + " messages refused");
  return file + " into " + poPath + ": " + std::to_string(summary.Written) + " written, " +
         std::to_string(summary.Kept) + " kept, " + std::to_string(summary.Fuzzy) + " fuzzy, " +
         std::to_string(summary.Untranslated) + " untranslated, " +
         (summary.Obsolete == 0 ? std::string() : std::to_string(summary.Obsolete) + " obsolete, ") +
         std::to_string(summary.Refused) + " refused";
}

namespace {

// A message of the file whose string the reference no longer has, as an obsolete entry of the
// master: it comes back when the string does, as a removed string's translation does.
TPoMessage ObsoleteOfImported(const TImportedMessage& message) {
  TPoMessage obsolete;
  obsolete.Obsolete = true;
  obsolete.Context = message.TextPoint;
  obsolete.Source = message.Source;
  obsolete.Translation = message.Target;
  obsolete.Fuzzy = message.State == TImportState::Fuzzy;
  obsolete.TranslatorComments = message.TranslatorComments;
  if (message.ID) obsolete.ExtractedComments = "ID " + std::to_string(*message.ID);
  if (message.TextPoint) obsolete.References = {PoReferenceOfTextPoint(*message.TextPoint)};
  return obsolete;
}

}  // namespace

bool ImportMerge(TLanguageMaster& language, const TImportedFile& file, TImportSummary& summary,
                 TDiagnostics& diagnostics, bool strict) {
  summary.Refused = file.Refused;
  const auto refuse = [&](std::size_t line, std::string what, std::string expected) {
    diagnostics.push_back({file.Path, line, std::move(what), std::move(expected)});
    ++summary.Refused;
  };
  if (!file.Language.empty() && !LanguageTagsMatch(file.Language, language.Tag)) {
    diagnostics.push_back({file.Path, 0,
                           "the file's language \"" + file.Language + "\" is not the language of " + language.Folder +
                               " (\"" + language.Tag + "\")",
                           "a file in \"" + language.Tag + "\""});
    summary.Refused += file.Messages.size();
    return false;
  }
  std::map<std::u16string, const TStringsSourceEntry*> referenceByKey;
  std::map<std::uint32_t, const TStringsSourceEntry*> referenceByIdentifier;
  for (const TStringsSourceEntry& entry : language.Reference.Entries) {
    referenceByKey.emplace(TextPointNormalize(entry.Data.TextPoint), &entry);
    referenceByIdentifier.emplace(entry.Data.ID, &entry);
  }
  const std::vector<TPoMessage> before = language.Master.Messages;
  // Obsolete entries are added below: the pointers into the messages must stay valid.
  language.Master.Messages.reserve(language.Master.Messages.size() + file.Messages.size());
  std::map<std::u16string, TPoMessage*> masterByKey;
  // The loaded master's current messages are the reference's strings, each with its text point.
  for (TPoMessage& message : language.Master.Messages)
    if (!message.Obsolete) masterByKey.emplace(TextPointNormalize(*message.Context), &message);

  // The master's obsolete entries by text point and by identifier, for a message of the file that
  // the reference no longer has: it replaces the entry kept for its string.
  std::map<std::u16string, std::size_t> obsoleteByKey;
  const auto textPointKey = [](const std::u16string& textPoint) { return u"p" + TextPointNormalize(textPoint); };
  const auto identifierKey = [](std::uint32_t identifier) {
    return u"i" + Utf8DecodeLossy(std::to_string(identifier));
  };
  // GNU gettext refuses two entries of the same msgctxt and msgid, obsolete ones too.
  std::set<std::pair<std::optional<std::u16string>, std::u16string>> obsoleteNames;
  const auto obsoleteIndex = [&](std::size_t index) {
    const TPoMessage& message = language.Master.Messages[index];
    if (message.Context) obsoleteByKey.emplace(textPointKey(*message.Context), index);
    if (const auto identifier = PoMessageIdentifier(message)) obsoleteByKey.emplace(identifierKey(*identifier), index);
    obsoleteNames.emplace(message.Context, message.Source);
  };
  for (std::size_t index = 0; index < language.Master.Messages.size(); ++index)
    if (language.Master.Messages[index].Obsolete) obsoleteIndex(index);
  std::map<std::u16string, std::size_t> droppedLineOf;
  // A string that the reference no longer has: refused when strict, else warned about and its
  // translation kept as obsolete.
  const auto drop = [&](const TImportedMessage& message, const std::string& what, const std::string& expected) {
    if (strict) {
      refuse(message.Line, what, expected);
      return;
    }
    const std::u16string key = message.TextPoint ? textPointKey(*message.TextPoint) : identifierKey(*message.ID);
    if (const auto [first, added] = droppedLineOf.emplace(key, message.Line); !added) {
      refuse(message.Line, what + ", again (first on line " + std::to_string(first->second) + ")", "each string once");
      return;
    }
    const auto found = obsoleteByKey.find(key);
    TPoMessage* replaced = found == obsoleteByKey.end() ? nullptr : &language.Master.Messages[found->second];
    TPoMessage obsolete = ObsoleteOfImported(message);
    // The entry keeps its text point as the reference spelled it: the file's names the same one in
    // any letter case, and a file without text points (xliff2po's) has none.
    if (replaced != nullptr) {
      obsolete.Context = replaced->Context;
      obsolete.References = replaced->References;
    }
    const bool translated = message.State != TImportState::Untranslated;
    const bool named =
        replaced != nullptr && replaced->Context == obsolete.Context && replaced->Source == obsolete.Source;
    const bool clash = !named && obsoleteNames.count({obsolete.Context, obsolete.Source}) != 0;
    diagnostics.push_back({file.Path, message.Line,
                           what + (!translated ? ": it has no translation to keep"
                                   : clash     ? ": its translation is not kept, as another obsolete entry of the "
                                                 "same English text and text point stands in the master"
                                               : ": its translation is kept as an obsolete entry (#~)"),
                           "", true});
    ++summary.Obsolete;
    if (!translated || clash) return;
    obsoleteNames.emplace(obsolete.Context, obsolete.Source);
    if (replaced != nullptr) {
      if (!named) obsoleteNames.erase({replaced->Context, replaced->Source});
      *replaced = std::move(obsolete);
      return;
    }
    language.Master.Messages.push_back(std::move(obsolete));
    obsoleteIndex(language.Master.Messages.size() - 1);
  };
  std::map<const TStringsSourceEntry*, std::size_t> lineOf;
  TProgress progress("merging the translations", file.Messages.size());
  for (const TImportedMessage& message : file.Messages) {
    progress.Step();
    const TStringsSourceEntry* entry = nullptr;
    // xliff2po gives a repeated source a context made of unit ids: the identifier comment decides.
    const bool contextForeign = message.TextPoint && message.ID &&
                                referenceByKey.count(TextPointNormalize(*message.TextPoint)) == 0 &&
                                referenceByIdentifier.count(*message.ID) != 0;
    if (contextForeign) {
      entry = referenceByIdentifier.at(*message.ID);
    } else if (message.TextPoint) {
      const auto found = referenceByKey.find(TextPointNormalize(*message.TextPoint));
      if (found == referenceByKey.end()) {
        drop(message, "text point " + TextQuoted(*message.TextPoint) + " is not in " + language.Reference.Path,
             "a text point of the reference");
        continue;
      }
      entry = found->second;
    } else if (message.ID) {
      const auto found = referenceByIdentifier.find(*message.ID);
      if (found == referenceByIdentifier.end()) {
        drop(message, "identifier " + std::to_string(*message.ID) + " is not in " + language.Reference.Path,
             "an identifier of the reference");
        continue;
      }
      entry = found->second;
    } else {
      refuse(message.Line, "a message without a text point or an identifier",
             "the text point as msgctxt (XLIFF: resname), or \"ID n\" as a comment (XLIFF: a note)");
      continue;
    }
    const std::string label = std::to_string(entry->Data.ID) + " " + TextQuoted(entry->Data.TextPoint);
    if (message.ID && *message.ID != entry->Data.ID) {
      refuse(message.Line, "identifier " + std::to_string(*message.ID) + " differs from the reference's for " + label,
             "identifier " + std::to_string(entry->Data.ID));
      continue;
    }
    if (const auto [first, added] = lineOf.emplace(entry, message.Line); !added) {
      refuse(message.Line, label + " again (first on line " + std::to_string(first->second) + ")", "each string once");
      continue;
    }
    const auto target = masterByKey.find(TextPointNormalize(entry->Data.TextPoint));
    if (target == masterByKey.end()) {  // empty in every language: nothing to translate
      ++summary.Untranslated;
      continue;
    }
    TPoMessage& kept = *target->second;
    if (!message.TranslatorComments.empty()) kept.TranslatorComments = message.TranslatorComments;
    if (message.State == TImportState::Untranslated) {
      ++(kept.Translation.empty() ? summary.Untranslated : summary.Kept);
      continue;
    }
    const bool otherSource = message.Source != entry->Data.Text;
    kept.Translation = message.Target;
    kept.Fuzzy = message.State == TImportState::Fuzzy || otherSource;
    // The file's translation was made for this text point, whatever a suggestion had come from.
    kept.PreviousContext.reset();
    if (otherSource)
      kept.PreviousSource = message.Source;
    else if (!kept.Fuzzy)
      kept.PreviousSource.reset();
    ++(kept.Fuzzy ? summary.Fuzzy : summary.Written);
  }
  // xliff2po and msginit fill a header that the file lacks with these: they name nobody. The
  // revision date is the master's own, of its write.
  const std::pair<const char*, const char*> placeholders[] = {{"Last-Translator", "FULL NAME <EMAIL@ADDRESS>"},
                                                              {"Language-Team", "LANGUAGE <LL@li.org>"},
                                                              {"Plural-Forms", "nplurals=INTEGER; plural=EXPRESSION;"}};
  for (const auto& [field, placeholder] : placeholders) {
    const std::string value = PoHeaderField(file.Header, field);
    if (!value.empty() && value != placeholder)
      language.Master.Header = PoHeaderFieldSet(language.Master.Header, field, value);
  }
  if (!MessagesSame(before, language.Master.Messages)) MasterRevisionStamp(language.Master, true);
  return summary.Refused == 0;
}

// Lists the strings that PoMasterUpdate leaves out, so that a translator can see why they are
// missing. The heading line is returned even when no string is empty.
std::string ExchangeEmptyNote(const TLanguageMaster& language) {
  std::string note = "Empty in every language, so not listed as messages (lctool packs them empty):";
  for (const TStringsSourceEntry& entry : language.Reference.Entries)
    if (entry.Data.Text.empty())
      note += "\nID " + std::to_string(entry.Data.ID) + " \"" + Utf8Of(entry.Data.TextPoint) + "\"";
  return note;
}
