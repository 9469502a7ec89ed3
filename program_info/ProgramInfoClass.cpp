// TProgramInfo: the identity, set once, and the display texts composed from it.
#include "program_info/ProgramInfoClass.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

namespace {

// Holds a program's identity and composes its display texts. The constructor puts in default
// words, codes and version; DataSet then replaces the identity a single time, while LanguageSet
// may change the words again and again. Name, Version and Header read the current state on each
// call and build a new string through TextJoin, so a text taken earlier does not follow a later
// change.
constinit const auto CodeNameWord = TUnicodeString::Literal(u"Code name");
constinit const auto VersionWord = TUnicodeString::Literal(u"version");
constinit const auto VersuionOfWord = TUnicodeString::Literal(u"of");
constinit const auto CodeDefault = TAnsiString::Literal("000000000000");
constinit const auto ProgramDateDefault = TUnicodeString::Literal(u"12/31/2003");

// Decimal digits of `value`, with "0" put in front until there are `width` characters; never cut.
class TVersionPartText {
 public:
  TVersionPartText(std::uint32_t value, std::uint8_t width) {
    char16_t* start = Units + sizeof(Units) / sizeof(Units[0]);
    char16_t* end = start;
    // Digits are written from the buffer's end towards its front: 7 with width 3 becomes "007",
    // and 1234 with width 2 stays "1234". The body runs at least once, so 0 with width 0 still
    // gives "0".
    do {
      *--start = static_cast<char16_t>(u'0' + value % 10);
      value /= 10;
    } while (value != 0);
    while (end - start < width) *--start = u'0';
    Text = std::u16string_view(start, static_cast<std::size_t>(end - start));
  }
  operator std::u16string_view() const { return Text; }

 private:
  // A width is at most 255, and a 32-bit value has at most 10 digits.
  char16_t Units[255 + 10];
  // Points into Units, so it must not be used after this object is gone.
  std::u16string_view Text;
};

// The parts one after another; empty when memory runs out.
TUnicodeString TextJoin(std::initializer_list<std::u16string_view> parts) {
  // The lengths are summed first because the copy below has no bounds check and relies on an
  // allocation that fits all parts.
  std::size_t length = 0;
  for (std::u16string_view part : parts) length += part.size();
  TUnicodeString joined;
  char16_t* units = joined.UnitsAllocate(length);
  if (units == nullptr) return joined;
  for (std::u16string_view part : parts) {
    std::copy(part.begin(), part.end(), units);
    units += part.size();
  }
  return joined;
}

}  // namespace

TProgramInfo::TProgramInfo() {
  DefaultsSet();
  FileHeaderCheckReturnCodeSet();
}

TProgramInfo::~TProgramInfo() = default;

void TProgramInfo::DefaultsSet() {
  LocalVariables.DataSet = false;
  LocalVariables.ProgramInfoHeaderVersion = 1;
  LanguageStrings = {CodeNameWord, VersionWord, VersuionOfWord};
  LocalData = {};
  LocalData.ProgramInfoVersion = 2;
  LocalData.QuorvaneProductCode = CodeDefault;
  LocalData.QuorvaneProgramCode = CodeDefault;
  LocalData.QuorvaneBinaryCode = CodeDefault;
  LocalData.ProgramVersion = {0, 1, 0, 1, 0, 4, 0, 4};
  LocalData.ProgramDate = ProgramDateDefault;
}

bool TProgramInfo::DataSet(TProgramInfoData DataNew) {
  if (LocalVariables.DataSet) return false;
  LocalVariables.DataSet = true;
  // Saved first, since the assignment overwrites the whole record: a caller that passes 7 still
  // finds the object's own 2 afterwards.
  const std::uint32_t ownVersion = LocalData.ProgramInfoVersion;
  LocalData = std::move(DataNew);
  LocalData.ProgramInfoVersion = ownVersion;
  return true;
}

TUnicodeString TProgramInfo::Name() const {
  const std::u16string_view type = LocalData.UseProgramType ? std::u16string_view(LocalData.ProgramType) : u"";
  // Tied to the flag, not to the type's text: switched off, the space goes too; switched on with
  // an empty type, the name ends in a space.
  const std::u16string_view typeSpace = LocalData.UseProgramType ? u" " : u"";
  if (LocalData.UseCodeName)
    return TextJoin(
        {LocalData.ManufactorName, u" ", LanguageStrings.CodeName, u" ", LocalData.ProgramCodeName, typeSpace, type});
  return TextJoin({LocalData.ManufactorName, u" ", LocalData.ProgramName, typeSpace, type});
}

TUnicodeString TProgramInfo::Version() const {
  const TProgramVersionData& version = LocalData.ProgramVersion;
  const bool fourth = version.Fourth != 0;
  // The number texts are temporaries that live until this whole statement ends, so their views
  // hold while TextJoin copies. Views stored in variables beforehand would dangle.
  return TextJoin({TVersionPartText(version.Main, version.MainLengtn), u".",
                   TVersionPartText(version.Second, version.SecondLength), u".",
                   TVersionPartText(version.Third, version.Thirdlength), fourth ? u"." : u"",
                   fourth ? std::u16string_view(TVersionPartText(version.Fourth, version.Fourthlength)) : u"", u" ",
                   LocalData.ProgramStatus});
}

TUnicodeString TProgramInfo::Header() const {
  if (!LocalData.IngerearingRelease) return Name();
  const TUnicodeString name = Name();
  const TUnicodeString version = Version();
  // A part that lacked memory leaves the whole header empty, like the parts themselves.
  if (name.empty() || version.empty()) return {};
  // With the default words this reads like "Name, version 1.0.0000 Beta of 12/31/2003".
  return TextJoin({name, u", ", LanguageStrings.Version, u" ", version, u" ", LanguageStrings.VersuionOf, u" ",
                   LocalData.ProgramDate});
}

TProgramInfoData TProgramInfo::Data() const { return LocalData; }

TProgramInfoDataPChar TProgramInfo::DataPchar() const {
  // Numbers and flags are copied but texts are only pointed to, so take a new view after DataSet
  // succeeds.
  TProgramInfoDataPChar view;
  view.ProgramInfoVersion = LocalData.ProgramInfoVersion;
  view.QuorvaneProductCode = LocalData.QuorvaneProductCode.data();
  view.QuorvaneProgramCode = LocalData.QuorvaneProgramCode.data();
  view.QuorvaneBinaryCode = LocalData.QuorvaneBinaryCode.data();
  view.ProgramVersion = LocalData.ProgramVersion;
  view.ProgramStatus = LocalData.ProgramStatus.data();
  view.IngerearingRelease = LocalData.IngerearingRelease;
  view.ProgramDate = LocalData.ProgramDate.data();
  view.ManufactorName = LocalData.ManufactorName.data();
  view.ProgramName = LocalData.ProgramName.data();
  view.ProgramCodeName = LocalData.ProgramCodeName.data();
  view.UseCodeName = LocalData.UseCodeName;
  view.ProgramType = LocalData.ProgramType.data();
  view.UseProgramType = LocalData.UseProgramType;
  return view;
}

TLanguageStrings TProgramInfo::Language() const { return LanguageStrings; }

// Replaces all three words together; to change one, start from what Language returns.
void TProgramInfo::LanguageSet(const TLanguageStrings& Value) { LanguageStrings = Value; }
