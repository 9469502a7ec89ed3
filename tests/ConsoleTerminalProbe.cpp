// Says on standard output whether standard error is a terminal, for ConsoleTerminalTest.py.
#include <cstdio>

#include "platform/Console.h"

int main() {
  std::puts(ConsoleErrorIsTerminal() ? "terminal" : "none");
  return 0;
}
