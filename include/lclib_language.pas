{ lclib_language.pas: picking the library for a user's languages, the twin of lclib_language.c,
  and what feeds it: the user's preferred languages and the libraries beside the executable.

  The rule, as in lclib_language.h: for each preferred language in turn (Windows locale
  identifiers or BCP 47 tags), a library of exactly that locale (language, script and region), else
  one of the same language and script in the same region group (Spanish of Latin America, UN M.49
  419, with es-US), else one of the same language and script; of several at one step, the lowest
  identifier; when none is found, English (United States), $0409. Never across scripts: zh-CN and
  zh-SG get only a Simplified library ($0804, $1004), zh-TW, zh-HK and zh-MO only a Traditional one
  ($0404, $0C04, $1404). A tag without a script takes its language's usual one (zh by region: TW,
  HK, MO Traditional, anything else Simplified; sr Cyrillic); zh-yue-HK is yue-HK, yue Cantonese in
  Traditional script, cmn is zh, no is nb.

  LclibLanguageOpen picks among the libraries beside the executable, opens the pick by full path
  and confirms it (LocaleInfoGet mode 0 must report the identifier of its file name); a pick that
  fails is dropped and the next one tried. }
unit lclib_language;

{$IFDEF FPC}
  {$IFNDEF FPC_DELPHI}
    {$MODE OBJFPC}
  {$ENDIF}
  {$H+}
{$ENDIF}

interface

uses
  lclib;

type
  TLclibLocaleTag = record
    Language: string;   { lower case, 'zh' }
    Script: string;     { title case, 'Hant'; never empty after parsing }
    Region: string;     { upper case, 'TW', '419', or '' }
  end;

  TLclibLocaleIds = array of TLocaleDLLUInt32;
  TLclibLanguageTags = array of string;

const
  LclibLanguageEnglish = $0409;

{ Text as a BCP 47 tag ('zh-Hant-TW', 'zh-TW', 'de', 'zh-yue-HK'; '_' is taken for '-', a POSIX
  suffix such as '.UTF-8' is dropped, '@latin' and '@cyrillic' give the script) or a Windows locale
  identifier ('0x0404'; '0404', '0C04' or '1004' as the file names write it; '1028' in decimal,
  which wins when both readings are identifiers the kit knows). False for the empty text, a subtag
  that is not 1 to 8 letters and digits, or an identifier the kit does not know. }
function LclibLocaleTagParse(const Text: string; out Tag: TLclibLocaleTag): Boolean;
{ The tag of a Windows locale identifier that the table knows. }
function LclibLocaleTagOfId(ID: TLocaleDLLUInt32; out Tag: TLclibLocaleTag): Boolean;
{ The code of the library to load, or 0 when none fits and $0409 is not present either. }
function LclibLanguagePick(const Preferred: array of string; const Present: array of TLocaleDLLUInt32): TLocaleDLLUInt32;
function LclibLanguagePickById(const Preferred: array of TLocaleDLLUInt32;
  const Present: array of TLocaleDLLUInt32): TLocaleDLLUInt32;
{ True when the initialised library reports ID in LocaleInfoGet mode 0. }
function LclibLanguageConfirm(InfoGet: TLocaleDLLQueryFunction; ID: TLocaleDLLUInt32): Boolean;

{ The user's preferred user-interface languages, most preferred first. Windows:
  GetUserPreferredUILanguages, else GetUserDefaultUILanguage ('0x0404'); Linux: LANGUAGE, LC_ALL,
  LC_MESSAGES and LANG. Empty when the system names none. }
