{ The host kit's library check in Pascal: prints what LibraryVerifyKitTest.c prints.
  Usage: LibraryVerifyKitTest LIBRARY }
program LibraryVerifyKitTest;

uses
  lclib_verify;

var
  Report: TLclibVerifyReport;
  Index: Integer;
begin
  if ParamCount <> 1 then
  begin
    WriteLn(StdErr, 'usage: LibraryVerifyKitTest LIBRARY');
    Halt(2);
  end;
  WriteLn(LclibLibraryVerify(UnicodeString(ParamStr(1)), Report));
  for Index := 0 to Length(Report.Resources) - 1 do
    WriteLn(Report.Resources[Index].Name, ' ', Report.Resources[Index].State);
  WriteLn(Report.Text);
  if Report.Result <> LclibVerifyMatches then Halt(1);
end.
