{ The host kit's library check in Pascal. With LIBRARY: prints what LibraryVerifyKitTest.c prints. With
  --damaged LIBRARY: the damaged copies of LibraryVerifyKitTest.c, each refused with its code and text,
  then its random copies; every answer printed as it prints them.
  Usage: LibraryVerifyKitTest LIBRARY | LibraryVerifyKitTest --damaged LIBRARY }
program LibraryVerifyKitTest;

uses
  SysUtils, lclib_verify;

type
  { Where a field's offset counts from. }
  TBase = (AtFile, AtOptional, AtRsrcHeader, AtRsrc, AtRcdataEntry, AtRcdata, AtNameEntry, AtNameString,
    AtLanguageEntry, AtDataEntry, AtDigest);

  TFieldCase = record
    What: string;
    Resource: string;  { the resource whose entry the field is in: '*' each, or its name; '' for none }
    Base: TBase;
    Offset: LongInt;
    Width: Integer;
    Value: LongWord;
    Result: Integer;
    Text: string;      (* with {name}, {size} and {value}; a start only when Exact is False *)
    Exact: Boolean;
  end;

const
  Beyond = $7FFFFFF0;
  RsrcLeft = $FFFFFFFF;  { the bytes that the field's structure has left in .rsrc }
  RsrcPast = $FFFFFFFE;  { one more }
  OutsideText = 'the resource directory is damaged: an entry points outside it';
  OutsideNamedText = 'the resource directory is damaged: {name}''s entry points outside it';

  FieldCases: array[0..25] of TFieldCase = (
    (What: 'nothing changed: the control'; Resource: ''; Base: AtFile; Offset: 0; Width: 0; Value: 0;
      Result: LclibVerifyMatches; Text: ''; Exact: True),
    (What: 'the PE header''s offset'; Resource: ''; Base: AtFile; Offset: 60; Width: 4; Value: Beyond;
      Result: LclibVerifyFileDamaged; Text: 'the file is cut short: '; Exact: False),
    (What: 'the section count: a table past the end'; Resource: ''; Base: AtOptional; Offset: -18; Width: 2;
      Value: $FFFF; Result: LclibVerifyFileDamaged; Text: 'the file is cut short: '; Exact: False),
    (What: 'the optional header''s size: a table past the end'; Resource: ''; Base: AtOptional; Offset: -4;
      Width: 2; Value: $FFFF; Result: LclibVerifyFileDamaged; Text: 'the file is cut short: '; Exact: False),
    (What: 'the headers'' size'; Resource: ''; Base: AtOptional; Offset: 60; Width: 4; Value: Beyond;
      Result: LclibVerifyFileDamaged; Text: 'the file is cut short: {size} bytes of 2147483632'; Exact: True),
    (What: 'the certificates'' size: a signature cut off'; Resource: ''; Base: AtOptional; Offset: 96 + 4 * 8 + 4;
      Width: 4; Value: Beyond; Result: LclibVerifyFileDamaged;
      Text: 'the file is cut short: {size} bytes of 2147483632'; Exact: True),
    (What: '.rsrc''s raw data offset'; Resource: ''; Base: AtRsrcHeader; Offset: 20; Width: 4; Value: Beyond;
      Result: LclibVerifyFileDamaged; Text: 'the file is cut short: '; Exact: False),
    (What: '.rsrc''s raw size'; Resource: ''; Base: AtRsrcHeader; Offset: 16; Width: 4; Value: Beyond;
      Result: LclibVerifyFileDamaged; Text: 'the file is cut short: '; Exact: False),
    (What: 'the resource directory''s address'; Resource: ''; Base: AtOptional; Offset: 96 + 2 * 8; Width: 4;
      Value: Beyond; Result: LclibVerifyFileDamaged; Text: 'the resource directory lies in no section''s raw data';
      Exact: True),
    (What: 'the resource directory''s size'; Resource: ''; Base: AtOptional; Offset: 96 + 2 * 8 + 4; Width: 4;
      Value: Beyond; Result: LclibVerifyFileDamaged;
      Text: 'the resource directory''s {value} bytes run past the raw data of section .rsrc'; Exact: True),
    (What: 'the resource directory''s size, one past .rsrc'; Resource: ''; Base: AtOptional; Offset: 96 + 2 * 8 + 4;
      Width: 4; Value: RsrcPast; Result: LclibVerifyFileDamaged;
      Text: 'the resource directory''s {value} bytes run past the raw data of section .rsrc'; Exact: True),
    (What: 'the resource directory''s size, too small for its entries'; Resource: ''; Base: AtOptional;
      Offset: 96 + 2 * 8 + 4; Width: 4; Value: 24; Result: LclibVerifyFileDamaged; Text: OutsideText; Exact: True),
    (What: 'the root''s count of numbered types'; Resource: ''; Base: AtRsrc; Offset: 14; Width: 2; Value: $FFFF;
      Result: LclibVerifyFileDamaged; Text: OutsideText; Exact: True),
    (What: 'RCDATA''s directory offset'; Resource: ''; Base: AtRcdataEntry; Offset: 4; Width: 4;
      Value: $80000000 or Beyond; Result: LclibVerifyFileDamaged; Text: OutsideText; Exact: True),
    (What: 'RCDATA''s count of names'; Resource: ''; Base: AtRcdata; Offset: 12; Width: 2; Value: $FFFF;
      Result: LclibVerifyFileDamaged; Text: OutsideText; Exact: True),
    (What: 'RCDATA''s count of names, past the limit that bounds the work'; Resource: ''; Base: AtRcdata; Offset: 12;
      Width: 2; Value: 1025; Result: LclibVerifyFileDamaged;
      Text: 'the resource directory lists more than 1024 data resources'; Exact: True),
    (What: 'a name''s offset'; Resource: '*'; Base: AtNameEntry; Offset: 0; Width: 4; Value: $80000000 or Beyond;
      Result: LclibVerifyFileDamaged; Text: OutsideText; Exact: True),
    (What: 'a name''s length'; Resource: '*'; Base: AtNameString; Offset: 0; Width: 2; Value: $FFFF;
      Result: LclibVerifyFileDamaged; Text: OutsideText; Exact: True),
    (What: 'a name''s language directory offset'; Resource: '*'; Base: AtNameEntry; Offset: 4; Width: 4;
      Value: $80000000 or Beyond; Result: LclibVerifyFileDamaged; Text: OutsideNamedText; Exact: True),
    (What: 'a language''s data entry offset'; Resource: '*'; Base: AtLanguageEntry; Offset: 4; Width: 4;
      Value: Beyond; Result: LclibVerifyFileDamaged; Text: OutsideNamedText; Exact: True),
    (What: 'a resource''s address'; Resource: '*'; Base: AtDataEntry; Offset: 0; Width: 4; Value: Beyond;
      Result: LclibVerifyFileDamaged; Text: '{name}: its data at address {value} lies in no section''s raw data';
      Exact: True),
    (What: 'a resource''s size'; Resource: '*'; Base: AtDataEntry; Offset: 4; Width: 4; Value: Beyond;
      Result: LclibVerifyFileDamaged; Text: '{name}: its {value} bytes run past the raw data of section .rsrc';
      Exact: True),
    (What: 'a resource''s size, one past .rsrc'; Resource: '*'; Base: AtDataEntry; Offset: 4; Width: 4; Value: RsrcPast;
      Result: LclibVerifyFileDamaged; Text: '{name}: its {value} bytes run past the raw data of section .rsrc';
      Exact: True),
    (What: 'a resource''s size, to .rsrc''s end exactly: read, and not the digest''s'; Resource: 'LOCALEAXISSINGLE';
      Base: AtDataEntry; Offset: 4; Width: 4; Value: RsrcLeft; Result: LclibVerifyDiffers;
      Text: '{name}: its size differs from the digest''s'; Exact: True),
    (What: 'the digest''s entry count'; Resource: ''; Base: AtDigest; Offset: 8; Width: 4; Value: Beyond;
      Result: LclibVerifyDigestDamaged; Text: 'RESOURCEDIGEST: its size does not fit its entries'; Exact: True),
    (What: 'a digest entry''s size'; Resource: ''; Base: AtDigest; Offset: 12 + 32; Width: 4; Value: Beyond;
      Result: LclibVerifyDigestDamaged; Text: 'RESOURCEDIGEST: is damaged: its own SHA-256 does not match';
      Exact: True));

var
  Library_: array of Byte;
  DamagedFile: string; { beside the program, named after it }
  Failures: Integer;
  Optional, SectionTable, SectionCount, Rsrc, RsrcHeader, RcdataEntry, Rcdata, ResourceCount: LongWord;

function ValueAt(At: LongWord; Width: Integer): LongWord;
begin
  Result := 0;
  while Width > 0 do
  begin
    Dec(Width);
    Result := (Result shl 8) or Library_[At + LongWord(Width)];
  end;
end;

{ Where the fields lie in the built library. }
procedure LayoutFind;
var
  Pe, Rva, Index, Header, Start: LongWord;
begin
  Pe := ValueAt(60, 4);
  Optional := Pe + 24;
  SectionCount := ValueAt(Pe + 6, 2);
  SectionTable := Optional + ValueAt(Pe + 20, 2);
  Rva := ValueAt(Optional + 96 + 16, 4);
  for Index := 0 to SectionCount - 1 do
  begin
    Header := SectionTable + 40 * Index;
    Start := ValueAt(Header + 12, 4);
    if (Rva >= Start) and (Rva < Start + ValueAt(Header + 16, 4)) then
    begin
      RsrcHeader := Header;
      Rsrc := ValueAt(Header + 20, 4) + Rva - Start;
    end;
  end;
  for Index := 0 to ValueAt(Rsrc + 12, 2) + ValueAt(Rsrc + 14, 2) - 1 do
    if ValueAt(Rsrc + 16 + 8 * Index, 4) = 10 then RcdataEntry := Rsrc + 16 + 8 * Index;
  Rcdata := Rsrc + (ValueAt(RcdataEntry + 4, 4) and $7FFFFFFF);
  ResourceCount := ValueAt(Rcdata + 12, 2) + ValueAt(Rcdata + 14, 2);
end;

function NameEntry(Resource: LongWord): LongWord;
begin
  Result := Rcdata + 16 + 8 * Resource;
end;

function NameString(Resource: LongWord): LongWord;
begin
  Result := Rsrc + (ValueAt(NameEntry(Resource), 4) and $7FFFFFFF);
end;

function LanguageEntry(Resource: LongWord): LongWord;
begin
  Result := Rsrc + (ValueAt(NameEntry(Resource) + 4, 4) and $7FFFFFFF) + 16;
end;

function DataEntry(Resource: LongWord): LongWord;
begin
  Result := Rsrc + ValueAt(LanguageEntry(Resource) + 4, 4);
end;

function DataAt(Resource: LongWord): LongWord;
begin
  Result := ValueAt(DataEntry(Resource), 4) - ValueAt(RsrcHeader + 12, 4) + ValueAt(RsrcHeader + 20, 4);
end;

function NameRead(Resource: LongWord): string;
var
  Unit_: LongWord;
begin
  Result := '';
  for Unit_ := 1 to ValueAt(NameString(Resource), 2) do
    Result := Result + Chr(Library_[NameString(Resource) + 2 * Unit_]);
end;

function DigestAt: LongWord;
var
  Resource: LongWord;
begin
  for Resource := 0 to ResourceCount - 1 do
    if NameRead(Resource) = 'RESOURCEDIGEST' then Exit(DataAt(Resource));
  WriteLn(StdErr, 'FAIL: the library has no RESOURCEDIGEST');
  Halt(1);
  Result := 0;
end;

{ Writes the library's first Size bytes, with the Width bytes at At set to Value. }
procedure DamagedWrite(Size, At: LongWord; Width: Integer; Value: LongWord);
var
  Copy_: array of Byte;
  Output: file;
  Unit_: Integer;
begin
  Copy_ := System.Copy(Library_, 0, Size);
  for Unit_ := 0 to Width - 1 do Copy_[At + LongWord(Unit_)] := Byte(Value shr (8 * Unit_));
  {$I-}
  AssignFile(Output, DamagedFile);
  Rewrite(Output, 1);
  if Size > 0 then BlockWrite(Output, Copy_[0], Size);
  CloseFile(Output);
  {$I+}
  if IOResult <> 0 then
  begin
    WriteLn(StdErr, 'FAIL: cannot write ', DamagedFile);
    Halt(1);
  end;
end;

procedure Expect(const What: string; Code: Integer; const Text: string; Exact: Boolean);
var
  Report: TLclibVerifyReport;
  Got, Index: Integer;
  Matches: Boolean;
begin
  Got := LclibLibraryVerify(UnicodeString(DamagedFile), Report);
  WriteLn(What, ': ', Got, ' ', Report.Text);
  for Index := 0 to High(Report.Resources) do
    WriteLn('  ', Report.Resources[Index].Name, ' ', Report.Resources[Index].State);
  if Exact then
    Matches := Report.Text = Text
  else
    Matches := Copy(Report.Text, 1, Length(Text)) = Text;
  if (Got <> Code) or (Report.Result <> Code) or not Matches then
  begin
    if Exact then
      WriteLn(StdErr, 'FAIL: ', What, ': ', Got, ' "', Report.Text, '", expected ', Code, ' "', Text, '"')
    else
      WriteLn(StdErr, 'FAIL: ', What, ': ', Got, ' "', Report.Text, '", expected ', Code, ' "', Text, '"...');
    Inc(Failures);
  end;
end;

{ Every 512th length and every bound of the headers and sections, and a byte or 300 short of the whole. }
procedure CutsCheck;
var
  Cuts: array of LongWord;
  Cut, Index, RawStart, RawSize, SectionTableEnd: LongWord;

  procedure CutAdd(Length_: LongWord);
  begin
    SetLength(Cuts, Length(Cuts) + 1);
    Cuts[High(Cuts)] := Length_;
  end;

begin
  Cuts := nil;
  SectionTableEnd := SectionTable + 40 * SectionCount;
  Cut := 0;
  while Cut < LongWord(Length(Library_)) do
  begin
    CutAdd(Cut);
    Inc(Cut, 512);
  end;
  CutAdd(1);
  CutAdd(63);
  CutAdd(64);
  CutAdd(Optional - 1);
  CutAdd(Optional);
  CutAdd(SectionTableEnd - 1);
  CutAdd(SectionTableEnd);
  for Index := 0 to SectionCount - 1 do
  begin
    RawStart := ValueAt(SectionTable + 40 * Index + 20, 4);
    RawSize := ValueAt(SectionTable + 40 * Index + 16, 4);
    if RawSize = 0 then Continue;
    CutAdd(RawStart);
    CutAdd(RawStart + 1);
    CutAdd(RawStart + RawSize - 1);
  end;
  CutAdd(Length(Library_) - 300); { a download that stopped just short }
  CutAdd(Length(Library_) - 1);   { loads nowhere, though every resource is whole }
  for Index := 0 to High(Cuts) do
  begin
    Cut := Cuts[Index];
    DamagedWrite(Cut, 0, 0, 0);
    if Cut < 2 then
      Expect('cut at ' + IntToStr(Cut) + ' bytes', LclibVerifyNotRead, 'not a Windows DLL: it does not start with MZ',
        True)
    else if Cut >= SectionTableEnd then
      Expect('cut at ' + IntToStr(Cut) + ' bytes', LclibVerifyFileDamaged,
        'the file is cut short: ' + IntToStr(Cut) + ' bytes of ' + IntToStr(Length(Library_)), True)
    else { the bound is the header's that the cut falls in }
      Expect('cut at ' + IntToStr(Cut) + ' bytes', LclibVerifyFileDamaged, 'the file is cut short: ', False);
  end;
end;

function BaseAt(Base: TBase; Resource: LongWord): LongWord;
begin
  case Base of
    AtOptional: Result := Optional;
    AtRsrcHeader: Result := RsrcHeader;
    AtRsrc: Result := Rsrc;
    AtRcdataEntry: Result := RcdataEntry;
    AtRcdata: Result := Rcdata;
    AtNameEntry: Result := NameEntry(Resource);
    AtNameString: Result := NameString(Resource);
    AtLanguageEntry: Result := LanguageEntry(Resource);
    AtDataEntry: Result := DataEntry(Resource);
    AtDigest: Result := DigestAt;
  else
    Result := 0;
  end;
end;

function TextFill(const Form, Name: string; Value: LongWord): string;
begin
  Result := StringReplace(Form, '{name}', Name, [rfReplaceAll]);
  Result := StringReplace(Result, '{size}', IntToStr(Length(Library_)), [rfReplaceAll]);
  Result := StringReplace(Result, '{value}', IntToStr(Value), [rfReplaceAll]);
end;

procedure FieldCheck(Row: Integer; Resource: LongWord; const Name: string);
var
  Value, Start, RsrcEnd: LongWord;
  What: string;
begin
  Value := FieldCases[Row].Value;
  if (Value = RsrcLeft) or (Value = RsrcPast) then
  begin
    RsrcEnd := ValueAt(RsrcHeader + 20, 4) + ValueAt(RsrcHeader + 16, 4);
    if FieldCases[Row].Base = AtDataEntry then
      Start := DataAt(Resource)
    else
      Start := Rsrc;
    if Value = RsrcPast then
      Value := RsrcEnd - Start + 1
    else
      Value := RsrcEnd - Start;
  end;
  DamagedWrite(Length(Library_), LongWord(LongInt(BaseAt(FieldCases[Row].Base, Resource)) + FieldCases[Row].Offset),
    FieldCases[Row].Width, Value);
  What := FieldCases[Row].What;
  if Name <> '' then What := What + ' of ' + Name;
  Expect(What, FieldCases[Row].Result, TextFill(FieldCases[Row].Text, Name, Value), FieldCases[Row].Exact);
end;

var
  RandomState: LongWord = 1;

{ The numbers of LibraryVerifyKitTest.c's RandomNext, in the same order. }
function RandomNext: LongWord;
begin
  RandomState := LongWord((QWord(RandomState) * 1103515245 + 12345) and $7FFFFFFF);
  Result := RandomState shr 8;
end;

{ The random copies of LibraryVerifyKitTest.c, through the check over bytes. }
procedure RandomCheck;
var
  Damaged: array of Byte;
  HeadersEnd, Size, At, Copy_, Change: LongWord;
  Value: Byte;
  Report: TLclibVerifyReport;
begin
  HeadersEnd := SectionTable + 40 * SectionCount;
  SetLength(Damaged, Length(Library_));
  for Copy_ := 0 to 4999 do
  begin
    Move(Library_[0], Damaged[0], Length(Library_));
    Size := Length(Library_);
    if RandomNext mod 4 = 0 then Size := RandomNext mod LongWord(Length(Library_));
    for Change := 1 to 3 do
    begin
      if RandomNext mod 2 <> 0 then
        At := RandomNext mod HeadersEnd
      else
        At := Rsrc + RandomNext mod 2048;
      if RandomNext mod 3 = 0 then
        Value := $FF
      else
        Value := Byte(RandomNext and $FF);
      if At < Size then Damaged[At] := Value;
    end;
    LclibLibraryBytesVerify(@Damaged[0], Size, Report);
    WriteLn('random copy ', Copy_, ': ', Report.Result, ' ', Length(Report.Resources), ' ', Report.Text);
  end;
end;

{ The system's CNG, for the own SHA-256 of a digest changed here. }
function BCryptOpenAlgorithmProvider(out Algorithm: THandle; Id: PWideChar; Implementation_: PWideChar;
  Flags: LongWord): LongInt; stdcall; external 'bcrypt.dll';
function BCryptCloseAlgorithmProvider(Algorithm: THandle; Flags: LongWord): LongInt; stdcall; external 'bcrypt.dll';
function BCryptCreateHash(Algorithm: THandle; out Hash: THandle; HashObject: Pointer; HashObjectSize: LongWord;
  Secret: Pointer; SecretSize: LongWord; Flags: LongWord): LongInt; stdcall; external 'bcrypt.dll';
function BCryptHashData(Hash: THandle; Input: Pointer; InputSize: LongWord; Flags: LongWord): LongInt; stdcall;
  external 'bcrypt.dll';
function BCryptFinishHash(Hash: THandle; Output: Pointer; OutputSize: LongWord; Flags: LongWord): LongInt; stdcall;
  external 'bcrypt.dll';
function BCryptDestroyHash(Hash: THandle): LongInt; stdcall; external 'bcrypt.dll';

{ The SHA-256 of Size bytes at Bytes, into the 32 bytes at Digest. }
procedure Sha256Put(Bytes: Pointer; Size: LongWord; Digest: Pointer);
var
  Algorithm, Hash: THandle;
begin
  Hash := 0;
  if (BCryptOpenAlgorithmProvider(Algorithm, 'SHA256', nil, 0) < 0) or
    (BCryptCreateHash(Algorithm, Hash, nil, 0, nil, 0, 0) < 0) or (BCryptHashData(Hash, Bytes, Size, 0) < 0) or
    (BCryptFinishHash(Hash, Digest, 32, 0) < 0) then
  begin
    WriteLn(StdErr, 'FAIL: BCrypt SHA-256 failed');
    Halt(1);
  end;
  BCryptDestroyHash(Hash);
  BCryptCloseAlgorithmProvider(Algorithm, 0);
end;

{ A digest whose second entry names the first entry's resource again, in small letters, with its own
  SHA-256 made anew: refused, as the resource would be hashed once per entry. Checked over bytes and
  not printed: LibraryVerifyKitTest.c has no SHA-256 to make the copy with, and the C check's refusal
  of such a digest is LibraryVerifyKitBytesTest's. }
procedure DigestTwiceCheck;
var
  Copy_: array of Byte;
  Digest, Size, Resource, Unit_: LongWord;
  Name, Expected: string;
  Report: TLclibVerifyReport;
begin
  Digest := DigestAt;
  Size := 0;
  for Resource := 0 to ResourceCount - 1 do
    if NameRead(Resource) = 'RESOURCEDIGEST' then Size := ValueAt(DataEntry(Resource) + 4, 4);
  if ValueAt(Digest + 8, 4) < 2 then
  begin
    WriteLn(StdErr, 'FAIL: the library''s digest lists fewer than two resources');
    Halt(1);
  end;
  Copy_ := System.Copy(Library_, 0, Length(Library_));
  FillChar(Copy_[Digest + 12 + 68], 32, 0);
  Name := '';
  Unit_ := 0;
  while (Unit_ < 31) and (Library_[Digest + 12 + Unit_] <> 0) do
  begin
    Name := Name + LowerCase(Chr(Library_[Digest + 12 + Unit_]));
    Copy_[Digest + 12 + 68 + Unit_] := Ord(Name[Length(Name)]);
    Inc(Unit_);
  end;
  Sha256Put(@Copy_[Digest], Size - 32, @Copy_[Digest + Size - 32]);
  LclibLibraryBytesVerify(@Copy_[0], Length(Copy_), Report);
  Expected := 'RESOURCEDIGEST: lists the resource ' + Name + ' twice';
  if (Report.Result <> LclibVerifyDigestDamaged) or (Report.Text <> Expected) then
  begin
    WriteLn(StdErr, 'FAIL: a digest that lists one resource twice, the second time in small letters: ', Report.Result,
      ' "', Report.Text, '", expected ', LclibVerifyDigestDamaged, ' "', Expected, '"');
    Inc(Failures);
  end;
end;

function DamagedCheck(const FileName: string): Integer;
var
  Input: file;
  Row: Integer;
  Resource: LongWord;
begin
  {$I-}
  FileMode := 0; { read only: the other languages' tests read the library at the same time }
  AssignFile(Input, FileName);
  Reset(Input, 1);
  {$I+}
  if IOResult <> 0 then
  begin
    WriteLn(StdErr, 'FAIL: cannot read ', FileName);
    Exit(1);
  end;
  SetLength(Library_, FileSize(Input));
  if Length(Library_) > 0 then BlockRead(Input, Library_[0], Length(Library_));
  CloseFile(Input);
  if Length(Library_) < 4096 then
  begin
    WriteLn(StdErr, 'FAIL: ', FileName, ' is no library');
    Exit(1);
  end;
  Failures := 0;
  LayoutFind;
  CutsCheck;
  for Row := Low(FieldCases) to High(FieldCases) do
    if FieldCases[Row].Resource = '' then
      FieldCheck(Row, 0, '')
    else
      for Resource := 0 to ResourceCount - 1 do
        if (FieldCases[Row].Resource = '*') or (FieldCases[Row].Resource = NameRead(Resource)) then
          FieldCheck(Row, Resource, NameRead(Resource));
  DigestTwiceCheck;
  RandomCheck;
  DeleteFile(DamagedFile);
  if Failures <> 0 then Exit(1);
  Result := 0;
end;

var
  Report: TLclibVerifyReport;
  Index: Integer;
begin
  if (ParamCount = 2) and (ParamStr(1) = '--damaged') then
  begin
    DamagedFile := ParamStr(0) + '.damaged.dll';
    Halt(DamagedCheck(ParamStr(2)));
  end;
  if ParamCount <> 1 then
  begin
    WriteLn(StdErr, 'usage: LibraryVerifyKitTest LIBRARY | LibraryVerifyKitTest --damaged LIBRARY');
    Halt(2);
  end;
  WriteLn(LclibLibraryVerify(UnicodeString(ParamStr(1)), Report));
  for Index := 0 to Length(Report.Resources) - 1 do
    WriteLn(Report.Resources[Index].Name, ' ', Report.Resources[Index].State);
  WriteLn(Report.Text);
  if Report.Result <> LclibVerifyMatches then Halt(1);
end.
