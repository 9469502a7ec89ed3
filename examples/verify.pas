{ verify.pas: the library check of verify.c in Pascal. An installer runs it once the libraries are
  in place, a host at its first start after an update; not on every start.
  Usage: verify-pas LIBRARY... (full paths); exits 0 when every library matches. The paths are
  taken as UTF-16 from the command line, since ParamStr cannot spell a folder outside the ANSI code
  page, and printed in UTF-8, as verify.c does. }
program verify;

uses
  Windows, lclib_verify;

function CommandLineToArgvW(CommandLine: PWideChar; var Count: Integer): PPWideChar; stdcall;
  external 'shell32.dll' name 'CommandLineToArgvW';

{ The path as UTF-8 bytes, one character at a time: no conversion by the console's code page. }
procedure PathWrite(const Path: UnicodeString);
var
  Bytes: UTF8String;
  Index: Integer;
begin
  Bytes := UTF8Encode(Path);
  for Index := 1 to Length(Bytes) do
    Write(Bytes[Index]);
end;

var
  Report: TLclibVerifyReport;
  Arguments: PPWideChar;
  Path: UnicodeString;
  Count, Index: Integer;
  Failed: Boolean;
begin
  Count := 0;
  Arguments := CommandLineToArgvW(GetCommandLineW, Count);
  if Arguments = nil then
    Halt(2);
  Failed := False;
  for Index := 1 to Count - 1 do
  begin
    Path := (Arguments + Index)^;
    PathWrite(Path);
    if LclibLibraryVerify(Path, Report) = LclibVerifyMatches then
      WriteLn(': matches its digest')
    else
    begin
      WriteLn(': ', Report.Text);
      Failed := True;
    end;
  end;
  LocalFree(HLOCAL(Arguments));
  if Failed then Halt(1);
end.
