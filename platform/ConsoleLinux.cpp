// Standard output on Linux already passes bytes through unchanged.
#include "platform/Console.h"

void ConsoleOutputPrepare() {}
