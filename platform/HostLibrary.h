/* The sample host's loader, in C: a library opened by file name and its exports found by name. */
#ifndef LCLIB_PLATFORM_HOST_LIBRARY_H
#define LCLIB_PLATFORM_HOST_LIBRARY_H

#ifdef __cplusplus
extern "C" {
#endif

typedef void (*THostFunction)(void);

/* Null when the library cannot be loaded; HostLibraryErrorText then says why. `fileName` is UTF-8. */
void* HostLibraryLoad(const char* fileName);
/* Null when the library exports no such name. */
THostFunction HostLibraryFunctionFind(void* library, const char* name);
void HostLibraryUnload(void* library);
const char* HostLibraryErrorText(void);

#ifdef __cplusplus
}
#endif

#endif
