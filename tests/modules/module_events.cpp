/*
 * Keeps the ordered log of "module:event" strings that test modules push through an exported C
 * function. Also builds a test module's file path from SOLVANE_MODULE_PATH, or from "modules" when
 * that variable is unset.
 */
#include "tests/modules/module_events.h"

#include <cstdlib>

std::vector<std::string>& module_events()
{
    // A function-local static, so the log exists from its first use and lasts for the whole test
    // run.
    static std::vector<std::string> events;
    return events;
}

std::string test_module_path(const std::string& name, const char* extension)
{
    const char* directory = std::getenv("SOLVANE_MODULE_PATH");
    // For example, name "a" with extension ".qtx" and no variable set gives
    // "modules/testmod_a.qtx".
    return std::string(directory ? directory : "modules") + "/testmod_" + name + extension;
}

// Called by the test modules, found by name at run time.
extern "C" __attribute__((visibility("default"))) void solvane_test_module_event(const char* module,
                                                                                 const char* event)
{
    module_events().push_back(std::string(module) + ":" + event);
}
