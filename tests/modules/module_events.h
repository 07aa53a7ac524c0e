// What the test modules report of themselves (init, terminate, free, apply),
// recorded in order for the tests that load them.
#pragma once

#include <string>
#include <vector>

// "module:event" entries since the last clear.
std::vector<std::string>& module_events();

// The module file of a test module (built into the module directory).
std::string test_module_path(const std::string& name, const char* extension);
