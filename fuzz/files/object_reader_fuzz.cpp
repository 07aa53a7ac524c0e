// Object files of any content: the reader must refuse what it cannot read
// without crashing, hanging or leaking, in both of its modes; what it reads
// must survive the value range check.
#include "core/object.h"
#include "core/object_file.h"
#include "core/range_check.h"
#include "fuzz/files/fuzz_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool silenced = (silence_messages(), true);
    (void)silenced;
    FuzzFile file(data, size);
    void* window = reinterpret_cast<void*>(1);
    for (int shape_only = 0; shape_only < 2; ++shape_only) {
        List objects;
        list_new(&objects);
        if (load_object_file(file.name(), &objects, window, shape_only))
            for (Node* node = objects.head; node->next; node = node->next)
                check_tree_values(node_object(node), window);
        free_object_list(&objects);
    }
    return 0;
}
