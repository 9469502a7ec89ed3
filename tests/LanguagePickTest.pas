{ The Pascal twin of the language-picking rule (include/lclib_language.pas) against the same tables
  of cases as the C test, the kit's own and the one drawn from CLDR; then each pick among the built
  libraries is loaded and confirmed.
  Usage: LanguagePickTest CASES CLDR_CASES [LIBRARY_FOLDER LIBRARY_SUFFIX] }
program LanguagePickTest;

{$IFDEF FPC}
  {$IFNDEF FPC_DELPHI}
    {$MODE OBJFPC}
  {$ENDIF}
  {$H+}
{$ENDIF}

uses
  SysUtils, lclib, lclib_language, LclibTestCases;

type
  TStrings_ = array of string;

function Split(const Text: string): TStrings_;
var
  Index, Start: Integer;
  Word: string;
begin
  Result := nil;
  Start := 1;
  for Index := 1 to Length(Text) + 1 do
    if (Index > Length(Text)) or (Text[Index] = ' ') then
    begin
      Word := Copy(Text, Start, Index - Start);
      if (Word <> '') and (Word <> '-') then
      begin
        if Word = '""' then
          Word := '';
        SetLength(Result, Length(Result) + 1);
        Result[High(Result)] := Word;
      end;
      Start := Index + 1;
    end;
end;

function Hex(const Text: string): TLocaleDLLUInt32;
var
  Index: Integer;
  C: Char;
begin
  Result := 0;
  for Index := 1 to Length(Text) do
  begin
    C := Text[Index];
    if (C >= '0') and (C <= '9') then
      Result := 16 * Result + TLocaleDLLUInt32(Ord(C) - Ord('0'))
    else if (C >= 'A') and (C <= 'F') then
      Result := 16 * Result + TLocaleDLLUInt32(Ord(C) - Ord('A') + 10);
  end;
end;

{ A line "tag TEXT | PARSED": the parse as language-script-region, or '-' when not understood. }
function TagParsed(const Text: string): string;
var
  Tag: TLclibLocaleTag;
  Items: TStrings_;
begin
  Items := Split(Text);
  if Length(Items) <> 1 then
    Result := '(not one text)'
  else if LclibLocaleTagParse(Items[0], Tag) then
    Result := Tag.Language + '-' + Tag.Script + '-' + Tag.Region
  else
    Result := '-';
end;

procedure CaseRun(const Line: string; LineNumber: Integer);
var
  Rest, PreferredText, PresentText, ExpectedText: string;
  Index: Integer;
  Preferred, PresentItems: TStrings_;
  Present: array of TLocaleDLLUInt32;
  Chosen: TLocaleDLLUInt32;
  Allowed: TStrings_;
  Found: Boolean;
begin
  Rest := Line;
  PreferredText := FieldTake(Rest);
  if Copy(PreferredText, 1, 4) = 'tag ' then
  begin
    PresentText := TagParsed(Copy(PreferredText, 5, Length(PreferredText)));
    Check(PresentText = Rest, 'line ' + IntToStr(LineNumber) + ': ' + Line + ' parsed as ' + PresentText);
    Exit;
  end;
  PresentText := FieldTake(Rest);
  ExpectedText := Rest;
  Preferred := Split(PreferredText);
  PresentItems := Split(PresentText);
  SetLength(Present, Length(PresentItems));
  for Index := 0 to High(PresentItems) do
    Present[Index] := Hex(PresentItems[Index]);
  Chosen := LclibLanguagePick(Preferred, Present);
  { Any of the codes listed may be picked. }
  Allowed := Split(ExpectedText);
  Found := False;
  for Index := 0 to High(Allowed) do
    Found := Found or (Hex(Allowed[Index]) = Chosen);
  Check(Found, 'line ' + IntToStr(LineNumber) + ': ' + PreferredText + ' picked ' + IntToHex(Chosen, 4) +
    ', expected ' + ExpectedText);
end;

procedure ConfirmRun(const Folder, Suffix: string);
const
  Users: array[0..3] of string = ('zh-HK', 'zh-CN', 'qps-ploc', 'fr-FR');
  Expected: array[0..3] of TLocaleDLLUInt32 = ($0404, $0409, $0501, $0409);
var
  Index: Integer;
  Chosen: TLocaleDLLUInt32;
  Library_: TLclibLibrary;
begin
  for Index := 0 to 3 do
  begin
    Chosen := LclibLanguagePick([Users[Index]], [$0404, $0409, $0501]);
    Library_ := TLclibLibrary.Create;
    try
      Check((Chosen = Expected[Index]) and (Library_.Open(UnicodeString(Folder + '/lc' + IntToHex(Chosen, 4) + Suffix)) = lclibOpenDone) and
        LclibLanguageConfirm(Library_.Functions.InfoGet, Chosen) and
        not LclibLanguageConfirm(Library_.Functions.InfoGet, Chosen xor $0100),
        Users[Index] + ' picked ' + IntToHex(Chosen, 4) + ', not confirmed: ' + Library_.ErrorText);
    finally
      Library_.Free;
    end;
  end;
end;

{ LclibLanguageOpen beside the built libraries: a second open of a language is the same library and
  outlives the first one's close; the report names what was asked, found and opened. }
procedure SharedRun;
var
  First, Second: TLclibLibrary;
  Names: TLclibLocaleNames;
begin
  First := TLclibLibrary.Create;
  Second := TLclibLibrary.Create;
  try
    Check((LclibLanguageOpen(First, ['zh-TW']) = $0404) and (LclibLanguageOpen(Second, ['zh-TW']) = $0404),
      'shared: zh-TW opened twice: ' + LclibLanguageOpenReport);
    Check((Pos('asked: zh-TW; found:', LclibLanguageOpenReport) = 1) and (Pos(' lc0409', LclibLanguageOpenReport) > 0) and
      (Pos('; opened lc0404', LclibLanguageOpenReport) > 0), 'shared: the report: ' + LclibLanguageOpenReport);
    First.Close;
    Check(Second.LocaleNames(Names) and (Names.ID = $0404), 'shared: the second open outlives the first close');
    Second.Close;
    Check((First.Open(LclibLibraryPath($0404)) = lclibOpenDone) and First.LocaleNames(Names),
      'shared: opened afresh after the last close: ' + First.ErrorText);
    Check((LclibLanguageOpen(nil, ['zh-TW']) = 0) and (LclibLanguageOpenReport = 'no TLclibLibrary to open'),
      'a nil TLclibLibrary is refused');
  finally
    First.Free;
    Second.Free;
  end;
end;

begin
  if (ParamCount <> 2) and (ParamCount <> 4) then
  begin
    WriteLn(ErrOutput, 'usage: LanguagePickTest CASES CLDR_CASES [LIBRARY_FOLDER LIBRARY_SUFFIX]');
    Halt(2);
  end;
  CasesRun(ParamStr(1), @CaseRun);
  CasesRun(ParamStr(2), @CaseRun);
  Check(LclibLanguagePickById([$0C04], [$0404, $0409, $0501]) = $0404, 'by identifier: 0C04');
  Check(LclibLanguagePickById([$0804], [$0404, $0409, $0501]) = $0409, 'by identifier: 0804');
  Check(LclibLanguagePickById([$7777, $0404], [$0404, $0409, $0501]) = $0404, 'by identifier: 7777 0404');
  Check(LclibLanguagePickById([$7777, $0404], [$7777, $0409]) = $7777, 'by identifier: 7777 present');
  if ParamCount = 4 then
  begin
    ConfirmRun(ParamStr(3), ParamStr(4));
    SharedRun;
  end;
  ResultsReport;
end.
