// Header file names across the source tree: an include names a header by
// its path, but a reader (and a search) goes by its file name, so each name
// belongs to one header only.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

// One file name that more than one header carries, with every path that has
// it, relative to the root and sorted.
struct SharedHeaderName {
    std::string name;
    std::vector<std::string> paths;
};

// The header names (.h .hpp) found more than once under the source folders
// of root, sorted by name. Hidden folders and build trees (a top folder that
// holds a CMakeCache.txt) are left out.
std::vector<SharedHeaderName> find_shared_header_names(const std::filesystem::path& root);
