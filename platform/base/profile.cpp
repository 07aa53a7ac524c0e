/*
 * Holds an INI profile in memory. open reads the file whole and parse splits it into sections of
 * entries kept in file order. Lookups and writes find names without regard to ASCII case; every
 * write checks its names first and sets modified_. save writes to_text back through the atomic
 * save only while modified_ is set and a path is bound. Free functions read and write numbers with
 * fractions through from_chars and to_chars, which ignore the locale, and locate the default file
 * from XDG_CONFIG_HOME or the home directory.
 */
#include "platform/base/profile.h"

#include "core/kernel/atomic_save.h"
#include "core/kernel/message_sink.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

// Only A to Z are changed, without regard to locale, so other bytes compare exactly.
char ascii_lower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool same_name(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (ascii_lower(a[i]) != ascii_lower(b[i]))
            return false;
    return true;
}

// CR is not a blank here. parse removes a trailing CR before it trims.
bool is_blank(char c)
{
    return c == ' ' || c == '\t';
}

std::string_view trim(std::string_view text)
{
    while (!text.empty() && is_blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && is_blank(text.back()))
        text.remove_suffix(1);
    return text;
}

// The string_view is given length 3 so that the NUL belongs to the search set. A bare literal
// would end at the NUL.
bool has_line_break_or_nul(std::string_view text)
{
    return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

bool is_valid_name(std::string_view name)
{
    // Names with surrounding blanks are refused because parse trims them. " key" would otherwise
    // be read back as "key".
    return !name.empty() && !has_line_break_or_nul(name) && trim(name).size() == name.size();
}

bool is_valid_section(std::string_view name)
{
    // A ']' would end the header early when the file is read again.
    return is_valid_name(name) && name.find(']') == std::string_view::npos;
}

bool is_valid_key(std::string_view key)
{
    // An '=' would split the key, and a leading '[', ';' or '#' would make parse read the line as
    // a header or a comment.
    return is_valid_name(key) && key.find('=') == std::string_view::npos && key[0] != '[' &&
           key[0] != ';' && key[0] != '#';
}

bool is_quoted(std::string_view text)
{
    // The size check keeps a lone '"' from counting as a quoted value, since its first and last
    // character are the same one.
    return text.size() >= 2 && text.front() == '"' && text.back() == '"';
}

// Values lose their surrounding blanks and one pair of surrounding quotes when
// read, so a value that would be changed by that is written inside quotes.
std::string quote_if_needed(std::string_view value)
{
    // Example: the value " a" is written as "\" a\"". parse trims that, removes the quotes and
    // gets " a" back.
    if (trim(value).size() != value.size() || is_quoted(value))
        return "\"" + std::string(value) + "\"";
    return std::string(value);
}

std::string_view unquote(std::string_view value)
{
    if (is_quoted(value))
        return value.substr(1, value.size() - 2);
    return value;
}

// A decimal integer with an optional sign and nothing else but blanks.
bool parse_int(std::string_view text, int* value)
{
    // The leading '+' is removed here because from_chars does not accept it.
    text = trim(text);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty())
        return false;
    long long parsed = 0;
    // Parsing into long long lets the range check catch values beyond int. The whole text must be
    // consumed, so "12abc" fails.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (error != std::errc() || end != text.data() + text.size())
        return false;
    if (parsed < INT32_MIN || parsed > INT32_MAX)
        return false;
    *value = static_cast<int>(parsed);
    return true;
}

std::string error_text(int error)
{
    return std::strerror(error);
}

void report_profile_failure(const char* what, const std::string& path, int error)
{
    // The message reads as what, the path and then the system's text for the error, shown with a
    // warning icon.
    report_message(std::string(what) + " " + path + ": " + error_text(error), {}, ICON_WARNING);
}

// Writes `data` as the whole file through the program's atomic save, making
// the profile's folder first; on failure the old file stays and errno tells
// why.
bool write_file_atomically(const std::string& path, const std::string& data)
{
    // Errors from creating the folder are ignored; the save that follows fails and sets errno
    // instead.
    std::error_code ignored;
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty())
        std::filesystem::create_directories(parent, ignored);
    // save_bytes_atomically signals success with a nonzero result.
    return save_bytes_atomically(path.c_str(), data.data(), data.size()) != 0;
}

// Reads the whole file; false with errno set when it cannot be read.
bool read_file(const std::string& path, std::string* data)
{
    // O_CLOEXEC keeps the descriptor from being inherited by programs this process starts.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    char buffer[65536];
    for (;;) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            // close may change errno, so the read error is saved and restored for the caller.
            int saved_errno = errno;
            ::close(fd);
            errno = saved_errno;
            return false;
        }
        if (got == 0)
            break;
        // Data is appended, so the caller must pass an empty string.
        data->append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return true;
}

} // namespace

