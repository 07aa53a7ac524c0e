/*
 * Copies one object's surface attributes onto another in two phases. First come all the
 * allocations (the particle file name, the copy of the map list and a blob record if one is
 * needed), and each failure releases whatever was taken before it. Then come the field copies,
 * which cannot fail. The face colour lists, the map list and the blob record are rewritten only in
 * the second phase, so a 0 return leaves the destination untouched.
 */
#include "geometry/mesh/attribute_copy.h"

#include "core/kernel/memory.h"
#include "core/kernel/strings.h"
#include "core/model/object.h"
#include "core/model/object_attachments.h"

#include <cstring>

namespace {

// Apply to Children of a brush entry and of a texture entry.
constexpr uint16_t BRUSH_TO_CHILDREN = 0x0004;
constexpr uint16_t TEXTURE_TO_CHILDREN = 0x0001;

// Each face holds three bytes, which are taken from bytes 1 to 3 of the four-byte colour; the
// first byte is left out. A null list is skipped.
void fill_faces(uint8_t* list, int faces, const uint8_t colour[4])
{
    for (int f = 0; list && f < faces; ++f)
        std::memcpy(list + 3 * f, colour + 1, 3);
}

} // namespace

int copy_attributes(Object* destination, const Object* source)
{
    // Null or identical arguments count as success, and nothing is done.
    if (!destination || !source || destination == source)
        return 1;
    // Everything that allocates first, so that a failure changes nothing.
    char* particleFile = nullptr;
    if (source->particle_file && !(particleFile = str_dup(source->particle_file)))
        return 0;
    List maps;
    list_new(&maps);
    if (!copy_map_list(&maps, &source->maps)) {
        str_free(particleFile);
        return 0;
    }
    BlobAttributes* blob = destination->blob;
    // An existing destination record is reused. A new one is allocated without clearing, because
    // it is overwritten in full from the source record further down.
    if (source->blob && !blob) {
        blob = static_cast<BlobAttributes*>(mem_alloc(sizeof(BlobAttributes), 0));
        if (!blob) {
            str_free(particleFile);
            free_map_list(&maps);
            return 0;
        }
    }

    destination->intensity = source->intensity;
    destination->lamp = source->lamp;
    std::memcpy(destination->color, source->color, 4);
    std::memcpy(destination->reflect, source->reflect, 4);
    std::memcpy(destination->filter, source->filter, 4);
    std::memcpy(destination->specular, source->specular, 4);
    for (int i = 0; i < 8; ++i)
        if (i != 5)
            destination->properties[i] = source->properties[i];
    destination->fog_length = source->fog_length;
    destination->particle_kind = source->particle_kind;
    destination->particle_option = source->particle_option;
    destination->particle_size = source->particle_size;
    // The old name is freed only when there is a new name to replace it; a source without a name
    // leaves the destination's name as it was.
    if (particleFile) {
        str_free(destination->particle_file);
        destination->particle_file = particleFile;
    }

    fill_faces(destination->face_colors, destination->face_count, source->color);
    fill_faces(destination->face_reflects, destination->face_count, source->reflect);
    fill_faces(destination->face_filters, destination->face_count, source->filter);

    free_map_list(&destination->maps);
    // The copies move node by node onto the destination's emptied list. An entry with a nonzero
    // kind is a brush and the others are textures; each one loses its own Apply to Children bit.
    while (Node* n = list_rem_head(&maps)) {
        auto* entry = reinterpret_cast<MapEntry*>(n);
        if (entry->kind)
            entry->brush.flags &= uint16_t(~BRUSH_TO_CHILDREN);
        else
            entry->texture.flags &= uint16_t(~TEXTURE_TO_CHILDREN);
        list_add_tail(&destination->maps, n);
    }

    if (source->blob) {
        *blob = *source->blob;
        destination->blob = blob;
    }
    return 1;
}
