// The application profile: an INI file of sections holding key=value lines,
// kept at $XDG_CONFIG_HOME/solvane/solvane.ini (~/.config/solvane/ when the
// variable is unset).
//
// Section and key names compare without regard to ASCII case; values are
// plain text. Numbers are written and read the same way in every process
// locale. Reading never fails on content: a line that is neither a section
// header nor a key=value pair is skipped. Lines may end in CR LF or LF; the
// file is written with CR LF, to a temporary file that replaces the old one
// only once it is complete.
//
// Changes stay in memory until save(); the owner saves once when it is done
// writing (the application does so at exit).
#pragma once

#include <string>
#include <string_view>
#include <vector>

class Profile {
public:
    Profile() = default;

    // Binds the profile to `path` and reads it. A missing file gives an empty
    // profile (returns true). A file that exists but cannot be read is
    // reported once; the profile is then left empty and unbound, so that the
    // unread file is never overwritten (returns false).
    bool open(const std::string& path);

    // Replaces the contents with those parsed from `text`.
    void parse(std::string_view text);

    // The contents in file form.
    std::string to_text() const;

    // Writes the contents to the bound file when they changed since it was
    // read or last saved. Failures are reported once and return false; the
    // previous file is then left as it was.
    bool save();

    // Writes the contents to `path` whether changed or not.
    bool save_to(const std::string& path) const;

    const std::string& path() const { return path_; }
    bool is_modified() const { return modified_; }

    // The key's value as a decimal integer; `default_value` when the key is
    // missing or its value is not an integer in range.
    int get_int(std::string_view section, std::string_view key, int default_value) const;

    // The key's value; `default_value` when the key is missing.
    std::string get_string(std::string_view section, std::string_view key,
                           std::string_view default_value = {}) const;

    bool key_exists(std::string_view section, std::string_view key) const;

    // Writing creates the section and the key as needed. Names must be
    // non-empty, free of line breaks and NUL, without surrounding blanks; a
    // key may not contain '=' nor start like a header or a comment, a
    // section may not contain ']'. A value may hold anything but line
    // breaks and NUL. A refused write returns false and changes nothing.
    bool write_int(std::string_view section, std::string_view key, int value);
    bool write_string(std::string_view section, std::string_view key, std::string_view value);

    // Removes the section with all its keys. Returns whether it existed.
    bool delete_section(std::string_view section);

    // Keys of a section in file order, spelled as stored.
    std::vector<std::string> keys(std::string_view section) const;

    // Section names in file order, spelled as stored.
    std::vector<std::string> sections() const;

private:
    struct Entry {
        std::string key;
        std::string value;
    };
    struct Section {
        std::string name;
        std::vector<Entry> entries;
    };

    const Section* find_section(std::string_view name) const;
    Section* find_section(std::string_view name);
    const Entry* find_entry(std::string_view section, std::string_view key) const;

    std::vector<Section> sections_;
    std::string path_;
    bool modified_ = false;
};

// $XDG_CONFIG_HOME/solvane/solvane.ini, or ~/.config/solvane/solvane.ini;
// empty when no home directory can be found.
std::string profile_default_path();

// Reads the key as a number with a fraction, to single precision (the
// precision settings have always had). Leading blanks are skipped and the
// number may be followed by other text. An empty, missing, unparsable or
// non-finite value gives `default_value`.
double profile_get_double(const Profile& profile, std::string_view section, std::string_view key,
                          double default_value);

// Writes the value with six decimals ("1.500000").
bool profile_write_double(Profile& profile, std::string_view section, std::string_view key,
                          double value);

// The six-decimal text of a value, in the C locale whatever the process
// locale is.
std::string format_profile_double(double value);
