/*
 * Parses filter strings into description and pattern lists, matches names against the patterns
 * case-insensitively, and rewrites patterns as filters for a Qt dialog. Parsing runs through split
 * and trim, matching through match_here, and the Qt form through case_free_glob. No state is
 * shared between calls.
 */
#include "platform/ui/file_filter.h"

#include <cctype>

namespace {

std::string trim(const std::string& text)
{
    std::size_t begin = text.find_first_not_of(" \t");
    if (begin == std::string::npos)
        return {};
    std::size_t end = text.find_last_not_of(" \t");
    return text.substr(begin, end - begin + 1);
}

// Keeps empty parts and always gives one more part than there are separators: "a||b" gives "a",
// "", "b".
std::vector<std::string> split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        std::size_t cut = text.find(separator, start);
        parts.push_back(text.substr(start, cut == std::string::npos ? cut : cut - start));
        if (cut == std::string::npos)
            return parts;
        start = cut + 1;
    }
}

bool match_here(const char* name, const char* pattern)
{
    // Iterative wildcard match with one back-tracking point per '*'.
    const char* star = nullptr;
    const char* resume = nullptr;
    // A mismatch after a '*' retries with the '*' covering one more character: for "notes.txt"
    // against "*.TXT", resume advances until the '*' covers "notes" and ".txt" matches.
    while (*name) {
        if (*pattern == '*') {
            star = pattern++;
            resume = name;
        } else if (*pattern == '?' ||
                   (*pattern && std::tolower(static_cast<unsigned char>(*pattern)) ==
                                    std::tolower(static_cast<unsigned char>(*name)))) {
            ++pattern;
            ++name;
        } else if (star) {
            pattern = star + 1;
            name = ++resume;
        } else {
            return false;
        }
    }
    // Once the name is used up, trailing '*'s can stand for nothing.
    while (*pattern == '*')
        ++pattern;
    return *pattern == 0;
}

} // namespace

std::vector<FileFilter> parse_file_filters(const std::string& spec)
{
    std::vector<FileFilter> filters;
    std::vector<std::string> parts = split(spec, '|');
    // "Bitmaps|*.bmp||" splits into four parts and yields one filter before the empty third part
    // stops the loop; an unpaired last part is never read.
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        // As in the system's NUL-separated form, an empty part ends the list.
        if (parts[i].empty() || parts[i + 1].empty())
            break;
        FileFilter filter;
        filter.description = parts[i];
        for (const std::string& pattern : split(parts[i + 1], ';')) {
            std::string clean = trim(pattern);
            if (!clean.empty())
                filter.patterns.push_back(clean);
        }
        if (!filter.patterns.empty())
            filters.push_back(std::move(filter));
    }
    return filters;
}

bool match_file_pattern(const std::string& name, const std::string& pattern)
{
    // Without this case "README" would fail, since the matcher needs a literal '.'.
    if (pattern == "*.*")
        return true;
    return match_here(name.c_str(), pattern.c_str());
}

bool match_file_filter(const std::string& name, const FileFilter& filter)
{
    for (const std::string& pattern : filter.patterns) {
        if (match_file_pattern(name, pattern))
            return true;
    }
    return false;
}

std::string case_free_glob(const std::string& pattern)
{
    if (pattern == "*.*")
        return "*";
    std::string glob;
    for (char c : pattern) {
        unsigned char u = static_cast<unsigned char>(c);
        // "a?.txt" gives "[aA]?.[tT][xX][tT]"; a literal bracket becomes a one-character class,
        // and '*' and '?' pass through unchanged.
        if (std::isalpha(u)) {
            glob += '[';
            glob += char(std::tolower(u));
            glob += char(std::toupper(u));
            glob += ']';
        } else if (c == '[' || c == ']') {
            glob += '[';
            glob += c;
            glob += ']';
        } else {
            glob += c;
        }
    }
    return glob;
}

std::string qt_name_filter(const FileFilter& filter)
{
    // The patterns are joined by single spaces inside the parentheses.
    std::string text = filter.description + " (";
    for (std::size_t i = 0; i < filter.patterns.size(); ++i) {
        if (i)
            text += ' ';
        text += case_free_glob(filter.patterns[i]);
    }
    return text + ")";
}
