{ lclib_language.pas: picking the library for a user's languages, the twin of lclib_language.c,
  and what feeds it: the user's preferred languages and the libraries beside the executable.

  The rule, as in lclib_language.h: each preference (a Windows locale identifier or a BCP 47 tag)
  is completed by CLDR's likely subtags after CLDR's aliases (zh-US is zh-Hant-US, yue-CN
  yue-Hans-CN, und-TW zh-Hant-TW, cmn zh); among the libraries of its language and script, walking
  from its region through CLDR's parent locales to the language and script alone (es-AR, es-419,
  es), a library of exactly that step, else one whose own parents pass through it; of several, the
  lowest identifier. Only when no library of the language fits, one of a language that CLDR counts
  as serving it (yue and nan by zh). When no preference finds one, English (United States), $0409.
  Never across scripts. The tables come from CLDR through scripts/language-table
  (lclib_language_table.inc).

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
    Region: string;     { upper case, 'TW', '419'; '' for a neutral identifier's tag }
  end;

  TLclibLocaleIds = array of TLocaleDLLUInt32;
  TLclibLanguageTags = array of string;

const
  LclibLanguageEnglish = $0409;

{ Text as a BCP 47 tag ('zh-Hant-TW', 'zh-TW', 'de', 'zh-yue-HK'; '_' is taken for '-', a POSIX
  suffix such as '.UTF-8' is dropped, '@latin' and '@cyrillic' give the script) or a Windows locale
  identifier ('0x0404'; '0404', '0C04' or '1004' as the file names write it; '1028' in decimal,
  which wins when both readings are identifiers the kit knows), completed by CLDR's likely subtags.
  False for the empty text, a subtag that is not 1 to 8 letters and digits, an identifier the kit
  does not know, or a language for which CLDR knows no script. }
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
  dropped and the next one picked. The code opened, or 0 with Library_ closed when none is left; 0
  for a nil Library_. }
function LclibLanguageOpen(Library_: TLclibLibrary; const Preferred: array of string): TLocaleDLLUInt32;
{ What the last LclibLanguageOpen did, in English, as in lclib_language.h: the languages asked for,
  the libraries found, each one refused and why, and the one opened. A language that the process has
  open already is the same library, shared (TLclibLibrary counts its opens). }
function LclibLanguageOpenReport: string;

implementation

{$IFDEF MSWINDOWS}
uses
  Windows;
{$ELSE}
uses
  SysUtils, baseunix;
{$ENDIF}

type
  { The tables of lclib_language_table.inc, which come from CLDR through scripts/language-table. }
  TLclibLocaleEntry = record
    ID: TLocaleDLLUInt32;
    Tag: string[15];
    Language, Script, Region: string[4];
  end;
  TLclibLikelySubtag = record
    FromLanguage, FromScript, FromRegion, Language, Script, Region: string[4];
  end;
  TLclibLanguageAlias = record
    From: string[15];
    Language, Script, Region: string[4];
  end;
  TLclibParentLocale = record
    Language, Script, Region, Parent: string[4];
  end;
  TLclibLanguageMatch = record
    Desired, Supported: string[4];
  end;

{$I lclib_language_table.inc}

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

function LclibLowerText(const Text: string): string;
var
  Index: Integer;
begin
  Result := Text;
  for Index := 1 to Length(Result) do
    Result[Index] := LclibLower(Result[Index]);
end;

function LclibUpperText(const Text: string): string;
var
  Index: Integer;
begin
  Result := Text;
  for Index := 1 to Length(Result) do
    Result[Index] := LclibUpper(Result[Index]);
end;

function LclibLocaleFind(ID: TLocaleDLLUInt32): Integer;
var
  Index: Integer;
begin
  Result := -1;
  for Index := Low(LclibLocales) to High(LclibLocales) do
    if LclibLocales[Index].ID = ID then
    begin
      Result := Index;
      Exit;
    end;
end;

procedure LclibTagSet(var Tag: TLclibLocaleTag; const Language, Script, Region: string);
begin
  Tag.Language := Language;
  Tag.Script := Script;
  Tag.Region := Region;
end;

function LclibLocaleTagOfId(ID: TLocaleDLLUInt32; out Tag: TLclibLocaleTag): Boolean;
var
  Index: Integer;
