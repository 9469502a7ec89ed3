/*
 * Turns a PO file into the neutral messages that ImportMerge takes, so that the merge need not
 * know which format they came from. Parsing is left to PoMasterRead; the code here drops obsolete
 * messages and sorts the others into three states.
 */
#include "tools/exchange/PoExchange.h"

#include "tools/sources/PoMaster.h"

bool PoFileRead(const std::string& path, TImportedFile& file, TDiagnostics& diagnostics) {
  // Starts afresh, so nothing from an earlier use of `file` remains, and after a failed read it
  // holds no messages.
  file = TImportedFile{path, "", "", {}};
  TPoMaster master;
  if (!PoMasterRead(path, master, diagnostics)) return false;
  file.Language = PoHeaderField(master.Header, "Language");
  file.Header = master.Header;
  for (const TPoMessage& message : master.Messages) {
    if (message.Obsolete) continue;
    TImportedMessage imported;
    imported.Line = message.Line;
    imported.TextPoint = PoMessageTextPoint(message);
    imported.ID = PoMessageIdentifier(message);
    imported.Source = message.Source;
    imported.Target = message.Translation;
    // Emptiness is tested before the fuzzy flag: a fuzzy message without a translation has nothing
    // to merge and counts as untranslated.
    imported.State = message.Translation.empty() ? TImportState::Untranslated
                     : message.Fuzzy             ? TImportState::Fuzzy
                                                 : TImportState::Translated;
    imported.TranslatorComments = message.TranslatorComments;
    file.Messages.push_back(std::move(imported));
  }
  return true;
}
