// The last stage of a slice: the finished faces are gathered into connected
// pieces that never cross a cut line (an edge whose sources differ from the
// face's), and each piece becomes an object "PART.<n>" under one new axis
// object "PARTS".
#include "geometry/mesh/slice_parts.h"

#include "core/kernel/messages.h"
#include "core/model/object_cache.h"

#include <cstdio>

namespace {

// Several faces share each point, so the taken mark lets a point join the part list only once; it
// is moved out of whatever list held it.
void take_point(SliceWorkspace* ws, SlicePoint* point)
{
    if (point->flags & SLICE_TAKEN)
        return;
    point->flags |= SLICE_TAKEN;
    list_remove(&point->node);
    list_add_tail(&ws->part_points, &point->node);
}

void take_edge(SliceWorkspace* ws, SliceEdge* edge)
{
    if (edge->flags & SLICE_TAKEN)
        return;
    edge->flags |= SLICE_TAKEN;
    list_remove(&edge->node);
    list_add_tail(&ws->part_edges, &edge->node);
}

// This does not test the taken mark itself: callers pass only faces not yet taken.
void take_face(SliceWorkspace* ws, SliceFace* face)
{
    face->flags |= SLICE_TAKEN;
    list_remove(&face->node);
    list_add_tail(&ws->part_faces, &face->node);
    SlicePoint* corners[3];
    slice_face_corners(face, corners);
    for (const SliceFaceSide& side : face->sides)
        take_edge(ws, side.edge);
    for (SlicePoint* corner : corners)
        take_point(ws, corner);
}

// Grows the part from its faces across every edge that is no cut line.
void grow_part(SliceWorkspace* ws)
{
    // The walk runs over part_faces while take_face appends to it, so faces reached during the
    // walk are visited too; the part keeps growing until a pass reaches no new face.
    for (Node* n = ws->part_faces.head; n->next; n = n->next) {
        auto* face = reinterpret_cast<SliceFace*>(n);
        for (const SliceFaceSide& side : face->sides) {
            const SliceEdge* edge = side.edge;
            // An edge whose sources differ from this face's is a cut line, and the part stops
            // there.
            if (!slice_same_sources(&edge->sources, &face->sources))
                continue;
            // The edge is crossed only when every untaken face on it shares this face's sources;
            // one differing face keeps all the others on that edge out of the part.
            bool all_same = true;
            for (Node* m = edge->faces.head; m->next && all_same; m = m->next) {
                SliceFace* other = slice_face_of(m);
                if (!(other->flags & SLICE_TAKEN) &&
                    !slice_same_sources(&other->sources, &face->sources))
                    all_same = false;
            }
            if (!all_same)
                continue;
            for (Node* m = edge->faces.head; m->next; m = m->next) {
                SliceFace* other = slice_face_of(m);
                if (!(other->flags & SLICE_TAKEN))
                    take_face(ws, other);
            }
        }
    }
}

// Puts the collected records back: faces to the done list, edges and points
// to their lists for the parts still to come.
void release_part(SliceWorkspace* ws)
{
    // Faces go to done_faces rather than back to finished_faces, so each face ends up in one part
    // and the loop in slice_add_parts ends. Edges and points lose their mark and return to shared
    // lists, where a later part may take them again.
    while (Node* n = list_rem_head(&ws->part_faces)) {
        reinterpret_cast<SliceFace*>(n)->flags &= ~SLICE_TAKEN;
        list_add_tail(&ws->done_faces, n);
    }
    while (Node* n = list_rem_head(&ws->part_edges)) {
        reinterpret_cast<SliceEdge*>(n)->flags &= ~SLICE_TAKEN;
        list_add_tail(&ws->finished_edges, n);
    }
    while (Node* n = list_rem_head(&ws->part_points)) {
        reinterpret_cast<SlicePoint*>(n)->flags &= ~SLICE_TAKEN;
        list_add_tail(&ws->points, n);
    }
}

// Colour, reflection and filter of a part face: those of the face it came
// from when its first source names one, else white with no reflection and
// no filter.
void face_colours(const SliceFace* face, uint8_t* colour, uint8_t* reflect, uint8_t* filter)
{
    for (int i = 0; i < 3; ++i) {
        colour[i] = 255;
        reflect[i] = filter[i] = 0;
    }
    auto* source = reinterpret_cast<const SliceSource*>(face->sources.head);
    // An empty source list has its tail sentinel as head, whose next is null; that case keeps the
    // white default.
    if (!face->sources.head->next || source->number == SLICE_NO_NUMBER)
        return;
    const Object* from = source->owner->object;
    int number = source->number;
    // A face number beyond the source object's faces also keeps the default.
    if (number >= from->face_count)
        return;
    for (int i = 0; i < 3; ++i) {
        // Without per-face arrays, entries 1 to 3 of the object-wide colour, reflection and filter
        // are used.
        colour[i] = from->face_colors ? from->face_colors[number * 3 + i] : from->color[i + 1];
        reflect[i] =
            from->face_reflects ? from->face_reflects[number * 3 + i] : from->reflect[i + 1];
        filter[i] = from->face_filters ? from->face_filters[number * 3 + i] : from->filter[i + 1];
    }
}

} // namespace

