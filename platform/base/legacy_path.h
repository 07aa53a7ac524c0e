// File names stored in object and staging files may come from DOS systems:
// "C:\OBJ\CUBE.QOB". resolve_legacy_path turns such a name into a path that
// exists here when it can:
//   1. backslashes become slashes and a drive letter is dropped;
//   2. if that path does not exist, each component is matched without regard
//      to ASCII case, from the root for an absolute name and from the working
//      directory otherwise;
//   3. failing that, the bare file name is looked up (again without regard
//      to case) in `fallback_directory`: the remembered directory of the
//      file's kind, or the module directory for a module name.
// When nothing is found the converted name of step 1 is returned, so the
// caller's "not found" message names what was asked for.
#pragma once

#include <string>
#include <string_view>

std::string resolve_legacy_path(std::string_view stored, std::string_view fallback_directory);
