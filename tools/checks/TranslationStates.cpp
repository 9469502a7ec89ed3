/*
 * Pairs the messages of a PO file with the entries of a reference strings file and gives each
 * non-empty entry a record with its state, warnings and a place in the counts.
 * TranslationStatesCollect matches messages to entries, then builds the records in the reference's
 * order and checks each alone, and last compares the translated ones with each other for shared
 * accelerators and differing wording. Those last checks keep pointers into the record list, so
 * they must run after it stops growing.
 */
#include "tools/checks/TranslationStates.h"

#include <algorithm>
#include <unordered_map>

#include "base/TextPointKey.h"
#include "tools/common/Progress.h"
#include "tools/sources/LanguageFolder.h"
#include "tools/sources/TextMarks.h"

namespace {

// "Main window - Status bar - Ready" gives "Main window". Without a " - ", find returns npos and
// the whole text point is its own window.
std::u16string WindowOf(const std::u16string& textPoint) { return textPoint.substr(0, textPoint.find(u" - ")); }

// The menu, tab or page that holds a control: the text point without its last part.
std::u16string ContainerOf(const std::u16string& textPoint) {
  // "Main window - File - Open" gives "Main window - File", while "Main window - File - Menu
  // title" gives "Main window - Menu bar", so the titles of different menus share a container and
  // can clash. A text point without " - " is its own container, equal to its window.
  const std::size_t last = textPoint.rfind(u" - ");
  // A menu's title stands in the window's menu bar, not in the menu.
  if (last != std::u16string::npos && textPoint.compare(last, std::u16string::npos, u" - Menu title") == 0)
    return WindowOf(textPoint) + u" - Menu bar";
  return last == std::u16string::npos ? textPoint : textPoint.substr(0, last);
}

}  // namespace

// Works in two passes: the first sorts the items into groups by window and letter, the second
// reads each item's rivals from its group, so that items of other groups are never compared. The
// clashes come in the items' order; `named` limits the indexes listed, not Count.
std::vector<TAcceleratorClash> AcceleratorClashesGroup(const std::vector<TAcceleratorItem>& items, std::size_t named) {
  struct TLetterGroup {
    std::vector<std::size_t> All;  // in the items' order
    std::unordered_map<std::u16string, std::vector<std::size_t>> ByContainer;
  };
  std::unordered_map<std::u16string, TLetterGroup> groups;  // window and letter
  // Each item's group, found once: a map's elements stay where they are while it grows.
  std::vector<const TLetterGroup*> groupOf(items.size());
  for (std::size_t index = 0; index < items.size(); ++index) {
    const std::u16string& textPoint = *items[index].TextPoint;
    TLetterGroup& group = groups[WindowOf(textPoint) + u'\t' + items[index].Letter];
    group.All.push_back(index);
    group.ByContainer[ContainerOf(textPoint)].push_back(index);
    groupOf[index] = &group;
  }
  std::vector<TAcceleratorClash> clashes;
  for (std::size_t index = 0; index < items.size(); ++index) {
    const std::u16string& textPoint = *items[index].TextPoint;
    const std::u16string window = WindowOf(textPoint);
    const std::u16string container = ContainerOf(textPoint);
    const TLetterGroup& group = *groupOf[index];
    TAcceleratorClash clash{index, {}, 0};
    // The first others of each list, of which the first of all are kept below.
    const auto take = [&](const std::vector<std::size_t>& list) {
      std::size_t taken = 0;
      for (const std::size_t other : list) {
        if (taken == named) break;
        if (other == index) continue;
        clash.Named.push_back(other);
        ++taken;
      }
    };
    // Shown with it: the items of its own container and of the window itself, or all of the
    // window's when it stands in the window itself.
    if (container == window) {
      take(group.All);
      clash.Count = group.All.size() - 1;
    } else {
      const std::vector<std::size_t>& own = group.ByContainer.find(container)->second;
      take(own);
      clash.Count = own.size() - 1;
      const auto inWindow = group.ByContainer.find(window);
      if (inWindow != group.ByContainer.end()) {
        take(inWindow->second);
        // No minus one here: the item's container is not the window, so the item is not in this
        // list.
        clash.Count += inWindow->second.size();
      }
      // Each list gave its lowest indexes, up to `named`, so the lowest of both together are among
      // them. With `named` 3, the indexes 2, 5, 9 from the container and 1, 7 from the window sort
      // to 1, 2, 5, 7, 9 and are cut to 1, 2, 5, while Count stays 5.
      std::sort(clash.Named.begin(), clash.Named.end());
      if (clash.Named.size() > named) clash.Named.resize(named);
    }
    if (clash.Count != 0) clashes.push_back(std::move(clash));
  }
  return clashes;
}

