// Where module files are found. A module named without a directory (as
// stored in object and staging files) is looked up in the module directory,
// with the stored DOS form of the name and its letter case forgiven.
#pragma once

#include <string>

// SOLVANE_MODULE_PATH when set, else the "modules" folder beside the
// program.
std::string default_module_directory();

// The path to open for a module name: a name with a directory is resolved
// as it stands; a bare name is looked up in `directory`.
std::string module_file_path(const std::string& name, const std::string& directory);
