// What the library's entry code does when the library is attached to a process.
#pragma once

// Marks the library as not initialised; reads no resource and creates no object, since it runs
// under the loader lock.
void LocaleDLLProcessAttach();
