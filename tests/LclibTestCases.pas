{ What the kit's Pascal tests share: the count of checks, and the reading of a table of cases (one
  case a line, fields separated by " | ", "#" comments), as fixtures/LanguagePickCases.txt and
  fixtures/TextHelperCases.txt write them. }
unit LclibTestCases;

{$IFDEF FPC}
  {$IFNDEF FPC_DELPHI}
    {$MODE OBJFPC}
  {$ENDIF}
  {$H+}
{$ENDIF}

interface

type
  { One case: the line without its line end, its number in the file. }
  TLclibCaseRun = procedure(const Line: string; LineNumber: Integer);

procedure Check(Condition: Boolean; const What: string);
{ Runs every line of FileName that is not empty or a comment. }
procedure CasesRun(const FileName: string; Run: TLclibCaseRun);
{ The text up to the next " | ", which leaves Line with it; all of Line when there is none. }
function FieldTake(var Line: string): string;
{ Prints the counts; exits with 1 when a check failed. }
procedure ResultsReport;

implementation

var
  Passed, Failed: Integer;

procedure Check(Condition: Boolean; const What: string);
begin
  if Condition then
    Inc(Passed)
  else
  begin
    Inc(Failed);
    WriteLn(ErrOutput, 'FAIL: ', What);
  end;
end;

procedure CasesRun(const FileName: string; Run: TLclibCaseRun);
var
  Cases: Text;
  Line: string;
  LineNumber: Integer;
begin
  Assign(Cases, FileName);
  Reset(Cases);
  LineNumber := 0;
  while not Eof(Cases) do
  begin
    ReadLn(Cases, Line);
    Inc(LineNumber);
    if (Line <> '') and (Line[Length(Line)] = #13) then
      SetLength(Line, Length(Line) - 1);
    if (Line <> '') and (Line[1] <> '#') then
      Run(Line, LineNumber);
  end;
  Close(Cases);
end;

function FieldTake(var Line: string): string;
var
  At: Integer;
begin
  At := Pos(' | ', Line);
  if At = 0 then
  begin
    Result := Line;
    Line := '';
  end
  else
  begin
    Result := Copy(Line, 1, At - 1);
    Line := Copy(Line, At + 3, Length(Line));
  end;
end;

procedure ResultsReport;
begin
  WriteLn(Passed, ' passed, ', Failed, ' failed');
  if Failed <> 0 then
    Halt(1);
end;

initialization
  Passed := 0;
  Failed := 0;
end.
