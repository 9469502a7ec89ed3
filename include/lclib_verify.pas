{ lclib_verify.pas: checking a locale library file against the digest of its data resources, the
  twin of lclib_verify.c (Windows, Vista and later), answer for answer.

  Every library carries the resource RESOURCEDIGEST: the name, size and SHA-256 of each data
  resource, and a SHA-256 of itself. LclibLibraryVerify reads the file's bytes, without loading or
  running it, and compares. Call it where a library arrives (the installer, or the first start
  after an install or update) and keep the result; not on every load, which reads none of the
  strings until they are asked for.

    if LclibLibraryVerify(ExtractFilePath(ParamStr(0)) + 'lc0404.dll', Report) <> LclibVerifyMatches then
      ... Report.Text says what differs ...

  Nothing of the file is read outside the bounds that its size and its headers give: a file cut
  short, or one whose headers or resource directory point past its end, is LclibVerifyFileDamaged,
  never an access violation.

  The code, the headers and the version information are covered by the release's Authenticode
  signature, not by the digest: a digest inside the file cannot cover the file. }
unit lclib_verify;

{$IFDEF FPC}
  {$IFNDEF FPC_DELPHI}
    {$MODE OBJFPC}
  {$ENDIF}
  {$H+}
{$ENDIF}

interface

