/*
 * Turns brush and texture map entries into the flat EntryValues record the entry pages edit and
 * writes that record back, builds new entries, fits brush axes to an object's bounds, and runs
 * index-based operations on the sheet's list of entries. A kind of 0 is a texture and any other
 * kind a brush, and both readers and writers branch on it. The list functions walk from the head
 * and stop at a node whose next is null, so that last node is never an entry. Each list node is
 * cast straight to its MapEntry, so that cast depends on the node staying MapEntry's first member.
 */
#include "render/ui/attrib_maps.h"

#include "core/kernel/strings.h"
#include "core/model/object.h"
#include "core/model/object_attachments.h"
#include "render/modules/texture_loader.h"

#include <algorithm>
#include <cstring>

namespace {

// Usage codes in the order of the Usage page's radio buttons.
constexpr int kUsageOfRadio[USAGE_COUNT] = {0, 1, 2, 5, 12, 4, 13, 3, 6, 7, 9, 10, 11, 8};

// Valid only because the node is the first member of MapEntry, as insert_map_at links
// &entry->node.
MapEntry* node_map(Node* node)
{
    return reinterpret_cast<MapEntry*>(node);
}

// The field may fill all its bytes with no terminator, so strnlen caps the read at
// NAME_MAX_LENGTH.
std::string name_text(const char field[NAME_SIZE])
{
    return std::string(field, strnlen(field, NAME_MAX_LENGTH));
}

// Replaces the entry's name by a copy of text when they differ.
int set_entry_name(MapEntry* entry, const std::string& text)
{
    // Equal text succeeds without allocating; a null name is always replaced, even by an empty
    // string.
    if (entry->name && text == entry->name)
        return 1;
    // The copy is made before the old name is freed, so a failed allocation leaves the old name in
    // place.
    char* copy = str_dup(text.c_str());
    if (!copy)
        return 0;
    str_free(entry->name);
    entry->name = copy;
    return 1;
}

// A zeroed entry of the kind owning a copy of the path, or null.
MapEntry* new_named_map(uint16_t kind, const std::string& path)
{
    // On a failed name copy the half-built entry is freed, so callers see only null or a complete
    // entry.
    MapEntry* entry = new_map(kind);
    if (!entry)
        return nullptr;
    entry->name = str_dup(path.c_str());
    if (!entry->name) {
        free_map(entry);
        return nullptr;
    }
    return entry;
}

} // namespace

// For example, radio 3 gives code 5, while radio 14 or -1 gives -1.
int usage_code(int radio)
{
    return radio >= 0 && radio < USAGE_COUNT ? kUsageOfRadio[radio] : -1;
}

// A linear search of the same table, so code 5 gives radio 3 and a code not in the table gives -1.
int usage_radio(int code)
{
    for (int i = 0; i < USAGE_COUNT; ++i)
        if (kUsageOfRadio[i] == code)
            return i;
    return -1;
}

// A sphere uses size.x as its radius on every axis, a shape with points uses those points moved
// into its own frame, and ground or a shape without points uses the box from -size to size.
AttribBounds object_attrib_bounds(const Object* object)
{
    AttribBounds b;
    const uint16_t shape = object_shape(object);
    if (shape == SHAPE_SPHERE) {
        const float r = object->size.x;
        b.min = Vector{-r, -r, -r};
        b.max = Vector{r, r, r};
    } else if (object->point_count > 0 && object->points && shape != SHAPE_GROUND) {
        for (int i = 0; i < object->point_count; ++i) {
            Vector p;
            world_to_local(&p, &object->frame, &object->points[i]);
            if (i == 0) {
                b.min = b.max = p;
                continue;
            }
            b.min = Vector{std::min(b.min.x, p.x), std::min(b.min.y, p.y), std::min(b.min.z, p.z)};
            b.max = Vector{std::max(b.max.x, p.x), std::max(b.max.y, p.y), std::max(b.max.z, p.z)};
        }
    } else {
        const Vector& s = object->size;
        b.min = Vector{-s.x, -s.y, -s.z};
        b.max = s;
    }
    // The margin is 0.1% of the extent but at least 0.001, and 0.1 when the extent is zero or
    // inverted. An extent of 20 gives 0.02, one of 0.5 gives 0.001, and a flat axis gives 0.1.
    auto margin = [](float lo, float hi) {
        return hi > lo ? std::max((hi - lo) * 0.001f, 0.001f) : 0.1f;
    };
    b.margin = Vector{margin(b.min.x, b.max.x), margin(b.min.y, b.max.y), margin(b.min.z, b.max.z)};
    return b;
}

