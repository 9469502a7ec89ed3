{ The kit's Pascal unit, include/lclib.pas, against the built libraries: the catalogue's English on
  a miss and never on a hit, and the text helpers over the table of fixtures/TextHelperCases.txt,
  which the C++ wrapper's test reads too.
  Usage: LclibPascalTest CASES LIBRARY_FOLDER LIBRARY_SUFFIX }
program LclibPascalTest;

{$IFDEF FPC}
  {$IFNDEF FPC_DELPHI}
    {$MODE OBJFPC}
  {$ENDIF}
  {$H+}
{$ENDIF}

uses
  SysUtils, lclib, lclib_strings, LclibTestCases;

{ UTF-8 of the table, with "\t" for a tab. }
function Unescaped(const Text: string): UnicodeString;
begin
  Result := LclibUtf16(PAnsiChar(StringReplace(Text, '\t', #9, [rfReplaceAll])));
end;

var
  Chinese, English: TLclibLibrary;

procedure CaseRun(const Line: string; LineNumber: Integer);
var
  Rest, Source, Action, Word: string;
  Index: Integer;
  Value, Actual: UnicodeString;
  Arguments: array of UnicodeString;
  Found: Boolean;
begin
  Rest := Line;
  Source := FieldTake(Rest);
  Action := FieldTake(Rest);
  if Copy(Source, 1, 7) = 'lookup ' then
  begin
    if Source = 'lookup 0404' then
      Found := Chinese.TextByTextPoint(Unescaped(Action), Value)
    else
      Found := English.TextByTextPoint(Unescaped(Action), Value);
    if not Found then
      Actual := '(none)'
    else if Value = '' then
      Actual := '(empty)'
    else
      Actual := Value;
    Check(Actual = Unescaped(Rest), 'line ' + IntToStr(LineNumber) + ': ' + Line + ': got ' + string(LclibUtf8(Actual)));
    Exit;
  end;
  if Copy(Source, 1, 5) = 'text ' then
  begin
    Value := Unescaped(Copy(Source, 6, Length(Source)));
    Found := True;
  end
  else if Copy(Source, 1, 5) = '0404 ' then
    Found := Chinese.TextById(StrToInt(Copy(Source, 6, Length(Source))), Value)
  else
    Found := English.TextById(StrToInt(Copy(Source, 6, Length(Source))), Value);
  Check(Found, 'line ' + IntToStr(LineNumber) + ': no string ' + Source);
  if Action = 'strip' then
    Actual := LclibAcceleratorStrip(Value)
  else
  begin
    Arguments := nil;
    Action := Copy(Action, 8, Length(Action)) + ' ';
    while Trim(Action) <> '' do
    begin
      Index := Pos(' ', Action);
      Word := Copy(Action, 1, Index - 1);
      Delete(Action, 1, Index);
      SetLength(Arguments, Length(Arguments) + 1);
      Arguments[High(Arguments)] := UnicodeString(Word);
    end;
    Actual := LclibFormat(Value, Arguments);
  end;
  Check(Actual = Unescaped(Rest), 'line ' + IntToStr(LineNumber) + ': ' + Line + ': got ' + string(LclibUtf8(Actual)));
end;

procedure EnglishRun(Chinese: TLclibLibrary);
const
  Missing: TLclibStringName = (ID: 4000000000; TextPoint: 'No such - string'; English: 'Fallback '#$C2#$A9);
var
  Index: Integer;
  Value: UnicodeString;
  Closed: TLclibLibrary;
begin
  Check(Chinese.TextOrEnglish(Missing) = 'Fallback ' + WideChar($A9), 'a miss is not answered in English');
  { Every string the library has comes from the library, the empty ones too; any other is English. }
  for Index := 0 to LclibStringCount - 1 do
  begin
    if not Chinese.TextById(LclibStrings[Index].ID, Value) then
      Value := LclibUtf16(LclibStrings[Index].English);
    Check(Chinese.TextOrEnglish(LclibStrings[Index]) = Value, 'string ' + IntToStr(LclibStrings[Index].ID));
  end;
  Check(Chinese.TextOrEnglish(LclibString_About_OkButton.Entry) = WideChar($78BA) + WideChar($5B9A), 'About - OK button');
  Closed := TLclibLibrary.Create;
  try
    Check(Closed.TextOrEnglish(LclibString_About_OkButton.Entry) = 'OK', 'a closed library does not answer in English');
  finally
    Closed.Free;
  end;
  Check(LclibUtf16('a'#$FF'b') = 'a' + WideChar($FFFD) + 'b', 'a stray byte is not U+FFFD');
  Check(LclibUtf16(#$F0#$9F#$98#$80) = WideChar($D83D) + WideChar($DE00), 'four bytes are not a surrogate pair');
  Check(LclibUtf16(nil) = '', 'nil is not empty');
end;

begin
  if ParamCount <> 3 then
  begin
    WriteLn(ErrOutput, 'usage: LclibPascalTest CASES LIBRARY_FOLDER LIBRARY_SUFFIX');
    Halt(2);
  end;
  Chinese := TLclibLibrary.Create;
  English := TLclibLibrary.Create;
  try
    Check(Chinese.Open(UnicodeString(ParamStr(2) + '/lc0404' + ParamStr(3))) = lclibOpenDone, 'lc0404: ' + Chinese.ErrorText);
    Check(English.Open(UnicodeString(ParamStr(2) + '/lc0409' + ParamStr(3))) = lclibOpenDone, 'lc0409: ' + English.ErrorText);
    if Chinese.IsOpen and English.IsOpen then
    begin
      CasesRun(ParamStr(1), @CaseRun);
      EnglishRun(Chinese);
    end;
  finally
    Chinese.Free;
    English.Free;
  end;
  ResultsReport;
end.
