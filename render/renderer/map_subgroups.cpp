// Map entry rules and the subgroup numbering of a render.
#include "render/renderer/map_subgroups.h"

#include "core/model/object.h"

#include <cstring>

bool map_disabled(const MapEntry* entry)
{
    // A nonzero kind reads the brush fields, zero the texture fields. Writing the mix test as
    // not-greater-than-zero also counts a NaN mix as disabled.
    if (entry->kind)
        return (entry->brush.flags & BRUSH_DISABLED) || !(entry->brush.mix > 0.0f);
    return (entry->texture.flags & TEXTURE_DISABLED) || !(entry->texture.mix > 0.0f);
}

bool map_inherited(const MapEntry* entry)
{
    if (entry->kind)
        return (entry->brush.flags & BRUSH_APPLY_TO_CHILDREN) != 0;
    // A texture in module mode never passes to children, even when its apply-to-children bit is
    // set.
    return (entry->texture.flags & TEXTURE_APPLY_TO_CHILDREN) &&
           !(entry->texture.flags & TEXTURE_MODULE_MODE);
}

const char* map_tacking_state(const MapEntry* entry)
{
    return entry->kind ? entry->brush.tacking_state : entry->texture.tacking_state;
}

char* map_subgroup_field(MapEntry* entry)
{
    return entry->kind ? entry->brush.subgroup : entry->texture.subgroup;
}

uint16_t map_subgroup_index(const MapEntry* entry)
{
    uint16_t index;
    // The number sits in the first two bytes of the name field; memcpy reads it whatever the
    // field's alignment.
    std::memcpy(&index, entry->kind ? entry->brush.subgroup : entry->texture.subgroup,
                sizeof index);
    return index;
}

uint16_t subgroup_index(const Subgroup* subgroup)
{
    uint16_t index;
    std::memcpy(&index, subgroup->name, sizeof index);
    return index;
}

Subgroup* find_subgroup_by_index(const Object* object, uint16_t index)
{
    if (index == 0)
        return nullptr;
    // The walk stops at the node whose next is null, so that last node is never read as a
    // subgroup.
    for (Node* n = object->subgroups.head; n->next; n = n->next) {
        auto* subgroup = reinterpret_cast<Subgroup*>(n);
        if (subgroup_index(subgroup) == index)
            return subgroup;
    }
    return nullptr;
}

bool subgroup_has_face(const Subgroup* subgroup, int face)
{
    // The bound is checked in units of 16 faces: with face_count 2, faces 0 to 31 pass. Face 19
    // then reads byte 2, bit 3.
    if (face < 0 || face / 16 >= subgroup->face_count || !subgroup->faces)
        return false;
    const auto* bytes = reinterpret_cast<const uint8_t*>(subgroup->faces);
    return (bytes[face / 8] >> (face % 8)) & 1;
}

bool map_applies(const Object* object, const Object* owner, const MapEntry* entry)
{
    // An entry owned by an ancestor counts only when it is inherited.
    if (owner != object && !map_inherited(entry))
        return false;
    uint16_t index = map_subgroup_index(entry);
    // Index 0 limits nothing; any other number must name a subgroup the object has.
    return index == 0 || find_subgroup_by_index(object, index) != nullptr;
}