// Origin and size are reset first, so any wrap other than flat or the two cylinders ends at origin
// zero and size 32 by 1 by 32. Only frame.origin and size change here.
void fit_brush_axes(FrameSize& axes, int wrap, const AttribBounds& b)
{
    Vector& o = axes.frame.origin;
    Vector& s = axes.size;
    o = Vector{0.0f, 0.0f, 0.0f};
    s = Vector{32.0f, 1.0f, 32.0f};
    const Vector centre{(b.min.x + b.max.x) / 2, (b.min.y + b.max.y) / 2, (b.min.z + b.max.z) / 2};
    switch (wrap) {
    case WRAP_FLAT:
        // The box grows by the margin on each side. With x from -1 to 1 and a margin of 0.002, the
        // origin x is -1.002 and the size x is 2.004.
        o = Vector{b.min.x - b.margin.x, b.min.y - b.margin.y, b.min.z - b.margin.z};
        s = Vector{b.max.x - b.min.x + 2 * b.margin.x, b.max.y - b.min.y + 2 * b.margin.y,
                   b.max.z - b.min.z + 2 * b.margin.z};
        break;
    case WRAP_CYLINDER_X:
        // A cylinder starts one margin before the low end of its axis and is centred on the other
        // two axes.
        o = Vector{b.min.x - b.margin.x, centre.y, centre.z};
        s = Vector{b.max.x - b.min.x + 2 * b.margin.x, 1.0f, 32.0f};
        break;
    case WRAP_CYLINDER_Z:
        o = Vector{centre.x, centre.y, b.min.z - b.margin.z};
        s = Vector{32.0f, 1.0f, b.max.z - b.min.z + 2 * b.margin.z};
        break;
    default:
        break;
    }
}

void load_entry_values(const MapEntry* entry, EntryValues& v)
{
    v.axes = entry->axes;
    v.file = entry->name ? entry->name : "";
    // Textures return early, so the wrapping and usage fields keep whatever the record held
    // before.
    if (!entry->kind) {
        const TextureMap& t = entry->texture;
        v.subgroup = name_text(t.subgroup);
        v.tacking = name_text(t.tacking_state);
        v.mix = t.mix;
        v.applyChildren = (t.flags & TEXTURE_APPLY_CHILDREN) != 0;
        v.label = name_text(t.label);
        v.enabled = (t.flags & TEXTURE_DISABLED) == 0;
        return;
    }
    const BrushMap& b = entry->brush;
    v.subgroup = name_text(b.subgroup);
    v.tacking = name_text(b.tacking_state);
    v.mix = b.mix;
    v.applyChildren = (b.flags & BRUSH_APPLY_CHILDREN) != 0;
    v.label = name_text(b.label);
    v.enabled = (b.flags & BRUSH_DISABLED) == 0;
    v.maxSequence = std::clamp<int>(b.max_sequence, 0, MAX_SEQUENCE_NUMBER);
    v.wrap = b.flags & BRUSH_WRAP_BITS;
    v.repeat = (b.flags & BRUSH_REPEAT) != 0;
    v.mirror = (b.flags & BRUSH_MIRROR) != 0;
    // This yields -1 when the stored usage code is not in the radio table.
    v.usage = usage_radio(b.usage);
    v.inverse = (b.flags & BRUSH_INVERSE) != 0;
    v.genlock = (b.flags & BRUSH_GENLOCK) != 0;
    v.from = b.from;
    v.to = b.to;
}

