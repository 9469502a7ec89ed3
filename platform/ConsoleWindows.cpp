// Standard output on Windows: no line-end translation, and UTF-8 on a console.
#include "platform/Console.h"

#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#include <windows.h>

void ConsoleOutputPrepare() {
  // A dump must give the same bytes on both systems, so "\n" must not become "\r\n".
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  SetConsoleOutputCP(CP_UTF8);
}

// _isatty also says yes for the null device; a console answers GetConsoleMode.
bool ConsoleErrorIsTerminal() {
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}
