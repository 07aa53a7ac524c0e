/*
 * Makes a fresh, empty directory for one test under the system's temporary folder, named with the
 * test name and process id, and records it so that a function-static destructor removes every
 * recorded directory when the program exits.
 */
#include "tests/support/scratch_dir.h"

#include <filesystem>
#include <unistd.h>
#include <vector>

std::string scratch_dir(const std::string& name)
{
    const auto dir = std::filesystem::temp_directory_path() /
                     ("solvane-" + name + "-" + std::to_string(::getpid()));
    // Clears anything left under the same name and process id, so the directory starts empty.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // Removed when the test program ends.
    static struct Cleanup {
        std::vector<std::filesystem::path> dirs;
        ~Cleanup()
        {
            // Failures are swallowed so that the destructor cannot throw while the program exits.
            std::error_code ignored;
            for (const auto& d : dirs)
                std::filesystem::remove_all(d, ignored);
        }
    } cleanup;
    cleanup.dirs.push_back(dir);
    return dir.string();
}
