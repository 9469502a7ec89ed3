/* window.c: a Win32 window in the user's language from the kit alone: a menu bar with
 * accelerators and shortcuts after a tab, an About dialog, a status bar, and a Language menu that
 * switches the language while the program runs and builds every label again. Build it with
 * lclib_load.c and lclib_language.c as a GUI program (mingw-w64: -mwindows -lcomctl32).
 *
 * Usage: window [--language TAG] [--check REPORT SHOT]. --check builds the window, reads every
 * label back through Win32 (GetMenuStringW, GetDlgItemTextW, the status bar's SB_GETTEXTW),
 * compares each with the library's answer, switches to English through the Language menu and
 * compares again, writes what it found to REPORT (UTF-8) and the window as a bitmap to SHOT, and
 * exits 0 when every label matched. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <wchar.h>
#include <windows.h>
/* After windows.h, whose types they use. */
#include <commctrl.h>
#include <shellapi.h>

#include "lclib_language.h"
#include "lclib_strings.h"

enum {
  CommandNew = 100,
  CommandOpen,
  CommandSaveAs,
  CommandExit,
  CommandAbout,
  CommandChinese,
  CommandEnglish,
  StatusBarId = 200,
  AboutTextId = 201
};

/* The labels of the window: where each goes and the catalogue string it shows. */
typedef struct TLabel {
  UINT Command; /* a menu item's command, or 0 for a menu title (by its position) */
  int Position;
  const TLclibStringName* Name;
} TLabel;

static const TLabel MenuLabels[] = {
    {0, 0, &LclibString_MainWindow_FileMenu_MenuTitle},
    {CommandNew, 0, &LclibString_MainWindow_FileMenu_New},
    {CommandOpen, 0, &LclibString_MainWindow_FileMenu_Open},
    {CommandSaveAs, 0, &LclibString_MainWindow_FileMenu_SaveAs},
    {CommandExit, 0, &LclibString_MainWindow_FileMenu_Exit},
    {0, 1, &LclibString_MainWindow_HelpMenu_MenuTitle},
    {CommandAbout, 0, &LclibString_MainWindow_HelpMenu_About},
};

static TLclibFunctions Lclib;
static HWND Window, StatusBar, About;
static FILE* Report;
static int Mismatches;

/* The catalogue string in the open language, or its English; never NULL (an empty text on no memory). */
static wchar_t* Text(const TLclibStringName* name) {
  wchar_t* text = LclibStringText(&Lclib, name, NULL, NULL);
  if (text == NULL) text = (wchar_t*)calloc(1, sizeof(wchar_t));
  return text;
}

/* Opens `tag` first and then the user's own languages, closing what was open. */
static void LanguageOpen(const char* tag) {
  TLclibLanguageList system;
  const char* tags[LclibLanguageListMax + 1];
  size_t count = 0, index;
  LclibLanguageClose(&Lclib);
  LclibPreferredLanguagesGet(&system);
  if (tag != NULL) tags[count++] = tag;
  for (index = 0; index < system.Count; ++index) tags[count++] = system.Tags[index];
  LclibLanguageOpen(tags, count, &Lclib);
}

/* Every label again, from the library now open: the menu bar, the status bar, the title. */
static void LabelsBuild(void) {
  HMENU bar = CreateMenu(), file = CreatePopupMenu(), help = CreatePopupMenu(), language = CreatePopupMenu();
  HMENU old = GetMenu(Window);
  size_t index;
  for (index = 1; index < 5; ++index) {
    wchar_t* text = Text(MenuLabels[index].Name);
    AppendMenuW(file, MF_STRING, MenuLabels[index].Command, text);
    free(text);
  }
  {
    wchar_t* text = Text(MenuLabels[6].Name);
    AppendMenuW(help, MF_STRING, CommandAbout, text);
    free(text);
  }
  /* The names of the languages are each one's own, in every language. */
  AppendMenuW(language, MF_STRING, CommandChinese, L"\x7E41\x9AD4\x4E2D\x6587 (zh-TW)");
  AppendMenuW(language, MF_STRING, CommandEnglish, L"English (en-US)");
  {
    wchar_t* fileTitle = Text(MenuLabels[0].Name);
    wchar_t* helpTitle = Text(MenuLabels[5].Name);
    AppendMenuW(bar, MF_POPUP, (UINT_PTR)file, fileTitle);
    AppendMenuW(bar, MF_POPUP, (UINT_PTR)help, helpTitle);
    AppendMenuW(bar, MF_POPUP, (UINT_PTR)language, L"&Language");
    free(fileTitle);
    free(helpTitle);
  }
  SetMenu(Window, bar);
  if (old != NULL) DestroyMenu(old);
  DrawMenuBar(Window);
  {
    wchar_t* title = Text(&LclibString_MainWindow_TitleBar_ProgramTitle);
    wchar_t* ready = Text(&LclibString_MainWindow_StatusBar_Ready);
    SetWindowTextW(Window, title);
    SendMessageW(StatusBar, SB_SETTEXTW, 0, (LPARAM)ready);
    free(title);
    free(ready);
  }
}

