/*
 * Divides the editor's current object into two new objects according to its pick. tag gives every
 * point, edge and face a two-bit part mask based on the pick mode. build_part numbers the elements
 * that carry one bit, keeping their old order, and copies them into a fresh object along with the
 * source's fields, maps and face colours. copy_part_subgroups then carries the subgroups over
 * through that numbering. split_object builds both parts before it asks for undo, so a failure or
 * a declined undo only frees the parts; after that it detaches and frees the source and merges the
 * parts into the object list.
 */
#include "geometry/mesh/split.h"

#include "core/kernel/messages.h"
#include "core/model/object.h"
#include "core/model/object_attachments.h"
#include "core/model/object_cache.h"
#include "core/model/object_copy.h"
#include "core/model/object_names.h"
#include "core/model/pick_modes.h"
#include "geometry/mesh/edge_line.h"
#include "geometry/mesh/mesh_arrays.h"
#include "geometry/mesh/mesh_edit.h"

#include <algorithm>
#include <new>
#include <vector>

namespace {

// Part bits. An element tagged 3 carries both bits and is copied into both parts; an element
// tagged 0 goes into neither.
constexpr uint8_t PART_ONE = 1, PART_TWO = 2;

// One part mask per old point, edge and face, indexed by the source's element numbers.
struct Tags {
    std::vector<uint8_t> points, edges, faces;
};

void tag(const MeshEditor* editor, const Object* o, Tags* t)
{
    const int np = o->point_count, ne = o->edge_count, nf = o->face_count;
    t->points.assign(std::size_t(np), 0);
    t->edges.assign(std::size_t(ne), 0);
    t->faces.assign(std::size_t(nf), 0);
    const int mode = editor->pick_mode;
    // Edges and faces that name elements past the source's counts stay at 0 and so belong to no
    // part. These checks also keep every later index in range.
    auto valid_edge = [&](int e) { return o->edges[e].p[0] < np && o->edges[e].p[1] < np; };
    auto valid_face = [&](int f) {
        for (uint16_t e : o->faces[f].e) {
            if (e >= ne || !valid_edge(e))
                return false;
        }
        return true;
    };
    if (mode == PICK_POINTS || mode == PICK_DRAG_POINTS) {
        std::fill(t->points.begin(), t->points.end(), PART_TWO);
        for (uint16_t q : editor->picks.points) {
            if (q < np)
                t->points[q] = PART_ONE;
        }
        // An edge takes the AND of its ends' masks: both picked gives 1, both unpicked gives 2,
        // and one of each gives 1 & 2 = 0. An edge across the pick boundary is therefore in
        // neither part.
        for (int e = 0; e < ne; e++) {
            if (valid_edge(e))
                t->edges[e] = t->points[o->edges[e].p[0]] & t->points[o->edges[e].p[1]];
        }
        // A face keeps a bit only when all three of its edges have it, so a face touching a
        // dropped edge is dropped too.
        for (int f = 0; f < nf; f++) {
            if (valid_face(f)) {
                const Face& face = o->faces[f];
                t->faces[f] = t->edges[face.e[0]] & t->edges[face.e[1]] & t->edges[face.e[2]];
            }
        }
        return;
    }
    // Edge mode ORs the bit into each edge and its two ends, so a point shared by a picked and an
    // unpicked edge gets 3. There is no return after this block, so the face pass below also runs
    // in this mode.
    if (mode == PICK_EDGES) {
        std::vector<bool> picked(std::size_t(ne), false);
        for (uint16_t e : editor->picks.edges) {
            if (e < ne)
                picked[e] = true;
        }
        for (int e = 0; e < ne; e++) {
            if (!valid_edge(e))
                continue;
            const uint8_t part = picked[e] ? PART_ONE : PART_TWO;
            t->edges[e] |= part;
            t->points[o->edges[e].p[0]] |= part;
            t->points[o->edges[e].p[1]] |= part;
        }
    }
    // Face pass: each face ORs its bit into itself, its edges and their ends. Every element of a
    // part's face therefore carries that part's bit, and shared edges and corners end up with 3.
    std::vector<bool> picked(std::size_t(nf), false);
    for (uint16_t f : editor->picks.faces) {
        if (f < nf)
            picked[f] = true;
    }
    for (int f = 0; f < nf; f++) {
        if (!valid_face(f))
            continue;
        const uint8_t part = picked[f] ? PART_ONE : PART_TWO;
        t->faces[f] |= part;
        for (uint16_t e : o->faces[f].e) {
            t->edges[e] |= part;
            t->points[o->edges[e].p[0]] |= part;
            t->points[o->edges[e].p[1]] |= part;
        }
    }
}

// One part: its new numbers and the object built for it.
struct Part {
    std::vector<uint16_t> points, edges, faces; // new number or NO_ELEMENT, per old element
    std::vector<uint16_t> face_count;           // 1 or 0 per old face, for the subgroups
    // Running counts of the part's points, edges and faces. number adds to them, so they must
    // start at 0.
    int np = 0, ne = 0, nf = 0;
    Object* object = nullptr;
};

// Gives each element whose mask has the part bit the next new number, in old order, and gives the
// rest NO_ELEMENT. For example, masks {1,3,2,1} with bit 1 give {0,1,NO_ELEMENT,2} and *n = 3.
void number(const std::vector<uint8_t>& tags, uint8_t part, std::vector<uint16_t>* map, int* n)
{
    map->assign(tags.size(), NO_ELEMENT);
    for (std::size_t i = 0; i < tags.size(); i++) {
        if (tags[i] & part)
            (*map)[i] = uint16_t((*n)++);
    }
}

// Fills part with the numbering for one bit and builds its object. It returns false when the
// object or its map list cannot be made; any object already made stays in part->object for the
// caller to free.
bool build_part(const Object* source, const Tags& t, uint8_t bit, Part* part)
{
    number(t.points, bit, &part->points, &part->np);
    number(t.edges, bit, &part->edges, &part->ne);
    number(t.faces, bit, &part->faces, &part->nf);
    // The object is sized by the counts just found, so every new number indexes inside its arrays.
    part->object = new_object_geometry(part->np, part->ne, part->nf);
    if (!part->object)
        return false;
    Object* o = part->object;
    // Every copied point, edge and face gets this same views value, computed once from the source.
    const uint8_t views = element_views(source);
    if (!copy_map_list(&o->maps, &source->maps))
        return false;
    take_object_fields(o, source);
    o->fog_length = source->fog_length;
    // Only the OBJ_KEPT_FLAGS bits come from the source; the new object's other flags stay as
    // made.
    o->flags = uint16_t((o->flags & ~OBJ_KEPT_FLAGS) | (source->flags & OBJ_KEPT_FLAGS));
    for (int i = 0; i < source->point_count; i++) {
        const uint16_t n = part->points[i];
        if (n == NO_ELEMENT)
            continue;
        o->points[n] = source->points[i];
        o->point_marks[n] = views;
    }
    for (int i = 0; i < source->edge_count; i++) {
        const uint16_t n = part->edges[i];
        if (n == NO_ELEMENT)
            continue;
        const Edge& e = source->edges[i];
        // The ends are renumbered through part->points. Tagging gives an edge's ends every bit the
        // edge has, so neither lookup yields NO_ELEMENT.
        o->edges[n] = Edge{{part->points[e.p[0]], part->points[e.p[1]]}};
        // The top two bits of the source's edge mark survive; the low bits are replaced by the
        // views value.
        o->edge_marks[n] = uint8_t((source->edge_marks[i] & 0xc0) | views);
    }
    // colours points at the new object's own face colour arrays, so copy_face_colors writes old
    // face i's colours into new face n.
    MeshArrays colours;
    colours.colors[0] = o->face_colors;
    colours.colors[1] = o->face_reflects;
    colours.colors[2] = o->face_filters;
    part->face_count.assign(std::size_t(source->face_count), 0);
    for (int i = 0; i < source->face_count; i++) {
        const uint16_t n = part->faces[i];
        if (n == NO_ELEMENT)
            continue;
        part->face_count[i] = 1;
        const Face& f = source->faces[i];
        // A face's edges carry every bit the face has, so all three edge lookups give new numbers.
        o->faces[n] = Face{{part->edges[f.e[0]], part->edges[f.e[1]], part->edges[f.e[2]]}};
        o->face_marks[n] = views;
        copy_face_colors(source, i, &colours, n);
    }
    return true;
}

// The part's copies of the source's subgroups; false when memory ran out
// and the remaining subgroups of the part were skipped.
bool copy_part_subgroups(const Object* source, Part* part)
{
    // The part's face map and its 1-or-0 kept flags tell remap_subgroups_kept which old faces
    // survive and their new numbers. A zero return counts as lost subgroups.
    return remap_subgroups_kept(source, part->faces.data(), part->face_count.data(), true,
                                &part->object->subgroups) != 0;
}

} // namespace

