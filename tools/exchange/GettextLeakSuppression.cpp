// Built into every program that links the tools under the sanitizers. GNU gettext's PO library
// frees a message without its msgctxt, so each message read or written leaves one string behind;
// LeakSanitizer is told to pass over the library's own allocations, and nothing else.
extern "C" const char* __lsan_default_suppressions() { return "leak:libgettextpo.so\n"; }
