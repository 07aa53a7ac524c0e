/*
 * Turns a stored file name into a usable local path in three stages. First convert_dos_name
 * rewrites separators and drops a drive letter; an existing result is returned as is. Next
 * match_components rebuilds the path one component at a time, taking for each the directory entry
 * spelled exactly alike or, failing that, alike without ASCII case. Last, the bare file name is
 * searched for in the fallback directory. File system calls use error_code overloads, so
 * unreadable directories count as no match rather than throwing.
 */
#include "platform/base/legacy_path.h"

#include <filesystem>
#include <optional>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Any error, for example a permission failure, reports false instead of throwing.
bool exists(const std::string& path)
{
    std::error_code error;
    return fs::exists(fs::path(path), error);
}

// Only A to Z are folded, so all other bytes, including multibyte UTF-8, must match exactly.
// Different lengths never match.
bool same_name_ignoring_case(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

// With an empty directory the name stays relative to the working directory. A trailing slash is
// not doubled, so join("/", "usr") gives "/usr".
std::string join(const std::string& directory, std::string_view name)
{
    if (directory.empty())
        return std::string(name);
    if (directory.back() == '/')
        return directory + std::string(name);
    return directory + "/" + std::string(name);
}

// The entry of `directory` called `name`: the exact spelling when it exists,
// else the first (in byte order) spelled the same without regard to case.
std::optional<std::string> find_in_directory(const std::string& directory, std::string_view name)
{
    // The exact spelling wins whenever it exists, even if case variants also exist.
    std::string exact = join(directory, name);
    if (exists(exact))
        return exact;
    std::error_code error;
    // An empty directory is listed as "." while results are still joined onto the empty string,
    // which keeps them relative.
    fs::directory_iterator it(directory.empty() ? fs::path(".") : fs::path(directory), error);
    if (error)
        return std::nullopt;
    std::optional<std::string> best;
    // Using increment(error) rather than ++ stops the loop on an error without throwing. Matches
    // found before the error are kept.
    for (; it != fs::directory_iterator(); it.increment(error)) {
        if (error)
            break;
        std::string entry = it->path().filename().string();
        // Keeping the smallest match in byte order makes the result independent of listing order.
        // For example, "Cube.qob" beats "cube.qob" because 'C' sorts before 'c'.
        if (same_name_ignoring_case(entry, name) && (!best || entry < *best))
            best = entry;
    }
    if (!best)
        return std::nullopt;
    return join(directory, *best);
}

// Example: "C:\OBJ\CUBE.QOB" becomes "C:/OBJ/CUBE.QOB" and then "/OBJ/CUBE.QOB". The slash that
// followed the drive stays, so the name remains absolute.
std::string convert_dos_name(std::string_view stored)
{
    std::string path(stored);
    for (char& c : path)
        if (c == '\\')
            c = '/';
    if (path.size() >= 2 && path[1] == ':' &&
        ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')))
        path.erase(0, 2);
    return path;
}

std::optional<std::string> match_components(const std::string& path)
{
    // Absolute names begin the search at the root.
    std::string resolved = path.starts_with('/') ? "/" : "";
    std::size_t start = 0;
    // The comparison is <= so that the text after the last slash is handled too. A trailing slash
    // only adds an empty component, which is skipped.
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        std::string_view component(path.data() + start, end - start);
        start = end + 1;
        if (component.empty() || component == ".")
            continue;
        // ".." is appended without any lookup, and the next component is then searched for in the
        // directory it leads to.
        if (component == "..") {
            resolved = join(resolved, component);
            continue;
        }
        std::optional<std::string> next = find_in_directory(resolved, component);
        if (!next)
            return std::nullopt;
        resolved = *next;
    }
    // A name made only of slashes, "." and ".." produces nothing useful and counts as no match.
    if (resolved.empty() || resolved == "/")
        return std::nullopt;
    return resolved;
}

} // namespace

std::string resolve_legacy_path(std::string_view stored, std::string_view fallback_directory)
{
    std::string path = convert_dos_name(stored);
    if (path.empty())
        return path;
    if (exists(path))
        return path;
    if (std::optional<std::string> matched = match_components(path))
        return *matched;

    // When there is no slash, find_last_of gives npos, and npos + 1 wraps to 0, so the whole path
    // is used as the name.
    std::string name = path.substr(path.find_last_of('/') + 1);
    if (!name.empty() && name != "." && name != ".." && !fallback_directory.empty()) {
        std::string directory(fallback_directory);
        if (std::optional<std::string> found = find_in_directory(directory, name))
            return *found;
    }
    return path;
}
