// Restoring an object's data from a state, blended by a fraction t: the data
// become current·(1 - t) + stored·t, and t = 1 copies the stored data. A
// block whose size does not fit the object's counts is passed over.
//
// When a restore moves an object's frame, its points and knots move with it:
// they are blended in the object's own coordinates and placed with the new
// frame, so a mesh never lags behind its axes. Restoring a group first takes
// every descendant relative to its parent, so that children follow their
// parents.
#include "core/model/state_restore.h"
#include "core/kernel/blend.h"
#include "core/kernel/rotation.h"
#include "core/model/state_internal.h"
#include "core/model/state_maps.h"

#include <cstring>

namespace {

const StateBlock* usable_block(const Object* object, const State* state, uint16_t kind)
{
    const StateBlock* block = find_state_block(state, kind);
    if (!block ||
        expected_block_size(object, kind, block->size) != static_cast<int32_t>(block->size))
        return nullptr;
    return block;
}

AxisFrame block_frame(const StateBlock* block)
{
    AxisFrame frame;
    std::memcpy(&frame, state_block_data(block), sizeof frame);
    return frame;
}

// The object's frame relative to its parent as the state holds it: the
// Grouping block, taken against the parent's own Grouping block of that state
// when the parent has one. False when the state holds no usable block.
bool stored_relative_frame(const Object* object, const State* state, AxisFrame* relative)
{
    const StateBlock* block = usable_block(object, state, KIND_FRAME);
    if (!block)
        return false;
    *relative = block_frame(block);
    if (object->parent) {
        if (const State* parent_state = find_state(object->parent, state->name)) {
            if (const StateBlock* base = find_state_block(parent_state, KIND_FRAME)) {
                AxisFrame base_frame = block_frame(base);
                frame_to_local(relative, &base_frame, relative);
            }
        }
    }
    return true;
}

bool same_vector(const Vector& a, const Vector& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

bool same_frame(const AxisFrame& a, const AxisFrame& b)
{
    return same_vector(a.origin, b.origin) && same_vector(a.axes.X, b.axes.X) &&
           same_vector(a.axes.Y, b.axes.Y) && same_vector(a.axes.Z, b.axes.Z);
}

AxisFrame blend_frame(const AxisFrame* current, const AxisFrame* target, double t)
{
    if (t == 1.0)
        return *target;
    AxisFrame frame;
    frame_lerp(&frame, current, target, t);
    return frame;
}

// Points and knots from the world into the frame's coordinates, and back.
void geometry_to_local(Object* object, const AxisFrame* frame)
{
    AxisFrame own = object->frame;
    object->frame = *frame;
    object_to_local(object);
    object->frame = own;
}

// Shape data, with the points and knots either in the world (placed with the
// object's frame before the blend) or already in the object's coordinates.
void restore_shape(Object* object, const State* state, double t, bool local)
{
    if (const StateBlock* size = usable_block(object, state, KIND_SIZE)) {
        Vector stored;
        std::memcpy(&stored, state_block_data(size), sizeof stored);
        if (t == 1.0)
            object->size = stored;
        else
            vector_lerp(&object->size, &object->size, &stored, t);
    }
    const StateBlock* points = usable_block(object, state, KIND_POINTS);
    if (points && object->points) {
        for (int i = 0; i < object->point_count; i++) {
            Vector stored;
            std::memcpy(&stored, state_block_data(points) + std::size_t{12} * i, sizeof stored);
            if (!local)
                local_to_world(&stored, &stored, &object->frame);
            if (t == 1.0)
                object->points[i] = stored;
            else
                vector_lerp(&object->points[i], &object->points[i], &stored, t);
        }
    }
    const StateBlock* knots = usable_block(object, state, KIND_KNOTS);
    if (knots && object->knots) {
        for (int i = 0; i < object->knot_count; i++) {
            Knot stored;
            std::memcpy(&stored, state_block_data(knots) + sizeof(Knot) * i, sizeof stored);
            if (!local)
                frame_to_world(&stored.frame, &stored.frame, &object->frame);
            Knot& knot = object->knots[i];
            stored.frame = blend_frame(&knot.frame, &stored.frame, t);
            // The lengths blend like every other number; the knot words are
            // taken as they are.
            if (t != 1.0)
                floats_lerp(knot.lengths, stored.lengths, t, 3);
            else
                std::memcpy(knot.lengths, stored.lengths, sizeof knot.lengths);
            std::memcpy(stored.lengths, knot.lengths, sizeof knot.lengths);
            knot = stored;
        }
    }
}

void restore_face_colors(Object* object, const State* state, double t)
{
    const struct {
        uint16_t kind;
        uint8_t* list;
    } lists[] = {{KIND_FACE_COLORS, object->face_colors},
                 {KIND_FACE_FILTERS, object->face_filters},
                 {KIND_FACE_REFLECTS, object->face_reflects}};
    for (const auto& l : lists) {
        const StateBlock* block = usable_block(object, state, l.kind);
        if (block && l.list && block->size > 0)
            bytes_lerp(l.list, state_block_data(block), t, block->size);
    }
}

void restore_props(Object* object, const State* state, double t)
{
    const StateBlock* block = usable_block(object, state, KIND_PROPS);
    if (!block)
        return;
    StateProps stored;
    std::memcpy(&stored, state_block_data(block), sizeof stored);
    if (t == 1.0) {
        std::memcpy(object->properties, stored.properties, 8);
        object->lamp = stored.lamp;
        object->intensity = stored.intensity;
        object->fog_length = stored.fog_length;
        std::memcpy(object->color, stored.color, 4);
        std::memcpy(object->reflect, stored.reflect, 4);
        std::memcpy(object->filter, stored.filter, 4);
        std::memcpy(object->specular, stored.specular, 4);
        return;
    }
    vector_slerp(&object->intensity, &object->intensity, &stored.intensity, t);
    bytes_lerp(object->color, stored.color, t, 4);
    bytes_lerp(object->reflect, stored.reflect, t, 4);
    bytes_lerp(object->filter, stored.filter, t, 4);
    bytes_lerp(object->specular, stored.specular, t, 4);
    bytes_lerp(object->properties, stored.properties, t, 5);
    object->fog_length = static_cast<float>(object->fog_length * (1.0 - t) +
                                            static_cast<double>(stored.fog_length) * t);
}

// The map entries in order against the stored name/parameter pairs in order.
void restore_maps(Object* object, const State* state, double t)
{
    Node* entry_node = object->maps.head;
    for (Node* n = state->blocks.head; n->next && n->next->next && entry_node->next; n = n->next) {
        auto* name = reinterpret_cast<const StateBlock*>(n);
        auto* params = reinterpret_cast<const StateBlock*>(n->next);
        if (name->kind != KIND_MAP_NAME ||
            (params->kind != KIND_BRUSH && params->kind != KIND_TEXTURE))
            continue;
        auto* entry = reinterpret_cast<MapEntry*>(entry_node);
        if (map_matches_block(entry, params))
            restore_map_from_block(entry, params, t);
        entry_node = entry_node->next;
        n = n->next;
    }
}

void restore_rest(Object* object, const State* state, uint16_t mask, double t)
{
    if (mask & STATE_FACE_COLORS)
        restore_face_colors(object, state, t);
    if (mask & STATE_PROPS)
        restore_props(object, state, t);
    if (mask & STATE_MAPS)
        restore_maps(object, state, t);
    if (object->blob)
        object->state_flags |= STATE_FLAG_BLOB_PENDING;
}

// Restores one object whose frame is in the world and whose parent, if any,
// is already where it belongs.
void restore_object(Object* object, const State* state, uint16_t mask, double t)
{
    AxisFrame old_frame = object->frame;
    AxisFrame relative;
    if ((mask & STATE_GROUPING) && stored_relative_frame(object, state, &relative)) {
        // A top-level object's block is its place in the world: a block made
        // absolute when it left its group. A store at top level writes the
        // identity, which would send the object to the world origin: it stays.
        AxisFrame target = relative;
        if (object->parent)
            frame_to_world(&target, &relative, &object->parent->frame);
        if (object->parent || !same_frame(relative, identity_frame()))
            object->frame = blend_frame(&old_frame, &target, t);
    }
    bool moved = !same_frame(old_frame, object->frame);
    if (moved)
        geometry_to_local(object, &old_frame);
    if (mask & STATE_SHAPE)
        restore_shape(object, state, t, moved);
    if (moved)
        object_to_world(object);
    restore_rest(object, state, mask, t);
}

// Takes every descendant of object into its own coordinates with its frame
// relative to its parent; children first, so that each parent is still in the
// world when its children are taken against it.
void descendants_to_relative(Object* object)
{
    for (Node* n = object->children.head; n->next; n = n->next) {
        Object* child = node_object(n);
        descendants_to_relative(child);
        object_to_local(child);
        frame_to_local(&child->frame, &object->frame, &child->frame);
    }
}

// Restores the descendants of object (already placed in the world) in
// pre-order: each one's relative frame is blended toward the stored one,
// placed with its parent's new frame, and its shape blended in its own
// coordinates.
bool restore_descendants(Object* object, const char* name, uint16_t mask, double t)
{
    bool found = false;
    for (Node* n = object->children.head; n->next; n = n->next) {
        Object* child = node_object(n);
        const State* state = find_state(child, name);
        AxisFrame relative = child->frame;
        AxisFrame stored;
        if (state && (mask & STATE_GROUPING) && stored_relative_frame(child, state, &stored))
            relative = blend_frame(&child->frame, &stored, t);
        frame_to_world(&child->frame, &relative, &object->frame);
        if (state && (mask & STATE_SHAPE))
            restore_shape(child, state, t, true);
        object_to_world(child);
        if (state) {
            restore_rest(child, state, mask, t);
            found = true;
        }
        found |= restore_descendants(child, name, mask, t);
    }
    return found;
}

} // namespace

int state_restore(Object* object, const char* name, uint16_t mask, double fraction, bool child_mode)
{
    (void)child_mode; // shapes are blended in the object's coordinates whenever it moves
    const State* state = find_state(object, name);
    if (!state)
        return 0;
    restore_object(object, state, mask, fraction);
    return 1;
}

int state_restore_tree(Object* object, const char* name, uint16_t mask, double fraction)
{
    const State* state = find_state(object, name);
    if (!(mask & STATE_GROUPING)) {
        // Frames stay: every object is restored on its own.
        bool found = false;
        for (Object* o = object; o; o = next_in_subtree(o, object)) {
            if (const State* s = find_state(o, name)) {
                restore_object(o, s, mask, fraction);
                found = true;
            }
        }
        return found ? 1 : 0;
    }
    descendants_to_relative(object);
    bool found = false;
    if (state) {
        restore_object(object, state, mask, fraction);
        found = true;
    }
    found |= restore_descendants(object, name, mask, fraction);
    return found ? 1 : 0;
}
