{ lclib_language.pas: picking the library for a user's languages, the twin of lclib_language.c.

  The rule, as in lclib_language.h: for each preferred language in turn (Windows locale
  identifiers or BCP 47 tags), a library of exactly that locale (language, script and region), else
  one of the same language and script (of several, the lowest identifier); when none is found,
  English (United States), $0409. Never across scripts: zh-CN and zh-SG get only a Simplified
  library ($0804, $1004), zh-TW, zh-HK and zh-MO only a Traditional one ($0404, $0C04, $1404). A tag
  without a script takes its language's usual one (zh by region: TW, HK, MO Traditional, anything
  else Simplified; sr Cyrillic). After loading the chosen library, confirm it with
  LclibLanguageConfirm; when it fails, drop that code and pick again. }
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
    Region: string;     { upper case, 'TW', or '' }
  end;

  TLclibLocaleIds = array of TLocaleDLLUInt32;

const
  LclibLanguageEnglish = $0409;

{ Text as a BCP 47 tag ('zh-Hant-TW', 'zh-TW', 'de'; '_' is taken for '-', a POSIX suffix such as
  '.UTF-8' is dropped) or a Windows locale identifier ('0x0404', or '1028' in decimal). }
function LclibLocaleTagParse(const Text: string; out Tag: TLclibLocaleTag): Boolean;
{ The tag of a Windows locale identifier that the table knows. }
function LclibLocaleTagOfId(ID: TLocaleDLLUInt32; out Tag: TLclibLocaleTag): Boolean;
{ The code of the library to load, or 0 when none fits and $0409 is not present either. }
function LclibLanguagePick(const Preferred: array of string; const Present: array of TLocaleDLLUInt32): TLocaleDLLUInt32;
function LclibLanguagePickById(const Preferred: array of TLocaleDLLUInt32;
  const Present: array of TLocaleDLLUInt32): TLocaleDLLUInt32;
{ True when the initialised library reports ID in LocaleInfoGet mode 0. }
function LclibLanguageConfirm(InfoGet: TLocaleDLLQueryFunction; ID: TLocaleDLLUInt32): Boolean;

implementation

type
  TLclibLocaleEntry = record
    ID: TLocaleDLLUInt32;
    Language, Script, Region: string[4];
  end;

const
  LclibLocales: array[0..57] of TLclibLocaleEntry = (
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
    (ID: $1404; Language: 'zh'; Script: 'Hant'; Region: 'MO'),
    (ID: $1409; Language: 'en'; Script: 'Latn'; Region: 'NZ'),
    (ID: $1809; Language: 'en'; Script: 'Latn'; Region: 'IE'),
    (ID: $241A; Language: 'sr'; Script: 'Latn'; Region: 'RS'),
    (ID: $281A; Language: 'sr'; Script: 'Cyrl'; Region: 'RS')
  );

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

function LclibNumberParse(const Text: string; out ID: TLocaleDLLUInt32): Boolean;
var
  Index, Digit, Base: Integer;
  Value: LongWord;
  C: Char;
begin
  Result := False;
  ID := 0;
  Index := 1;
  Base := 10;
  if (Length(Text) >= 2) and (Text[1] = '0') and ((Text[2] = 'x') or (Text[2] = 'X')) then
  begin
    Base := 16;
    Index := 3;
  end;
  if Index > Length(Text) then
    Exit;
  Value := 0;
  while Index <= Length(Text) do
  begin
    C := LclibLower(Text[Index]);
    if LclibIsDigit(C) then
      Digit := Ord(C) - Ord('0')
    else if (Base = 16) and (C >= 'a') and (C <= 'f') then
      Digit := Ord(C) - Ord('a') + 10
    else
      Exit;
    Value := Value * LongWord(Base) + LongWord(Digit);
    if Value > $FFFF then
      Exit;
    Inc(Index);
  end;
  ID := Value;
  Result := True;
end;

function LclibLocaleTagParse(const Text: string; out Tag: TLclibLocaleTag): Boolean;
var
  Position, Start, Finish, Index: Integer;
  Part: string;
  ID: TLocaleDLLUInt32;
begin
  Result := False;
  Tag.Language := '';
  Tag.Script := '';
  Tag.Region := '';
  if (Text <> '') and LclibIsDigit(Text[1]) then
  begin
    Result := LclibNumberParse(Text, ID) and LclibLocaleTagOfId(ID, Tag);
    Exit;
  end;
  Position := 0;  { 0 language, 1 script, 2 region, 3 the rest }
  Start := 1;
  while (Start <= Length(Text)) and (Text[Start] <> '.') and (Text[Start] <> '@') and (Position < 3) do
  begin
    Finish := Start;
    while (Finish <= Length(Text)) and not (Text[Finish] in ['-', '_', '.', '@']) do
      Inc(Finish);
    Part := Copy(Text, Start, Finish - Start);
    if (Part = '') or (Length(Part) > 8) then
    begin
      if Position = 0 then
        Exit;
      Break;
    end;
    if Position = 0 then
    begin
      if (Length(Part) < 2) or (Length(Part) > 3) then
        Exit;
      for Index := 1 to Length(Part) do
      begin
        if not LclibIsAlpha(Part[Index]) then
          Exit;
        Tag.Language := Tag.Language + LclibLower(Part[Index]);
      end;
      Position := 1;
    end
    else if (Position = 1) and (Length(Part) = 4) and LclibIsAlpha(Part[1]) then
    begin
      Tag.Script := LclibUpper(Part[1]);
      for Index := 2 to 4 do
        Tag.Script := Tag.Script + LclibLower(Part[Index]);
      Position := 2;
    end
    else if (Position <= 2) and (((Length(Part) = 2) and LclibIsAlpha(Part[1]) and LclibIsAlpha(Part[2])) or
      ((Length(Part) = 3) and LclibIsDigit(Part[1]) and LclibIsDigit(Part[2]) and LclibIsDigit(Part[3]))) then
    begin
      for Index := 1 to Length(Part) do
        Tag.Region := Tag.Region + LclibUpper(Part[Index]);
      Position := 3;
    end
    else
      Break;  { a variant or an extension: not looked at }
    Start := Finish;
    if (Start <= Length(Text)) and ((Text[Start] = '-') or (Text[Start] = '_')) then
      Inc(Start);
  end;
  LclibScriptInfer(Tag);
  Result := True;
end;

function LclibPickOne(const Wanted: TLclibLocaleTag; const Present: array of TLocaleDLLUInt32): TLocaleDLLUInt32;
var
  Index: Integer;
  Tag: TLclibLocaleTag;
  SameScript: TLocaleDLLUInt32;
begin
  SameScript := 0;
  for Index := Low(Present) to High(Present) do
  begin
    if not LclibLocaleTagOfId(Present[Index], Tag) then
      Continue;
    if (Tag.Language <> Wanted.Language) or (Tag.Script <> Wanted.Script) then
      Continue;
    if Tag.Region = Wanted.Region then
    begin
      Result := Present[Index];
      Exit;
    end;
    if (SameScript = 0) or (Present[Index] < SameScript) then
      SameScript := Present[Index];
  end;
  Result := SameScript;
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

end.
