/*
 * Turns a parsed PO file into the neutral messages that ImportMerge takes, refusing single
 * messages without giving up the rest of the file.
 */
#include "tools/exchange/PoExchange.h"

#include "tools/sources/PoMaster.h"

bool PoFileRead(const std::string& path, TImportedFile& file, TDiagnostics& diagnostics) {
  file = TImportedFile{path, "", "", {}};
  TPoMaster master;
  if (!PoMasterRead(path, master, diagnostics)) return false;
  file.Language = PoHeaderField(master.Header, "Language");
  file.Header = master.Header;
  for (const TPoMessage& message : master.Messages) {
    if (message.Obsolete) continue;
    // What an XLIFF unit may not hold, a PO message may not either.
    std::optional<char32_t> forbidden;
    const char* field = nullptr;
    // The msgid is tried first and the search stops at the first hit, so a message with faults in
    // both texts is reported and counted once.
    for (const auto& [text, name] : {std::pair{&message.Source, "msgid"}, std::pair{&message.Translation, "msgstr"}})
      if (!forbidden && (forbidden = PoTextCharacterForbidden(*text))) field = name;
    if (forbidden) {
      diagnostics.push_back(
          {path, message.Line, PoTextCharacterFault(*forbidden, std::string(" in ") + field), PoTextCharacterExpected});
      ++file.Refused;
      continue;
    }
    TImportedMessage imported;
    imported.Line = message.Line;
    imported.TextPoint = PoMessageTextPoint(message);
    imported.ID = PoMessageIdentifier(message);
    imported.Source = message.Source;
    imported.Target = message.Translation;
    // Emptiness is tested before the fuzzy mark: a fuzzy message without a translation is
    // untranslated.
    imported.State = message.Translation.empty() ? TImportState::Untranslated
                     : message.Fuzzy             ? TImportState::Fuzzy
                                                 : TImportState::Translated;
    imported.TranslatorComments = message.TranslatorComments;
    file.Messages.push_back(std::move(imported));
  }
  // False still leaves the accepted messages in `file`, and ImportMerge starts its own refused
  // count from `file.Refused`.
  return file.Refused == 0;
}
