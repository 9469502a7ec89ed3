// Standard output on Linux already passes bytes through unchanged.
#include "tools/Console.h"

void ConsoleOutputPrepare() {}
