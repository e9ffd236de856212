#pragma once

#include <dlfcn.h>

// The function or variable `name` of a library that dlopen loaded, as `pointer` (whose type
// says what it is); false when the library has none. The libraries that only some runs need
// (ALSA, libsndfile, libedit) are loaded and bound this way.
template <typename Pointer>
bool BindSymbol(void* library, const char* name, Pointer& pointer) {
    pointer = reinterpret_cast<Pointer>(dlsym(library, name));
    return pointer != nullptr;
}