int split_object(MeshEditor* editor)
{
    Object* source = editor->object;
    if (!source)
        return 0;
    // Both parts start with no object, and on failure both are freed together, including one that
    // was never built.
    Part parts[2];
    bool ok = true, subgroups_lost = false;
    // The vectors in Tags and Part can throw bad_alloc; catching it turns that into the same
    // memory failure as a null object.
    try {
        Tags t;
        tag(editor, source, &t);
        // The && skips building the second part when the first fails.
        ok = build_part(source, t, PART_ONE, &parts[0]) &&
             build_part(source, t, PART_TWO, &parts[1]);
        // A subgroup that cannot be copied is lost; the split goes on.
        for (int i = 0; ok && i < 2; i++) {
            if (!copy_part_subgroups(source, &parts[i]))
                subgroups_lost = true;
        }
    } catch (const std::bad_alloc&) {
        ok = false;
    }
    if (!ok)
        error_no_memory();
    // Undo is asked only once both parts exist and before the source is touched, so a refusal
    // costs nothing beyond freeing the parts.
    if (!ok || !mesh_ask_undo(editor)) {
        for (Part& part : parts)
            free_object(part.object, nullptr);
        return 0;
    }
    if (subgroups_lost)
        error_message("Some face subgroups lost - not enough RAM");
    if (editor->edge_line)
        free_edge_line(editor->edge_line);

    // The source's children go to its parent.
    List* home = source->parent ? &source->parent->children : editor->objects;
    // Each child is re-parented and appended to the parent's child list, or to the editor's top
    // list when the source has no parent.
    while (Node* node = list_rem_head(&source->children)) {
        node_object(node)->parent = source->parent;
        list_add_tail(home, node);
    }
    bool listed = false;
    // The picked list ends at a node whose next is null. The walk stops at the first node that
    // refers to the source.
    for (Node* node = editor->picked->head; node->next && !listed; node = node->next)
        listed = picked_object_of(node) == source;
    if (listed)
        unlink_picked_object(editor, source);
    else
        list_remove(&source->node);
    free_object(source, editor->hooks);
    editor->object = nullptr;
    // With the source gone there is no element pick left, so the editor drops to object mode with
    // empty pick lists.
    editor->pick_mode = PICK_OBJECT;
    editor->picks = MeshPickLists{};

    // The parts are gathered on a local list so that clear_pick_flags and merge_objects handle
    // them together.
    List made;
    list_new(&made);
    for (Part& part : parts) {
        update_object_cache(part.object, editor->hooks);
        list_add_tail(&made, &part.object->node);
    }
    clear_pick_flags(&made);
    merge_objects(&made, editor->objects, editor->objects, false);
    return 1;
}
