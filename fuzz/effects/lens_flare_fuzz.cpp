// Lens flare settings of any content over a small frame: the fields and the
// flags byte of an effect entry, the version, the camera's lens values, the
// pixel aspect and two lights come from the input. Every frame must end
// within the calls its elements can take, and nothing may be read or written
// outside the fields and the frame.
#include "core/model/object.h"
#include "modules/effects/lens_flare/flare_effect.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Reads the input front to back; past its end everything is 0.
struct Input {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    template <typename T> T take()
    {
        T value{};
        if (at + sizeof(T) <= size)
            std::memcpy(&value, data + at, sizeof(T));
        at += sizeof(T);
        return value;
    }
    Vector vector() { return Vector{take<float>(), take<float>(), take<float>()}; }
};

Object* add_object(List* list, const char* name)
{
    Object* o = new_named_object(name);
    if (o)
        list_add_tail(list, &o->node);
    return o;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Input in{data, size};
    const bool star = in.take<uint8_t>() & 1;
    const FlareVariant& variant = star ? STARGLARE_VARIANT : SUNGLARE_VARIANT;
    // Exactly the version's fields, so that any read past them is seen.
    std::vector<int32_t> fields(variant.field_count);
    for (int32_t& field : fields)
        field = in.take<int32_t>();
    const uint8_t flags = in.take<uint8_t>();

    List objects;
    list_new(&objects);
    Object* camera = add_object(&objects, "CAMERA");
    if (!camera)
        return 0;
    camera->size = in.vector();
    for (int i = 0; i < 2; ++i) {
        Object* light = add_object(&objects, "LIGHT");
        if (!light)
            break;
        light->lamp = in.take<uint16_t>();
        light->frame.origin = in.vector();
        light->size = in.vector();
        light->intensity = in.vector();
    }

    FxGlobals globals{};
    globals.width = 1 + in.take<uint8_t>() % 40;
    globals.height = 1 + in.take<uint8_t>() % 30;
    globals.aspect_x = in.take<int8_t>();
    globals.aspect_y = in.take<int8_t>();
    const int stride = (globals.width * 3 + 3) & ~3;
    std::vector<uint8_t> pixels(size_t(stride) * globals.height);
    globals.pixels = pixels.data();
    globals.scene = &objects;

    if (flare_init(variant, nullptr, &globals, fields.data(), flags)) {
        // Each light takes a call, and each of its elements (halo, star and
        // at most 100 discs of each kind) at most one call per row and one to
        // start.
        const long elements = 2L + 2L * 100;
        const long limit = 2L * (1 + elements * (globals.height + 1)) + 1;
        long calls = 0;
        while (flare_render_frame(&globals))
            if (++calls > limit)
                std::abort(); // the frame would never end
        flare_free(&globals);
    }
    free_object_list(&objects, nullptr);
    return 0;
}