function LclibPreferredLanguages: TLclibLanguageTags;
{ The codes of the libraries beside the executable (lc<code>.dll; lc<code>.so on Linux), ascending. }
function LclibLibrariesPresent: TLclibLocaleIds;
{ The full path of lc<code>.dll (lc<code>.so) in the executable's folder; '' when it is unknown. }
function LclibLibraryPath(Code: TLocaleDLLUInt32): UnicodeString;
{ Picks among the libraries beside the executable for Preferred (the user's preferred languages
  when empty), opens the pick in Library_ and confirms it; a pick that does not open or confirm is
  dropped and the next one picked. The code opened, or 0 with Library_ closed when none is left. }
function LclibLanguageOpen(Library_: TLclibLibrary; const Preferred: array of string): TLocaleDLLUInt32;

implementation

{$IFDEF MSWINDOWS}
uses
  Windows;
{$ELSE}
uses
  SysUtils, baseunix;
{$ENDIF}

type
  TLclibLocaleEntry = record
    ID: TLocaleDLLUInt32;
    Language, Script, Region: string[4];
  end;
  TLclibLanguageAlias = record
    From, Language, Script, Region: string[4];
  end;

const
  LclibLocales: array[0..77] of TLclibLocaleEntry = (
    (ID: $0401; Language: 'ar'; Script: 'Arab'; Region: 'SA'),
    (ID: $0402; Language: 'bg'; Script: 'Cyrl'; Region: 'BG'),
    (ID: $0403; Language: 'ca'; Script: 'Latn'; Region: 'ES'),
    (ID: $0404; Language: 'zh'; Script: 'Hant'; Region: 'TW'),
    (ID: $0405; Language: 'cs'; Script: 'Latn'; Region: 'CZ'),
    (ID: $0406; Language: 'da'; Script: 'Latn'; Region: 'DK'),
    (ID: $0407; Language: 'de'; Script: 'Latn'; Region: 'DE'),
    (ID: $0408; Language: 'el'; Script: 'Grek'; Region: 'GR'),
    (ID: $0409; Language: 'en'; Script: 'Latn'; Region: 'US'),
    (ID: $040A; Language: 'es'; Script: 'Latn'; Region: 'ES'),
    (ID: $040B; Language: 'fi'; Script: 'Latn'; Region: 'FI'),
    (ID: $040C; Language: 'fr'; Script: 'Latn'; Region: 'FR'),
    (ID: $040D; Language: 'he'; Script: 'Hebr'; Region: 'IL'),
    (ID: $040E; Language: 'hu'; Script: 'Latn'; Region: 'HU'),
    (ID: $0410; Language: 'it'; Script: 'Latn'; Region: 'IT'),
    (ID: $0411; Language: 'ja'; Script: 'Jpan'; Region: 'JP'),
    (ID: $0412; Language: 'ko'; Script: 'Kore'; Region: 'KR'),
    (ID: $0413; Language: 'nl'; Script: 'Latn'; Region: 'NL'),
    (ID: $0414; Language: 'nb'; Script: 'Latn'; Region: 'NO'),
    (ID: $0415; Language: 'pl'; Script: 'Latn'; Region: 'PL'),
    (ID: $0416; Language: 'pt'; Script: 'Latn'; Region: 'BR'),
    (ID: $0418; Language: 'ro'; Script: 'Latn'; Region: 'RO'),
    (ID: $0419; Language: 'ru'; Script: 'Cyrl'; Region: 'RU'),
    (ID: $041A; Language: 'hr'; Script: 'Latn'; Region: 'HR'),
    (ID: $041B; Language: 'sk'; Script: 'Latn'; Region: 'SK'),
    (ID: $041D; Language: 'sv'; Script: 'Latn'; Region: 'SE'),
    (ID: $041E; Language: 'th'; Script: 'Thai'; Region: 'TH'),
    (ID: $041F; Language: 'tr'; Script: 'Latn'; Region: 'TR'),
    (ID: $0421; Language: 'id'; Script: 'Latn'; Region: 'ID'),
    (ID: $0422; Language: 'uk'; Script: 'Cyrl'; Region: 'UA'),
    (ID: $0424; Language: 'sl'; Script: 'Latn'; Region: 'SI'),
    (ID: $0425; Language: 'et'; Script: 'Latn'; Region: 'EE'),
    (ID: $0426; Language: 'lv'; Script: 'Latn'; Region: 'LV'),
    (ID: $0427; Language: 'lt'; Script: 'Latn'; Region: 'LT'),
    (ID: $042A; Language: 'vi'; Script: 'Latn'; Region: 'VN'),
    (ID: $0439; Language: 'hi'; Script: 'Deva'; Region: 'IN'),
    (ID: $043E; Language: 'ms'; Script: 'Latn'; Region: 'MY'),
    (ID: $0501; Language: 'qps'; Script: 'Ploc'; Region: ''),
    (ID: $0804; Language: 'zh'; Script: 'Hans'; Region: 'CN'),
    (ID: $0807; Language: 'de'; Script: 'Latn'; Region: 'CH'),
    (ID: $0809; Language: 'en'; Script: 'Latn'; Region: 'GB'),
    (ID: $080A; Language: 'es'; Script: 'Latn'; Region: 'MX'),
    (ID: $080C; Language: 'fr'; Script: 'Latn'; Region: 'BE'),
    (ID: $0814; Language: 'nn'; Script: 'Latn'; Region: 'NO'),
    (ID: $0816; Language: 'pt'; Script: 'Latn'; Region: 'PT'),
    (ID: $081A; Language: 'sr'; Script: 'Latn'; Region: 'CS'),
    (ID: $0C04; Language: 'zh'; Script: 'Hant'; Region: 'HK'),
    (ID: $0C07; Language: 'de'; Script: 'Latn'; Region: 'AT'),
    (ID: $0C09; Language: 'en'; Script: 'Latn'; Region: 'AU'),
    (ID: $0C0A; Language: 'es'; Script: 'Latn'; Region: 'ES'),
    (ID: $0C0C; Language: 'fr'; Script: 'Latn'; Region: 'CA'),
    (ID: $0C1A; Language: 'sr'; Script: 'Cyrl'; Region: 'CS'),
    (ID: $1004; Language: 'zh'; Script: 'Hans'; Region: 'SG'),
    (ID: $1009; Language: 'en'; Script: 'Latn'; Region: 'CA'),
    (ID: $100A; Language: 'es'; Script: 'Latn'; Region: 'GT'),
    (ID: $1404; Language: 'zh'; Script: 'Hant'; Region: 'MO'),
    (ID: $1409; Language: 'en'; Script: 'Latn'; Region: 'NZ'),
    (ID: $140A; Language: 'es'; Script: 'Latn'; Region: 'CR'),
    (ID: $1809; Language: 'en'; Script: 'Latn'; Region: 'IE'),
    (ID: $180A; Language: 'es'; Script: 'Latn'; Region: 'PA'),
    (ID: $1C0A; Language: 'es'; Script: 'Latn'; Region: 'DO'),
    (ID: $200A; Language: 'es'; Script: 'Latn'; Region: 'VE'),
    (ID: $240A; Language: 'es'; Script: 'Latn'; Region: 'CO'),
    (ID: $241A; Language: 'sr'; Script: 'Latn'; Region: 'RS'),
    (ID: $280A; Language: 'es'; Script: 'Latn'; Region: 'PE'),
    (ID: $281A; Language: 'sr'; Script: 'Cyrl'; Region: 'RS'),
    (ID: $2C0A; Language: 'es'; Script: 'Latn'; Region: 'AR'),
    (ID: $300A; Language: 'es'; Script: 'Latn'; Region: 'EC'),
    (ID: $340A; Language: 'es'; Script: 'Latn'; Region: 'CL'),
    (ID: $380A; Language: 'es'; Script: 'Latn'; Region: 'UY'),
    (ID: $3C0A; Language: 'es'; Script: 'Latn'; Region: 'PY'),
    (ID: $400A; Language: 'es'; Script: 'Latn'; Region: 'BO'),
    (ID: $440A; Language: 'es'; Script: 'Latn'; Region: 'SV'),
    (ID: $480A; Language: 'es'; Script: 'Latn'; Region: 'HN'),
    (ID: $4C0A; Language: 'es'; Script: 'Latn'; Region: 'NI'),
    (ID: $500A; Language: 'es'; Script: 'Latn'; Region: 'PR'),
    (ID: $540A; Language: 'es'; Script: 'Latn'; Region: 'US'),
    (ID: $580A; Language: 'es'; Script: 'Latn'; Region: '419')
  );

  { Languages that BCP 47 or the system write otherwise, as in lclib_language.c. }
  LclibLanguageAliases: array[0..4] of TLclibLanguageAlias = (
    (From: 'cmn'; Language: 'zh'; Script: ''; Region: ''),
    (From: 'yue'; Language: 'zh'; Script: 'Hant'; Region: 'HK'),
    (From: 'no'; Language: 'nb'; Script: ''; Region: ''),
    (From: 'iw'; Language: 'he'; Script: ''; Region: ''),
    (From: 'in'; Language: 'id'; Script: ''; Region: '')
  );

  { The regions that share a library of the group's region: Spanish of Latin America (UN M.49
    419), with the United States, whose Spanish is Latin American. }
  LclibLatinAmerica = ' 419 AR BO BR BZ CL CO CR CU DO EC GT HN MX NI PA PE PR PY SV US UY VE ';

