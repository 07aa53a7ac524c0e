#include "render/modules/module_path.h"

#include "platform/base/legacy_path.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

std::string default_module_directory()
{
    if (const char* configured = std::getenv("SOLVANE_MODULE_PATH"); configured && *configured)
        return configured;
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return "modules";
    return (program.parent_path() / "modules").string();
}

std::string module_file_path(const std::string& name, const std::string& directory)
{
    // A bare name means the module directory, never the working directory.
    const bool bare =
        name.find_first_of("/\\") == std::string::npos && !(name.size() > 1 && name[1] == ':');
    const std::string folder = directory.empty() ? std::string(".") : directory;
    std::string path = resolve_legacy_path(bare ? folder + "/" + name : name, folder);
    if (path.find('/') == std::string::npos) {
        // A bare name that was not found: still name it inside the module
        // directory, so that the system's library search never picks a
        // library of the same name elsewhere.
        path = folder + "/" + path;
    }
    return path;
}
