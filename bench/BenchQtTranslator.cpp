/*
 * Looks up translations by context and source text in a QTranslator that Load must have created
 * and Unload not yet dropped.
 */
#include <QtCore/QString>
#include <QtCore/QTranslator>

#include "bench/BenchPeers.h"

TBenchQtTranslator::TBenchQtTranslator() = default;
// Defined here because unique_ptr needs the complete QTranslator to delete it.
TBenchQtTranslator::~TBenchQtTranslator() = default;

bool TBenchQtTranslator::Load(const std::string& folder, const std::string& name) {
  // Replaces and frees the former translator, even if the load then fails.
  Translator = std::make_unique<QTranslator>();
  return Translator->load(QString::fromStdString(name), QString::fromStdString(folder));
}

void TBenchQtTranslator::Unload() { Translator.reset(); }

bool TBenchQtTranslator::Translate(const char* context, const char* source) const {
  const QString translated = Translator->translate(context, source);
  return !translated.isNull();
}

std::u16string TBenchQtTranslator::TranslatedText(const char* context, const char* source) const {
  const QString translated = Translator->translate(context, source);
  return std::u16string(reinterpret_cast<const char16_t*>(translated.utf16()), translated.size());
}
