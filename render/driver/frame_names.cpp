/*
 * Builds and checks rendered frames' file names around a four-character field before the
 * extension. extension_dot locates that extension for frame_file_name, which writes a frame's
 * number into the field, and for complete_frame_file_name, which pads a typed name's digits into
 * such a field.
 */
#include "render/driver/frame_names.h"

#include <cstdio>

namespace {

constexpr std::size_t kFieldDigits = 4;

// Position of the '.' that starts the extension: the last one, past the
// first character of the base name (after any folder); npos without.
std::size_t extension_dot(const std::string& name)
{
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos)
        return dot;
    const std::size_t slash = name.find_last_of('/');
    const std::size_t base = slash == std::string::npos ? 0 : slash + 1;
    // A '.' in a folder is no extension: "a.b/c" gives npos, as does a base name starting with
    // '.', like "dir/.rc".
    if (slash != std::string::npos && slash > dot)
        return std::string::npos;
    return dot > base ? dot : std::string::npos;
}

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

bool frame_file_name(const std::string& pattern, int frame, std::string* name)
{
    const std::size_t dot = extension_dot(pattern);
    if (dot == std::string::npos || dot < kFieldDigits)
        return false;
    const std::size_t slash = pattern.find_last_of('/');
    // The field must lie within the base name.
    if (slash != std::string::npos && dot - (slash + 1) < kFieldDigits)
        return false;
    char digits[16];
    // %04d pads to four digits and grows past them: frame 12 turns "pic0000.tga" into
    // "pic0012.tga", and frame 12345 gives "pic12345.tga".
    std::snprintf(digits, sizeof digits, "%04d", frame);
    *name = pattern.substr(0, dot - kFieldDigits) + digits + pattern.substr(dot);
    return true;
}

const char* frame_name_refusal()
{
    return "The image file name has no room for the frame number before its extension";
}

const char* complete_frame_file_name(const std::string& typed, std::string* completed)
{
    if (typed.empty())
        return "Please specify a filename";
    if (typed.size() > std::size_t(MAX_FRAME_FILE_NAME))
        return "Filename is too long";
    const std::size_t dot = extension_dot(typed);
    if (dot == std::string::npos)
        return "Bad filename specified";
    std::size_t start = dot;
    // At most four digits are counted, so "pic123456.tga" takes "3456" as its field and stays as
    // typed.
    while (start > 0 && dot - start < kFieldDigits && is_digit(typed[start - 1]))
        --start;
    const std::size_t have = dot - start;
    std::string name =
        typed.substr(0, start) + std::string(kFieldDigits - have, '0') + typed.substr(start);
    // Padding adds up to four characters, so the length is checked again.
    if (name.size() > std::size_t(MAX_FRAME_FILE_NAME))
        return "Filename is too long";
    *completed = name;
    return nullptr;
}