/* The About dialog: a caption, a text and an OK button, in the language open now. */
static void AboutShow(void) {
  wchar_t* title = Text(&LclibString_About_Title);
  wchar_t* credits = Text(&LclibString_About_TranslationCredits);
  wchar_t* ok = Text(&LclibString_About_OkButton);
  if (About != NULL) DestroyWindow(About);
  About = CreateWindowExW(WS_EX_DLGMODALFRAME, L"LclibAbout", title, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE,
                          120, 120, 360, 150, Window, NULL, GetModuleHandleW(NULL), NULL);
  CreateWindowExW(0, L"STATIC", credits, WS_CHILD | WS_VISIBLE, 16, 16, 320, 40, About, (HMENU)(UINT_PTR)AboutTextId,
                  GetModuleHandleW(NULL), NULL);
  CreateWindowExW(0, L"BUTTON", ok, WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON, 250, 70, 90, 28, About,
                  (HMENU)(UINT_PTR)IDOK, GetModuleHandleW(NULL), NULL);
  free(title);
  free(credits);
  free(ok);
}

static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case CommandChinese:
        case CommandEnglish:
          LanguageOpen(LOWORD(wParam) == CommandChinese ? "zh-TW" : "en-US");
          LabelsBuild();
          if (About != NULL) AboutShow();
          return 0;
        case CommandAbout:
          AboutShow();
          return 0;
        case CommandExit:
          DestroyWindow(window);
          return 0;
        default:
          return 0;
      }
    case WM_SIZE:
      SendMessageW(StatusBar, WM_SIZE, 0, 0);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

/* A label read back through Win32 against the library's answer; the report gets both. */
static void LabelCompare(const char* where, const wchar_t* shown, const TLclibStringName* name) {
  wchar_t* expected = Text(name);
  char line[1024], text[512];
  const int same = wcscmp(shown, expected) == 0;
  WideCharToMultiByte(CP_UTF8, 0, shown, -1, text, sizeof text, NULL, NULL);
  sprintf(line, "%s %s: %s\n", same ? "same" : "DIFFERS", where, text);
  fputs(line, Report);
  Mismatches += !same;
  free(expected);
}

static void LabelsCheck(void) {
  HMENU bar = GetMenu(Window);
  wchar_t shown[512];
  size_t index;
  for (index = 0; index < sizeof MenuLabels / sizeof MenuLabels[0]; ++index) {
    const TLabel* label = &MenuLabels[index];
    shown[0] = 0;
    if (label->Command == 0)
      GetMenuStringW(bar, (UINT)label->Position, shown, 512, MF_BYPOSITION);
    else
      GetMenuStringW(bar, label->Command, shown, 512, MF_BYCOMMAND);
    LabelCompare("menu", shown, label->Name);
  }
  shown[0] = 0;
  SendMessageW(StatusBar, SB_GETTEXTW, 0, (LPARAM)shown);
  LabelCompare("status bar", shown, &LclibString_MainWindow_StatusBar_Ready);
  shown[0] = 0;
  GetWindowTextW(About, shown, 512);
  LabelCompare("dialog caption", shown, &LclibString_About_Title);
  shown[0] = 0;
  GetDlgItemTextW(About, AboutTextId, shown, 512);
  LabelCompare("dialog text", shown, &LclibString_About_TranslationCredits);
  shown[0] = 0;
  GetDlgItemTextW(About, IDOK, shown, 512);
  LabelCompare("dialog button", shown, &LclibString_About_OkButton);
}

