/*
 * Groups the .h and .hpp files under a root by bare file name and returns the names that two or
 * more files carry. Only top folders that are not hidden and hold no CMakeCache.txt are walked,
 * and each group's root-relative paths come out sorted.
 */
#include "tests/layers/header_names.h"

#include <algorithm>
#include <map>

namespace fs = std::filesystem;

std::vector<SharedHeaderName> find_shared_header_names(const fs::path& root)
{
    std::map<std::string, std::vector<std::string>> paths_by_name;
    std::error_code error;
    for (const fs::directory_entry& top : fs::directory_iterator(root, error)) {
        const std::string name = top.path().filename().string();
        if (!top.is_directory(error) || name.empty() || name[0] == '.' ||
            fs::exists(top.path() / "CMakeCache.txt", error))
            continue;
        for (fs::recursive_directory_iterator it(top.path(), error), end; !error && it != end;
             it.increment(error)) {
            const fs::path& path = it->path();
            const std::string extension = path.extension().string();
            // The extension and name comparisons are case-sensitive, so Frame.h and frame.h fall
            // into separate groups.
            if (it->is_regular_file(error) && (extension == ".h" || extension == ".hpp"))
                paths_by_name[path.filename().string()].push_back(
                    path.lexically_relative(root).generic_string());
        }
    }
    std::vector<SharedHeaderName> shared;
    for (auto& [name, paths] : paths_by_name) {
        if (paths.size() < 2)
            continue;
        // Sorting makes the order of the paths independent of the order in which the directory is
        // iterated.
        std::sort(paths.begin(), paths.end());
        shared.push_back({name, paths});
    }
    return shared;
}
