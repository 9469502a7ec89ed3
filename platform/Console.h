// Standard output as the tools need it: bytes as written, UTF-8 on a console.
#pragma once

// Call once before anything is written to standard output or standard error.
void ConsoleOutputPrepare();

// Whether standard error is a terminal that a person watches (not a file, a pipe or a null device).
bool ConsoleErrorIsTerminal();
