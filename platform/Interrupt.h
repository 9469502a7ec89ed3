// The interrupts that end a tool before it is done (a signal, the console's Ctrl+C), and the few
// things that a tool may do while one ends it: remove a file, say so, end.
#pragma once

// Catches SIGINT, SIGTERM, SIGHUP and SIGXFSZ on Linux, leaving ignored any that the process was
// started ignoring; on Windows the console's Ctrl+C and Ctrl+Break (as SIGINT) and its closing (as
// SIGHUP). `handler` gets the signal's number, runs with the interrupts held and must end the
// process through InterruptEnd; on Linux it may call only what is safe in a signal handler.
void InterruptsCatch(void (*handler)(int signal));

// While held, an interrupt waits to be handled; holds nest, and the last release lets it in.
void InterruptsHold();
void InterruptsRelease();

// What a handler may call.
void InterruptFileRemove(const char* path);
void InterruptMessageWrite(const char* text);  // to standard error
const char* InterruptName(int signal);         // "SIGTERM"
// Ends the process as the signal would have, its status 128 + the signal's number to a shell;
// SIGXFSZ exits with that status instead, since its own end would leave a core file.
[[noreturn]] void InterruptEnd(int signal);