int copy_entry_values(const EntryValues& v, MapEntry* entry)
{
    // The name is written first, so when its copy fails nothing else in the entry changes.
    if (!set_entry_name(entry, v.file))
        return 0;
    if (!entry->kind) {
        TextureMap& t = entry->texture;
        set_name_field(t.label, v.label.c_str());
        // Only the disabled and apply-children bits are edited, so other texture bits such as the
        // mode bit survive.
        t.flags = uint16_t(v.enabled ? t.flags & ~TEXTURE_DISABLED : t.flags | TEXTURE_DISABLED);
        set_name_field(t.subgroup, v.subgroup.c_str());
        set_name_field(t.tacking_state, v.tacking.c_str());
        t.mix = v.mix;
        entry->axes = v.axes;
        t.flags = uint16_t(v.applyChildren ? t.flags | TEXTURE_APPLY_CHILDREN
                                           : t.flags & ~TEXTURE_APPLY_CHILDREN);
        return 1;
    }
    BrushMap& b = entry->brush;
    // A radio index of -1 leaves the stored usage code unchanged.
    const int code = usage_code(v.usage);
    if (code >= 0)
        b.usage = uint16_t(code);
    // From and to are stored only for the fog-length usage and keep their old values otherwise.
    if (b.usage == USAGE_FOG_LENGTH) {
        b.from = v.from;
        b.to = v.to;
    }
    // The flags are rebuilt from scratch. Only BRUSH_AUTO_AXES carries over, and any bit not set
    // below is dropped.
    uint16_t flags = b.flags & BRUSH_AUTO_AXES;
    if (v.inverse)
        flags |= BRUSH_INVERSE;
    if (v.genlock)
        flags |= BRUSH_GENLOCK;
    // The environment usage always forces the sphere wrap; otherwise a wrap of -1 clamps to flat.
    flags |= uint16_t(b.usage == USAGE_ENVIRONMENT ? WRAP_SPHERE : std::clamp(v.wrap, 0, 3));
    if (v.repeat)
        flags |= BRUSH_REPEAT;
    if (v.mirror)
        flags |= BRUSH_MIRROR;
    if (!v.enabled)
        flags |= BRUSH_DISABLED;
    if (v.applyChildren)
        flags |= BRUSH_APPLY_CHILDREN;
    b.flags = flags;
    set_name_field(b.label, v.label.c_str());
    b.max_sequence = int16_t(std::clamp(v.maxSequence, 0, MAX_SEQUENCE_NUMBER));
    set_name_field(b.subgroup, v.subgroup.c_str());
    set_name_field(b.tacking_state, v.tacking.c_str());
    b.mix = v.mix;
    entry->axes = v.axes;
    return 1;
}

MapEntry* new_brush_entry(const std::string& path, const std::string& title, long frames,
                          const AttribBounds& bounds)
{
    // Kind 1 makes a brush. Its axes start as an identity frame of size 32 and are then fitted
    // flat to the bounds, with BRUSH_AUTO_AXES set.
    MapEntry* entry = new_named_map(1, path);
    if (!entry)
        return nullptr;
    BrushMap& b = entry->brush;
    b.word = 255;
    b.mix = 1.0f;
    b.from = 10.0f;
    b.to = 300.0f;
    // The sequence field holds 0 to 9999; a longer AVI shows its frames up to there.
    b.max_sequence = int16_t(std::clamp<long>(frames, 0, MAX_SEQUENCE_NUMBER));
    set_name_field(b.label, title.c_str());
    entry->axes.frame = identity_frame();
    entry->axes.size = Vector{32.0f, 32.0f, 32.0f};
    b.flags = BRUSH_AUTO_AXES;
    fit_brush_axes(entry->axes, WRAP_FLAT, bounds);
    return entry;
}