begin
  LclibTagSet(Tag, '', '', '');
  Index := LclibLocaleFind(ID);
  Result := Index >= 0;
  if Result then
    LclibTagSet(Tag, string(LclibLocales[Index].Language), string(LclibLocales[Index].Script),
      string(LclibLocales[Index].Region));
end;

function LclibLikelyFind(const Language, Script, Region: string): Integer;
var
  Index: Integer;
begin
  Result := -1;
  for Index := Low(LclibLikelySubtags) to High(LclibLikelySubtags) do
    if (string(LclibLikelySubtags[Index].FromLanguage) = Language) and
      (string(LclibLikelySubtags[Index].FromScript) = Script) and
      (string(LclibLikelySubtags[Index].FromRegion) = Region) then
    begin
      Result := Index;
      Exit;
    end;
end;

{ Fills in what CLDR finds most likely, as in lclib_language.c; True when the tag then names a
  language and a script. }
function LclibLikelySubtagsAdd(var Tag: TLclibLocaleTag): Boolean;
var
  Found: Integer;
begin
  Found := LclibLikelyFind(Tag.Language, Tag.Script, Tag.Region);
  if Found < 0 then
    Found := LclibLikelyFind(Tag.Language, '', Tag.Region);
  if Found < 0 then
    Found := LclibLikelyFind(Tag.Language, Tag.Script, '');
  if Found < 0 then
    Found := LclibLikelyFind(Tag.Language, '', '');
  if (Found < 0) and (Tag.Script <> '') then
    Found := LclibLikelyFind('und', Tag.Script, '');
  if Found >= 0 then
  begin
    if Tag.Language = 'und' then
      Tag.Language := string(LclibLikelySubtags[Found].Language);
    if Tag.Script = '' then
      Tag.Script := string(LclibLikelySubtags[Found].Script);
    if Tag.Region = '' then
      Tag.Region := string(LclibLikelySubtags[Found].Region);
  end;
  { CLDR has an entry for und alone, so und never stays. }
  Result := Tag.Script <> '';
end;

{ Digits in base 10 or 16, at most $FFFF (none reads as 0, which is no identifier). }
function LclibNumberRead(const Text: string; Base: LongWord; out ID: TLocaleDLLUInt32): Boolean;
var
  Index: Integer;
  Digit, Value: LongWord;
  C: Char;
begin
  Result := False;
  ID := 0;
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

type
  TLclibSubtags = array of string;

const
  LclibSubtagsMax = 8;

{ Follows CLDR's alias of the longest run of leading subtags (zh-min-nan is nan, cmn is zh); the
  number of subtags it stood for, or 0. }
function LclibAliasFollow(const Subtags: TLclibSubtags; var Tag: TLclibLocaleTag): Integer;
var
  Length_, Index: Integer;
  Key: string;
  Letters: Boolean;
begin
  Length_ := Length(Subtags);
  if Length_ > 3 then
    Length_ := 3;
  for Length_ := Length_ downto 1 do
  begin
    Key := '';
    Letters := True;
    for Index := 0 to Length_ - 1 do
    begin
      Letters := Letters and LclibAllAlpha(Subtags[Index]);
      if Index > 0 then
        Key := Key + '_';
      Key := Key + LclibLowerText(Subtags[Index]);
    end;
    if not Letters then
      Continue;
    for Index := Low(LclibLanguageAliases) to High(LclibLanguageAliases) do
      if string(LclibLanguageAliases[Index].From) = Key then
      begin
        LclibTagSet(Tag, string(LclibLanguageAliases[Index].Language), string(LclibLanguageAliases[Index].Script),
          string(LclibLanguageAliases[Index].Region));
        Result := Length_;
        Exit;
      end;
  end;
  Result := 0;
end;

function LclibLocaleTagParse(const Text: string; out Tag: TLclibLocaleTag): Boolean;
var
  Start, Finish, Next: Integer;
  Part, Modifier: string;
  Subtags: TLclibSubtags;
  Region: Boolean;
