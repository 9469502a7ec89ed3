{ A sample host in Pascal with the kit's unit lclib.pas: the same output as host.c for the same
  arguments. It needs only the kit: lclib.pas and lclib_strings.pas beside it.
    Free Pascal, Windows: fpc -Twin32 -Pi386 host.pas        Linux twin: fpc -Pi386 host.pas
    Delphi: dcc32 host.pas

  Usage: host-pas LIBRARY [ID | TEXT-POINT]...   (a number asks by identifier, anything else by
  text point, ASCII). Without requests it asks for two strings of the catalogue lclib_strings.pas. }
program host;

{$IFDEF FPC}
  {$IFNDEF FPC_DELPHI}
    {$MODE OBJFPC}
  {$ENDIF}
  {$H+}
{$ENDIF}
{$IFDEF MSWINDOWS}
  {$APPTYPE CONSOLE}
{$ENDIF}

uses
  SysUtils, lclib, lclib_strings;

{ The texts as UTF-8 bytes, one character at a time: no conversion by the console's code page. }
procedure TextWrite(const Value: UnicodeString);
var
  Bytes: RawByteString;
  Index: Integer;
begin
  Bytes := LclibUtf8(Value);
  for Index := 1 to Length(Bytes) do
    Write(Bytes[Index]);
end;

procedure Line(const Label_: string; const Value: UnicodeString);
begin
  Write('  ', Label_, ': ');
  TextWrite(Value);
  WriteLn;
end;

{ A request of decimal digits other than 0 asks by identifier, anything else by text point. }
procedure StringPrint(Library_: TLclibLibrary; const Request: string);
var
  ID: LongWord;
  Index: Integer;
  Digits: Boolean;
  TextPoint, Value: UnicodeString;
  Found: Boolean;
begin
  Digits := Request <> '';
  ID := 0;
  for Index := 1 to Length(Request) do
    if (Request[Index] >= '0') and (Request[Index] <= '9') and (ID < 429496729) then
      ID := 10 * ID + LongWord(Ord(Request[Index]) - Ord('0'))
    else
      Digits := False;
  if Digits and (ID <> 0) then
  begin
    Write('  ', ID, ': ');
    Found := Library_.TextById(ID, Value);
  end
  else
  begin
    Write('  "', Request, '": ');
    { ASCII to UTF-16. }
    SetLength(TextPoint, Length(Request));
    for Index := 1 to Length(Request) do
      TextPoint[Index] := WideChar(Ord(Request[Index]));
    Found := Library_.TextByTextPoint(TextPoint, Value);
  end;
  if Found then
    TextWrite(Value)
  else
    Write('(none)');
  WriteLn;
end;

var
  Library_: TLclibLibrary;
  Program_: TLclibProgramInfo;
  Names: TLclibLocaleNames;
  TranslatedBy: LongWord;
  Index: Integer;
  Request: string;
begin
  if ParamCount < 1 then
  begin
    WriteLn(ErrOutput, 'usage: host-pas LIBRARY [ID | TEXT-POINT]...');
    Halt(2);
  end;
  Library_ := TLclibLibrary.Create;
  try
    { Loads, checks protocol version 2 and initialises; Free uninitialises and unloads. }
    if Library_.Open(ParamStr(1)) <> lclibOpenDone then
    begin
      WriteLn(ErrOutput, ParamStr(1), ': cannot be used: ', Library_.ErrorText);
      ExitCode := 1;
      Exit;
    end;
    if not Library_.ProgramInfo(Program_) or not Library_.LocaleNames(Names) or
      not Library_.TranslatedBy(TranslatedBy) then
    begin
      WriteLn(ErrOutput, ParamStr(1), ': a query was refused');
      ExitCode := 1;
      Exit;
    end;
    WriteLn('Protocol version: ', LocaleDLLProtocolVersion);
    WriteLn('Program:');
    WriteLn('  Product code: ', Program_.ProductCode);
    WriteLn('  Program code: ', Program_.ProgramCode);
    WriteLn('  Binary code: ', Program_.BinaryCode);
    WriteLn('  Version: ', Program_.VersionMain, '.', Program_.VersionSecond, '.', Program_.VersionThird, '.',
      Program_.VersionFourth);
    if Program_.EngineeringRelease then
      WriteLn('  Engineering release: yes')
    else
      WriteLn('  Engineering release: no');
    WriteLn('  Date: ', Program_.Date);
    Line('Status', Program_.Status);
    Line('Manufacturer', Program_.Manufacturer);
    Line('Name', Program_.Name);
    Line('Code name', Program_.CodeName);
    Line('Type', Program_.ProgramType);
    WriteLn('Locale:');
    WriteLn('  ID: ', Names.ID, ' (0x', IntToHex(Names.ID, 4), ')');
    Line('English name', Names.NameOnEnglish);
    Line('Local name', Names.NameOnLocal);
    Line('Windows name', Names.MicrosoftName);
    WriteLn('  Translator code: ', TranslatedBy);
    WriteLn('Strings:');
    if ParamCount = 1 then
    begin
      Str(LclibString_About_OkButton.ID, Request);
      StringPrint(Library_, Request);
      StringPrint(Library_, LclibString_MainWindow_FileMenu_SaveAs.TextPoint);
    end;
    for Index := 2 to ParamCount do
      StringPrint(Library_, ParamStr(Index));
  finally
    Library_.Free;
  end;
end.