function LclibLower(C: Char): Char;
begin
  if (C >= 'A') and (C <= 'Z') then
    Result := Chr(Ord(C) - Ord('A') + Ord('a'))
  else
    Result := C;
end;

function LclibUpper(C: Char): Char;
begin
  if (C >= 'a') and (C <= 'z') then
    Result := Chr(Ord(C) - Ord('a') + Ord('A'))
  else
    Result := C;
end;

function LclibIsAlpha(C: Char): Boolean;
begin
  Result := ((C >= 'a') and (C <= 'z')) or ((C >= 'A') and (C <= 'Z'));
end;

function LclibIsDigit(C: Char): Boolean;
begin
  Result := (C >= '0') and (C <= '9');
end;

function LclibLocaleTagOfId(ID: TLocaleDLLUInt32; out Tag: TLclibLocaleTag): Boolean;
var
  Index: Integer;
begin
  Tag.Language := '';
  Tag.Script := '';
  Tag.Region := '';
  for Index := Low(LclibLocales) to High(LclibLocales) do
    if LclibLocales[Index].ID = ID then
    begin
      Tag.Language := string(LclibLocales[Index].Language);
      Tag.Script := string(LclibLocales[Index].Script);
      Tag.Region := string(LclibLocales[Index].Region);
      Result := True;
      Exit;
    end;
  Result := False;
