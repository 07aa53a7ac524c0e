/*
 * Resets or removes the kinds of data that a StripDataChoice selects on one object, leaving its
 * points, edges and faces in place. strip_object_data calls one helper per chosen kind in a fixed
 * order. It ends by clearing the 0x40 and 0x80 bits from every edge mark. A null object does
 * nothing.
 */
#include "geometry/mesh/strip_object.h"

#include "core/kernel/strings.h"
#include "core/model/object.h"
#include "core/model/object_attachments.h"
#include "core/model/state.h"

#include <cstring>

namespace {

constexpr uint8_t EDGE_QUICK = 0x40;
constexpr uint8_t EDGE_SHARP = 0x80;
constexpr float PARTICLE_SIZE_DEFAULT = 10.0f;

// Sets bytes 1 to 3 and leaves byte 0 as it was.
void set_rgb(uint8_t colour[4], uint8_t value)
{
    colour[1] = colour[2] = colour[3] = value;
}

void reset_attributes(Object* o)
{
    set_rgb(o->color, 255);
    set_rgb(o->reflect, 0);
    set_rgb(o->filter, 0);
    set_rgb(o->specular, 0);
    // The sixth property byte is kept; the seventh is 1 on a fresh object.
    const uint8_t sixth = o->properties[5];
    std::memset(o->properties, 0, sizeof o->properties);
    o->properties[5] = sixth;
    o->properties[6] = 1;
    o->lamp = 0;
    o->intensity = Vector{255.0f, 255.0f, 255.0f};
    o->fog_length = 0;
    // The face arrays hold three bytes per face. Colours go to 255 and reflects and filters to 0,
    // each only when its array exists.
    const std::size_t bytes = std::size_t(o->face_count) * 3;
    if (o->face_colors)
        std::memset(o->face_colors, 255, bytes);
    if (o->face_reflects)
        std::memset(o->face_reflects, 0, bytes);
    if (o->face_filters)
        std::memset(o->face_filters, 0, bytes);
}

// Brushes have a non-zero kind, textures zero.
void free_maps_of_kind(Object* o, bool brushes)
{
    // The map list ends at a node whose next is null. next is saved first because a removed entry
    // is freed.
    Node* n = o->maps.head;
    while (n->next) {
        Node* next = n->next;
        auto* entry = reinterpret_cast<MapEntry*>(n);
        if ((entry->kind != 0) == brushes) {
            list_remove(n);
            free_map(entry);
        }
        n = next;
    }
}

void reset_particles(Object* o)
{
    o->particle_kind = 0;
    o->particle_option = 0;
    o->particle_size = PARTICLE_SIZE_DEFAULT;
    str_free(o->particle_file);
    o->particle_file = nullptr;
    // Each subgroup's particle words go to 0 and its value to the default size, matching the reset
    // of the object's own particle fields.
    for (Node* n = o->subgroups.head; n->next; n = n->next) {
        auto* s = reinterpret_cast<Subgroup*>(n);
        s->words[0] = s->words[1] = 0;
        s->value = PARTICLE_SIZE_DEFAULT;
        str_free(s->text);
        s->text = nullptr;
    }
}

} // namespace

void strip_object_data(const StripDataChoice& choice, Object* object)
{
    if (!object)
        return;
    if (choice.attributes)
        reset_attributes(object);
    if (choice.brushes)
        free_maps_of_kind(object, true);
    if (choice.textures)
        free_maps_of_kind(object, false);
    // Particles before subgroups, whose particle strings go with them.
    if (choice.particles)
        reset_particles(object);
    if (choice.subgroups)
        free_subgroups(object);
    if (choice.forms)
        free_forms_data(object);
    if (choice.states)
        free_states(object);
    if (choice.bones) {
        std::memset(object->bone_subgroup1, 0, sizeof object->bone_subgroup1);
        std::memset(object->bone_subgroup2, 0, sizeof object->bone_subgroup2);
    }
    // Both edge choices clear their bits in one pass; for example, with both set, a mark of 0xc5
    // becomes 0x05.
    uint8_t edgeBits = 0;
    if (choice.quickEdges)
        edgeBits |= EDGE_QUICK;
    if (choice.sharpEdges)
        edgeBits |= EDGE_SHARP;
    if (edgeBits && object->edge_marks)
        for (int e = 0; e < object->edge_count; e++)
            object->edge_marks[e] &= uint8_t(~edgeBits);
}