MapEntry* new_texture_entry(const std::string& path, const std::string& title,
                            const TextureModule& module)
{
    // The flags come from the module's mode. Axes, parameter kinds and defaults are copied raw
    // only when the module provides them, and otherwise stay as new_map made them.
    MapEntry* entry = new_named_map(0, path);
    if (!entry)
        return nullptr;
    TextureMap& t = entry->texture;
    t.mix = 1.0f;
    t.flags = module.mode;
    if (module.axes)
        std::memcpy(&entry->axes, module.axes, sizeof entry->axes);
    if (module.kinds)
        std::memcpy(t.param_kinds, module.kinds, sizeof t.param_kinds);
    if (module.defaults)
        std::memcpy(t.params, module.defaults->values, sizeof t.params);
    // The module's own name wins over the file title unless it is null or empty.
    set_name_field(t.label, module.name && module.name[0] ? module.name : title.c_str());
    return entry;
}

// Expects a non-null list with a head node. An empty list has only the tail node and counts 0.
int map_count(const List* list)
{
    int n = 0;
    for (Node* node = list->head; node->next; node = node->next)
        ++n;
    return n;
}

// A linear walk, so each call costs up to the list length.
MapEntry* map_at(const List* list, int index)
{
    if (index < 0)
        return nullptr;
    for (Node* node = list->head; node->next; node = node->next)
        if (index-- == 0)
            return node_map(node);
    return nullptr;
}

int map_index(const List* list, const MapEntry* entry)
{
    int i = 0;
    for (Node* node = list->head; node->next; node = node->next, ++i)
        if (node_map(node) == entry)
            return i;
    return -1;
}

// An index of -1 means the end. With three entries, index 3 links after entry 2 and index 4 fails.
bool insert_map_at(List* list, MapEntry* entry, int index)
{
    const int count = map_count(list);
    if (index < 0)
        index = count;
    if (index > count)
        return false;
    if (index == 0)
        list_add_head(list, &entry->node);
    else
        list_insert(list, &entry->node, &map_at(list, index - 1)->node);
    return true;
}

// Only single steps are allowed. After the unlink the list is one shorter, so a target below the
// old count is still a valid insert index. For example, index 2 with delta -1 in a list of 3
// relinks at 1.
bool move_map(List* list, int index, int delta)
{
    const int count = map_count(list);
    const int target = index + delta;
    if (index < 0 || index >= count || target < 0 || target >= count || (delta != 1 && delta != -1))
        return false;
    MapEntry* entry = map_at(list, index);
    list_remove(&entry->node);
    return insert_map_at(list, entry, target);
}

// The returned row is the previous one, or 0. Removing row 3 returns 2, and removing row 0 returns
// 0, which is also the empty row once the list is empty.
int remove_map_at(List* list, int index)
{
    MapEntry* entry = map_at(list, index);
    if (!entry)
        return -1;
    list_remove(&entry->node);
    free_map(entry);
    return std::max(index - 1, 0);
}

int duplicate_map_at(List* list, int index)
{
    MapEntry* entry = map_at(list, index);
    if (!entry)
        return -1;
    MapEntry* copy = copy_map(entry);
    if (!copy)
        return -1;
    list_insert(list, &copy->node, &entry->node);
    return index + 1;
}

// A selection outside the entries, including the empty last row, counts as none. Both add buttons
// depend only on listEnabled, and Move Up and Move Down stay off on the first and last rows.
MapsButtons maps_buttons(const List* list, int selection, bool listEnabled)
{
    const int count = map_count(list);
    const MapEntry* selected =
        selection >= 0 && selection < count ? map_at(list, selection) : nullptr;
    const bool any = selected != nullptr;
    MapsButtons b{};
    b.addBrush = b.addTexture = listEnabled;
    b.properties = b.editAxes = b.xformAxes = b.remove = b.duplicate = any;
    b.viewBrush = any && selected->kind != 0;
    b.moveUp = any && count >= 2 && selection != 0;
    b.moveDown = any && count >= 2 && selection != count - 1;
    return b;
}