end;

procedure LclibScriptInfer(var Tag: TLclibLocaleTag);
var
  Index: Integer;
begin
  if Tag.Script <> '' then
    Exit;
  if Tag.Language = 'zh' then
  begin
    if (Tag.Region = 'TW') or (Tag.Region = 'HK') or (Tag.Region = 'MO') then
      Tag.Script := 'Hant'
    else
      Tag.Script := 'Hans';
    Exit;
  end;
  if Tag.Language = 'sr' then
  begin
    Tag.Script := 'Cyrl';
    Exit;
  end;
  for Index := Low(LclibLocales) to High(LclibLocales) do
    if string(LclibLocales[Index].Language) = Tag.Language then
    begin
      Tag.Script := string(LclibLocales[Index].Script);
      Exit;
    end;
  Tag.Script := 'Zyyy';  { unknown language: compares by language alone }
end;

{ Digits in base 10 or 16, at most $FFFF. }
function LclibNumberRead(const Text: string; Base: LongWord; out ID: TLocaleDLLUInt32): Boolean;
var
  Index: Integer;
  Digit, Value: LongWord;
  C: Char;
begin
  Result := False;
  ID := 0;
  if Text = '' then
    Exit;
  Value := 0;
  for Index := 1 to Length(Text) do
  begin
    C := LclibLower(Text[Index]);
    if LclibIsDigit(C) then
      Digit := Ord(C) - Ord('0')
    else if (Base = 16) and (C >= 'a') and (C <= 'f') then
      Digit := Ord(C) - Ord('a') + 10
    else
      Exit;
    Value := Value * Base + Digit;
    if Value > $FFFF then
      Exit;
  end;
  ID := Value;
  Result := True;
end;

{ '0x0404', '1028' in decimal, or the four hexadecimal digits of a file name ('0404', '0C04'). }
function LclibIdParse(const Text: string; out Tag: TLclibLocaleTag): Boolean;
var
  ID: TLocaleDLLUInt32;
begin
  if (Length(Text) >= 2) and (Text[1] = '0') and ((Text[2] = 'x') or (Text[2] = 'X')) then
    Result := LclibNumberRead(Copy(Text, 3, Length(Text)), 16, ID) and LclibLocaleTagOfId(ID, Tag)
  else
    Result := (LclibNumberRead(Text, 10, ID) and LclibLocaleTagOfId(ID, Tag)) or
      ((Length(Text) = 4) and LclibNumberRead(Text, 16, ID) and LclibLocaleTagOfId(ID, Tag));
