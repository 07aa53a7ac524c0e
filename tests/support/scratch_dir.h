// Test helper: a fresh directory for one test under the system's temporary
// folder, removed with everything in it when the test program ends.
#pragma once

#include <string>

std::string scratch_dir(const std::string& name);
