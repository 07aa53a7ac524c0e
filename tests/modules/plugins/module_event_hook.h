// Test modules tell the test program what happened to them (init,
// terminate, free ...) through a function the test program exports, looked
// up at run time so that a module still exports only its entry function.
#pragma once

#include <dlfcn.h>

inline void module_event(const char* module, const char* event)
{
    using Hook = void (*)(const char*, const char*);
    if (auto hook = reinterpret_cast<Hook>(dlsym(RTLD_DEFAULT, "solvane_test_module_event")))
        hook(module, event);
}