end;

procedure LclibAliasFollow(var Tag: TLclibLocaleTag);
var
  Index: Integer;
begin
  for Index := Low(LclibLanguageAliases) to High(LclibLanguageAliases) do
    if string(LclibLanguageAliases[Index].From) = Tag.Language then
    begin
      Tag.Language := string(LclibLanguageAliases[Index].Language);
      if Tag.Script = '' then
        Tag.Script := string(LclibLanguageAliases[Index].Script);
      if Tag.Region = '' then
        Tag.Region := string(LclibLanguageAliases[Index].Region);
      Exit;
    end;
end;

function LclibIsAlphaNumeric(C: Char): Boolean;
begin
  Result := LclibIsAlpha(C) or LclibIsDigit(C);
end;

function LclibAllAlpha(const Part: string): Boolean;
var
  Index: Integer;
begin
  Result := True;
  for Index := 1 to Length(Part) do
    Result := Result and LclibIsAlpha(Part[Index]);
end;

function LclibLocaleTagParse(const Text: string; out Tag: TLclibLocaleTag): Boolean;
var
  Position, Start, Finish, Index: Integer;
  Part, Modifier: string;
begin
  Result := False;
  Tag.Language := '';
  Tag.Script := '';
  Tag.Region := '';
  if (Text <> '') and LclibIsDigit(Text[1]) then
  begin
    Result := LclibIdParse(Text, Tag);
    Exit;
  end;
  Position := 0;  { 0 language, 1 extended language, 2 script, 3 region, 4 variants and extensions }
  Start := 1;
  while (Start <= Length(Text)) and (Text[Start] <> '.') and (Text[Start] <> '@') do
  begin
    Finish := Start;
    while (Finish <= Length(Text)) and LclibIsAlphaNumeric(Text[Finish]) do
      Inc(Finish);
    Part := Copy(Text, Start, Finish - Start);
    if (Part = '') or (Length(Part) > 8) or ((Finish <= Length(Text)) and not (Text[Finish] in ['-', '_', '.', '@'])) then
      Exit;
    if Position = 0 then
    begin
      if (Length(Part) < 2) or (Length(Part) > 3) or not LclibAllAlpha(Part) then
        Exit;
      for Index := 1 to Length(Part) do
        Tag.Language := Tag.Language + LclibLower(Part[Index]);
      Position := 1;
    end
    else if (Position = 1) and (Length(Part) = 3) and LclibAllAlpha(Part) then
    begin
      { An extended language subtag names the language itself: zh-yue is yue. }
      Tag.Language := '';
      for Index := 1 to 3 do
        Tag.Language := Tag.Language + LclibLower(Part[Index]);
      Position := 2;
    end
    else if (Position <= 2) and (Length(Part) = 4) and LclibIsAlpha(Part[1]) then
    begin
      Tag.Script := LclibUpper(Part[1]);
      for Index := 2 to 4 do
        Tag.Script := Tag.Script + LclibLower(Part[Index]);
      Position := 3;
    end
    else if (Position <= 3) and (((Length(Part) = 2) and LclibAllAlpha(Part)) or
      ((Length(Part) = 3) and LclibIsDigit(Part[1]) and LclibIsDigit(Part[2]) and LclibIsDigit(Part[3]))) then
    begin
      for Index := 1 to Length(Part) do
        Tag.Region := Tag.Region + LclibUpper(Part[Index]);
      Position := 4;
    end
    else
    begin
      { A variant or an extension: checked for its form, not looked at. }
      Position := 4;
    end;
    Start := Finish;
    if (Start <= Length(Text)) and ((Text[Start] = '-') or (Text[Start] = '_')) then
    begin
      Inc(Start);
      if Start > Length(Text) then
        Exit;
    end;
  end;
  Modifier := Copy(Text, Start, Length(Text));
  if Pos('@', Modifier) > 0 then
    Modifier := Copy(Modifier, Pos('@', Modifier), Length(Modifier))
  else
    Modifier := '';
  if (Modifier = '@latin') and (Tag.Script = '') then
    Tag.Script := 'Latn';
  if (Modifier = '@cyrillic') and (Tag.Script = '') then
    Tag.Script := 'Cyrl';
  if Tag.Language = '' then
    Exit;
  LclibAliasFollow(Tag);
  LclibScriptInfer(Tag);
  Result := True;