/* The window and its dialog as they are on screen, as a 24-bit bitmap file. */
static int ShotWrite(const wchar_t* path) {
  RECT frame;
  HDC screen = GetDC(NULL), memory = CreateCompatibleDC(screen);
  HBITMAP bitmap;
  BITMAPINFOHEADER header;
  BITMAPFILEHEADER fileHeader;
  unsigned char* pixels;
  FILE* file;
  int width, height, written = 0;
  GetWindowRect(Window, &frame);
  width = frame.right - frame.left;
  height = frame.bottom - frame.top;
  bitmap = CreateCompatibleBitmap(screen, width, height);
  SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, width, height, screen, frame.left, frame.top, SRCCOPY);
  memset(&header, 0, sizeof header);
  header.biSize = sizeof header;
  header.biWidth = width;
  header.biHeight = height;
  header.biPlanes = 1;
  header.biBitCount = 24;
  pixels = (unsigned char*)malloc((size_t)((width * 3 + 3) & ~3) * (size_t)height);
  file = _wfopen(path, L"wb");
  if (pixels != NULL && file != NULL &&
      GetDIBits(memory, bitmap, 0, (UINT)height, pixels, (BITMAPINFO*)&header, DIB_RGB_COLORS) == height) {
    memset(&fileHeader, 0, sizeof fileHeader);
    fileHeader.bfType = 0x4D42;
    fileHeader.bfOffBits = sizeof fileHeader + sizeof header;
    fileHeader.bfSize = fileHeader.bfOffBits + (DWORD)(((width * 3 + 3) & ~3) * height);
    written = fwrite(&fileHeader, sizeof fileHeader, 1, file) == 1 && fwrite(&header, sizeof header, 1, file) == 1 &&
              fwrite(pixels, (size_t)((width * 3 + 3) & ~3) * (size_t)height, 1, file) == 1;
  }
  if (file != NULL) written = fclose(file) == 0 && written;
  free(pixels);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(NULL, screen);
  return written;
}

/* Lets the window draw what it was asked to. */
static void MessagesRun(void) {
  MSG message;
  DWORD until = GetTickCount() + 500;
  while (GetTickCount() < until) {
    while (PeekMessageW(&message, NULL, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    Sleep(20);
  }
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
  int count = 0, index;
  LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  const wchar_t* report = NULL;
  const wchar_t* shot = NULL;
  char tag[64] = "";
  WNDCLASSW windowClass;
  ACCEL accelerators[] = {{FVIRTKEY | FCONTROL, 'N', CommandNew},
                          {FVIRTKEY | FCONTROL, 'O', CommandOpen},
                          {FVIRTKEY, VK_F12, CommandSaveAs},
                          {FVIRTKEY | FALT, VK_F4, CommandExit}};
  HACCEL table;
  MSG message;
  (void)previous;
  (void)commandLine;
  for (index = 1; arguments != NULL && index < count; ++index) {
    if (wcscmp(arguments[index], L"--language") == 0 && index + 1 < count)
      WideCharToMultiByte(CP_UTF8, 0, arguments[++index], -1, tag, sizeof tag, NULL, NULL);
    else if (wcscmp(arguments[index], L"--check") == 0 && index + 2 < count) {
      report = arguments[++index];
      shot = arguments[++index];
    }
  }
  InitCommonControls();
  memset(&windowClass, 0, sizeof windowClass);
  windowClass.lpfnWndProc = WindowProcedure;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursor(NULL, IDC_ARROW);
  windowClass.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
  windowClass.lpszClassName = L"LclibWindow";
  RegisterClassW(&windowClass);
  windowClass.lpfnWndProc = DefWindowProcW;
  windowClass.hbrBackground = (HBRUSH)(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = L"LclibAbout";
  RegisterClassW(&windowClass);
  LanguageOpen(tag[0] != '\0' ? tag : NULL);
  Window = CreateWindowExW(0, L"LclibWindow", L"", WS_OVERLAPPEDWINDOW, 40, 40, 520, 300, NULL, NULL, instance, NULL);
  if (Window == NULL) return 2; /* no display, or no memory */
  StatusBar = CreateWindowExW(0, STATUSCLASSNAMEW, L"", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, Window,
                              (HMENU)(UINT_PTR)StatusBarId, instance, NULL);
  LabelsBuild();
  ShowWindow(Window, report != NULL ? SW_SHOW : show);
  table = CreateAcceleratorTableW(accelerators, sizeof accelerators / sizeof accelerators[0]);
  if (report != NULL) {
    int shotWritten;
    Report = _wfopen(report, L"w");
    if (Report == NULL) return 2;
    AboutShow();
    MessagesRun();
    LabelsCheck();
    shotWritten = ShotWrite(shot);
    /* The Language menu, as the user would choose it: every label again, in English. */
    SendMessageW(Window, WM_COMMAND, CommandEnglish, 0);
    MessagesRun();
    LabelsCheck();
    fprintf(Report, "%d labels differ\n", Mismatches);
    fclose(Report);
    DestroyWindow(Window);
    LclibLanguageClose(&Lclib);
    return Mismatches == 0 && shotWritten ? 0 : 1;
  }
  while (GetMessageW(&message, NULL, 0, 0) > 0) {
    if (!TranslateAcceleratorW(Window, table, &message)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
  DestroyAcceleratorTable(table);
  LocalFree(arguments);
  LclibLanguageClose(&Lclib);
  return 0;
}
