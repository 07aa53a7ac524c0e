/*
 * Turns faces of an object's mesh into free triangles, either by detaching the marked faces in
 * place or by appending copies of chosen faces. Both routines follow the same order: count the new
 * elements and check the limits, gather every new array in an FxBlocks work set, fill it from the
 * old arrays, and prepare the shape states' point blocks from the source map. Only then do they
 * put the arrays into the object and commit the states. Every allocation and the state preparation
 * come before the first change to the object, so a failure returns 0 with the object as it was.
 */
#include "modules/effects/particle/particle_geometry.h"

#include "core/kernel/crt_rand.h"
#include "core/model/object.h"
#include "modules/effects/framework/fx_blocks.h"
#include "modules/effects/framework/fx_entry.h"
#include "modules/effects/framework/fx_object.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

namespace particle {

const char* const TOO_MANY_FACES = "Particle F/X error: too many faces";
const char* const NO_MEMORY = "Particle F/X error: Not enough RAM";

namespace {

// Cleared from every old point, edge and face in emit_faces. It is the same bit as FACE_MOVES.
constexpr uint8_t WORK_MARK = 0x10; // the effects' temporary mark
constexpr uint8_t NEW_POINT = 0x0f;
constexpr uint8_t FREE_EDGE = 0x8f;
constexpr uint8_t NEW_EDGE = 0x0f;
constexpr uint8_t EMITTED_FACE = 0x1f;
constexpr uint8_t EDGE_UNSHADED = 0x80;
// Counts of points, edges and faces must stay below this, because indices are stored as uint16_t
// and the face count is cast to it.
constexpr int COUNT_LIMIT = 32768;

// Hands out the slots of dropped elements in ascending order, then new
// slots after the old end.
class SlotCursor {
public:
    SlotCursor(const uint8_t* keep, int count) : keep_(keep), count_(count) {}
    int next()
    {
        // Skips every slot whose keep byte is nonzero. Once at_ reaches count_, the keep array is
        // no longer read, and each call returns the next slot past the old end. Example: keep =
        // {1,0,1,0} gives 1, 3, 4, 5, ...
        while (at_ < count_ && keep_[at_])
            ++at_;
        return at_++;
    }

private:
    const uint8_t* keep_;
    int count_;
    int at_ = 0;
};

// Bits of the use maps: used by a marked face (points: by a dropped edge),
// used by an unmarked face (points: by a surviving edge).
constexpr uint8_t USED_MOVING = 1;
constexpr uint8_t USED_STAYING = 2;

// Whether the edge joins two of the face's corners. A moving face gives up
// only such edges: an edge slot of a damaged face that names some other
// edge is left to the rest of the object.
bool joins_corners(const Edge& edge, const int corners[3])
{
    const auto corner = [corners](int p) {
        return p == corners[0] || p == corners[1] || p == corners[2];
    };
    // A degenerate edge whose two ends are the same point never counts, so it stays with the rest
    // of the object.
    return edge.p[0] != edge.p[1] && corner(edge.p[0]) && corner(edge.p[1]);
}

// Only pure USED_MOVING use drops an element. An edge shared by a moving face and a staying face
// is kept, and a point that nothing uses keeps its slot.
bool kept(uint8_t use)
{
    return use == 0 || (use & USED_STAYING);
}

// The old list goes back through fx_replace_array with its old count, before face_count is
// overwritten.
void replace_subgroup_faces(const FxServices* services, Subgroup* subgroup, uint16_t* faces,
                            int count)
{
    fx_replace_array(services, subgroup->faces, faces, subgroup->face_count);
    subgroup->face_count = uint16_t(count);
    if (count == 0)
        subgroup->words[0] &= ~0x000f;
}

// An object without edges keeps its switch, and so does one where any edge lacks EDGE_UNSHADED.
void clear_phong_when_all_edges_unshaded(Object* object)
{
    if (object->edge_count == 0)
        return;
    for (int e = 0; e < object->edge_count; ++e)
        if (!(object->edge_marks[e] & EDGE_UNSHADED))
            return;
    object->properties[PROPERTY_PHONG] &= ~1;
}

} // namespace

int detach_marked_faces(const FxServices* services, Object* object, Subgroup* subgroup)
{
    const int points = object->point_count, edges = object->edge_count, faces = object->face_count;
    FxBlocks work(services);
    auto* edge_use = work.array<uint8_t>(edges);
    auto* point_use = work.array<uint8_t>(points);
    if (work.failed()) {
        fx_report(services, NO_MEMORY);
        return 0;
    }
    int marked = 0;
    // First pass: each edge slot of a face records who uses it. A moving face claims only the
    // edges that join its corners, and indices at or past edge_count are ignored.
    for (int f = 0; f < faces; ++f) {
        const bool moves = object->face_marks[f] & FACE_MOVES;
        marked += moves;
        int corners[3] = {};
        if (moves)
            fx_face_corners(object, f, corners);
        for (uint16_t e : object->faces[f].e)
            if (e < edges && (!moves || joins_corners(object->edges[e], corners)))
                edge_use[e] |= moves ? USED_MOVING : USED_STAYING;
    }
    int kept_edges = 0, kept_points = 0;
    // Second pass: edge_use becomes a 0/1 keep flag, which spreads to the points. A point on any
    // kept edge is staying; a point on a dropped edge is moving.
    for (int e = 0; e < edges; ++e) {
        const bool keep = kept(edge_use[e]);
        kept_edges += keep;
        edge_use[e] = keep;
        for (uint16_t p : object->edges[e].p)
            if (p < points)
                point_use[p] |= keep ? USED_STAYING : USED_MOVING;
    }
    for (int p = 0; p < points; ++p) {
        point_use[p] = kept(point_use[p]);
        kept_points += point_use[p];
    }

    // Dropped elements are not counted, and each marked face adds three of each. For example, 100
    // kept points and 4 marked faces need 112 point slots.
    const int new_points = kept_points + 3 * marked, new_edges = kept_edges + 3 * marked;
    if (new_points >= COUNT_LIMIT || new_edges >= COUNT_LIMIT) {
        fx_report(services, TOO_MANY_FACES);
        return 0;
    }
    uint16_t* subgroup_faces = nullptr;
    // A subgroup list of the same length as the marked count is left as it is.
    const bool rebuild_subgroup = subgroup && subgroup->face_count != marked;
    // With nothing marked the mesh is unchanged, and only the subgroup and Phong tidying run.
    if (marked == 0) {
        if (rebuild_subgroup)
            replace_subgroup_faces(services, subgroup, nullptr, 0);
        clear_phong_when_all_edges_unshaded(object);
        return 1;
    }

    FxPointEdgeArrays made;
    fx_take_point_edge_arrays(work, new_points, new_edges, &made);
    auto* face_edges = work.array<Face>(marked);
    if (rebuild_subgroup)
        subgroup_faces = work.array<uint16_t>(marked);
    if (work.failed()) {
        fx_report(services, NO_MEMORY);
        return 0;
    }
    // Survivors keep their numbers. source maps each new point to the old point whose shape states
    // it copies.
    for (int p = 0; p < points; ++p)
        if (point_use[p]) {
            made.points[p] = object->points[p];
            made.point_marks[p] = object->point_marks[p];
            made.source[p] = p;
        }
    for (int e = 0; e < edges; ++e)
        if (edge_use[e]) {
            made.edges[e] = object->edges[e];
            made.edge_marks[e] = object->edge_marks[e];
        }
    SlotCursor point_slots(point_use, points), edge_slots(edge_use, edges);
    for (int f = 0, m = 0; f < faces; ++f) {
        if (!(object->face_marks[f] & FACE_MOVES))
            continue;
        int corners[3] = {};
        fx_face_corners(object, f, corners);
        int slot[3];
        for (int k = 0; k < 3; ++k) {
            slot[k] = point_slots.next();
            made.points[slot[k]] = object->points[corners[k]];
            made.point_marks[slot[k]] = NEW_POINT;
            made.source[slot[k]] = corners[k];
        }
        for (int k = 0; k < 3; ++k) {
            const int e = edge_slots.next();
            // The three edges run corner 0→1, 1→2 and 2→0 over the new points, which closes the
            // triangle.
            made.edges[e] = {{uint16_t(slot[k]), uint16_t(slot[(k + 1) % 3])}};
            made.edge_marks[e] = FREE_EDGE;
            face_edges[m].e[k] = uint16_t(e);
        }
        // Face numbers do not change here, so the subgroup lists the marked faces by their own
        // numbers.
        if (subgroup_faces)
            subgroup_faces[m] = uint16_t(f);
        ++m;
    }
    FxPointStates states;
    // This is prepared before anything is put into the object, so a failure here still leaves the
    // object unchanged.
    if (!fx_prepare_point_states(services, object, points, made.source, new_points, &states)) {
        fx_report(services, NO_MEMORY);
        return 0;
    }

    // Nothing below can fail. subgroup_faces is kept from the work set because the subgroup takes
    // it over. Marked faces get their new edges in the same order m as the loop above.
    fx_put_point_edge_arrays(services, work, object, made);
    work.keep(subgroup_faces);
    for (int f = 0, m = 0; f < faces; ++f)
        if (object->face_marks[f] & FACE_MOVES)
            object->faces[f] = face_edges[m++];
    if (rebuild_subgroup)
        replace_subgroup_faces(services, subgroup, subgroup_faces, marked);
    fx_commit_point_states(services, &states);
    clear_phong_when_all_edges_unshaded(object);
    return 1;
}

int emit_faces(const FxServices* services, Object* object, Subgroup* subgroup, int* candidates,
               int candidate_count, int count, int32_t seed)
{
    const int points = object->point_count, edges = object->edge_count, faces = object->face_count;
    const int new_points = points + 3 * count, new_edges = edges + 3 * count,
              new_faces = faces + count;
    // This is checked before any allocation. Copies are always appended, so each copy adds 3
    // points, 3 edges and 1 face to the old counts.
    if (new_points >= COUNT_LIMIT || new_edges >= COUNT_LIMIT || new_faces >= COUNT_LIMIT) {
        fx_report(services, TOO_MANY_FACES);
        return 0;
    }

    // The first `count` candidates after a partial shuffle are copied.
    CrtRand rand((uint32_t(seed) * 257u) ^ 0x3281u);
    // j = i + draw × (candidate_count − i) / 32768, clamped to the last index. With 10 candidates,
    // i = 2 and a draw of 16384, j = 2 + 4 = 6. Each swap moves a pick into position i, so the
    // first count entries are distinct positions, and the same seed gives the same picks.
    for (int i = 0; i < count; ++i) {
        const int j = std::min(int(rand.next() * double(candidate_count - i) / 32768.0 + i),
                               candidate_count - 1);
        std::swap(candidates[i], candidates[j]);
    }

    FxBlocks work(services);
    FxPointEdgeArrays made;
    fx_take_point_edge_arrays(work, new_points, new_edges, &made);
    auto* face_array = work.array<Face>(new_faces);
    auto* face_marks = work.array<uint8_t>(new_faces);
    // The colour, reflect and filter arrays are grown only when the object has them; each holds
    // three bytes per face.
    uint8_t* colours[3] = {};
    uint8_t* const old_colours[3] = {object->face_colors, object->face_reflects,
                                     object->face_filters};
    for (int k = 0; k < 3; ++k)
        if (old_colours[k])
            colours[k] = work.array<uint8_t>(3 * new_faces);
    uint16_t* subgroup_faces = subgroup ? work.array<uint16_t>(count) : nullptr;
    if (work.failed()) {
        fx_report(services, NO_MEMORY);
        return 0;
    }

    // Old elements keep their numbers and lose WORK_MARK, so afterwards only the emitted faces
    // (EMITTED_FACE) carry it.
    for (int p = 0; p < points; ++p) {
        made.points[p] = object->points[p];
        made.point_marks[p] = object->point_marks[p] & ~WORK_MARK;
        made.source[p] = p;
    }
    for (int e = 0; e < edges; ++e) {
        made.edges[e] = object->edges[e];
        made.edge_marks[e] = object->edge_marks[e] & ~WORK_MARK;
    }
    for (int f = 0; f < faces; ++f) {
        face_array[f] = object->faces[f];
        face_marks[f] = object->face_marks[f] & ~WORK_MARK;
    }
    for (int k = 0; k < 3; ++k)
        if (colours[k])
            std::memcpy(colours[k], old_colours[k], std::size_t(3 * faces));
    for (int i = 0; i < count; ++i) {
        const int from = candidates[i];
        int corners[3] = {};
        fx_face_corners(object, from, corners);
        // Copy i takes points and edges 3i..3i+2 past the old counts, and face faces + i. For
        // example, with 50 points, the copy with i = 1 uses points 53, 54 and 55.
        const int p = points + 3 * i, e = edges + 3 * i, f = faces + i;
        for (int k = 0; k < 3; ++k) {
            made.points[p + k] = object->points[corners[k]];
            made.point_marks[p + k] = NEW_POINT;
            made.source[p + k] = corners[k];
            made.edges[e + k] = {{uint16_t(p + k), uint16_t(p + (k + 1) % 3)}};
            made.edge_marks[e + k] = NEW_EDGE;
            face_array[f].e[k] = uint16_t(e + k);
        }
        face_marks[f] = EMITTED_FACE;
        for (int k = 0; k < 3; ++k)
            if (colours[k])
                std::memcpy(colours[k] + 3 * f, old_colours[k] + 3 * from, 3);
        if (subgroup_faces)
            subgroup_faces[i] = uint16_t(f);
    }
    FxPointStates states;
    if (!fx_prepare_point_states(services, object, points, made.source, new_points, &states)) {
        fx_report(services, NO_MEMORY);
        return 0;
    }

    fx_put_point_edge_arrays(services, work, object, made);
    // Every block the object takes over is kept from the work set; colour entries are null where
    // the object lacks that array.
    for (const void* block : {(void*)face_array, (void*)face_marks, (void*)colours[0],
                              (void*)colours[1], (void*)colours[2], (void*)subgroup_faces})
        work.keep(block);
    // The old arrays go back with the old face count; face_count is raised only afterwards.
    fx_replace_array(services, object->faces, face_array, faces);
    fx_replace_array(services, object->face_marks, face_marks, faces);
    uint8_t** lists[3] = {&object->face_colors, &object->face_reflects, &object->face_filters};
    for (int k = 0; k < 3; ++k)
        if (colours[k])
            fx_replace_array(services, *lists[k], colours[k], 3 * faces);
    object->face_count = uint16_t(new_faces);
    if (subgroup)
        replace_subgroup_faces(services, subgroup, subgroup_faces, count);
    fx_commit_point_states(services, &states);
    return 1;
}

} // namespace particle
