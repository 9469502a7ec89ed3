#include "tools/sources/PseudoLocale.h"

namespace {

// One accented letter for each of A to Z and a to z, all in the Basic Multilingual Plane.
const char16_t UpperAccented[] = u"ÀƁÇĎÉƑĜĤÎĴĶĻṀÑÖÞǪŘŠŤÛṼŴẊÝŽ";
const char16_t LowerAccented[] = u"àƀçďéƒĝĥîĵķļɱñöþǫřšťûṽŵẋýž";

char16_t LetterAccent(char16_t character) {
  if (character >= u'A' && character <= u'Z') return UpperAccented[character - u'A'];
  if (character >= u'a' && character <= u'z') return LowerAccented[character - u'a'];
  return character;
}

bool PlaceholderFollows(char16_t next) { return (next >= u'1' && next <= u'9') || next == u's' || next == u'd'; }

}  // namespace

std::u16string PseudoText(const std::u16string& source) {
  if (source.empty()) return source;
  const std::size_t tab = source.find(u'\t');
  const std::u16string label = source.substr(0, tab);
  std::u16string accented;
  for (std::size_t index = 0; index < label.size(); ++index) {
    const char16_t character = label[index];
    const char16_t next = index + 1 < label.size() ? label[index + 1] : u'\0';
    // The access key stays the letter the host's keyboard handling expects.
    if ((character == u'%' && (PlaceholderFollows(next) || next == u'%')) || (character == u'&' && next != u'\0')) {
      accented += character;
      accented += next;
      ++index;
      continue;
    }
    accented += LetterAccent(character);
  }
  // About a third longer, at least one mark, so that even "OK" shows where it is cut.
  const std::size_t padding = (label.size() + 2) / 3;
  std::u16string text = u"[" + accented + u" " + std::u16string(padding, u'\u00B7') + u"]";
  if (tab != std::u16string::npos) text += source.substr(tab);
  return text;
}

TLocaleInfoData PseudoLocaleInfo() {
  TLocaleInfoData info;
  info.ID = PseudoLocaleID;
  info.NameOnEnglish = u"Pseudo-locale";
  info.NameOnLocal = PseudoText(u"Pseudo-locale");
  info.MicrosoftName = u"Pseudo Language (Pseudo)";
  return info;
}
