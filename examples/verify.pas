{ verify.pas: the library check of verify.c in Pascal. An installer runs it once the libraries are
  in place, a host at its first start after an update; not on every start.
  Usage: verify-pas LIBRARY... (full paths); exits 0 when every library matches. }
program verify;

uses
  lclib_verify;

var
  Report: TLclibVerifyReport;
  Index: Integer;
  Failed: Boolean;
begin
  Failed := False;
  for Index := 1 to ParamCount do
    if LclibLibraryVerify(UnicodeString(ParamStr(Index)), Report) = LclibVerifyMatches then
      WriteLn(ParamStr(Index), ': matches its digest')
    else
    begin
      WriteLn(ParamStr(Index), ': ', Report.Text);
      Failed := True;
    end;
  if Failed then Halt(1);
end.
