// Saving that never destroys the previous file: the new content is written to
// a temporary file beside the target, flushed to disk and renamed over the
// target only when it is complete. A failed or abandoned save removes the
// temporary file and leaves the old one exactly as it was. Every writer of the
// program (objects, projects, DXF, pictures, settings) saves through it.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

class AtomicSave {
public:
    AtomicSave() = default;
    ~AtomicSave() { abort(); }
    AtomicSave(const AtomicSave&) = delete;
    AtomicSave& operator=(const AtomicSave&) = delete;

    // Creates the temporary file in the target's folder, exclusively and
    // under a name no other save uses, and returns its stream (binary, write
    // and read). A symbolic link is followed: the file it names is the one
    // replaced, and the link stays. Returns null when the target cannot be
    // created, with errno telling why: a target or folder that is read-only
    // gives EACCES (or EROFS), and nothing is changed.
    FILE* open(const char* target);

    // Flushes the stream to disk, closes it and renames the file over the
    // target, which keeps the permissions (and, where allowed, the owner) of
    // the file it replaces. Returns 1, or 0 after removing the temporary file
    // (errno tells why).
    int commit();

    // Closes and removes the temporary file, if any; the target is untouched.
    void abort();

    FILE* stream() const { return stream_; }

    // The temporary file while the save is open, for writers whose library
    // opens files by name; what they write there is what commit() renames.
    const std::string& temporary_name() const { return temporary_; }

private:
    FILE* stream_ = nullptr;
    std::string target_;
    std::string temporary_;
};

// Saves `size` bytes as the whole content of `target` through an AtomicSave.
// Returns 1, or 0 with errno set and the previous file left as it was.
int save_bytes_atomically(const char* target, const void* bytes, std::size_t size);

// Whether a save could replace or create `target` (after following its
// symbolic links): the folder must be writable, and an existing target a
// regular file writable by the user. Root may write anything, so a file or
// folder without any write permission bit counts as read-only for every user
// alike: a file marked read-only is never overwritten, and tests that run as
// root see the same refusals as a user. Returns 0 with errno set when not.
int save_target_writable(const char* target);
