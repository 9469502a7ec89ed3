{ Prints the Pascal catalogue lclib_strings.pas back as the reference's lines (identifier, text
  point, English with the reference's escapes), for StringCatalogueScaleTest.sh to compare. }
program StringCatalogueScaleTest;

{$IFDEF FPC}
  {$MODE OBJFPC}
  {$H+}
{$ENDIF}

uses
  lclib, lclib_strings;

procedure EscapedWrite(Text: PAnsiChar);
begin
  while Text^ <> #0 do
  begin
    case Text^ of
      #9: Write('\t');
      #10: Write('\n');
      #13: Write('\r');
      '\': Write('\\');
    else
      Write(Text^);
    end;
    Inc(Text);
  end;
end;

var
  Index: Integer;
begin
  for Index := 0 to LclibStringCount - 1 do
  begin
    Write(LclibStrings[Index].ID, #9, LclibStrings[Index].TextPoint, #9);
    EscapedWrite(LclibStrings[Index].English);
    WriteLn;
  end;
  { A name and the table agree. }
  if LclibString_About_OkButton.ID <> 331 then
    Halt(1);
end.
