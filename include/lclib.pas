{ lclib.pas: what a Pascal host needs to call a locale library (lc<code>.dll), protocol version 2.

  Free Pascal 3.2 and later ($mode objfpc, the default of this unit, or $mode delphi when the
  program is compiled with -Mdelphi) and Delphi 10.x and later. A 32-bit program only: every record
  field is a 32-bit little-endian integer or a 32-bit address.

  The unit holds the four host records, the types of the six stdcall exports and TLclibLibrary, a
  small loader that loads a library by its full path (a UnicodeString, so a folder in any script
  opens under any ANSI code page), checks its protocol version, finds the exports, initialises it
  and fetches texts as UnicodeString. lclib_language.pas picks the user's language among the
  libraries beside the executable and opens it:

    Lib := TLclibLibrary.Create;
    try
      if LclibLanguageOpen(Lib, []) = 0 then ... Lib.ErrorText says why; texts are English ...
      Caption := Lib.TextOrEnglish(LclibString_About_OkButton.Entry);  // '確定', or 'OK'
      if Lib.TextByTextPoint('About - OK button', Text) then ...
      Lib.Open(LclibLibraryPath($0404));                          // one language, by full path
    finally
      Lib.Free;                                                    // uninitialises and unloads
    end;

  By-address arguments. Every argument of a query is passed by address: the mode, a cell that
  holds the record's address, the record's size in bytes, and the error code. The export types
  below declare them as constref (Free Pascal) or const [ref] (Delphi), so the natural call

    Mode := LocaleDataMode; Address := @Rec; Size := SizeOf(Rec);
    Result := LocaleDataGet(Mode, Address, Size, ErrorCode);

  passes their addresses. Do not declare them "const Mode: LongWord" yourself: Free Pascal and
  Delphi then pass the value, and the library reads the address 0 and crashes.

  Results. A query returns 1 when it answered and 0 when it refused: not initialised, a mode it
  does not define, a null record address, a record smaller than the mode's minimum, (LocaleDataGet)
  no such string, or memory ran out. A refused call writes nothing, neither into the record nor at
  ErrorCode. LocaleDLLInfoGet and LocaleInfoGet write 0 at ErrorCode when they answer;
  LocaleDataGet leaves it alone, but its address must be valid. Once the library is initialised
  the four addresses are not tested: a nil one crashes, as the protocol says.

  Size first. Texts travel as UTF-16LE code units without a terminator through a size and buffer
  pair: the size holds the buffer's capacity in bytes on entry. A text longer than that is not
  copied, the size receives the byte length it needs, and the call still returns 1. Otherwise,
  with a buffer, the text is copied and the size receives its byte length; with a nil buffer
  nothing changes. So ask with capacity 0 first, allocate the size returned, and ask again; every
  pair of a record stands alone, so one call with all sizes 0 tells them all. TLclibLibrary does
  this for you.

  Strings. ID 0 asks by text point (the English text that names the string's place, letter case
  ignored); any other ID asks by identifier alone, and the text point is then not looked at: an
  identifier wins. A library that lacks a string answers 0 for it, never English: TextOrEnglish
  gives the catalogue's English text then. Text conventions the host applies to what it gets: "&"
  marks the accelerator (the letter after it; "&&" is an ampersand; LclibAcceleratorStrip removes
  it), a real tab (#9) separates a menu text from its keyboard shortcut, "%1" to "%9", "%s" and
  "%d" are placeholders that the host fills in (LclibFormat fills the numbered ones), "%%" is a
  percent sign.

  Threads: calls may come from several threads; the library runs them one at a time. Only the
  thread that opened a TLclibLibrary closes or frees it, after every other thread has stopped
  calling it: a library unloaded while another thread is inside a call crashes the host. }
unit lclib;

{$IFDEF FPC}
  {$IFNDEF FPC_DELPHI}
    {$MODE OBJFPC}
  {$ENDIF}
  {$H+}
  {$IFDEF CPU64}
    {$FATAL lclib.pas: the locale libraries are 32-bit; build this host as a 32-bit program (-Pi386)}
  {$ENDIF}
{$ELSE}
  {$IFDEF CPUX64}
    {$MESSAGE FATAL 'lclib.pas: the locale libraries are 32-bit; build this host as a 32-bit program (Win32)'}
  {$ENDIF}
{$ENDIF}

interface

type
{$IFNDEF FPC}
  PtrUInt = NativeUInt;
{$ENDIF}
  TLocaleDLLUInt32 = LongWord;
  TLocaleDLLInt32 = LongInt;

const
  LocaleDLLProtocolVersion = 2;

  { The modes of the queries and the smallest record that each accepts, in bytes. }
  LocaleDLLInfoMode = 0;
  LocaleDLLInfoRecordSizeMin = 128;
  LocaleInfoNamesMode = 0;
  LocaleInfoNamesRecordSizeMin = 32;
  LocaleInfoTranslatedByMode = 1;
  LocaleInfoTranslatedByRecordSizeMin = 16;
  LocaleDataMode = 0;
  LocaleDataRecordSizeMin = 32;

type
  { LocaleDataGet, LocaleDataMode. ID 0 looks the string up by its text point (UTF-16LE, letter
    case ignored, an odd last byte dropped); any other ID by identifier alone. }
  TLocaleDataRecord = packed record
    ID: TLocaleDLLUInt32;             { read }
    TextPointSize: TLocaleDLLUInt32;  { read: bytes at TextPointBuffer }
    TextPointBuffer: Pointer;         { read }
    TextSize: TLocaleDLLUInt32;       { size and buffer pair of the translated text }
    TextBuffer: Pointer;
    Unused: array[0..11] of Byte;     { never read or written }
  end;

  { LocaleDLLInfoGet, LocaleDLLInfoMode: the program the library belongs to. The codes and the
    date are 8-bit texts without a terminator; the gaps after them are never written, so a host
    that zeroes the record finds each text terminated. }
  TLocaleDLLInfoRecord = packed record
    QuorvaneProductCode: array[0..11] of AnsiChar;
    Gap12: array[0..3] of Byte;
    QuorvaneProgramCode: array[0..11] of AnsiChar;
    Gap28: array[0..3] of Byte;
    QuorvaneBinaryCode: array[0..11] of AnsiChar;
    Gap44: array[0..3] of Byte;
    ProgramVersionMain: TLocaleDLLUInt32;
    ProgramVersionSecond: TLocaleDLLUInt32;
    ProgramVersionThird: TLocaleDLLUInt32;
    ProgramVersionFourth: TLocaleDLLUInt32;
    ProgramStatusSize: TLocaleDLLUInt32;      { size and buffer pair }
    ProgramStatusBuffer: Pointer;
    IngerearingRelease: TLocaleDLLUInt32;     { 0, or all bits set for true }
    Gap76: array[0..3] of Byte;
    ProgramDate: array[0..9] of AnsiChar;     { 'MM/DD/YYYY' }
    Gap90: array[0..5] of Byte;
    ManufactorNameSize: TLocaleDLLUInt32;     { four more size and buffer pairs }
    ManufactorNameBuffer: Pointer;
    ProgramNameSize: TLocaleDLLUInt32;
    ProgramNameBuffer: Pointer;
    ProgramCodeNameSize: TLocaleDLLUInt32;
    ProgramCodeNameBuffer: Pointer;
    ProgramTypeSize: TLocaleDLLUInt32;
    ProgramTypeBuffer: Pointer;
  end;

  { LocaleInfoGet, LocaleInfoNamesMode: the locale identifier and three names. }
  TLocaleInfoNamesRecord = packed record
    ID: TLocaleDLLUInt32;                 { written: the Windows locale identifier, such as 1028 }
    NameOnEnglishSize: TLocaleDLLUInt32;  { three size and buffer pairs }
    NameOnEnglishBuffer: Pointer;
    NameOnLocalSize: TLocaleDLLUInt32;
    NameOnLocalBuffer: Pointer;
    MicrosoftNameSize: TLocaleDLLUInt32;
    MicrosoftNameBuffer: Pointer;
    Unused: array[0..3] of Byte;          { never written }
  end;

  { LocaleInfoGet, LocaleInfoTranslatedByMode. TranslatedBy is 2 for every library of this
    protocol: the library sets it when it initialises; it tells nothing about the translation. }
  TLocaleInfoTranslatedByRecord = packed record
    TranslatedBy: TLocaleDLLUInt32;   { written }
    Unused: array[0..11] of Byte;     { never written }
  end;

  { The exports. LocaleDLLProtocolVersionGet answers 2 at any time; LocaleDLLInitialize 1, or 0
    when it is initialised already or memory ran out; LocaleDLLUnInitialize 1, or 0 when it is not
    initialised. }
  TLocaleDLLLifecycleFunction = function: TLocaleDLLInt32; stdcall;
{$IFDEF FPC}
  TLocaleDLLQueryFunction = function(constref Mode: TLocaleDLLUInt32; constref RecordAddress: Pointer;
    constref RecordSize: TLocaleDLLUInt32; var ErrorCode: TLocaleDLLUInt32): TLocaleDLLInt32; stdcall;
{$ELSE}
  TLocaleDLLQueryFunction = function(const [ref] Mode: TLocaleDLLUInt32; const [ref] RecordAddress: Pointer;
    const [ref] RecordSize: TLocaleDLLUInt32; var ErrorCode: TLocaleDLLUInt32): TLocaleDLLInt32; stdcall;
{$ENDIF}

  { One string of the host's catalogue (lclib_strings.pas, written by lctool catalogue): its
    identifier, its text point (ASCII) and its English source text (UTF-8), which a host shows when
    a library lacks the string. Plain pointers, so that a catalogue of any size is data alone. }
  TLclibStringName = record
    ID: TLocaleDLLUInt32;
    TextPoint: PAnsiChar;
    English: PAnsiChar;
  end;
  PLclibStringName = ^TLclibStringName;

  { The six exports of one loaded library. }
  TLclibFunctions = record
    ProtocolVersionGet: TLocaleDLLLifecycleFunction;
    Initialize: TLocaleDLLLifecycleFunction;
    UnInitialize: TLocaleDLLLifecycleFunction;
    DLLInfoGet: TLocaleDLLQueryFunction;
    InfoGet: TLocaleDLLQueryFunction;
    DataGet: TLocaleDLLQueryFunction;
  end;

  { The identity of the program that the library belongs to. }
  TLclibProgramInfo = record
    ProductCode, ProgramCode, BinaryCode: AnsiString;
    VersionMain, VersionSecond, VersionThird, VersionFourth: TLocaleDLLUInt32;
    EngineeringRelease: Boolean;      { the record's IngerearingRelease }
    Date: AnsiString;                 { 'MM/DD/YYYY' }
    Status, Manufacturer, Name, CodeName, ProgramType: UnicodeString;
  end;

  { The language of the library (LocaleInfoGet, mode 0). }
  TLclibLocaleNames = record
    ID: TLocaleDLLUInt32;             { the Windows locale identifier, such as 1028 ($0404) }
    NameOnEnglish, NameOnLocal, MicrosoftName: UnicodeString;
  end;

  TLclibOpenResult = (
    lclibOpenDone,               { loaded and initialised }
    lclibOpenNotLoaded,          { no such file, or not a library for this platform }
    lclibOpenOtherProtocol,      { no LocaleDLLProtocolVersionGet, or it does not answer 2 }
    lclibOpenExportMissing,      { protocol 2 but one of the five other exports is missing }
    lclibOpenInitializeRefused   { LocaleDLLInitialize answered 0 and the library does not answer:
                                   memory ran out }
  );

  { One loaded and initialised library. Free uninitialises and unloads it. A file that this process
    has open already through another TLclibLibrary is the same library, shared: a count of opens,
    and the last Close uninitialises it. A library that another part of the process initialised
    itself (another loader, a C part of the host) is shared too and never uninitialised here. }
  TLclibLibrary = class
  private
    FHandle: PtrUInt;
    FOpen: Boolean;
    FFunctions: TLclibFunctions;
    FErrorText: string;
    procedure Unload;
  public
    destructor Destroy; override;
    { Loads FileName (a full path), checks protocol version 2, finds the exports and initialises
      the library. }
    function Open(const FileName: UnicodeString): TLclibOpenResult;
    { Gives its open back (the last one uninitialises) and unloads; the object can open a library
      again. }
    procedure Close;
    { One string by identifier (not 0); False when the library has none. }
    function TextById(ID: TLocaleDLLUInt32; out Value: UnicodeString): Boolean;
    { One string by text point, letter case ignored; False when the library has none. }
    function TextByTextPoint(const TextPoint: UnicodeString; out Value: UnicodeString): Boolean;
    { The protocol's own form: an ID that is not 0 wins; ID 0 looks TextPoint up. }
    function Text(ID: TLocaleDLLUInt32; const TextPoint: UnicodeString; out Value: UnicodeString): Boolean;
    { The text of catalogue string Name (lclib_strings.pas), or its English text when the library
      lacks it or is not open. An empty translation is an answer, not a miss. }
    function TextOrEnglish(const Name: TLclibStringName): UnicodeString;
    function ProgramInfo(out Info: TLclibProgramInfo): Boolean;
    function LocaleNames(out Names: TLclibLocaleNames): Boolean;
    function TranslatedBy(out Code: TLocaleDLLUInt32): Boolean;
    property IsOpen: Boolean read FOpen;
    property ErrorText: string read FErrorText;
    { The raw exports, valid while IsOpen. }
    property Functions: TLclibFunctions read FFunctions;
  end;

{ One query with its four arguments made by address: the natural call of a query export. }
function LclibQuery(Query: TLocaleDLLQueryFunction; Mode: TLocaleDLLUInt32; var Rec;
  RecordSize: TLocaleDLLUInt32): TLocaleDLLInt32;

{ UTF-16 to UTF-8 bytes, an unpaired surrogate as U+FFFD; for writing texts to a UTF-8 console. }
function LclibUtf8(const Value: UnicodeString): RawByteString;
{ UTF-8 bytes up to their terminator to UTF-16, a byte outside a sound sequence as U+FFFD; nil
  gives ''. }
function LclibUtf16(Bytes: PAnsiChar): UnicodeString;

{ Text with %1 to %9 replaced by Arguments in that order and %% by %. A placeholder without its
  argument and any other % (the %s and %d of texts that go to a formatter of their own) stay as
  they are; the arguments are not searched for placeholders. }
function LclibFormat(const Text: UnicodeString; const Arguments: array of UnicodeString): UnicodeString;
{ Text as a label without a keyboard cue shows it: '&&' becomes '&', '&X' becomes 'X', and an
  accelerator in parentheses, as East Asian texts write it, goes whole. }
function LclibAcceleratorStrip(const Text: UnicodeString): UnicodeString;

implementation

{$IFDEF MSWINDOWS}
uses
  Windows;
{$ELSE}
uses
  dynlibs;
{$ENDIF}

function LclibLoadLibrary(const FileName: UnicodeString): PtrUInt;
begin
{$IFDEF MSWINDOWS}
  Result := PtrUInt(LoadLibraryW(PWideChar(FileName)));
{$ELSE}
  Result := PtrUInt(LoadLibrary(LclibUtf8(FileName)));
{$ENDIF}
end;

function LclibSymbol(Handle: PtrUInt; const Name: AnsiString): Pointer;
begin
{$IFDEF MSWINDOWS}
  Result := GetProcAddress(HMODULE(Handle), PAnsiChar(Name));
{$ELSE}
  Result := GetProcedureAddress(TLibHandle(Handle), Name);
{$ENDIF}
end;

procedure LclibFreeLibrary(Handle: PtrUInt);
begin
{$IFDEF MSWINDOWS}
  FreeLibrary(HMODULE(Handle));
{$ELSE}
  UnloadLibrary(TLibHandle(Handle));
{$ENDIF}
end;

function LclibLoadErrorText: string;
{$IFDEF MSWINDOWS}
var
  Digits: string;
begin
  Str(GetLastError, Digits);
  Result := 'LoadLibraryW failed with Windows error ' + Digits;
end;
{$ELSE}
begin
  Result := GetLoadErrorStr;
end;
{$ENDIF}

function LclibQuery(Query: TLocaleDLLQueryFunction; Mode: TLocaleDLLUInt32; var Rec;
  RecordSize: TLocaleDLLUInt32): TLocaleDLLInt32;
var
  Address: Pointer;
  ErrorCode: TLocaleDLLUInt32;
begin
  Address := @Rec;
  ErrorCode := 0;
  Result := Query(Mode, Address, RecordSize, ErrorCode);
end;

function LclibUtf8(const Value: UnicodeString): RawByteString;
var
  Index, Count: Integer;
  Point: LongWord;

  procedure Add(B: LongWord);
  begin
    Inc(Count);
    if Count > Length(Result) then
      SetLength(Result, 2 * Count + 8);
    Result[Count] := AnsiChar(B);
  end;

begin
  Result := '';
  Count := 0;
  Index := 1;
  while Index <= Length(Value) do
  begin
    Point := Ord(Value[Index]);
    if (Point >= $D800) and (Point < $DC00) and (Index < Length(Value)) and
      (Ord(Value[Index + 1]) >= $DC00) and (Ord(Value[Index + 1]) < $E000) then
    begin
      Point := $10000 + ((Point - $D800) shl 10) + (Ord(Value[Index + 1]) - $DC00);
      Inc(Index);
    end
    else if (Point >= $D800) and (Point < $E000) then
      Point := $FFFD;
    if Point < $80 then
      Add(Point)
    else if Point < $800 then
    begin
      Add($C0 or (Point shr 6));
      Add($80 or (Point and $3F));
    end
    else if Point < $10000 then
    begin
      Add($E0 or (Point shr 12));
      Add($80 or ((Point shr 6) and $3F));
      Add($80 or (Point and $3F));
    end
    else
    begin
      Add($F0 or (Point shr 18));
      Add($80 or ((Point shr 12) and $3F));
      Add($80 or ((Point shr 6) and $3F));
      Add($80 or (Point and $3F));
    end;
    Inc(Index);
  end;
  SetLength(Result, Count);
end;

function LclibUtf16(Bytes: PAnsiChar): UnicodeString;
var
  Index, Count, Need, Next, Written: Integer;
  Lead, Trail: Byte;
  Point: LongWord;
  Sound: Boolean;
begin
  Result := '';
  if Bytes = nil then
    Exit;
  Count := 0;
  while Bytes[Count] <> #0 do
    Inc(Count);
  SetLength(Result, Count);  { never more code units than bytes }
  Written := 0;
  Index := 0;
  while Index < Count do
  begin
    Lead := Ord(Bytes[Index]);
    if Lead < $80 then
      Need := 1
    else if (Lead >= $C2) and (Lead < $E0) then
      Need := 2
    else if (Lead >= $E0) and (Lead < $F0) then
      Need := 3
    else if (Lead >= $F0) and (Lead < $F5) then
      Need := 4
    else
      Need := 0;
    case Need of
      1: Point := Lead;
      2: Point := Lead and $1F;
      3: Point := Lead and $0F;
    else
      Point := Lead and $07;
    end;
    Sound := (Need <> 0) and (Index + Need <= Count);
    Next := 1;
    while Sound and (Next < Need) do
    begin
      Trail := Ord(Bytes[Index + Next]);
      Sound := (Trail and $C0) = $80;
      Point := (Point shl 6) or (Trail and $3F);
      Inc(Next);
    end;
    Sound := Sound and not ((Need = 3) and ((Point < $800) or ((Point >= $D800) and (Point < $E000)))) and
      not ((Need = 4) and ((Point < $10000) or (Point > $10FFFF)));
    if not Sound then
    begin
      Point := $FFFD;
      Need := 1;
    end;
    if Point >= $10000 then
    begin
      Inc(Written);
      Result[Written] := WideChar($D800 + ((Point - $10000) shr 10));
      Point := $DC00 + ((Point - $10000) and $3FF);
    end;
    Inc(Written);
    Result[Written] := WideChar(Point);
    Index := Index + Need;
  end;
  SetLength(Result, Written);
end;

function LclibFormat(const Text: UnicodeString; const Arguments: array of UnicodeString): UnicodeString;
var
  Index, Argument: Integer;
  Next: WideChar;
begin
  Result := '';
  Index := 1;
  while Index <= Length(Text) do
  begin
    if Index < Length(Text) then
      Next := Text[Index + 1]
    else
      Next := #0;
    Argument := Ord(Next) - Ord('1');
    if (Text[Index] = '%') and (Next = '%') then
    begin
      Result := Result + '%';
      Inc(Index);
    end
    else if (Text[Index] = '%') and (Next >= '1') and (Next <= '9') and (Argument <= High(Arguments)) then
    begin
      Result := Result + Arguments[Argument];
      Inc(Index);
    end
    else
      Result := Result + Text[Index];
    Inc(Index);
  end;
end;

function LclibAcceleratorStrip(const Text: UnicodeString): UnicodeString;
var
  Index: Integer;
begin
  Result := '';
  Index := 1;
  while Index <= Length(Text) do
  begin
    if (Text[Index] = '(') and (Index + 3 <= Length(Text)) and (Text[Index + 1] = '&') and
      (Text[Index + 2] <> '&') and (Text[Index + 3] = ')') then
      Index := Index + 3
    else if Text[Index] = '&' then
    begin
      if Index < Length(Text) then
      begin
        Inc(Index);
        Result := Result + Text[Index];
      end;
    end
    else
      Result := Result + Text[Index];
    Inc(Index);
  end;
end;

{ An 8-bit text of a fixed byte range, up to its first zero byte. }
function LclibFixed(const Bytes: array of AnsiChar): AnsiString;
var
  Count: Integer;
begin
  Count := 0;
  while (Count <= High(Bytes)) and (Bytes[Count] <> #0) do
    Inc(Count);
  SetLength(Result, Count);
  if Count > 0 then
    Move(Bytes[0], Result[1], Count);
end;

{ Every pair of a record asked with capacity 0, then given a buffer of the size reported. }
type
  PLocaleDLLUInt32 = ^TLocaleDLLUInt32;
  PPointer = ^Pointer;
  PUnicodeString = ^UnicodeString;

function LclibTextsFetch(Query: TLocaleDLLQueryFunction; Mode: TLocaleDLLUInt32; var Rec;
  RecordSize: TLocaleDLLUInt32; const Texts: array of PUnicodeString; const Sizes: array of PLocaleDLLUInt32;
  const Buffers: array of PPointer): Boolean;
var
  Attempt, Index: Integer;
  Fitted: Boolean;
begin
  Result := False;
  for Index := 0 to High(Texts) do
    Texts[Index]^ := '';
  for Attempt := 1 to 4 do
  begin
    for Index := 0 to High(Texts) do
    begin
      Sizes[Index]^ := 2 * Length(Texts[Index]^);
      if Texts[Index]^ = '' then
        Buffers[Index]^ := nil
      else
        Buffers[Index]^ := Pointer(Texts[Index]^);
    end;
    if LclibQuery(Query, Mode, Rec, RecordSize) <> 1 then
      Exit;
    Fitted := True;
    for Index := 0 to High(Texts) do
    begin
      if (Sizes[Index]^ > TLocaleDLLUInt32(2 * Length(Texts[Index]^))) or
        ((Buffers[Index]^ = nil) and (Sizes[Index]^ <> 0)) then
        Fitted := False;
      SetLength(Texts[Index]^, Sizes[Index]^ div 2);
    end;
    if Fitted then
    begin
      Result := True;
      Exit;
    end;
  end;
end;

type
  { A library that TLclibLibrary objects have open: its module, their count, and whether this unit
    initialised it. }
  TLclibOpenLibrary = record
    Handle: PtrUInt;
    Opens: Integer;
    Owned: Boolean;
  end;

var
  LclibOpenLibraries: array of TLclibOpenLibrary;

function LclibOpenLibraryFind(Handle: PtrUInt): Integer;
var
  Index: Integer;
begin
  Result := -1;
  for Index := 0 to High(LclibOpenLibraries) do
    if LclibOpenLibraries[Index].Handle = Handle then
      Result := Index;
end;

{ True when an initialised library answers LocaleInfoGet mode 0: one that another part of the
  process initialised. }
function LclibLibraryAnswers(InfoGet: TLocaleDLLQueryFunction): Boolean;
var
  Rec: TLocaleInfoNamesRecord;
begin
  FillChar(Rec, SizeOf(Rec), 0);
  Result := LclibQuery(InfoGet, LocaleInfoNamesMode, Rec, SizeOf(Rec)) = 1;
end;

destructor TLclibLibrary.Destroy;
begin
  Close;
  inherited Destroy;
end;

procedure TLclibLibrary.Unload;
begin
  if FHandle <> 0 then
    LclibFreeLibrary(FHandle);
  FHandle := 0;
  FOpen := False;
  FillChar(FFunctions, SizeOf(FFunctions), 0);
end;

function TLclibLibrary.Open(const FileName: UnicodeString): TLclibOpenResult;
var
  Shared: Integer;
  Owned: Boolean;
begin
  Close;
  FHandle := LclibLoadLibrary(FileName);
  if FHandle = 0 then
  begin
    FErrorText := LclibLoadErrorText;
    Result := lclibOpenNotLoaded;
    Exit;
  end;
  { The version first: a library of another protocol may lack the other exports. }
  FFunctions.ProtocolVersionGet := TLocaleDLLLifecycleFunction(LclibSymbol(FHandle, 'LocaleDLLProtocolVersionGet'));
  if not Assigned(FFunctions.ProtocolVersionGet) or (FFunctions.ProtocolVersionGet() <> LocaleDLLProtocolVersion) then
  begin
    Unload;
    FErrorText := 'the library does not speak protocol version 2';
    Result := lclibOpenOtherProtocol;
    Exit;
  end;
  FFunctions.Initialize := TLocaleDLLLifecycleFunction(LclibSymbol(FHandle, 'LocaleDLLInitialize'));
  FFunctions.UnInitialize := TLocaleDLLLifecycleFunction(LclibSymbol(FHandle, 'LocaleDLLUnInitialize'));
  FFunctions.DLLInfoGet := TLocaleDLLQueryFunction(LclibSymbol(FHandle, 'LocaleDLLInfoGet'));
  FFunctions.InfoGet := TLocaleDLLQueryFunction(LclibSymbol(FHandle, 'LocaleInfoGet'));
  FFunctions.DataGet := TLocaleDLLQueryFunction(LclibSymbol(FHandle, 'LocaleDataGet'));
  if not Assigned(FFunctions.Initialize) or not Assigned(FFunctions.UnInitialize) or
    not Assigned(FFunctions.DLLInfoGet) or not Assigned(FFunctions.InfoGet) or not Assigned(FFunctions.DataGet) then
  begin
    Unload;
    FErrorText := 'the library lacks an export of protocol version 2';
    Result := lclibOpenExportMissing;
    Exit;
  end;
  { The module's own count went up with the load; Close gives it back. }
  Shared := LclibOpenLibraryFind(FHandle);
  if Shared >= 0 then
    Inc(LclibOpenLibraries[Shared].Opens)
  else
  begin
    Owned := FFunctions.Initialize() = 1;
    if not Owned and not LclibLibraryAnswers(FFunctions.InfoGet) then
    begin
      Unload;
      FErrorText := 'LocaleDLLInitialize returned 0';
      Result := lclibOpenInitializeRefused;
      Exit;
    end;
    SetLength(LclibOpenLibraries, Length(LclibOpenLibraries) + 1);
    LclibOpenLibraries[High(LclibOpenLibraries)].Handle := FHandle;
    LclibOpenLibraries[High(LclibOpenLibraries)].Opens := 1;
    LclibOpenLibraries[High(LclibOpenLibraries)].Owned := Owned;
  end;
  FOpen := True;
  FErrorText := '';
  Result := lclibOpenDone;
end;

procedure TLclibLibrary.Close;
var
  Shared: Integer;
begin
  Shared := LclibOpenLibraryFind(FHandle);
  if FOpen and (Shared >= 0) then
  begin
    Dec(LclibOpenLibraries[Shared].Opens);
    if LclibOpenLibraries[Shared].Opens = 0 then
    begin
      if LclibOpenLibraries[Shared].Owned then
        FFunctions.UnInitialize();
      LclibOpenLibraries[Shared] := LclibOpenLibraries[High(LclibOpenLibraries)];
      SetLength(LclibOpenLibraries, Length(LclibOpenLibraries) - 1);
    end;
  end;
  Unload;
end;

function TLclibLibrary.Text(ID: TLocaleDLLUInt32; const TextPoint: UnicodeString; out Value: UnicodeString): Boolean;
var
  Rec: TLocaleDataRecord;
  Attempt: Integer;
begin
  Result := False;
  Value := '';
  if not FOpen then
    Exit;
  FillChar(Rec, SizeOf(Rec), 0);
  Rec.ID := ID;
  Rec.TextPointSize := 2 * Length(TextPoint);
  Rec.TextPointBuffer := Pointer(TextPoint);
  { Size first; again only if the text grew in between, which no library does. }
  for Attempt := 1 to 4 do
  begin
    Rec.TextSize := 2 * Length(Value);
    if Value = '' then
      Rec.TextBuffer := nil
    else
      Rec.TextBuffer := Pointer(Value);
    if LclibQuery(FFunctions.DataGet, LocaleDataMode, Rec, SizeOf(Rec)) <> 1 then
    begin
      Value := '';
      Exit;
    end;
    if (Rec.TextSize <= TLocaleDLLUInt32(2 * Length(Value))) and ((Rec.TextBuffer <> nil) or (Rec.TextSize = 0)) then
    begin
      SetLength(Value, Rec.TextSize div 2);
      Result := True;
      Exit;
    end;
    SetLength(Value, Rec.TextSize div 2);
  end;
  Value := '';
end;

function TLclibLibrary.TextOrEnglish(const Name: TLclibStringName): UnicodeString;
begin
  if not TextById(Name.ID, Result) then
    Result := LclibUtf16(Name.English);
end;

function TLclibLibrary.TextById(ID: TLocaleDLLUInt32; out Value: UnicodeString): Boolean;
begin
  Result := Text(ID, '', Value);
end;

function TLclibLibrary.TextByTextPoint(const TextPoint: UnicodeString; out Value: UnicodeString): Boolean;
begin
  Result := Text(0, TextPoint, Value);
end;

function TLclibLibrary.ProgramInfo(out Info: TLclibProgramInfo): Boolean;
var
  Rec: TLocaleDLLInfoRecord;
begin
  Result := False;
  Info.ProductCode := '';
  Info.ProgramCode := '';
  Info.BinaryCode := '';
  Info.Date := '';
  Info.VersionMain := 0;
  Info.VersionSecond := 0;
  Info.VersionThird := 0;
  Info.VersionFourth := 0;
  Info.EngineeringRelease := False;
  Info.Status := '';
  Info.Manufacturer := '';
  Info.Name := '';
  Info.CodeName := '';
  Info.ProgramType := '';
  if not FOpen then
    Exit;
  FillChar(Rec, SizeOf(Rec), 0);
  if not LclibTextsFetch(FFunctions.DLLInfoGet, LocaleDLLInfoMode, Rec, SizeOf(Rec),
    [@Info.Status, @Info.Manufacturer, @Info.Name, @Info.CodeName, @Info.ProgramType],
    [@Rec.ProgramStatusSize, @Rec.ManufactorNameSize, @Rec.ProgramNameSize, @Rec.ProgramCodeNameSize,
     @Rec.ProgramTypeSize],
    [@Rec.ProgramStatusBuffer, @Rec.ManufactorNameBuffer, @Rec.ProgramNameBuffer, @Rec.ProgramCodeNameBuffer,
     @Rec.ProgramTypeBuffer]) then
    Exit;
  Info.ProductCode := LclibFixed(Rec.QuorvaneProductCode);
  Info.ProgramCode := LclibFixed(Rec.QuorvaneProgramCode);
  Info.BinaryCode := LclibFixed(Rec.QuorvaneBinaryCode);
  Info.VersionMain := Rec.ProgramVersionMain;
  Info.VersionSecond := Rec.ProgramVersionSecond;
  Info.VersionThird := Rec.ProgramVersionThird;
  Info.VersionFourth := Rec.ProgramVersionFourth;
  Info.EngineeringRelease := Rec.IngerearingRelease <> 0;
  Info.Date := LclibFixed(Rec.ProgramDate);
  Result := True;
end;

function TLclibLibrary.LocaleNames(out Names: TLclibLocaleNames): Boolean;
var
  Rec: TLocaleInfoNamesRecord;
begin
  Result := False;
  Names.ID := 0;
  Names.NameOnEnglish := '';
  Names.NameOnLocal := '';
  Names.MicrosoftName := '';
  if not FOpen then
    Exit;
  FillChar(Rec, SizeOf(Rec), 0);
  if not LclibTextsFetch(FFunctions.InfoGet, LocaleInfoNamesMode, Rec, SizeOf(Rec),
    [@Names.NameOnEnglish, @Names.NameOnLocal, @Names.MicrosoftName],
    [@Rec.NameOnEnglishSize, @Rec.NameOnLocalSize, @Rec.MicrosoftNameSize],
    [@Rec.NameOnEnglishBuffer, @Rec.NameOnLocalBuffer, @Rec.MicrosoftNameBuffer]) then
    Exit;
  Names.ID := Rec.ID;
  Result := True;
end;

function TLclibLibrary.TranslatedBy(out Code: TLocaleDLLUInt32): Boolean;
var
  Rec: TLocaleInfoTranslatedByRecord;
begin
  Code := 0;
  Result := False;
  if not FOpen then
    Exit;
  FillChar(Rec, SizeOf(Rec), 0);
  Result := LclibQuery(FFunctions.InfoGet, LocaleInfoTranslatedByMode, Rec, SizeOf(Rec)) = 1;
  if Result then
    Code := Rec.TranslatedBy;
end;

end.