namespace {

bool Ignores(const TTranslationRecord& record, const char* check) {
  return std::find(record.Flags.Ignored.begin(), record.Flags.Ignored.end(), check) != record.Flags.Ignored.end();
}

// How many of the other strings that share a string's accelerator its warning names.
constexpr std::size_t ClashesNamed = 3;

// Two translated strings shown together with the same accelerator letter: the keyboard reaches
// only one of them. Each is warned, naming the first others and counting the rest, so that each
// line leads to a string to mend.
void AcceleratorClashesFind(TTranslationStates& states, const std::string& path, TDiagnostics& diagnostics) {
  // `lettered` and `items` run in parallel, so a clash's index fits both. Both hold addresses
  // within states.Records, which must not grow meanwhile.
  std::vector<TTranslationRecord*> lettered;
  std::vector<TAcceleratorItem> items;
  for (TTranslationRecord& record : states.Records) {
    // A string that ignores the check is left out entirely: it is neither warned itself nor named
    // or counted in another string's warning.
    if (record.State != TTranslationState::Translated || Ignores(record, "accelerator-clash")) continue;
    const auto letter = TextAcceleratorLetter(record.Translation);
    if (!letter) continue;
    lettered.push_back(&record);
    items.push_back({&record.TextPoint, *letter});
  }
  for (const TAcceleratorClash& clash : AcceleratorClashesGroup(items, ClashesNamed)) {
    TTranslationRecord* record = lettered[clash.Item];
    const char16_t letter = items[clash.Item].Letter;
    const std::u16string window = WindowOf(record->TextPoint);
    std::string others;
    for (const std::size_t other : clash.Named)
      others += (others.empty() ? "" : ", ") + StringLabel(lettered[other]->ID, lettered[other]->TextPoint) +
                "'s (line " + std::to_string(lettered[other]->Line) + ")";
    // With five others, three are named and the text ends in "and 2 more strings'".
    if (clash.Count > ClashesNamed) others += " and " + std::to_string(clash.Count - ClashesNamed) + " more strings'";
    record->AcceleratorClash = true;
    const TDiagnostic warning{path,
                              record->Line,
                              StringLabel(record->ID, record->TextPoint) + ": accelerator " +
                                  TextQuoted(std::u16string(1, letter)) + " is also " + others,
                              "another letter in " + TextQuoted(window),
                              true,
                              "accelerator-clash"};
    // The record's warnings were already copied to the diagnostics when it was built, so a later
    // one has to be added to both.
    record->Warnings.push_back(warning);
    diagnostics.push_back(warning);
  }
}

// One source text translated in several ways among the translated strings, each silenced one left out.
void ConsistencyCheck(TTranslationStates& states, const std::string& path, TDiagnostics& diagnostics) {
  // The items view the records' texts and `compared` points to the records, so neither may move or
  // change until the findings are used.
  std::vector<TTranslationRecord*> compared;
  std::vector<TConsistencyItem> items;
  for (TTranslationRecord& record : states.Records) {
    if (record.State != TTranslationState::Translated || Ignores(record, "consistency")) continue;
    compared.push_back(&record);
    items.push_back({record.Source, record.Translation, record.Line, record.ID, record.TextPoint});
  }
  const TConsistencyFindings findings = ConsistencyFind(items);
  const auto warningOf = [&](std::size_t item, const TTextFinding& finding) {
    const TTranslationRecord& record = *compared[item];
    return TDiagnostic{
        path, record.Line,  StringLabel(record.ID, record.TextPoint) + ": " + finding.What, finding.Expected,
        true, finding.Check};
  };
  // Both lists are in the items' order: a string carries its reported warning where it has one,
  // else its mark.
  auto reported = findings.Reported.begin();
  // Each reported item has to be in Marked as well, or `reported` would stop there and the later
  // ones would go unprinted. With Marked at 2, 4, 7 and Reported at 4, strings 2 and 7 keep a mark
  // in their records only, and 4 gets the reported warning in both its record and the diagnostics.
  for (const TConsistencyFinding& marked : findings.Marked) {
    TTranslationRecord& record = *compared[marked.Item];
    if (reported != findings.Reported.end() && reported->Item == marked.Item) {
      const TDiagnostic warning = warningOf(reported->Item, reported->Finding);
      record.Warnings.push_back(warning);
      diagnostics.push_back(warning);
      ++reported;
    } else {
      record.Warnings.push_back(warningOf(marked.Item, marked.Finding));
    }
  }
}

}  // namespace

