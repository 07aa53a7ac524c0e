/*
 * Keeps the first object of each object file so that later loads copy it instead of reading again,
 * and remembers the names that failed to read. Load checks the failed names, then the kept pairs,
 * and reads through the given reader only on a miss; it then appends a fresh copy to the caller's
 * list. With enabled off it reads each time and keeps nothing. Clear, also run by the destructor,
 * frees the kept objects and forgets both lists.
 */
#include "animation/object_file_cache.h"

#include "core/model/object.h"
#include "core/model/object_copy.h"

#include <algorithm>
#include <new>

namespace {

// Reads the file and keeps its first object; the others are freed. Null
// when the file fails or holds no object.
Object* read_first_object(const char* fileName, const ObjectFileReader& read)
{
    List scratch;
    list_new(&scratch);
    if (!read || !read(fileName, &scratch))
        return nullptr;
    // Only the head survives: a file of three objects yields the first, and the other two are
    // freed with the scratch list.
    Node* first = list_rem_head(&scratch);
    free_object_list(&scratch, nullptr);
    return first ? node_object(first) : nullptr;
}

} // namespace

CObjectFileCache::~CObjectFileCache()
{
    Clear();
}

void CObjectFileCache::Clear()
{
    for (auto& entry : kept_)
        free_object(entry.second, nullptr);
    kept_.clear();
    failed_.clear();
}

CObjectFileCache::Result CObjectFileCache::Load(const char* fileName, List* into,
                                                const ObjectFileReader& read)
{
    const std::string name = fileName ? fileName : "";
    if (!enabled) {
        Object* object = read_first_object(name.c_str(), read);
        if (!object)
            return FAILED;
        list_add_tail(into, &object->node);
        return LOADED;
    }
    if (std::find(failed_.begin(), failed_.end(), name) != failed_.end())
        return FAILED_BEFORE;
    auto it = std::find_if(kept_.begin(), kept_.end(),
                           [&name](const auto& entry) { return entry.first == name; });
    const Object* source = nullptr;
    if (it != kept_.end()) {
        source = it->second;
    } else {
        Object* object = read_first_object(name.c_str(), read);
        if (!object) {
            try {
                failed_.push_back(name);
            } catch (const std::bad_alloc&) {
                // Without memory the name is tried again next time.
            }
            return FAILED;
        }
        try {
            kept_.emplace_back(name, object);
        } catch (const std::bad_alloc&) {
            free_object(object, nullptr);
            return FAILED;
        }
        source = object;
    }
    Object* copy = copy_object(source);
    if (!copy)
        return FAILED;
    // The copy leaves with no parent; the kept original stays in kept_ for the next load.
    copy->parent = nullptr;
    list_add_tail(into, &copy->node);
    return LOADED;
}