const
  LclibVerifyMatches = 0;        { every data resource matches, and the digest lists them all }
  LclibVerifyNotRead = 1;        { not a 32-bit Windows DLL, not readable, or the system's hashing failed }
  LclibVerifyNoDigest = 2;       { no resource RESOURCEDIGEST }
  LclibVerifyDigestDamaged = 3;  { the digest is not whole, or its own SHA-256 does not match }
  LclibVerifyDiffers = 4;        { a resource below is not LclibResourceMatches }
  LclibVerifyFileDamaged = 5;    { the file is shorter than its headers say ("the file is cut short: N bytes
                                   of M"), or its resource directory points outside itself or a resource's
                                   data outside its section's bytes; nothing was compared }

  LclibResourceMatches = 0;
  LclibResourceMissing = 1;         { the digest lists it, the file lacks it }
  LclibResourceSizeDiffers = 2;     { its size is not the digest's }
  LclibResourceContentDiffers = 3;  { its SHA-256 is not the digest's }
  LclibResourceNotCovered = 4;      { a data resource that the digest does not list }

  LclibVerifyResourcesMax = 16;     { as many as the C report holds }

type
  TLclibVerifyResource = record
    Name: string;   { ASCII, as the digest or the file names it }
    State: Integer; { LclibResource... }
  end;

  TLclibVerifyReport = record
    Result: Integer;                         { what LclibLibraryVerify returned }
    Resources: array of TLclibVerifyResource; { the digest's entries, then the resources it does not list;
                                               at most LclibVerifyResourcesMax }
    Text: string;                            { in English, for a log: what differs, or why nothing was compared;
                                               at most 511 characters, as in C }
  end;

{ Checks the file FileName (a full path) and fills Report; returns Report.Result. A file that cannot be
  opened or read, or one larger than 64 MiB, is LclibVerifyNotRead. }
function LclibLibraryVerify(const FileName: UnicodeString; out Report: TLclibVerifyReport): Integer;

{ The same check over the whole file's bytes in memory (Size bytes at Bytes). A resource directory of more
  than 1024 data resources is LclibVerifyFileDamaged, a digest of more than 1024 entries
  LclibVerifyDigestDamaged: a locale library has five. }
function LclibLibraryBytesVerify(Bytes: Pointer; Size: LongWord; out Report: TLclibVerifyReport): Integer;

implementation

uses
  Windows, SysUtils;

const
  DigestNameSize = 32;
  DigestEntrySize = DigestNameSize + 4 + 32;
  DigestHeaderSize = 12;
  ResourcesMax = 1024;
  FileSizeMax = 64 * 1024 * 1024;
  TextMax = 511;
  NoDigestText = 'RESOURCEDIGEST: missing: the file was not packed with its digest';

type
  TSha256 = array[0..31] of Byte;
  PBytes = ^TByteArray;
  TByteArray = array[0..MaxInt div 2] of Byte;

  { One data resource of the file: its name and its bytes' place in the file, inside one section's raw data. }
  TResourceEntry = record
    Name: string;
    Units: LongWord;     { the offset of the name's UTF-16 units in the file; 0 for a numbered resource }
    UnitCount: LongWord;
    Offset, Size: LongWord;
  end;

  TImage = record
    Bytes: PBytes;
    Size: LongWord;
    SectionTable, SectionCount: LongWord;
    Resources, ResourcesSize: LongWord; { the resource directory's place in the file }
    Entries: array of TResourceEntry;
  end;

{ The system's CNG. }
function BCryptOpenAlgorithmProvider(out Algorithm: THandle; Id: PWideChar; Implementation_: PWideChar;
  Flags: ULONG): LongInt; stdcall; external 'bcrypt.dll';
function BCryptCloseAlgorithmProvider(Algorithm: THandle; Flags: ULONG): LongInt; stdcall; external 'bcrypt.dll';
function BCryptCreateHash(Algorithm: THandle; out Hash: THandle; HashObject: Pointer; HashObjectSize: ULONG;
  Secret: Pointer; SecretSize: ULONG; Flags: ULONG): LongInt; stdcall; external 'bcrypt.dll';
function BCryptHashData(Hash: THandle; Input: Pointer; InputSize: ULONG; Flags: ULONG): LongInt; stdcall;
  external 'bcrypt.dll';
function BCryptFinishHash(Hash: THandle; Output: Pointer; OutputSize: ULONG; Flags: ULONG): LongInt; stdcall;
  external 'bcrypt.dll';
function BCryptDestroyHash(Hash: THandle): LongInt; stdcall; external 'bcrypt.dll';

function Sha256Of(Bytes: Pointer; Size: LongWord; out Digest: TSha256): Boolean;
var
  Algorithm, Hash: THandle;
begin
  Result := False;
  FillChar(Digest, SizeOf(Digest), 0);
  if BCryptOpenAlgorithmProvider(Algorithm, 'SHA256', nil, 0) < 0 then Exit;
  Hash := 0;
  Result := (BCryptCreateHash(Algorithm, Hash, nil, 0, nil, 0, 0) >= 0) and
    (BCryptHashData(Hash, Bytes, Size, 0) >= 0) and (BCryptFinishHash(Hash, @Digest, SizeOf(Digest), 0) >= 0);
  if Hash <> 0 then BCryptDestroyHash(Hash);
  BCryptCloseAlgorithmProvider(Algorithm, 0);
end;

function ValueDecode(Bytes: PBytes; Offset: LongWord): LongWord;
begin
  Result := LongWord(Bytes^[Offset]) or (LongWord(Bytes^[Offset + 1]) shl 8) or
    (LongWord(Bytes^[Offset + 2]) shl 16) or (LongWord(Bytes^[Offset + 3]) shl 24);
end;

function HalfDecode(Bytes: PBytes; Offset: LongWord): LongWord;
begin
  Result := LongWord(Bytes^[Offset]) or (LongWord(Bytes^[Offset + 1]) shl 8);
end;

{ A sum of file values that stops at 2^32 - 1 rather than wrapping to a small bound. }
function ValueAdd(Left, Right: LongWord): LongWord;
begin
  if Left > High(LongWord) - Right then
    Result := High(LongWord)
  else
    Result := Left + Right;
end;

{ Whether Length bytes at Offset lie inside Size bytes. }
function RangeFits(Offset, Length, Size: LongWord): Boolean;
begin
  Result := (Offset <= Size) and (Length <= Size - Offset);
end;

function ReportEnd(var Report: TLclibVerifyReport; Code: Integer; const Text: string): Integer;
begin
  Report.Result := Code;
  Report.Text := Copy(Text, 1, TextMax);
  Result := Code;
end;

function CutShort(var Report: TLclibVerifyReport; Size, Needed: LongWord): Integer;
begin
  Result := ReportEnd(Report, LclibVerifyFileDamaged,
    'the file is cut short: ' + IntToStr(Size) + ' bytes of ' + IntToStr(Needed));
end;

{ Name: the resource whose entry points outside, when its name could be read; '' otherwise. }
function DirectoryDamaged(var Report: TLclibVerifyReport; const Name: string): Integer;
begin
  if Name = '' then
    Result := ReportEnd(Report, LclibVerifyFileDamaged, 'the resource directory is damaged: an entry points outside it')
  else
    Result := ReportEnd(Report, LclibVerifyFileDamaged,
      'the resource directory is damaged: ' + Name + '''s entry points outside it');
end;

function SectionHeader(const Image: TImage; Section: LongWord): LongWord;
begin
  Result := Image.SectionTable + 40 * Section;
end;

function SectionName(const Image: TImage; Section: LongWord): string;
var
  Index: LongWord;
begin
  Result := '';
  Index := 0;
  while (Index < 8) and (Image.Bytes^[SectionHeader(Image, Section) + Index] <> 0) do
  begin
    Result := Result + Chr(Image.Bytes^[SectionHeader(Image, Section) + Index]);
    Inc(Index);
  end;
end;

{ The section whose raw data holds the address Rva; -1 when none does. }
function SectionFind(const Image: TImage; Rva: LongWord): LongInt;
var
  Section, Start: LongWord;
begin
  Result := -1;
  Section := 0;
  while Section < Image.SectionCount do
  begin
    Start := ValueDecode(Image.Bytes, SectionHeader(Image, Section) + 12);
    if (Rva >= Start) and (Rva - Start < ValueDecode(Image.Bytes, SectionHeader(Image, Section) + 16)) then
      Exit(LongInt(Section));
    Inc(Section);
  end;
end;

{ The headers and the section table, read against the file's real size: a file shorter than any bound they
  give is cut short, before anything they point at is read. Returns -1 when the image is whole. }
function HeadersRead(var Image: TImage; var Report: TLclibVerifyReport; out ResourceRva, ResourceSize: LongWord): Integer;
var
  Bytes: PBytes;
  Size, PeHeader, OptionalSize, Optional, DirectoryCount, Needed, Section, Header, RawSize, RawEnd: LongWord;
begin
  Bytes := Image.Bytes;
  Size := Image.Size;
  ResourceRva := 0;
  ResourceSize := 0;
  if (Size < 2) or (Bytes^[0] <> Ord('M')) or (Bytes^[1] <> Ord('Z')) then
    Exit(ReportEnd(Report, LclibVerifyNotRead, 'not a Windows DLL: it does not start with MZ'));
  if Size < 64 then Exit(CutShort(Report, Size, 64));
  PeHeader := ValueDecode(Bytes, 60);
  Needed := ValueAdd(PeHeader, 24);
  if Size < Needed then Exit(CutShort(Report, Size, Needed));
  if (Bytes^[PeHeader] <> Ord('P')) or (Bytes^[PeHeader + 1] <> Ord('E')) or (Bytes^[PeHeader + 2] <> 0) or
    (Bytes^[PeHeader + 3] <> 0) then
    Exit(ReportEnd(Report, LclibVerifyNotRead, 'not a Windows DLL: it has no PE header'));
  if HalfDecode(Bytes, PeHeader + 4) <> $14C then
    Exit(ReportEnd(Report, LclibVerifyNotRead, 'not a 32-bit Windows DLL: its machine is not i386'));
  Image.SectionCount := HalfDecode(Bytes, PeHeader + 6);
  OptionalSize := HalfDecode(Bytes, PeHeader + 20);
  Optional := PeHeader + 24;
  Image.SectionTable := ValueAdd(Optional, OptionalSize);
  Needed := ValueAdd(Image.SectionTable, 40 * Image.SectionCount);
  if Size < Needed then Exit(CutShort(Report, Size, Needed));
  if (OptionalSize < 96) or (HalfDecode(Bytes, Optional) <> $10B) then
    Exit(ReportEnd(Report, LclibVerifyNotRead, 'not a 32-bit Windows DLL: its optional header is not PE32'));
  DirectoryCount := ValueDecode(Bytes, Optional + 92);
  if DirectoryCount > (OptionalSize - 96) div 8 then DirectoryCount := (OptionalSize - 96) div 8;
  if ValueDecode(Bytes, Optional + 60) > Needed then Needed := ValueDecode(Bytes, Optional + 60);
  Section := 0;
  while Section < Image.SectionCount do
  begin
    Header := SectionHeader(Image, Section);
    RawSize := ValueDecode(Bytes, Header + 16);
    RawEnd := ValueAdd(ValueDecode(Bytes, Header + 20), RawSize);
    if (RawSize <> 0) and (RawEnd > Needed) then Needed := RawEnd;
    Inc(Section);
  end;
  { The signature's certificates: a file offset, not an address. }
  if (DirectoryCount > 4) and (ValueDecode(Bytes, Optional + 96 + 4 * 8 + 4) <> 0) then
  begin
    RawEnd := ValueAdd(ValueDecode(Bytes, Optional + 96 + 4 * 8), ValueDecode(Bytes, Optional + 96 + 4 * 8 + 4));
    if RawEnd > Needed then Needed := RawEnd;
  end;
  if Size < Needed then Exit(CutShort(Report, Size, Needed));
  if DirectoryCount > 2 then
  begin
    ResourceRva := ValueDecode(Bytes, Optional + 96 + 2 * 8);
    ResourceSize := ValueDecode(Bytes, Optional + 96 + 2 * 8 + 4);
  end;
  Result := -1;
end;

{ A directory at Offset in the resource directory: its entry count and the offset of its first entry in
  the file, or False when it does not fit. }
function DirectoryRead(const Image: TImage; Offset: LongWord; out Count, First: LongWord): Boolean;
begin
  Count := 0;
  First := 0;
  if not RangeFits(Offset, 16, Image.ResourcesSize) then Exit(False);
  Count := HalfDecode(Image.Bytes, Image.Resources + Offset + 12) + HalfDecode(Image.Bytes, Image.Resources + Offset + 14);
  First := Image.Resources + Offset + 16;
  Result := RangeFits(Offset + 16, 8 * Count, Image.ResourcesSize);
end;

{ One RCDATA name's entry (at NameEntry in the file): its name, and the data of its first language,
  bounded by its section. }
function EntryRead(var Image: TImage; NameEntry: LongWord; var Report: TLclibVerifyReport): Integer;
var
  Entry: TResourceEntry;
  Name, Target, At, Unit_, Value, Languages, LanguageCount, DataAt, Data, Rva, Start, RawSize: LongWord;
  Section: LongInt;
begin
  Name := ValueDecode(Image.Bytes, NameEntry);
  Target := ValueDecode(Image.Bytes, NameEntry + 4);
  Entry.Units := 0;
  Entry.UnitCount := 0;
  if Name and $80000000 <> 0 then
  begin
    At := Name and $7FFFFFFF;
    if not RangeFits(At, 2, Image.ResourcesSize) then Exit(DirectoryDamaged(Report, ''));
    Entry.UnitCount := HalfDecode(Image.Bytes, Image.Resources + At);
    if not RangeFits(At + 2, 2 * Entry.UnitCount, Image.ResourcesSize) then Exit(DirectoryDamaged(Report, ''));
    Entry.Units := Image.Resources + At + 2;
    if Entry.UnitCount >= DigestNameSize then
      Entry.Name := '(a long name)'
    else
    begin
      Entry.Name := '';
      Unit_ := 0;
      while Unit_ < Entry.UnitCount do
      begin
        Value := HalfDecode(Image.Bytes, Entry.Units + 2 * Unit_);
        if (Value >= $20) and (Value < $7F) then
          Entry.Name := Entry.Name + Chr(Value)
        else
          Entry.Name := Entry.Name + '?';
        Inc(Unit_);
      end;
    end;
  end
  else
    Entry.Name := '#' + IntToStr(Name and $FFFF);
  if (Target and $80000000 = 0) or not DirectoryRead(Image, Target and $7FFFFFFF, LanguageCount, Languages) or
    (LanguageCount = 0) then
    Exit(DirectoryDamaged(Report, Entry.Name));
  DataAt := ValueDecode(Image.Bytes, Languages + 4);
  if (DataAt and $80000000 <> 0) or not RangeFits(DataAt, 16, Image.ResourcesSize) then
    Exit(DirectoryDamaged(Report, Entry.Name));
  Data := Image.Resources + DataAt;
  Rva := ValueDecode(Image.Bytes, Data);
  Entry.Size := ValueDecode(Image.Bytes, Data + 4);
  Section := SectionFind(Image, Rva);
  if Section < 0 then
    Exit(ReportEnd(Report, LclibVerifyFileDamaged,
      Entry.Name + ': its data at address ' + IntToStr(Rva) + ' lies in no section''s raw data'));
  Start := ValueDecode(Image.Bytes, SectionHeader(Image, LongWord(Section)) + 12);
  RawSize := ValueDecode(Image.Bytes, SectionHeader(Image, LongWord(Section)) + 16);
  if Entry.Size > RawSize - (Rva - Start) then
    Exit(ReportEnd(Report, LclibVerifyFileDamaged, Entry.Name + ': its ' + IntToStr(Entry.Size) +
      ' bytes run past the raw data of section ' + SectionName(Image, LongWord(Section))));
  Entry.Offset := ValueDecode(Image.Bytes, SectionHeader(Image, LongWord(Section)) + 20) + (Rva - Start);
  SetLength(Image.Entries, Length(Image.Entries) + 1);
  Image.Entries[High(Image.Entries)] := Entry;
  Result := -1;
end;

{ Every RCDATA resource of the file, each one's data checked against its section and the file. }
function ResourcesRead(var Image: TImage; var Report: TLclibVerifyReport): Integer;
var
  ResourceRva, ResourceSize, TypeCount, Types, Count, Names, Index, Target, Start, RawSize: LongWord;
  Section: LongInt;
  Found: Boolean;
begin
  Result := HeadersRead(Image, Report, ResourceRva, ResourceSize);
  if Result >= 0 then Exit;
  if ResourceRva = 0 then Exit(ReportEnd(Report, LclibVerifyNoDigest, NoDigestText));
  Section := SectionFind(Image, ResourceRva);
  if Section < 0 then
    Exit(ReportEnd(Report, LclibVerifyFileDamaged, 'the resource directory lies in no section''s raw data'));
  Start := ValueDecode(Image.Bytes, SectionHeader(Image, LongWord(Section)) + 12);
  RawSize := ValueDecode(Image.Bytes, SectionHeader(Image, LongWord(Section)) + 16);
  if ResourceSize > RawSize - (ResourceRva - Start) then
    Exit(ReportEnd(Report, LclibVerifyFileDamaged, 'the resource directory''s ' + IntToStr(ResourceSize) +
      ' bytes run past the raw data of section ' + SectionName(Image, LongWord(Section))));
  Image.Resources := ValueDecode(Image.Bytes, SectionHeader(Image, LongWord(Section)) + 20) + (ResourceRva - Start);
  Image.ResourcesSize := ResourceSize;
  if not DirectoryRead(Image, 0, TypeCount, Types) then Exit(DirectoryDamaged(Report, ''));
  Found := False;
  Count := 0;
  Names := 0;
  Index := 0;
  while (Index < TypeCount) and not Found do
  begin
    Target := ValueDecode(Image.Bytes, Types + 8 * Index + 4);
    if ValueDecode(Image.Bytes, Types + 8 * Index) = 10 then { RT_RCDATA }
    begin
      if (Target and $80000000 = 0) or not DirectoryRead(Image, Target and $7FFFFFFF, Count, Names) then
        Exit(DirectoryDamaged(Report, ''));
      Found := True;
    end;
    Inc(Index);
  end;
  if not Found then Exit(ReportEnd(Report, LclibVerifyNoDigest, NoDigestText));
  if Count > ResourcesMax then
    Exit(ReportEnd(Report, LclibVerifyFileDamaged, 'the resource directory lists more than 1024 data resources'));
  Index := 0;
  while Index < Count do
  begin
    Result := EntryRead(Image, Names + 8 * Index, Report);
    if Result >= 0 then Exit;
    Inc(Index);
  end;
  Result := -1;
end;

function AsciiUpper(Value: LongWord): LongWord;
begin
  if (Value >= Ord('a')) and (Value <= Ord('z')) then
    Result := Value - (Ord('a') - Ord('A'))
  else
    Result := Value;
end;

{ Whether the resource is the one that Name (ASCII) names, in any case of letters. }
function EntryNamed(const Image: TImage; const Entry: TResourceEntry; const Name: string): Boolean;
var
  Unit_: LongWord;
begin
  if Entry.Units = 0 then Exit(Entry.Name = Name);
  if LongWord(Length(Name)) <> Entry.UnitCount then Exit(False);
  Unit_ := 0;
  while Unit_ < Entry.UnitCount do
  begin
    if AsciiUpper(HalfDecode(Image.Bytes, Entry.Units + 2 * Unit_)) <> AsciiUpper(Ord(Name[Unit_ + 1])) then
      Exit(False);
    Inc(Unit_);
  end;
  Result := True;
end;

function EntryFind(const Image: TImage; const Name: string): Integer;
var
  Index: Integer;
begin
  for Index := 0 to High(Image.Entries) do
    if EntryNamed(Image, Image.Entries[Index], Name) then Exit(Index);
  Result := -1;
end;

procedure ResourceAdd(var Report: TLclibVerifyReport; const Name: string; State: Integer; const What: string);
var
  Count: Integer;
begin
  Count := Length(Report.Resources);
  if Count < LclibVerifyResourcesMax then
  begin
    SetLength(Report.Resources, Count + 1);
    Report.Resources[Count].Name := Name;
    Report.Resources[Count].State := State;
  end;
  if What <> '' then
  begin
    if Report.Text <> '' then Report.Text := Report.Text + '; ';
    Report.Text := Copy(Report.Text + Name + ': ' + What, 1, TextMax);
  end;
end;

{ The zero-terminated name at Offset, or '' when its 32 bytes hold no terminator. }
function DigestNameRead(Digest: PBytes; Offset: LongWord): string;
var
  Unit_: LongWord;
begin
  Result := '';
  Unit_ := 0;
  while (Unit_ < DigestNameSize) and (Digest^[Offset + Unit_] <> 0) do
  begin
    Result := Result + Chr(Digest^[Offset + Unit_]);
    Inc(Unit_);
  end;
  if Unit_ = DigestNameSize then Result := '';
end;

function DigestCompare(const Image: TImage; DigestIndex: Integer; var Report: TLclibVerifyReport): Integer;
var
  Digest: PBytes;
  Size, Count, Index, Earlier, Listed: LongWord;
  Own, Found: TSha256;
  Name: string;
  EntryIndex, State: Integer;
  Covered, Differs: Boolean;
begin
  Digest := PBytes(@Image.Bytes^[Image.Entries[DigestIndex].Offset]);
  Size := Image.Entries[DigestIndex].Size;
  if (Size < DigestHeaderSize) or (Digest^[0] <> Ord('L')) or (Digest^[1] <> Ord('C')) or (Digest^[2] <> Ord('R')) or
    (Digest^[3] <> Ord('D')) or (ValueDecode(Digest, 4) <> 1) then
    Exit(ReportEnd(Report, LclibVerifyDigestDamaged, 'RESOURCEDIGEST: not a digest of format version 1'));
  Count := ValueDecode(Digest, 8);
  { Compared before multiplying: the count comes from the file. }
  if (Count > (Size - DigestHeaderSize) div DigestEntrySize) or (Size <> DigestHeaderSize + Count * DigestEntrySize + 32) then
    Exit(ReportEnd(Report, LclibVerifyDigestDamaged, 'RESOURCEDIGEST: its size does not fit its entries'));
  if Count > ResourcesMax then
    Exit(ReportEnd(Report, LclibVerifyDigestDamaged, 'RESOURCEDIGEST: it lists more than 1024 resources'));
  if not Sha256Of(Digest, Size - 32, Own) then Exit(ReportEnd(Report, LclibVerifyNotRead, 'BCrypt SHA-256 failed'));
  if not CompareMem(@Own, @Digest^[Size - 32], 32) then
    Exit(ReportEnd(Report, LclibVerifyDigestDamaged, 'RESOURCEDIGEST: is damaged: its own SHA-256 does not match'));
  Differs := False;
  Index := 0;
  while Index < Count do
  begin
    Listed := DigestHeaderSize + Index * DigestEntrySize;
    Name := DigestNameRead(Digest, Listed);
    if Name = '' then
      Exit(ReportEnd(Report, LclibVerifyDigestDamaged, 'RESOURCEDIGEST: an entry''s name is empty or too long'));
    { A name listed again would have its resource hashed once per entry. }
    Earlier := 0;
    while Earlier < Index do
    begin
      if SameText(DigestNameRead(Digest, DigestHeaderSize + Earlier * DigestEntrySize), Name) then
        Exit(ReportEnd(Report, LclibVerifyDigestDamaged, 'RESOURCEDIGEST: lists the resource ' + Name + ' twice'));
      Inc(Earlier);
    end;
    EntryIndex := EntryFind(Image, Name);
    State := LclibResourceMatches;
    if EntryIndex < 0 then
      State := LclibResourceMissing
    else if Image.Entries[EntryIndex].Size <> ValueDecode(Digest, Listed + DigestNameSize) then
      State := LclibResourceSizeDiffers
    else if not Sha256Of(@Image.Bytes^[Image.Entries[EntryIndex].Offset], Image.Entries[EntryIndex].Size, Found) then
      Exit(ReportEnd(Report, LclibVerifyNotRead, 'BCrypt SHA-256 failed'))
    else if not CompareMem(@Found, @Digest^[Listed + DigestNameSize + 4], 32) then
      State := LclibResourceContentDiffers;
    case State of
      LclibResourceMissing: ResourceAdd(Report, Name, State, 'missing; the digest lists it');
      LclibResourceSizeDiffers: ResourceAdd(Report, Name, State, 'its size differs from the digest''s');
      LclibResourceContentDiffers: ResourceAdd(Report, Name, State, 'its bytes differ from the digest');
    else
      ResourceAdd(Report, Name, State, '');
    end;
    if State <> LclibResourceMatches then Differs := True;
    Inc(Index);
  end;
  { The data resources that neither the digest lists nor are the digest. }
  for EntryIndex := 0 to High(Image.Entries) do
  begin
    Covered := (EntryIndex = DigestIndex) or EntryNamed(Image, Image.Entries[EntryIndex], 'RESOURCEDIGEST');
    Index := 0;
    while (Index < Count) and not Covered do
    begin
      Covered := EntryNamed(Image, Image.Entries[EntryIndex], DigestNameRead(Digest, DigestHeaderSize + Index * DigestEntrySize));
      Inc(Index);
    end;
    if Covered then Continue;
    Differs := True;
    ResourceAdd(Report, Image.Entries[EntryIndex].Name, LclibResourceNotCovered, 'is not in the digest');
  end;
  if Differs then
    Result := LclibVerifyDiffers
  else
    Result := LclibVerifyMatches;
  Report.Result := Result;
end;

function LclibLibraryBytesVerify(Bytes: Pointer; Size: LongWord; out Report: TLclibVerifyReport): Integer;
var
  Image: TImage;
  DigestIndex: Integer;
begin
  Report.Result := LclibVerifyNotRead;
  Report.Resources := nil;
  Report.Text := '';
  Image.Bytes := PBytes(Bytes);
  Image.Size := Size;
  Image.Entries := nil;
  Result := ResourcesRead(Image, Report);
  if Result < 0 then
  begin
    DigestIndex := EntryFind(Image, 'RESOURCEDIGEST');
    if DigestIndex < 0 then
      Result := ReportEnd(Report, LclibVerifyNoDigest, NoDigestText)
    else
      Result := DigestCompare(Image, DigestIndex, Report);
  end;
end;

function LclibLibraryVerify(const FileName: UnicodeString; out Report: TLclibVerifyReport): Integer;
var
  FileHandle: THandle;
  SizeLow, SizeHigh, Done, Got: DWORD;
  Bytes: array of Byte;
begin
  Report.Result := LclibVerifyNotRead;
  Report.Resources := nil;
  Report.Text := '';
  { The file's bytes, read as they are: an image that the loader maps past a cut end faults when read. }
  FileHandle := CreateFileW(PWideChar(FileName), GENERIC_READ, FILE_SHARE_READ, nil, OPEN_EXISTING,
    FILE_ATTRIBUTE_NORMAL, 0);
  if FileHandle = INVALID_HANDLE_VALUE then
    Exit(ReportEnd(Report, LclibVerifyNotRead, 'the file cannot be opened: Windows error ' + IntToStr(GetLastError)));
  SizeHigh := 0;
  SetLastError(NO_ERROR); { $FFFFFFFF is a size too, told apart by the error alone }
  SizeLow := GetFileSize(FileHandle, @SizeHigh);
  if (SizeLow = $FFFFFFFF) and (GetLastError <> NO_ERROR) then
  begin
    Result := ReportEnd(Report, LclibVerifyNotRead, 'the file''s size cannot be read: Windows error ' +
      IntToStr(GetLastError));
    CloseHandle(FileHandle);
    Exit;
  end;
  if (SizeHigh <> 0) or (SizeLow > FileSizeMax) then
  begin
    CloseHandle(FileHandle);
    Exit(ReportEnd(Report, LclibVerifyNotRead, 'the file is larger than 64 MiB: not a locale library'));
  end;
  SetLength(Bytes, SizeLow + 1);
  { A file that shrinks while it is read is checked as the bytes read: it is then cut short. }
  Done := 0;
  while Done < SizeLow do
  begin
    Got := 0;
    if not ReadFile(FileHandle, Bytes[Done], SizeLow - Done, Got, nil) then
    begin
      Result := ReportEnd(Report, LclibVerifyNotRead, 'the file cannot be read: Windows error ' + IntToStr(GetLastError));
      CloseHandle(FileHandle);
      Exit;
    end;
    if Got = 0 then Break;
    Inc(Done, Got);
  end;
  CloseHandle(FileHandle);
  Result := LclibLibraryBytesVerify(@Bytes[0], Done, Report);
end;

end.
