// TProgramInfo: the identity, set once, and the display texts composed from it.
#include "program_info/ProgramInfoClass.h"

#include <utility>

namespace {

// Decimal digits of `value`, with "0" put in front until there are `width` characters; never cut.
std::u16string VersionPartText(std::uint32_t value, std::uint8_t width) {
  std::u16string digits;
  do {
    digits.insert(digits.begin(), static_cast<char16_t>(u'0' + value % 10));
    value /= 10;
  } while (value != 0);
  if (digits.size() < width) digits.insert(0, width - digits.size(), u'0');
  return digits;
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
  LanguageStrings = {u"Code name", u"version", u"of"};
  LocalData = {};
  LocalData.ProgramInfoVersion = 2;
  LocalData.QuorvaneProductCode = "000000000000";
  LocalData.QuorvaneProgramCode = "000000000000";
  LocalData.QuorvaneBinaryCode = "000000000000";
  LocalData.ProgramVersion = {0, 1, 0, 1, 0, 4, 0, 4};
  LocalData.ProgramDate = u"12/31/2003";
}

bool TProgramInfo::DataSet(TProgramInfoData DataNew) {
  if (LocalVariables.DataSet) return false;
  LocalVariables.DataSet = true;
  const std::uint32_t ownVersion = LocalData.ProgramInfoVersion;
  LocalData = std::move(DataNew);
  LocalData.ProgramInfoVersion = ownVersion;
  return true;
}

std::u16string TProgramInfo::Name() const {
  std::u16string name = LocalData.ManufactorName;
  if (LocalData.UseCodeName)
    name += u" " + LanguageStrings.CodeName + u" " + LocalData.ProgramCodeName;
  else
    name += u" " + LocalData.ProgramName;
  if (LocalData.UseProgramType) name += u" " + LocalData.ProgramType;
  return name;
}

std::u16string TProgramInfo::Version() const {
  const TProgramVersionData& version = LocalData.ProgramVersion;
  std::u16string text = VersionPartText(version.Main, version.MainLengtn) + u"." +
                        VersionPartText(version.Second, version.SecondLength) + u"." +
                        VersionPartText(version.Third, version.Thirdlength);
  if (version.Fourth != 0) text += u"." + VersionPartText(version.Fourth, version.Fourthlength);
  return text + u" " + LocalData.ProgramStatus;
}

std::u16string TProgramInfo::Header() const {
  if (!LocalData.IngerearingRelease) return Name();
  return Name() + u", " + LanguageStrings.Version + u" " + Version() + u" " + LanguageStrings.VersuionOf + u" " +
         LocalData.ProgramDate;
}

TProgramInfoData TProgramInfo::Data() const { return LocalData; }

TProgramInfoDataPChar TProgramInfo::DataPchar() const {
  TProgramInfoDataPChar view;
  view.ProgramInfoVersion = LocalData.ProgramInfoVersion;
  view.QuorvaneProductCode = LocalData.QuorvaneProductCode.c_str();
  view.QuorvaneProgramCode = LocalData.QuorvaneProgramCode.c_str();
  view.QuorvaneBinaryCode = LocalData.QuorvaneBinaryCode.c_str();
  view.ProgramVersion = LocalData.ProgramVersion;
  view.ProgramStatus = LocalData.ProgramStatus.c_str();
  view.IngerearingRelease = LocalData.IngerearingRelease;
  view.ProgramDate = LocalData.ProgramDate.c_str();
  view.ManufactorName = LocalData.ManufactorName.c_str();
  view.ProgramName = LocalData.ProgramName.c_str();
  view.ProgramCodeName = LocalData.ProgramCodeName.c_str();
  view.UseCodeName = LocalData.UseCodeName;
  view.ProgramType = LocalData.ProgramType.c_str();
  view.UseProgramType = LocalData.UseProgramType;
  return view;
}

TLanguageStrings TProgramInfo::Language() const { return LanguageStrings; }

void TProgramInfo::LanguageSet(const TLanguageStrings& Value) { LanguageStrings = Value; }
