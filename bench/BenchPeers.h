// The runtimes that a host would otherwise pick, called as their users call them: Qt's QTranslator
// on a .qm that lrelease made, and an ICU resource bundle that genrb made. Their headers stay in
// the two sources behind this one.
#pragma once

#include <memory>
#include <string>

class QTranslator;
struct UResourceBundle;

// A fresh QTranslator per load, as a host makes one per language.
class TBenchQtTranslator {
 public:
  TBenchQtTranslator();
  ~TBenchQtTranslator();
  TBenchQtTranslator(const TBenchQtTranslator&) = delete;
  TBenchQtTranslator& operator=(const TBenchQtTranslator&) = delete;

  // QTranslator::load of NAME.qm in FOLDER; false when Qt cannot read it.
  bool Load(const std::string& folder, const std::string& name);
  void Unload();
  // QTranslator::translate(context, source text); true when it found a translation. The QString is
  // made and dropped as a host's would be.
  bool Translate(const char* context, const char* source) const;
  // The same, its text as UTF-16, for checking the answers.
  std::u16string TranslatedText(const char* context, const char* source) const;

 private:
  std::unique_ptr<QTranslator> Translator;
};

// A bundle opened with ures_openDirect and asked with ures_getStringByKey.
class TBenchIcuBundle {
 public:
  TBenchIcuBundle() = default;
  ~TBenchIcuBundle();
  TBenchIcuBundle(const TBenchIcuBundle&) = delete;
  TBenchIcuBundle& operator=(const TBenchIcuBundle&) = delete;

  // Opens NAME.res in FOLDER; false with ICU's error text in `error`.
  bool Open(const std::string& folder, const std::string& name, std::string& error);
  void Close();
  // True when the key has a string; ICU hands out a pointer into its mapped bundle.
  bool StringGet(const char* key) const;
  std::u16string StringText(const char* key) const;

 private:
  UResourceBundle* Bundle = nullptr;
};
