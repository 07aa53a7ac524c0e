// What the toolbar layouts need of the application profile: integers and
// strings by section and key, a test for a key, and deleting a section.
// The program hands in the profile store; tests hand in a map.
#pragma once

#include <string>

class ProfileAccess {
public:
    virtual ~ProfileAccess() = default;
    virtual bool HasKey(const std::string& section, const std::string& key) = 0;
    virtual int GetInt(const std::string& section, const std::string& key, int defaultValue) = 0;
    virtual std::string GetString(const std::string& section, const std::string& key,
                                  const std::string& defaultValue) = 0;
    virtual void WriteInt(const std::string& section, const std::string& key, int value) = 0;
    virtual void WriteString(const std::string& section, const std::string& key,
                             const std::string& value) = 0;
    virtual void DeleteSection(const std::string& section) = 0;
};
