{ A sample host in Pascal with the kit's units lclib.pas and lclib_language.pas: the same output as
  host.c for the same arguments. It needs only the kit: lclib.pas, lclib_language.pas and
  lclib_strings.pas beside it, and the lc<code>.dll files beside the program.
    Free Pascal, Windows: fpc -Twin32 -Pi386 -ohost-pas.exe host.pas
    Linux twin: fpc -Pi386 -ohost-pas host.pas        Delphi: dcc32 -Ehost-pas host.pas

  Usage: host-pas [--language TAG]... [ID | TEXT-POINT]...   (as host.c; text points in ASCII).
  Without requests it shows two strings of the catalogue lclib_strings.pas, in English where the
  library lacks them. }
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
  SysUtils, lclib, lclib_language, lclib_strings;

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

{ A catalogue string as the user sees it: the library's text, or the English when it has none. }
procedure CataloguePrint(Library_: TLclibLibrary; const Name: TLclibStringName; const Label_: string);
var
  Value: UnicodeString;
begin
  Write('  ', Label_, ': ');
  TextWrite(Library_.TextOrEnglish(Name));
  if not Library_.TextById(Name.ID, Value) then
    Write(' (English)');
  WriteLn;
end;

var
  Library_: TLclibLibrary;
  Languages: array of string;
  First: Integer;
  Program_: TLclibProgramInfo;
  Names: TLclibLocaleNames;
  TranslatedBy: LongWord;
  Index: Integer;
begin
  Languages := nil;
  First := 1;
  while (First < ParamCount) and (ParamStr(First) = '--language') do
  begin
    SetLength(Languages, Length(Languages) + 1);
    Languages[High(Languages)] := ParamStr(First + 1);
    First := First + 2;
  end;
  Library_ := TLclibLibrary.Create;
  try
    { Picks among the libraries beside this program, opens the pick by full path, checks protocol
      version 2, initialises and confirms it; Free uninitialises and unloads. }
    if LclibLanguageOpen(Library_, Languages) = 0 then
    begin
      WriteLn(ErrOutput, ParamStr(0), ': no library of these languages, nor lc0409, beside the program');
      ExitCode := 1;
      Exit;
    end;
    if not Library_.ProgramInfo(Program_) or not Library_.LocaleNames(Names) or
      not Library_.TranslatedBy(TranslatedBy) then
    begin
      WriteLn(ErrOutput, ParamStr(0), ': a query was refused');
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
    if First > ParamCount then
    begin
      CataloguePrint(Library_, LclibString_About_OkButton.Entry, 'LclibString_About_OkButton');
      CataloguePrint(Library_, LclibString_MainWindow_FileMenu_SaveAs.Entry, 'LclibString_MainWindow_FileMenu_SaveAs');
    end;
    for Index := First to ParamCount do
      StringPrint(Library_, ParamStr(Index));
  finally
    Library_.Free;
  end;
end.
