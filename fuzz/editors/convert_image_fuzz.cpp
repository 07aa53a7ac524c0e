// Pictures of any pattern traced and filled as Object/Convert Image does:
// the first byte gives the width, the bits of the rest the opaque pixels.
// Tracing, bridging holes and cutting ears must neither crash, hang nor
// read outside their loops, whatever touches whatever. The object made is
// written as an object file and must read back with the same elements.
#include "core/files/object_file.h"
#include "core/kernel/message_sink.h"
#include "core/model/object.h"
#include "geometry/mesh/convert_image.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

void write_and_read_back(Object* object, const std::string& saved)
{
    void* window = reinterpret_cast<void*>(1);
    if (!save_object_file(saved.c_str(), object, window, 0))
        __builtin_trap(); // a converted picture is always a valid object
    List again;
    list_new(&again);
    if (!load_object_file(saved.c_str(), &again, window, 0))
        __builtin_trap();
    const Object* read = first_object(&again);
    if (!read || read->point_count != object->point_count ||
        read->edge_count != object->edge_count || read->face_count != object->face_count)
        __builtin_trap();
    free_object_list(&again, nullptr);
    std::remove(saved.c_str());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    static const bool quiet = [] {
        set_message_sink([](const MessageRequest&) { return int(ANSWER_YES); });
        return true;
    }();
    (void)quiet;
    static const std::string saved = "/dev/shm/solvane-fuzz-" + std::to_string(getpid()) + ".qob";
    ImageMask mask;
    mask.width = 1 + data[0] % 48;
    const size_t bits = (size - 1) * 8;
    mask.height = int(bits / size_t(mask.width));
    if (mask.height < 1)
        return 0;
    if (mask.height > 48)
        mask.height = 48;
    for (int i = 0; i < mask.width * mask.height; ++i)
        mask.cells.push_back((data[1 + i / 8] >> (i % 8)) & 1);
    for (bool faces : {false, true}) {
        Object* object = convert_image_mask(mask, faces, [] { return true; });
        if (object)
            write_and_read_back(object, saved);
        free_object(object, nullptr);
    }
    return 0;
}