end;

function LclibRegionLatinAmerican(const Tag: TLclibLocaleTag): Boolean;
begin
  Result := (Tag.Language = 'es') and (Tag.Region <> '') and (Pos(' ' + Tag.Region + ' ', LclibLatinAmerica) > 0);
end;

{ How close a library is to the wanted locale: 3 the same locale, 2 the same region group, 1 the
  same language and script, 0 not to be picked. }
function LclibCloseness(const Wanted, Library_: TLclibLocaleTag): Integer;
begin
  if (Library_.Language <> Wanted.Language) or (Library_.Script <> Wanted.Script) then
    Result := 0
  else if Library_.Region = Wanted.Region then
    Result := 3
  else if LclibRegionLatinAmerican(Wanted) and LclibRegionLatinAmerican(Library_) then
    Result := 2
  else
    Result := 1;
end;

function LclibPickOne(const Wanted: TLclibLocaleTag; const Present: array of TLocaleDLLUInt32): TLocaleDLLUInt32;
var
  Index, Closeness, BestCloseness: Integer;
  Tag: TLclibLocaleTag;
begin
  Result := 0;
  BestCloseness := 0;
  for Index := Low(Present) to High(Present) do
  begin
    if not LclibLocaleTagOfId(Present[Index], Tag) then
      Continue;
    Closeness := LclibCloseness(Wanted, Tag);
    if (Closeness > BestCloseness) or ((Closeness = BestCloseness) and (Closeness > 0) and (Present[Index] < Result)) then
    begin
      Result := Present[Index];
      BestCloseness := Closeness;
    end;
  end;
end;

function LclibEnglish(const Present: array of TLocaleDLLUInt32): TLocaleDLLUInt32;
var
  Index: Integer;
begin
  Result := 0;
  for Index := Low(Present) to High(Present) do
    if Present[Index] = LclibLanguageEnglish then
      Result := LclibLanguageEnglish;
end;

function LclibLanguagePick(const Preferred: array of string; const Present: array of TLocaleDLLUInt32): TLocaleDLLUInt32;
var
  Index: Integer;
  Wanted: TLclibLocaleTag;
begin
  for Index := Low(Preferred) to High(Preferred) do
    if LclibLocaleTagParse(Preferred[Index], Wanted) then
    begin
      Result := LclibPickOne(Wanted, Present);
      if Result <> 0 then
        Exit;
    end;
  Result := LclibEnglish(Present);
end;

function LclibLanguagePickById(const Preferred: array of TLocaleDLLUInt32;
  const Present: array of TLocaleDLLUInt32): TLocaleDLLUInt32;
var
  Index, Other: Integer;
  Wanted: TLclibLocaleTag;
begin
  for Index := Low(Preferred) to High(Preferred) do
  begin
    { An identifier that the table does not know still finds its own library. }
    for Other := Low(Present) to High(Present) do
      if Present[Other] = Preferred[Index] then
      begin
        Result := Preferred[Index];
        Exit;
      end;
    if LclibLocaleTagOfId(Preferred[Index], Wanted) then
    begin
      Result := LclibPickOne(Wanted, Present);
      if Result <> 0 then
        Exit;
    end;
  end;
  Result := LclibEnglish(Present);
end;

function LclibLanguageConfirm(InfoGet: TLocaleDLLQueryFunction; ID: TLocaleDLLUInt32): Boolean;
var
  Rec: TLocaleInfoNamesRecord;
begin
  FillChar(Rec, SizeOf(Rec), 0);
  Result := (LclibQuery(InfoGet, LocaleInfoNamesMode, Rec, SizeOf(Rec)) = 1) and (Rec.ID = ID);
end;

procedure LclibTagAdd(var Tags: TLclibLanguageTags; const Tag: string);
begin
  if Tag = '' then
    Exit;
  SetLength(Tags, Length(Tags) + 1);
  Tags[High(Tags)] := Tag;
end;

