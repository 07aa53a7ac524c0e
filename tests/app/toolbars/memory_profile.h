// An in-memory profile for the toolbar tests: sections and keys compared
// without case, values kept as text.
#pragma once

#include "app/toolbars/profile_access.h"

#include <algorithm>
#include <cctype>
#include <map>

// Implements ProfileAccess in memory, keeping each section as a map of keys to text, with both
// names folded to lower case before every lookup or write, so "Detail_ToolBar1" and
// "detail_toolbar1" reach one entry; integers are kept as decimal text and parsed on read.
class MemoryProfile : public ProfileAccess {
public:
    // The lambda takes unsigned char so bytes above 127 never reach std::tolower as negative
    // values.
    static std::string fold(std::string s)
    {
        std::transform(s.begin(), s.end(), s.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return s;
    }
    bool HasKey(const std::string& section, const std::string& key) override
    {
        // find is used rather than operator[], so asking about a missing key creates nothing.
        auto s = sections.find(fold(section));
        return s != sections.end() && s->second.count(fold(key)) != 0;
    }
    int GetInt(const std::string& section, const std::string& key, int defaultValue) override
    {
        // HasKey runs first because operator[] below would otherwise insert an empty section and
        // key, making a later HasKey true.
        if (!HasKey(section, key))
            return defaultValue;
        // atoi gives 0 for text that does not start with a number, such as "abc" stored through
        // WriteString.
        return std::atoi(sections[fold(section)][fold(key)].c_str());
    }
    std::string GetString(const std::string& section, const std::string& key,
                          const std::string& defaultValue) override
    {
        if (!HasKey(section, key))
            return defaultValue;
        return sections[fold(section)][fold(key)];
    }
    void WriteInt(const std::string& section, const std::string& key, int value) override
    {
        sections[fold(section)][fold(key)] = std::to_string(value);
    }
    void WriteString(const std::string& section, const std::string& key,
                     const std::string& value) override
    {
        sections[fold(section)][fold(key)] = value;
    }
    // Erasing a section that is not there does nothing.
    void DeleteSection(const std::string& section) override { sections.erase(fold(section)); }

    bool HasSection(const std::string& section) const { return sections.count(fold(section)) != 0; }

    // Public, so tests can seed or inspect entries directly; both map levels hold folded names.
    std::map<std::string, std::map<std::string, std::string>> sections;
};
