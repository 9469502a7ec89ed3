{ lclib_verify.pas: checking a locale library file against the digest of its data resources, the
  twin of lclib_verify.c (Windows, Vista and later).

  Every library carries the resource RESOURCEDIGEST: the name, size and SHA-256 of each data
  resource, and a SHA-256 of itself. LclibLibraryVerify reads the file as data, without running
  it, and compares. Call it where a library arrives (the installer, or the first start after an
  install or update) and keep the result; not on every load, which reads none of the strings
  until they are asked for. Check a file before the process loads it: for a module that is
  loaded already, Windows may answer from the loaded image instead of the file.

    if LclibLibraryVerify(ExtractFilePath(ParamStr(0)) + 'lc0404.dll', Report) <> LclibVerifyMatches then
      ... Report.Text says what differs ...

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
  LclibVerifyNotRead = 1;        { not a 32-bit Windows DLL, or the system's hashing failed }
  LclibVerifyNoDigest = 2;       { no resource RESOURCEDIGEST }
  LclibVerifyDigestDamaged = 3;  { the digest is not whole, or its own SHA-256 does not match }
  LclibVerifyDiffers = 4;        { a resource below is not LclibResourceMatches }

  LclibResourceMatches = 0;
  LclibResourceMissing = 1;         { the digest lists it, the file lacks it }
  LclibResourceSizeDiffers = 2;     { its size is not the digest's }
  LclibResourceContentDiffers = 3;  { its SHA-256 is not the digest's }
  LclibResourceNotCovered = 4;      { a data resource that the digest does not list }

type
  TLclibVerifyResource = record
    Name: string;   { ASCII, as the digest or the file names it }
    State: Integer; { LclibResource... }
  end;

  TLclibVerifyReport = record
    Result: Integer;                         { what LclibLibraryVerify returned }
    Resources: array of TLclibVerifyResource; { the digest's entries, then the resources it does not list }
    Text: string;                            { in English, for a log: what differs, or why nothing was compared }
  end;

{ Checks the file FileName (a full path) and fills Report; returns Report.Result. }
function LclibLibraryVerify(const FileName: UnicodeString; out Report: TLclibVerifyReport): Integer;

implementation

uses
  Windows, SysUtils;

const
  DigestNameSize = 32;
  DigestEntrySize = DigestNameSize + 4 + 32;
  DigestHeaderSize = 12;
  RcData = 10;

type
  TSha256 = array[0..31] of Byte;
  PBytes = ^TByteArray;
  TByteArray = array[0..MaxInt div 2] of Byte;

{ The system's CNG, as lclib_verify.c uses it. }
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

function ResourceFind(Module: HMODULE; const Name: UnicodeString; out Size: LongWord): PBytes;
var
  Found: HRSRC;
  Loaded: HGLOBAL;
begin
  Result := nil;
  Size := 0;
  Found := FindResourceW(Module, PWideChar(Name), MAKEINTRESOURCEW(RcData));
  if Found = 0 then Exit;
  Loaded := LoadResource(Module, Found);
  if Loaded = 0 then Exit;
  Size := SizeofResource(Module, Found);
  Result := PBytes(LockResource(Loaded));
end;

procedure ResourceAdd(var Report: TLclibVerifyReport; const Name: string; State: Integer; const What: string);
var
  Count: Integer;
begin
  Count := Length(Report.Resources);
  SetLength(Report.Resources, Count + 1);
  Report.Resources[Count].Name := Name;
  Report.Resources[Count].State := State;
  if What <> '' then
  begin
    if Report.Text <> '' then Report.Text := Report.Text + '; ';
    Report.Text := Report.Text + Name + ': ' + What;
  end;
end;

type
  TNameSearch = record
    Report: ^TLclibVerifyReport;
    Listed: Integer;
  end;
  PNameSearch = ^TNameSearch;

{ For each RCDATA name of the file: one that neither the digest lists nor is the digest. }
function NameVisit(Module: HMODULE; ResourceType: PWideChar; Name: PWideChar; Parameter: LONG_PTR): BOOL; stdcall;
var
  Search: PNameSearch;
  Text: string;
  Index: Integer;
begin
  Result := True;
  Search := PNameSearch(Parameter);
  if PtrUInt(Name) shr 16 = 0 then
    Text := '#' + IntToStr(PtrUInt(Name))
  else
    Text := string(UnicodeString(Name));
  if SameText(Text, 'RESOURCEDIGEST') then Exit;
  for Index := 0 to Search^.Listed - 1 do
    if SameText(Text, Search^.Report^.Resources[Index].Name) then Exit;
  ResourceAdd(Search^.Report^, Text, LclibResourceNotCovered, 'is not in the digest');
end;

function DigestCompare(Module: HMODULE; Digest: PBytes; Size: LongWord; var Report: TLclibVerifyReport): Integer;
var
  Count, Index, EntrySize, ResourceSize: LongWord;
  Own, Found: TSha256;
  Entry: LongWord;
  Name: string;
  Unit_: Integer;
  Bytes: PBytes;
  State: Integer;
  Search: TNameSearch;
begin
  if (Size < DigestHeaderSize) or (Digest^[0] <> Ord('L')) or (Digest^[1] <> Ord('C')) or (Digest^[2] <> Ord('R')) or
    (Digest^[3] <> Ord('D')) or (ValueDecode(Digest, 4) <> 1) then
  begin
    Report.Text := 'RESOURCEDIGEST: not a digest of format version 1';
    Exit(LclibVerifyDigestDamaged);
  end;
  Count := ValueDecode(Digest, 8);
  { Compared before multiplying: the count comes from the file. }
  if (Count > (Size - DigestHeaderSize) div DigestEntrySize) or (Size <> DigestHeaderSize + Count * DigestEntrySize + 32) then
  begin
    Report.Text := 'RESOURCEDIGEST: its size does not fit its entries';
    Exit(LclibVerifyDigestDamaged);
  end;
  if not Sha256Of(Digest, Size - 32, Own) then
  begin
    Report.Text := 'BCrypt SHA-256 failed';
    Exit(LclibVerifyNotRead);
  end;
  if not CompareMem(@Own, @Digest^[Size - 32], 32) then
  begin
    Report.Text := 'RESOURCEDIGEST: is damaged: its own SHA-256 does not match';
    Exit(LclibVerifyDigestDamaged);
  end;
  for Index := 0 to Count - 1 do
  begin
    Entry := DigestHeaderSize + Index * DigestEntrySize;
    Name := '';
    Unit_ := 0;
    while (Unit_ < DigestNameSize) and (Digest^[Entry + LongWord(Unit_)] <> 0) do
    begin
      Name := Name + Chr(Digest^[Entry + LongWord(Unit_)]);
      Inc(Unit_);
    end;
    if (Name = '') or (Unit_ = DigestNameSize) then
    begin
      Report.Text := 'RESOURCEDIGEST: an entry''s name is empty or too long';
      Exit(LclibVerifyDigestDamaged);
    end;
    EntrySize := ValueDecode(Digest, Entry + DigestNameSize);
    Bytes := ResourceFind(Module, UnicodeString(Name), ResourceSize);
    State := LclibResourceMatches;
    if Bytes = nil then
      State := LclibResourceMissing
    else if ResourceSize <> EntrySize then
      State := LclibResourceSizeDiffers
    else if not Sha256Of(Bytes, ResourceSize, Found) then
    begin
      Report.Text := 'BCrypt SHA-256 failed';
      Exit(LclibVerifyNotRead);
    end
    else if not CompareMem(@Found, @Digest^[Entry + DigestNameSize + 4], 32) then
      State := LclibResourceContentDiffers;
    case State of
      LclibResourceMissing: ResourceAdd(Report, Name, State, 'missing; the digest lists it');
      LclibResourceSizeDiffers: ResourceAdd(Report, Name, State, 'its size differs from the digest''s');
      LclibResourceContentDiffers: ResourceAdd(Report, Name, State, 'its bytes differ from the digest');
    else
      ResourceAdd(Report, Name, State, '');
    end;
  end;
  Search.Report := @Report;
  Search.Listed := Length(Report.Resources);
  EnumResourceNamesW(Module, MAKEINTRESOURCEW(RcData), @NameVisit, LONG_PTR(@Search));
  Result := LclibVerifyMatches;
  for Index := 0 to Length(Report.Resources) - 1 do
    if Report.Resources[Index].State <> LclibResourceMatches then Result := LclibVerifyDiffers;
end;

function LclibLibraryVerify(const FileName: UnicodeString; out Report: TLclibVerifyReport): Integer;
var
  Module: HMODULE;
  Digest: PBytes;
  DigestSize: LongWord;
begin
  Report.Result := LclibVerifyNotRead;
  Report.Resources := nil;
  Report.Text := '';
  { As data: nothing of the file runs, and a DLL of another protocol or none opens as well. }
  Module := LoadLibraryExW(PWideChar(FileName), 0, LOAD_LIBRARY_AS_DATAFILE);
  if Module = 0 then
  begin
    Report.Text := 'LoadLibraryExW as a data file failed with Windows error ' + IntToStr(GetLastError);
    Exit(Report.Result);
  end;
  Digest := ResourceFind(Module, 'RESOURCEDIGEST', DigestSize);
  if Digest = nil then
  begin
    Report.Text := 'RESOURCEDIGEST: missing: the file was not packed with its digest';
    Report.Result := LclibVerifyNoDigest;
  end
  else
    Report.Result := DigestCompare(Module, Digest, DigestSize, Report);
  FreeLibrary(Module);
  Result := Report.Result;
end;

end.