{ "lc" and four hexadecimal digits, then Suffix, in any letter case: the code, else 0. }
function LclibLibraryNameCode(const Name, Suffix: UnicodeString): TLocaleDLLUInt32;
var
  Index: Integer;
  Lower: string;
begin
  Result := 0;
  if Length(Name) <> 6 + Length(Suffix) then
    Exit;
  Lower := '';
  for Index := 1 to Length(Name) do
    if Ord(Name[Index]) < $80 then
      Lower := Lower + LclibLower(Char(Ord(Name[Index])))
    else
      Exit;
  if (Copy(Lower, 1, 2) <> 'lc') or (Copy(Lower, 7, Length(Lower)) <> string(Suffix)) or
    not LclibNumberRead(Copy(Lower, 3, 4), 16, Result) then
    Result := 0;
end;

procedure LclibCodeAdd(var Codes: TLclibLocaleIds; Code: TLocaleDLLUInt32);
var
  At: Integer;
begin
  if Code = 0 then
    Exit;
  SetLength(Codes, Length(Codes) + 1);
  At := High(Codes);
  while (At > 0) and (Codes[At - 1] > Code) do
  begin
    Codes[At] := Codes[At - 1];
    Dec(At);
  end;
  Codes[At] := Code;
end;

function LclibHex4(Code: TLocaleDLLUInt32): UnicodeString;
const
  Digits: array[0..15] of WideChar = ('0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'A', 'B', 'C', 'D', 'E', 'F');
begin
  Result := Digits[(Code shr 12) and 15] + Digits[(Code shr 8) and 15] + Digits[(Code shr 4) and 15] + Digits[Code and 15];
end;

const
{$IFDEF MSWINDOWS}
  LclibLibrarySuffix = '.dll';
{$ELSE}
  LclibLibrarySuffix = '.so';  { the development build's twin }
{$ENDIF}

{$IFDEF MSWINDOWS}
type
  TLclibPreferredLanguagesFunction = function(Flags: LongWord; var Count: LongWord; Buffer: PWideChar;
    var Size: LongWord): LongBool; stdcall;

function LclibUserDefaultUILanguage: Word; stdcall; external 'kernel32.dll' name 'GetUserDefaultUILanguage';

function LclibPreferredLanguages: TLclibLanguageTags;
var
  Preferred: TLclibPreferredLanguagesFunction;
  Names: array[0..511] of WideChar;
  Count, Size: LongWord;
  Index: Integer;
  Tag: string;
begin
  Result := nil;
  { Looked up rather than linked, as in lclib_language.c. }
  Preferred := TLclibPreferredLanguagesFunction(GetProcAddress(GetModuleHandleW('kernel32.dll'),
    'GetUserPreferredUILanguages'));
  Count := 0;
  Size := Length(Names);
  if Assigned(Preferred) and Preferred($8 { MUI_LANGUAGE_NAME }, Count, @Names[0], Size) then
  begin
    Tag := '';
    Index := 0;
    while (Index < Integer(Size)) and (Index <= High(Names)) do
    begin
      if Names[Index] = #0 then
      begin
        if Tag = '' then
          Break;
        LclibTagAdd(Result, Tag);
        Tag := '';
      end
      else if Ord(Names[Index]) < $80 then
        Tag := Tag + Char(Ord(Names[Index]))
      else
        Tag := Tag + '?';
      Inc(Index);
    end;
  end;
  if Length(Result) = 0 then
    LclibTagAdd(Result, '0x' + string(LclibHex4(LclibUserDefaultUILanguage)));
end;

function LclibExecutableFolder: UnicodeString;
var
  Buffer: array of WideChar;
  Length_: LongWord;
begin
  SetLength(Buffer, 32768);
  Length_ := GetModuleFileNameW(0, @Buffer[0], Length(Buffer));
  Result := '';
  if (Length_ = 0) or (Length_ >= LongWord(Length(Buffer))) then
    Exit;
  while (Length_ > 0) and (Buffer[Length_ - 1] <> '\') and (Buffer[Length_ - 1] <> '/') do
    Dec(Length_);
  SetLength(Result, Length_);
  if Length_ > 0 then
    Move(Buffer[0], Result[1], Length_ * SizeOf(WideChar));
end;

function LclibLibrariesPresent: TLclibLocaleIds;
var
  Folder: UnicodeString;
  Found: TWin32FindDataW;
  Search: THandle;
begin
  Result := nil;
  Folder := LclibExecutableFolder;
  if Folder = '' then
    Exit;
  Search := FindFirstFileW(PWideChar(Folder + 'lc????.dll'), Found);
  if Search = INVALID_HANDLE_VALUE then
    Exit;
  repeat
    if (Found.dwFileAttributes and FILE_ATTRIBUTE_DIRECTORY) = 0 then
      LclibCodeAdd(Result, LclibLibraryNameCode(UnicodeString(PWideChar(@Found.cFileName[0])), LclibLibrarySuffix));
  until not FindNextFileW(Search, Found);
  Windows.FindClose(Search);
end;

{$ELSE}
function LclibPreferredLanguages: TLclibLanguageTags;
var
  Locale, Languages: string;
  Index: Integer;
begin
  Result := nil;
  Locale := GetEnvironmentVariable('LC_ALL');
  if Locale = '' then
    Locale := GetEnvironmentVariable('LC_MESSAGES');
  if Locale = '' then
    Locale := GetEnvironmentVariable('LANG');
  { LANGUAGE counts only where a locale other than C is set, as for gettext. }
  if (Locale = '') or (Locale = 'C') or (Copy(Locale, 1, 2) = 'C.') or (Locale = 'POSIX') then
    Exit;
  Languages := GetEnvironmentVariable('LANGUAGE');
  while Languages <> '' do
  begin
    Index := Pos(':', Languages);
    if Index = 0 then
      Index := Length(Languages) + 1;
    LclibTagAdd(Result, Copy(Languages, 1, Index - 1));
    Delete(Languages, 1, Index);
  end;
  LclibTagAdd(Result, Locale);
end;

function LclibExecutableFolder: UnicodeString;
var
  Path: RawByteString;
  Length_: Integer;
begin
  Path := fpReadLink('/proc/self/exe');
  Length_ := Length(Path);
  while (Length_ > 0) and (Path[Length_] <> '/') do
    Dec(Length_);
  Result := UnicodeString(Copy(Path, 1, Length_));
end;

function LclibLibrariesPresent: TLclibLocaleIds;
var
  Found: TSearchRec;
begin
  Result := nil;
  if LclibExecutableFolder = '' then
    Exit;
  if FindFirst(string(LclibExecutableFolder) + 'lc*', faAnyFile, Found) = 0 then
  begin
    repeat
      if (Found.Attr and faDirectory) = 0 then
        LclibCodeAdd(Result, LclibLibraryNameCode(UnicodeString(Found.Name), LclibLibrarySuffix));
    until FindNext(Found) <> 0;
    FindClose(Found);
  end;
end;
{$ENDIF}

function LclibLibraryPath(Code: TLocaleDLLUInt32): UnicodeString;
begin
  Result := LclibExecutableFolder;
  if (Result <> '') and (Code <= $FFFF) then
    Result := Result + 'lc' + LclibHex4(Code) + LclibLibrarySuffix
  else
    Result := '';
end;

function LclibLanguageOpen(Library_: TLclibLibrary; const Preferred: array of string): TLocaleDLLUInt32;
var
  Tags: TLclibLanguageTags;
  Present, Kept: TLclibLocaleIds;
  Index: Integer;
  Code: TLocaleDLLUInt32;
begin
  Library_.Close;
  if Length(Preferred) = 0 then
    Tags := LclibPreferredLanguages
  else
  begin
    SetLength(Tags, Length(Preferred));
    for Index := 0 to High(Preferred) do
      Tags[Index] := Preferred[Index];
  end;
  Present := LclibLibrariesPresent;
  repeat
    Code := LclibLanguagePick(Tags, Present);
    if Code = 0 then
      Break;
    if (Library_.Open(LclibLibraryPath(Code)) = lclibOpenDone) and LclibLanguageConfirm(Library_.Functions.InfoGet, Code) then
    begin
      Result := Code;
      Exit;
    end;
    Library_.Close;
    Kept := nil;
    for Index := 0 to High(Present) do
      if Present[Index] <> Code then
        LclibCodeAdd(Kept, Present[Index]);
    Present := Kept;
  until False;
  Result := 0;
end;

end.
