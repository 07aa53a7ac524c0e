// Pictures of any pattern traced and filled as Object/Convert Image does:
// the first byte gives the width, the bits of the rest the opaque pixels.
// Tracing, bridging holes and cutting ears must neither crash, hang nor
// read outside their loops, whatever touches whatever.
#include "core/kernel/message_sink.h"
#include "core/model/object.h"
#include "editors/detail/mesh/convert_image.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    static const bool quiet = [] {
        set_message_sink([](const MessageRequest&) { return int(ANSWER_YES); });
        return true;
    }();
    (void)quiet;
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
        free_object(object, nullptr);
    }
    return 0;
}