const char* const SLICE_MSG_PART_FACES = "One sub-object would have too many faces";
const char* const SLICE_MSG_PART_EDGES = "One sub-object would have too many edges";
const char* const SLICE_MSG_PART_POINTS = "One sub-object would have too many points";

Object* slice_build_part_object(SliceWorkspace* ws, int* result)
{
    int faces = list_count(&ws->part_faces);
    int edges = list_count(&ws->part_edges);
    int points = list_count(&ws->part_points);
    // Faces are checked first, then edges, then points, so only the first limit passed is
    // reported.
    const char* too_many = faces > MAX_ELEMENTS    ? SLICE_MSG_PART_FACES
                           : edges > MAX_ELEMENTS  ? SLICE_MSG_PART_EDGES
                           : points > MAX_ELEMENTS ? SLICE_MSG_PART_POINTS
                                                   : nullptr;
    if (too_many) {
        // The whole slice gives up: a part without its geometry would lose
        // what the picked objects held.
        error_message(too_many);
        *result = SLICE_FAILED;
        return nullptr;
    }
    Object* part = new_object_geometry(points, edges, faces);
    if (!part) {
        *result = SLICE_NO_MEMORY;
        return nullptr;
    }

    float lo[3] = {0, 0, 0};
    float hi[3] = {0, 0, 0};
    int i = 0;
    for (Node* n = ws->part_points.head; n->next; n = n->next, ++i) {
        auto* point = reinterpret_cast<SlicePoint*>(n);
        // Points must be numbered before edges and edges before faces, because each edge records
        // its points' numbers and each face its edges' numbers. The uint16_t casts fit because no
        // count exceeds MAX_ELEMENTS.
        point->number = i;
        part->points[i] = Vector{point->position[0], point->position[1], point->position[2]};
        for (int axis = 0; axis < 3; ++axis) {
            float value = point->position[axis];
            if (i == 0 || value < lo[axis])
                lo[axis] = value;
            if (i == 0 || value > hi[axis])
                hi[axis] = value;
        }
    }
    i = 0;
    for (Node* n = ws->part_edges.head; n->next; n = n->next, ++i) {
        auto* edge = reinterpret_cast<SliceEdge*>(n);
        edge->number = i;
        part->edges[i] = Edge{{static_cast<uint16_t>(edge->ends[0].point->number),
                               static_cast<uint16_t>(edge->ends[1].point->number)}};
    }
    i = 0;
    for (Node* n = ws->part_faces.head; n->next; n = n->next, ++i) {
        auto* face = reinterpret_cast<SliceFace*>(n);
        for (int k = 0; k < 3; ++k)
            part->faces[i].e[k] = static_cast<uint16_t>(face->sides[k].edge->number);
        face_colours(face, &part->face_colors[i * 3], &part->face_reflects[i * 3],
                     &part->face_filters[i * 3]);
    }

    float* origin = &part->frame.origin.x;
    float* size = &part->size.x;
    for (int axis = 0; axis < 3; ++axis) {
        // The axis sits at the centre of the points' box and size is its half extent: lo 2 and hi
        // 10 give origin 6 and size 4. An axis with no extent gets size 32.
        origin[axis] = 0.5f * lo[axis] + 0.5f * hi[axis];
        size[axis] = hi[axis] > lo[axis] ? hi[axis] - origin[axis] : 32.0f;
    }
    update_object_cache(part, nullptr);
    *result = SLICE_DONE;
    return part;
}

int slice_add_parts(SliceWorkspace* ws, Object* parts, int* number)
{
    // Each pass seeds a part with the first face left in finished_faces.
    while (!list_is_empty(&ws->finished_faces)) {
        take_face(ws, reinterpret_cast<SliceFace*>(ws->finished_faces.head));
        grow_part(ws);
        int result = SLICE_DONE;
        Object* part = slice_build_part_object(ws, &result);
        // Records go back to their lists before the failure check, so they are listed again even
        // when no object was made.
        release_part(ws);
        if (!part)
            return result;
        char name[32];
        // The number counts up across calls, so parts from several workspaces share one sequence.
        std::snprintf(name, sizeof name, "PART.%d", (*number)++);
        set_name_field(part->name, name);
        part->parent = parts;
        list_add_tail(&parts->children, &part->node);
    }
    return SLICE_DONE;
}

int slice_finish_parts(Object* parts)
{
    set_name_field(parts->name, "PARTS");
    // Failure to make the display cache is reported as SLICE_NO_MEMORY.
    return ensure_object_cache(parts, nullptr) ? SLICE_DONE : SLICE_NO_MEMORY;
}

int slice_build_parts(SliceWorkspace* ws, Object** parts_out)
{
    *parts_out = nullptr;
    Object* parts = new_object();
    if (!parts)
        return SLICE_NO_MEMORY;
    // Numbering starts at 1, so the first piece is PART.1.
    int number = 1;
    int result = slice_add_parts(ws, parts, &number);
    if (result == SLICE_DONE)
        result = slice_finish_parts(parts);
    // On any failure the PARTS object is freed and *parts_out stays null.
    if (result != SLICE_DONE) {
        free_object(parts, nullptr);
        return result;
    }
    *parts_out = parts;
    return SLICE_DONE;
}
