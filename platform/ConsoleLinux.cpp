// Standard output on Linux already passes bytes through unchanged.
#include "platform/Console.h"

#include <unistd.h>

void ConsoleOutputPrepare() {}

bool ConsoleErrorIsTerminal() { return isatty(STDERR_FILENO) == 1; }
