// DXF files of any content: the reader must refuse what it cannot read
// without crashing, hanging or leaking, under every grouping option. What it
// reads is written again in both forms and read back.
#include "core/files/dxf_reader.h"
#include "core/files/dxf_writer.h"
#include "core/model/object.h"
#include "fuzz/files/fuzz_file.h"

#include <cstdio>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool silenced = (silence_messages(), true);
    static const std::string saved = "/dev/shm/solvane-fuzz-" + std::to_string(getpid()) + ".dxf";
    (void)silenced;
    FuzzFile file(data, size);
    // The first byte picks the options, so that every grouping is reached.
    const uint8_t pick = size ? data[0] : 0;
    DxfLoadOptions options;
    options.object_mode = pick & 3;
    options.new_entity_object = pick & 4;
    options.new_layer_object = pick & 8;
    options.new_color_object = pick & 16;
    options.ignore_2d = pick & 32;
    options.ignore_3d = pick & 64;
    List objects;
    list_new(&objects);
    if (read_dxf(file.name(), &objects, options)) {
        Object* first = node_object(objects.head);
        for (int type = 0; type < 2; type++) {
            DxfSaveOptions save;
            save.file_type = type;
            if (!write_dxf(saved.c_str(), first, save))
                continue;
            List again;
            list_new(&again);
            DxfLoadOptions plain;
            plain.ignore_2d = false;
            read_dxf(saved.c_str(), &again, plain);
            free_object_list(&again, nullptr);
            std::remove(saved.c_str());
        }
    }
    free_object_list(&objects, nullptr);
    return 0;
}
