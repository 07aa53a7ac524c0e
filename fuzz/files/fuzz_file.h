// The readers take file names: each fuzz input is handed to them as an
// in-memory file with a name, and their messages are swallowed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class FuzzFile {
public:
    FuzzFile(const uint8_t* data, std::size_t size);
    ~FuzzFile();
    const char* name() const { return name_.c_str(); }

private:
    int fd_ = -1;
    std::string name_;
};

// Installs a message sink that answers without showing anything.
void silence_messages();
