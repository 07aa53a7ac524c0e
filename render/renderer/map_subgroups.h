// Brush and texture entries as the renderer sees them: which are disabled,
// which pass to children, and the subgroup a map is limited to. Before a
// frame's maps are built, PrepareMapSubgroups gives every subgroup name that
// maps or particles use a 1-based number and writes that number in place of
// the name, in the map entries and in the subgroups they use; from then on a
// map and its subgroup are matched by that number only, and each kept
// subgroup holds a bit set of its faces instead of a face list.
#pragma once

#include <cstdint>

struct MapEntry;
struct Object;
struct Subgroup;

// Texture flags.
constexpr uint16_t TEXTURE_APPLY_TO_CHILDREN = 0x0001;
constexpr uint16_t TEXTURE_MODULE_MODE = 0x0002;
constexpr uint16_t TEXTURE_DISABLED = 0x0004;
// Brush flags.
constexpr uint16_t BRUSH_APPLY_TO_CHILDREN = 0x0004;
constexpr uint16_t BRUSH_USE_GENLOCK = 0x0040;
constexpr uint16_t BRUSH_DISABLED = 0x0080;
// Stored usage of a stencil brush.
constexpr uint16_t BRUSH_USAGE_STENCIL = 13;

// Low four bits of a particle word: the particle shape kind.
constexpr uint16_t PARTICLE_KIND_MASK = 0x000f;

// Switched off, or mixed in at 0 or less.
bool map_disabled(const MapEntry* entry);
// Applies to the descendants of its object too: a texture with bit 0 set and
// bit 1 clear, a brush with bit 2 set.
bool map_inherited(const MapEntry* entry);
const char* map_tacking_state(const MapEntry* entry);
// The entry's subgroup name field.
char* map_subgroup_field(MapEntry* entry);

// After PrepareMapSubgroups: the number of the subgroup the entry is limited
// to, 0 for the whole object; and the number a kept subgroup holds.
uint16_t map_subgroup_index(const MapEntry* entry);
uint16_t subgroup_index(const Subgroup* subgroup);
// The object's subgroup of that number, or null (also for 0).
Subgroup* find_subgroup_by_index(const Object* object, uint16_t index);
// Whether face f is in the subgroup's face bit set.
bool subgroup_has_face(const Subgroup* subgroup, int face);

// Whether an entry of owner (object itself or an ancestor) acts on object:
// inherited when the owner is an ancestor, and on a subgroup that the object
// has when it is limited to one.
bool map_applies(const Object* object, const Object* owner, const MapEntry* entry);
