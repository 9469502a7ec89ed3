// What a review page shows of one language: its figures, its errors and every reference string
// beside its translation.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/checks/LanguageStatus.h"
#include "tools/common/Diagnostic.h"

enum class TReviewState {
  Translated,
  Fuzzy,         // translated, but marked for another look
  Stale,         // translated from a source text that has changed since: see PreviousSource
  Untranslated,  // missing, or empty where the source has a text
  Derived,       // converted from another language by lctool po derive, not yet reviewed
};

// A check warning on one string, in words, with the line it concerns.
struct TReviewWarning {
  std::string Text;
  std::string File;
  std::size_t Line = 0;
  std::string Check;  // the name of the check that found it; empty for none
  bool Error = false;
};

struct TReviewString {
  std::uint32_t ID = 0;
  std::u16string TextPoint;
  std::u16string Window;  // the text point's first part, "Styles dialog"
  std::u16string Area;    // its parts between the first and the last; empty for a two-part text point
  std::u16string Source;
  std::u16string Translation;
  TReviewState State = TReviewState::Untranslated;
  std::u16string PreviousSource;  // the source the translation was made from, when stale
  std::vector<TReviewWarning> Warnings;
  bool AcceleratorClash = false;         // another string of its window has the same accelerator letter
  std::optional<std::size_t> MaxLength;  // the string's limit in columns, from its flag or the reference
  std::optional<std::size_t> MaxSize;    // its limit in pixels so
  std::optional<std::size_t> Pixels;     // its translation's pixels in the UI font, where it has a limit in pixels
};

struct TReviewPage {
  TLanguageStatus Status;  // code, English name and the figures of lctool status
  std::string ReferencePath;
  TTextCheckSettings Settings;         // how the language counts widths, and its width factor
  TDiagnostics Findings;               // errors, and warnings that concern no reference string
  std::vector<TReviewString> Strings;  // in the reference's order
};