begin
  Result := False;
  LclibTagSet(Tag, '', '', '');
  if (Text <> '') and LclibIsDigit(Text[1]) then
  begin
    Result := LclibIdParse(Text, Tag) and LclibLikelySubtagsAdd(Tag);
    Exit;
  end;
  Subtags := nil;
  Start := 1;
  while (Start <= Length(Text)) and (Text[Start] <> '.') and (Text[Start] <> '@') do
  begin
    Finish := Start;
    while (Finish <= Length(Text)) and LclibIsAlphaNumeric(Text[Finish]) do
      Inc(Finish);
    Part := Copy(Text, Start, Finish - Start);
    if (Part = '') or (Length(Part) > 8) or ((Finish <= Length(Text)) and not (Text[Finish] in ['-', '_', '.', '@'])) then
      Exit;
    { Subtags past the first few are variants and extensions: checked for their form only. }
    if Length(Subtags) < LclibSubtagsMax then
    begin
      SetLength(Subtags, Length(Subtags) + 1);
      Subtags[High(Subtags)] := Part;
    end;
    Start := Finish;
    if (Start <= Length(Text)) and ((Text[Start] = '-') or (Text[Start] = '_')) then
    begin
      Inc(Start);
      if Start > Length(Text) then
        Exit;
    end;
  end;
  if Length(Subtags) = 0 then
    Exit;
  Next := LclibAliasFollow(Subtags, Tag);
  if Next = 0 then
  begin
    if (Length(Subtags[0]) < 2) or (Length(Subtags[0]) > 3) or not LclibAllAlpha(Subtags[0]) then
      Exit;
    Tag.Language := LclibLowerText(Subtags[0]);
    Next := 1;
    { An extended language subtag names the language itself: zh-hak is hak. }
    if (Length(Subtags) > 1) and (Length(Subtags[1]) = 3) and LclibAllAlpha(Subtags[1]) then
    begin
      Tag.Language := LclibLowerText(Subtags[1]);
      Next := 2;
    end;
  end;
  Region := False;  { once a region or a variant has been read, a script may no longer follow }
  while (Next < Length(Subtags)) and not Region do
  begin
    Part := Subtags[Next];
    if (Length(Part) = 4) and LclibIsAlpha(Part[1]) then
      Tag.Script := LclibUpper(Part[1]) + LclibLowerText(Copy(Part, 2, 3))
    else if ((Length(Part) = 2) and LclibAllAlpha(Part)) or
      ((Length(Part) = 3) and LclibIsDigit(Part[1]) and LclibIsDigit(Part[2]) and LclibIsDigit(Part[3])) then
    begin
      Tag.Region := LclibUpperText(Part);
      Region := True;
    end
    else
      Region := True;  { a variant }
    Inc(Next);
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
  Result := LclibLikelySubtagsAdd(Tag);
end;

{ The region that a locale of Region falls back to before its language and script alone, as CLDR's
  parent locales give it (es-AR to es-419); False when it falls back to the language and script. }
function LclibParentRegion(const Language, Script: string; var Region: string): Boolean;
var
  Index: Integer;
begin
  for Index := Low(LclibParentLocales) to High(LclibParentLocales) do
    if (string(LclibParentLocales[Index].Region) = Region) and (string(LclibParentLocales[Index].Language) = Language) and
      (string(LclibParentLocales[Index].Script) = Script) then
    begin
      Region := string(LclibParentLocales[Index].Parent);
      Result := True;
      Exit;
    end;
  Result := False;
end;

