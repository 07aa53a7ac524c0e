// Particle or shredder with fields, flags and frames of any content, over a
// small mesh (and a child) whose edges, faces and subgroups may name
// elements it does not have. Every call must end and touch nothing outside
// the object's arrays.
#include "core/kernel/memory.h"
#include "core/model/object.h"
#include "core/model/object_attachments.h"
#include "core/model/state_store.h"
#include "modules/effects/particle/particle_effect.h"
#include "modules/effects/shredder/shredder_effect.h"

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
};

void* fuzz_alloc(uint32_t size, int32_t clear)
{
    return mem_alloc(size, clear ? MEMF_CLEAR : 0);
}

void fuzz_free(void* memory, uint32_t size)
{
    mem_free(memory, size);
}

void fuzz_report(const FxServices*, const char*) {}

// A mesh of up to 12 points, 18 edges and 10 faces; one index in eight may
// point past the arrays.
Object* read_mesh(Input& in)
{
    const int points = 3 + in.take<uint8_t>() % 10;
    const int edges = 3 + in.take<uint8_t>() % 16;
    const int faces = in.take<uint8_t>() % 11;
    Object* object = new_object_geometry(points, edges, faces);
    if (!object)
        return nullptr;
    const auto index = [&in](int count) {
        const uint8_t byte = in.take<uint8_t>();
        return uint16_t(byte % 8 == 7 ? count + byte : byte % count);
    };
    for (int i = 0; i < points; ++i)
        object->points[i] = {float(in.take<int8_t>()), float(in.take<int8_t>()),
                             float(in.take<int8_t>())};
    for (int i = 0; i < edges; ++i)
        object->edges[i] = {{index(points), index(points)}};
    for (int i = 0; i < faces; ++i)
        object->faces[i] = {{index(edges), index(edges), index(edges)}};
    if (faces && in.take<uint8_t>() & 1) {
        Subgroup* subgroup = new_subgroup("G");
        const int count = in.take<uint8_t>() % 6;
        subgroup->faces = static_cast<uint16_t*>(mem_alloc(2 * count + 2, 0));
        subgroup->face_count = uint16_t(count);
        for (int i = 0; i < count; ++i)
            subgroup->faces[i] = index(faces);
        list_add_tail(&object->subgroups, &subgroup->node);
    }
    if (in.take<uint8_t>() & 1)
        state_store(object, object, "S", 0x02 | 0x2000, false);
    return object;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Input in{data, size};
    const bool shred = in.take<uint8_t>() & 1;
    std::vector<int32_t> fields(shred ? 24 : 26);
    for (int32_t& field : fields)
        field = in.take<int32_t>();
    // The subgroup names name the fuzzed subgroup now and then.
    const int name_field = shred ? 1 : 21;
    if (in.take<uint8_t>() & 1) {
        std::memset(&fields[name_field], 0, 20);
        fields[name_field] = 'G';
    }
    const uint8_t flags = in.take<uint8_t>();
    const uint16_t start = in.take<uint16_t>() % 200, end = in.take<uint16_t>() % 200;
    const uint16_t frame = in.take<uint16_t>() % 220, sub = in.take<uint8_t>();

    Object* root = read_mesh(in);
    if (!root)
        return 0;
    root->frame.origin = {float(in.take<int8_t>()), float(in.take<int8_t>()), 0};
    if (Object* child = read_mesh(in)) {
        list_add_tail(&root->children, &child->node);
        child->parent = root;
    }
    FxServices services{};
    services.alloc = fuzz_alloc;
    services.free = fuzz_free;
    services.report = fuzz_report;
    if (shred)
        shredder::fx_apply(&services, root, fields.data(), flags, start, end, frame, sub);
    else
        particle::fx_apply(&services, root, fields.data(), flags, start, end, frame, sub);
    free_object(root, nullptr);
    return 0;
}
