// A shared library opened by path: texture and effect modules, and any other
// library the program loads by name at run time. Symbols are resolved at once
// (a library with a missing dependency fails to open instead of failing
// later) and kept local, so two modules may export the same name.
//
// Failures are returned, not reported: the caller knows what the library was
// for and tells the user in its own words, adding error() when useful.
#pragma once

#include <string>

class SharedLibrary {
public:
    SharedLibrary() = default;
    ~SharedLibrary() { free(); }
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;
    SharedLibrary(SharedLibrary&& other) noexcept;
    SharedLibrary& operator=(SharedLibrary&& other) noexcept;

    // Opens the library at `path` (freeing one opened before). Returns false
    // and sets error() when it cannot be opened.
    bool load(const std::string& path);

    // The address of the exported symbol `name`, or null with error() set.
    void* symbol(const char* name);

    // Closes the library; its symbols must not be used any more.
    void free();

    // Keeps the library mapped until the program ends, even after free():
    // for a library whose objects (widgets, callbacks) may outlive its use.
    bool keep_mapped();

    bool is_loaded() const { return handle_ != nullptr; }
    const std::string& path() const { return path_; }

    // Text of the last failure (empty after a success).
    const std::string& error() const { return error_; }

private:
    void* handle_ = nullptr;
    std::string path_;
    std::string error_;
};