bool Profile::open(const std::string& path)
{
    // Clearing path_ first means that after a failed open save() writes nothing, since it returns
    // early on an empty path.
    sections_.clear();
    path_.clear();
    modified_ = false;
    std::string text;
    if (!read_file(path, &text)) {
        if (errno != ENOENT) {
            report_profile_failure("Can't read the settings file", path, errno);
            return false;
        }
        // A missing file yields an empty profile that is still bound to the path.
        text.clear();
    }
    parse(text);
    path_ = path;
    // parse marks the contents as modified, so it is reset here: freshly read contents match the
    // file.
    modified_ = false;
    return true;
}

void Profile::parse(std::string_view text)
{
    sections_.clear();
    // The contents have been replaced, so a later save must write them.
    modified_ = true;
    // Keys that follow a damaged header belong to no known section and are
    // skipped with it, rather than joining the section before.
    Section* current = nullptr;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A last line without a newline takes the rest of the text.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        line = trim(line);
        if (line.empty() || line[0] == ';' || line[0] == '#')
            continue;
        if (line.find('\0') != std::string_view::npos)
            continue;
        if (line[0] == '[') {
            // A header with no ']' or an empty name, such as "[abc" or "[ ]", sets current to
            // null. Text after ']' is ignored, so "[Main] x" names Main.
            std::size_t close = line.find(']');
            std::string_view name = close == std::string_view::npos
                                        ? std::string_view()
                                        : trim(line.substr(1, close - 1));
            if (name.empty()) {
                current = nullptr;
                continue;
            }
            // A repeated header, in any case, adds to the first section, which keeps its first
            // spelling.
            current = find_section(name);
            if (!current) {
                sections_.push_back({std::string(name), {}});
                // The pointer stays valid because current is assigned again after every push_back
                // onto sections_.
                current = &sections_.back();
            }
            continue;
        }
        std::size_t equals = line.find('=');
        if (!current || equals == std::string_view::npos)
            continue;
        // Example: the line "name = \" x \"" gives the key "name" and the value " x ".
        std::string_view key = trim(line.substr(0, equals));
        if (key.empty())
            continue;
        // The first of two equal keys is the one that counts.
        bool known = false;
        for (const Entry& entry : current->entries)
            known = known || same_name(entry.key, key);
        if (!known)
            current->entries.push_back(
                {std::string(key), std::string(unquote(trim(line.substr(equals + 1))))});
    }
}

// Sections are separated by a blank line. A section with no entries is still written as its
// header. An empty profile gives empty text.
std::string Profile::to_text() const
{
    std::string text;
    for (const Section& section : sections_) {
        if (!text.empty())
            text += "\r\n";
        text += "[" + section.name + "]\r\n";
        for (const Entry& entry : section.entries)
            text += entry.key + "=" + quote_if_needed(entry.value) + "\r\n";
    }
    return text;
}

bool Profile::save()
{
    // With nothing to write, or no bound path, save counts as a success.
    if (!modified_ || path_.empty())
        return true;
    if (!save_to(path_))
        return false;
    // The flag is cleared only after a write succeeds, so a failed save can be tried again.
    modified_ = false;
    return true;
}

bool Profile::save_to(const std::string& path) const
{
    if (!write_file_atomically(path, to_text())) {
        report_profile_failure("Can't write the settings file", path, errno);
        return false;
    }
    return true;
}

const Profile::Section* Profile::find_section(std::string_view name) const
{
    // The first match is returned. parse and write_string never create two sections whose names
    // differ only in case.
    for (const Section& section : sections_)
        if (same_name(section.name, name))
            return &section;
    return nullptr;
}

Profile::Section* Profile::find_section(std::string_view name)
{
    // Casting away const is sound here because this overload is only reached through a non-const
    // object.
    return const_cast<Section*>(std::as_const(*this).find_section(name));
}

const Profile::Entry* Profile::find_entry(std::string_view section, std::string_view key) const
{
    const Section* found = find_section(section);
    if (!found)
        return nullptr;
    for (const Entry& entry : found->entries)
        if (same_name(entry.key, key))
            return &entry;
    return nullptr;
}

// Example: "42 " gives 42, while "4.5", an empty value or "3000000000" gives default_value.
int Profile::get_int(std::string_view section, std::string_view key, int default_value) const
{
    const Entry* entry = find_entry(section, key);
    int value = 0;
    if (entry && parse_int(entry->value, &value))
        return value;
    return default_value;
}

