// Saving that never destroys the previous file: the new content is written to
// a temporary file beside the target, flushed to disk and renamed over the
// target only when it is complete. A failed or abandoned save removes the
// temporary file and leaves the old one exactly as it was.
#pragma once

#include <cstdio>
#include <string>

class AtomicSave {
public:
    AtomicSave() = default;
    ~AtomicSave() { abort(); }
    AtomicSave(const AtomicSave&) = delete;
    AtomicSave& operator=(const AtomicSave&) = delete;

    // Creates the temporary file in the target's folder and returns its stream
    // (binary, write and read), or null when it cannot be created.
    FILE* open(const char* target);

    // Flushes and closes the stream and renames the file over the target,
    // keeping the permissions of a target that already exists. Returns 1, or 0
    // after removing the temporary file.
    int commit();

    // Closes and removes the temporary file, if any; the target is untouched.
    void abort();

    FILE* stream() const { return stream_; }

private:
    FILE* stream_ = nullptr;
    std::string target_;
    std::string temporary_;
};