// With no default label, a compiler can warn of a state added without a name. Untranslated and a
// value outside the enumeration both reach the last return.
const char* TranslationStateName(TTranslationState state) {
  switch (state) {
    case TTranslationState::Translated:
      return "translated";
    case TTranslationState::Fuzzy:
      return "fuzzy";
    case TTranslationState::Stale:
      return "stale";
    case TTranslationState::Untranslated:
      break;
  }
  return "untranslated";
}

std::string StringLabel(std::uint32_t identifier, const std::u16string& textPoint) {
  return std::to_string(identifier) + " " + TextQuoted(textPoint);
}

// The master is taken by value, as the texts of its messages are moved into the records. A message
// with an error is reported and left unmatched, and the run goes on.
TTranslationStates TranslationStatesCollect(TPoMaster master, const TStringsFile& reference, TDiagnostics& diagnostics,
                                            const TLanguageCheckSettings& settings) {
  // The map points into reference.Entries, and emplace keeps the first of two entries whose text
  // points normalize to the same key.
  std::unordered_map<std::u16string, const TStringsSourceEntry*> referenceByKey;
  referenceByKey.reserve(reference.Entries.size());
  for (const TStringsSourceEntry& entry : reference.Entries)
    referenceByKey.emplace(TextPointNormalize(entry.Data.TextPoint), &entry);
  const auto error = [&](std::size_t line, std::string what, std::string expected) {
    diagnostics.push_back({master.Path, line, std::move(what), std::move(expected)});
  };

  // The message of each reference entry, by the entry's place.
  std::vector<TPoMessage*> messageOf(reference.Entries.size(), nullptr);
  for (TPoMessage& message : master.Messages) {
    if (message.Obsolete) continue;
    if (!message.Context) {
      error(message.Line, "a message without a context", "the text point as msgctxt");
      continue;
    }
    const auto found = referenceByKey.find(TextPointNormalize(*message.Context));
    if (found == referenceByKey.end()) {
      error(message.Line,
            "text point " + TextQuoted(*message.Context) + " is not in the reference, so the host never asks for it",
            "a text point of " + reference.Path + " (lctool po update makes such a message obsolete)");
      continue;
    }
    const TStringsSourceEntry& source = *found->second;
    const auto identifier = PoMessageIdentifier(message);
    if (identifier && *identifier != source.Data.ID) {
      error(message.Line,
            "\"ID " + std::to_string(*identifier) + "\" differs from the reference's for " +
                TextQuoted(source.Data.TextPoint),
            "ID " + std::to_string(source.Data.ID) + " (" + reference.Path + ":" + std::to_string(source.Line) + ")");
      continue;
    }
    // The entry's distance from the start of Entries is its index in messageOf, and the second
    // loop finds the message the same way. This needs `source` to be the element of that vector
    // itself, not a copy.
    TPoMessage*& first = messageOf[static_cast<std::size_t>(&source - reference.Entries.data())];
    if (first != nullptr) {
      error(message.Line,
            "text point " + TextQuoted(*message.Context) + " again (first on line " + std::to_string(first->Line) + ")",
            "each text point once");
      continue;
    }
    first = &message;
    // Only a warning: the message stays matched, but the loop below skips entries with an empty
    // source, so it gets no record.
    if (source.Data.Text.empty())
      diagnostics.push_back({master.Path, message.Line,
                             StringLabel(source.Data.ID, source.Data.TextPoint) +
                                 ": a message for a string that is empty in every language; never packed",
                             "no message for it", true});
  }

  TTranslationStates states;
  states.Records.reserve(reference.Entries.size());
  TProgress progress("checking the strings", reference.Entries.size());
  for (const TStringsSourceEntry& entry : reference.Entries) {
    progress.Step();
    if (entry.Data.Text.empty()) {
      ++states.Counts.AlwaysEmpty;
      continue;
    }
    TTranslationRecord record;
    record.ID = entry.Data.ID;
    record.TextPoint = entry.Data.TextPoint;
    record.Source = entry.Data.Text;
    if (TPoMessage* const found = messageOf[static_cast<std::size_t>(&entry - reference.Entries.data())]) {
      TPoMessage& message = *found;
      record.Line = message.Line;
      std::vector<std::string> faults;
      record.Flags = StringCheckFlagsRead(message.Flags, faults);
      for (std::string& fault : faults)
        diagnostics.push_back({master.Path, message.Line,
                               StringLabel(entry.Data.ID, entry.Data.TextPoint) + ": " + fault,
                               "max-length:N, max-size:PIXELS, ignore-<check> (a check of lctool check --help) "
                               "or derived:CODE",
                               true});
      // The order decides: an empty translation is untranslated even when flagged fuzzy, and a
      // fuzzy one stays fuzzy even when its source has changed. Only an unflagged translation made
      // from another source text is stale.
      if (message.Translation.empty())
        record.State = TTranslationState::Untranslated;
      else if (message.Fuzzy)
        record.State = TTranslationState::Fuzzy;
      else if (message.Source != entry.Data.Text)
        record.State = TTranslationState::Stale;
      else
        record.State = TTranslationState::Translated;
      // Moved only now, since the tests above still read these texts; the message's own are not to
      // be used after this.
      record.Translation = std::move(message.Translation);
      record.TranslatedFrom = std::move(message.Source);
      record.PreviousSource = std::move(message.PreviousSource);
      record.TranslatorComments = std::move(message.TranslatorComments);
    }
    // Made for the string's first warning only: most strings have none.
    std::string labelMade;
    const auto label = [&labelMade, &record]() -> const std::string& {
      if (labelMade.empty()) labelMade = StringLabel(record.ID, record.TextPoint);
      return labelMade;
    };
    if (record.State == TTranslationState::Stale)
      record.Warnings.push_back({master.Path, record.Line,
                                 label() + ": stale: translated from " + TextQuoted(record.TranslatedFrom) +
                                     ", while the source is now " + TextQuoted(record.Source) + "; not packed",
                                 "a translation of the current source (lctool po update marks it fuzzy)", true});
    // Fuzzy and stale texts skip these checks. The fifth value of a diagnostic marks a warning,
    // hence the negated Error.
    if (record.State == TTranslationState::Translated)
      for (TTextFinding& finding : TextMarksCompare(record.Source, record.Translation, settings.Text,
                                                    LanguageCheckSettingsFlags(settings, record.ID, record.Flags)))
        record.Warnings.push_back({master.Path, record.Line, label() + ": " + finding.What, std::move(finding.Expected),
                                   !finding.Error, finding.Check});
    // Faults in the flags went straight to the diagnostics above and are not among the record's
    // warnings, so nothing is reported twice here.
    diagnostics.insert(diagnostics.end(), record.Warnings.begin(), record.Warnings.end());
    // Derived overlaps the counts below: such a translation is counted here and again as
    // translated or fuzzy.
    if (!record.Flags.DerivedFrom.empty() && record.State != TTranslationState::Untranslated &&
        record.State != TTranslationState::Stale)
      ++states.Counts.Derived;
    switch (record.State) {
      case TTranslationState::Translated:
        ++states.Counts.Translated;
        break;
      case TTranslationState::Fuzzy:
        ++states.Counts.Fuzzy;
        break;
      case TTranslationState::Stale:
        ++states.Counts.Stale;
        ++states.Counts.StateWarnings;
        break;
      case TTranslationState::Untranslated:
        ++states.Counts.Untranslated;
        break;
    }
    states.Records.push_back(std::move(record));
  }
  AcceleratorClashesFind(states, master.Path, diagnostics);
  // Accelerator clashes are looked for in a pseudo-locale too; only the comparison of wordings is
  // left out for it.
  if (!settings.Text.Pseudo) ConsistencyCheck(states, master.Path, diagnostics);
  return states;
}

// Checks with the default settings. The reference is read first, so its diagnostics arrive even
// when the PO file cannot be read; in that case the result has no records, and a caller has to
// look at the diagnostics to learn why.
TTranslationStates TranslationStatesRead(const std::string& poPath, const std::string& referencePath,
                                         TDiagnostics& diagnostics) {
  TPoMaster master;
  const TStringsFile reference = StringsFileRead(referencePath, diagnostics);
  if (!PoMasterRead(poPath, master, diagnostics)) return {};
  return TranslationStatesCollect(master, reference, diagnostics);
}
