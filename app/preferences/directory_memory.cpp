/*
 * Turns a chosen file's path into the folder its file kind remembers, and hands that folder to the
 * next dialog of the same kind.
 */
#include "app/preferences/directory_memory.h"

namespace {

bool is_valid_kind(DirectoryKind kind)
{
    return kind >= 0 && kind < DIRECTORY_KINDS;
}

} // namespace

int set_dialog_initial_dir(const Preferences& prefs, DirectoryKind kind, std::string* initial_dir)
{
    if (!is_valid_kind(kind) || prefs.directories[kind].empty())
        return 0;
    *initial_dir = prefs.directories[kind];
    return 1;
}

int remember_dialog_dir(Preferences& prefs, DirectoryKind kind, std::string_view chosen_path,
                        std::size_t file_name_offset)
{
    if (!is_valid_kind(kind) || file_name_offset == 0 || file_name_offset > chosen_path.size())
        return 1;
    // "/home/a/b.obj" with offset 8 keeps "/home/a/", which is trimmed to "/home/a"; "/b.obj" with
    // offset 1 trims to "" and then becomes "/".
    std::string_view folder = chosen_path.substr(0, file_name_offset);
    while (!folder.empty() && folder.back() == '/')
        folder.remove_suffix(1);
    // The root folder has no name left once its separator is gone; keep the
    // separator itself, or the choice would be forgotten.
    if (folder.empty() && chosen_path.front() == '/')
        folder = "/";
    if (!folder.empty())
        prefs.directories[kind] = std::string(folder);
    return 1;
}

int remember_dialog_dir(Preferences& prefs, DirectoryKind kind, std::string_view chosen_path)
{
    const std::size_t slash = chosen_path.rfind('/');
    // Without any '/' the offset is 0, so a bare file name remembers nothing.
    const std::size_t offset = slash == std::string_view::npos ? 0 : slash + 1;
    return remember_dialog_dir(prefs, kind, chosen_path, offset);
}