std::string Profile::get_string(std::string_view section, std::string_view key,
                                std::string_view default_value) const
{
    const Entry* entry = find_entry(section, key);
    // A key that is present with an empty value returns "", not default_value.
    return entry ? entry->value : std::string(default_value);
}

bool Profile::key_exists(std::string_view section, std::string_view key) const
{
    return find_entry(section, key) != nullptr;
}

bool Profile::write_int(std::string_view section, std::string_view key, int value)
{
    char text[16];
    // Sixteen characters hold "-2147483648". to_chars writes no NUL, so the length comes from
    // result.ptr.
    auto result = std::to_chars(text, text + sizeof text, value);
    return write_string(section, key, std::string_view(text, result.ptr - text));
}

bool Profile::write_string(std::string_view section, std::string_view key, std::string_view value)
{
    // Every check runs before the section is created, so a refused write leaves the profile
    // untouched.
    if (!is_valid_section(section) || !is_valid_key(key) || has_line_break_or_nul(value))
        return false;
    Section* found = find_section(section);
    if (!found) {
        sections_.push_back({std::string(section), {}});
        found = &sections_.back();
    }
    // modified_ is set even when the new value equals the old one.
    modified_ = true;
    for (Entry& entry : found->entries) {
        if (same_name(entry.key, key)) {
            // The key keeps the spelling it was stored with; only the value is replaced.
            entry.value = value;
            return true;
        }
    }
    found->entries.push_back({std::string(key), std::string(value)});
    return true;
}

bool Profile::delete_section(std::string_view section)
{
    // Only the first match is erased. Names are unique without regard to case, so it is the only
    // one.
    for (auto it = sections_.begin(); it != sections_.end(); ++it) {
        if (same_name(it->name, section)) {
            sections_.erase(it);
            modified_ = true;
            return true;
        }
    }
    return false;
}

std::vector<std::string> Profile::keys(std::string_view section) const
{
    std::vector<std::string> names;
    if (const Section* found = find_section(section))
        for (const Entry& entry : found->entries)
            names.push_back(entry.key);
    return names;
}

std::vector<std::string> Profile::sections() const
{
    std::vector<std::string> names;
    for (const Section& section : sections_)
        names.push_back(section.name);
    return names;
}

std::string profile_default_path()
{
    std::string base;
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // Relative values of the variable are to be ignored.
    if (config && config[0] == '/') {
        base = config;
    } else {
        const char* home = std::getenv("HOME");
        // An unset or empty HOME falls back to the password database entry for the current user.
        if (!home || !*home) {
            const passwd* entry = getpwuid(getuid());
            home = entry ? entry->pw_dir : nullptr;
        }
        if (!home || !*home)
            return {};
        base = std::string(home) + "/.config";
    }
    return base + "/solvane/solvane.ini";
}

double profile_get_double(const Profile& profile, std::string_view section, std::string_view key,
                          double default_value)
{
    // A missing key gives "", which falls through to default_value.
    std::string text = profile.get_string(section, key);
    std::string_view rest = text;
    while (!rest.empty() && (is_blank(rest.front()) || rest.front() == '\n' ||
                             rest.front() == '\r' || rest.front() == '\v' || rest.front() == '\f'))
        rest.remove_prefix(1);
    bool negative = false;
    // The sign is taken here because from_chars rejects '+'. A second sign, as in "+-1", gives
    // default_value.
    if (!rest.empty() && (rest.front() == '+' || rest.front() == '-')) {
        negative = rest.front() == '-';
        rest.remove_prefix(1);
    }
    if (rest.empty() || rest.front() == '+' || rest.front() == '-')
        return default_value;
    float value = 0.0f;
    // Parsed to float. Parsing stops at the first character that is not part of the number, so
    // "1.5abc" gives 1.5. "inf" and "nan" are refused by isfinite, and "1e40", which is out of
    // float range, returns an error.
    auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
    if (error != std::errc() || !std::isfinite(value))
        return default_value;
    (void)end;
    // The value is widened after the sign is applied, so "0.1" comes back as 0.100000001490116…
    return negative ? -static_cast<double>(value) : static_cast<double>(value);
}

std::string format_profile_double(double value)
{
    // Room for the largest double in fixed notation.
    char text[400];
    // Example: 1.5 gives "1.500000" and -0.0000004 gives "-0.000000". 400 bytes hold the sign, the
    // 309 integer digits of the largest double, the point and six decimals.
    auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 6);
    if (result.ec != std::errc())
        return "0.000000";
    return std::string(text, result.ptr);
}

bool profile_write_double(Profile& profile, std::string_view section, std::string_view key,
                          double value)
{
    // The fixed text never contains a line break or NUL, so only the section and key names can
    // make this write fail.
    return profile.write_string(section, key, format_profile_double(value));
}