{ True when Region is on the library's chain of parents, the language and script ('') included. }
function LclibRegionInherits(const Library_: TLclibLocaleEntry; const Region: string): Boolean;
var
  Step: string;
begin
  Result := True;
  Step := string(Library_.Region);
  repeat
    if Step = Region then
      Exit;
  until not LclibParentRegion(string(Library_.Language), string(Library_.Script), Step);
  Result := Region = '';
end;

{ How near a library of the wanted script is, as in lclib_language.c: lower is nearer; -1 for
  another script. }
function LclibNearness(const Wanted: TLclibLocaleTag; const Library_: TLclibLocaleEntry): Integer;
var
  Step: string;
  Depth: Integer;
begin
  Result := -1;
  if string(Library_.Script) <> Wanted.Script then
    Exit;
  Step := Wanted.Region;
  Depth := 0;
  while True do
  begin
    if string(Library_.Region) = Step then
    begin
      Result := 2 * Depth;
      Exit;
    end;
    if LclibRegionInherits(Library_, Step) then
    begin
      Result := 2 * Depth + 1;
      Exit;
    end;
    Inc(Depth);
    if not LclibParentRegion(Wanted.Language, Wanted.Script, Step) then
      Break;
  end;
  { Every library of the script inherits from its language and script alone. }
  if Library_.Region = '' then
    Result := 2 * Depth
  else
    Result := 2 * Depth + 1;
end;

{ True when CLDR counts a library of Supported as serving a user of Desired (yue by zh). }
function LclibLanguageServes(const Desired, Supported: string): Boolean;
var
  Index: Integer;
begin
  Result := False;
  for Index := Low(LclibLanguageMatches) to High(LclibLanguageMatches) do
    if (string(LclibLanguageMatches[Index].Desired) = Desired) and
      (string(LclibLanguageMatches[Index].Supported) = Supported) then
      Result := True;
end;

function LclibPickOne(const Wanted: TLclibLocaleTag; const Present: array of TLocaleDLLUInt32): TLocaleDLLUInt32;
var
  Index, Entry, Nearness, BestNearness: Integer;
  Served, Fits: Boolean;
begin
  for Served := False to True do
  begin
    Result := 0;
    BestNearness := 0;
    for Index := Low(Present) to High(Present) do
    begin
      Entry := LclibLocaleFind(Present[Index]);
      if Entry < 0 then
        Continue;
      if Served then
        Fits := LclibLanguageServes(Wanted.Language, string(LclibLocales[Entry].Language))
      else
        Fits := string(LclibLocales[Entry].Language) = Wanted.Language;
      if not Fits then
        Continue;
      Nearness := LclibNearness(Wanted, LclibLocales[Entry]);
      if Nearness < 0 then
        Continue;
      if (Result = 0) or (Nearness < BestNearness) or ((Nearness = BestNearness) and (Present[Index] < Result)) then
      begin
        Result := Present[Index];
        BestNearness := Nearness;
      end;
    end;
    if Result <> 0 then
      Exit;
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
    { The table's tag has its script; the region that a neutral identifier's tag lacks would lead
      to the lowest library of the script all the same. }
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

var
  LclibOpenReport: string;

function LclibLanguageOpenReport: string;
begin
  Result := LclibOpenReport;
end;

function LclibLanguageOpen(Library_: TLclibLibrary; const Preferred: array of string): TLocaleDLLUInt32;
var
  Tags: TLclibLanguageTags;
  Present, Kept: TLclibLocaleIds;
  Index: Integer;
  Code: TLocaleDLLUInt32;
begin
  Result := 0;
  if Library_ = nil then
  begin
    LclibOpenReport := 'no TLclibLibrary to open';
    Exit;
  end;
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
  LclibOpenReport := 'asked:';
  for Index := 0 to High(Tags) do
    LclibOpenReport := LclibOpenReport + ' ' + Tags[Index];
  if Length(Tags) = 0 then
    LclibOpenReport := LclibOpenReport + ' none';
  LclibOpenReport := LclibOpenReport + '; found:';
  for Index := 0 to High(Present) do
    LclibOpenReport := LclibOpenReport + ' lc' + string(LclibHex4(Present[Index]));
  if Length(Present) = 0 then
    LclibOpenReport := LclibOpenReport + ' none beside the executable';
  repeat
    Code := LclibLanguagePick(Tags, Present);
    if Code = 0 then
    begin
      LclibOpenReport := LclibOpenReport + '; no library left of the languages asked for, nor lc0409 (English)';
      Break;
    end;
    if Library_.Open(LclibLibraryPath(Code)) <> lclibOpenDone then
      LclibOpenReport := LclibOpenReport + '; lc' + string(LclibHex4(Code)) + ' refused: ' + Library_.ErrorText
    else if not LclibLanguageConfirm(Library_.Functions.InfoGet, Code) then
      LclibOpenReport := LclibOpenReport + '; lc' + string(LclibHex4(Code)) +
        ' refused: it does not report the identifier of its file name'
    else
    begin
      LclibOpenReport := LclibOpenReport + '; opened lc' + string(LclibHex4(Code));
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
