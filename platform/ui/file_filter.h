// File-type filters as the program writes them: "desc|pat;pat|desc|pat||",
// pairs of a description and a list of patterns, ended by an empty
// description. Patterns are DOS wildcards compared without regard to case:
// '*' any run of characters, '?' one character, and "*.*" every name.
#pragma once

#include <string>
#include <vector>

struct FileFilter {
    std::string description;
    std::vector<std::string> patterns;
};

// The filters of the string in order. An empty description or pattern list
// ends the list; a pattern list of blanks alone gives no filter.
std::vector<FileFilter> parse_file_filters(const std::string& spec);

bool match_file_pattern(const std::string& name, const std::string& pattern);
// Whether any pattern of the filter matches the name.
bool match_file_filter(const std::string& name, const FileFilter& filter);

// The pattern as a glob that matches the same names on a case-sensitive
// file system: "*.bmp" gives "*.[bB][mM][pP]", "*.*" gives "*".
std::string case_free_glob(const std::string& pattern);

// The name filter a Qt file dialog takes for the filter: the description,
// then the case-free globs in parentheses.
std::string qt_name_filter(const FileFilter& filter);
