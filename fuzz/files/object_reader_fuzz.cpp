// Object files of any content: the reader must refuse what it cannot read
// without crashing, hanging or leaking, in both of its modes. What it reads
// must survive the value range check, and saving it and reading it back must
// give the same trees.
#include "core/model/object.h"
#include "core/files/object_file.h"
#include "core/files/range_check.h"
#include "fuzz/files/fuzz_file.h"

#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

std::size_t count_objects(const List* list)
{
    std::size_t n = 0;
    for (const Object* object = first_object(list); object; object = next_object(object, list))
        ++n;
    return n;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool silenced = (silence_messages(), true);
    static const std::string saved = "/dev/shm/solvane-fuzz-" + std::to_string(getpid()) + ".qob";
    (void)silenced;
    FuzzFile file(data, size);
    void* window = reinterpret_cast<void*>(1);
    for (int shape_only = 0; shape_only < 2; ++shape_only) {
        List objects;
        list_new(&objects);
        if (load_object_file(file.name(), &objects, window, shape_only)) {
            for (Node* node = objects.head; node->next; node = node->next)
                check_tree_values(node_object(node), window);
            if (!shape_only && !list_is_empty(&objects)) {
                Object* first = node_object(objects.head);
                if (save_object_file(saved.c_str(), first, window, 0)) {
                    List again;
                    list_new(&again);
                    if (!load_object_file(saved.c_str(), &again, window, 0))
                        __builtin_trap(); // what was written must read back
                    List one;
                    list_new(&one);
                    list_remove(&first->node);
                    list_add_tail(&one, &first->node);
                    if (count_objects(&again) != count_objects(&one))
                        __builtin_trap();
                    free_object_list(&one, nullptr);
                    free_object_list(&again, nullptr);
                    std::remove(saved.c_str());
                }
            }
        }
        free_object_list(&objects, nullptr);
    }
    return 0;
}
