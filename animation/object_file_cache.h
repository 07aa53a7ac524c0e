// The object files an evaluator has read: the first object of each file,
// kept so that every later frame gets a copy instead of reading the disk
// again, and the names of files that could not be read, so that a render
// tells of each once and not at every frame.
#pragma once

#include "core/kernel/list.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

struct Object;

// Reads every object of a file to the tail of a list; 1, or 0 with the list
// untouched (the reader has told the user as it sees fit).
using ObjectFileReader = std::function<int(const char* fileName, List* into)>;

class CObjectFileCache {
public:
    CObjectFileCache() = default;
    ~CObjectFileCache();
    CObjectFileCache(const CObjectFileCache&) = delete;
    CObjectFileCache& operator=(const CObjectFileCache&) = delete;

    enum Result { LOADED, FAILED, FAILED_BEFORE };

    // Appends one object of the file (a copy of its first object) to `into`.
    // A file that cannot be read, or holds no object, fails; with caching a
    // failed name fails again without reading (FAILED_BEFORE) until Clear.
    Result Load(const char* fileName, List* into, const ObjectFileReader& read);

    // Forgets every kept object and failed name.
    void Clear();

    int KeptFiles() const { return int(kept_.size()); }

    // Off: every load reads the file and nothing is kept.
    bool enabled = true;

private:
    std::vector<std::pair<std::string, Object*>> kept_; // owned objects
    std::vector<std::string> failed_;
};
