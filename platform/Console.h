// Standard output as the tools need it: bytes as written, UTF-8 on a console.
#pragma once

// Call once before anything is written to standard output or standard error.
void ConsoleOutputPrepare();
