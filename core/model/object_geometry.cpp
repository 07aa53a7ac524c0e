// Geometry arrays of an object: growth in blocks of 1000, padding and
// trimming, the two ways of adding points, edges and faces, and lookups.
#include "core/model/object_geometry.h"
#include "core/kernel/memory.h"
#include "core/kernel/message_sink.h"
#include "core/model/object_cache.h"
#include "core/model/state.h"

#include <algorithm>
#include <cstddef>

namespace {

// What the user is told when points, edges or faces would pass MAX_ELEMENTS.
const char* const TOO_MANY[3] = {"Too many points", "Too many edges", "Too many faces"};

// Rounds up to a whole block; with blocks of 1000, 1 and 1000 both give 1000, 1001 gives 2000, and
// 0 stays 0.
int round_up_block(int count)
{
    return (count + GROW_BLOCK - 1) / GROW_BLOCK * GROW_BLOCK;
}

// One array being replaced: where it lives, its entry size and its new block.
struct Regrow {
    // The address of the object's own pointer field, so that the swap in gimmeBiggerObj replaces
    // the array in the object itself.
    void** slot;
    std::size_t entry_size;
    int count;
    int capacity;
    void* block;
};

// Turns each typed field into a void** so arrays of different types fit in one table; the block
// starts null until it is allocated.
template <typename T> Regrow regrow(T** slot, std::size_t entry_size, int count, int capacity)
{
    return Regrow{reinterpret_cast<void**>(slot), entry_size, count, capacity, nullptr};
}

// The capacity a kind of element gets, or -1 (reported) past the limit.
int new_capacity(int count, int more, int exact, const char* too_many)
{
    // Compared without adding, so that no request can overflow the sum.
    if (more < 0 || more > MAX_ELEMENTS - count) {
        report_message(too_many);
        return -1;
    }
    // Example: 1500 points plus 1 gives 2001 when padded and 1501 when exact. The check above
    // keeps count + more within the limit, so the cap matters only when rounding up passes it, as
    // 32500 rounding to 33000 and capped to 32767.
    int base = exact ? count : round_up_block(count);
    return std::min(base + more, MAX_ELEMENTS);
}

// Makes room for one more element of a kind (0 points, 1 edges, 2 faces) on
// padded arrays: full arrays (a count that is a multiple of 1000) grow by
// 1000, or by what is left below the limit. False at the limit or on failure.
bool room_for_one(Object* object, int kind, int count)
{
    if (count >= MAX_ELEMENTS) {
        report_message(TOO_MANY[kind]);
        return false;
    }
    // Relies on padded capacity: a count of 1234 already lies inside a capacity of 2000. Only a
    // full block needs growth.
    if (count % GROW_BLOCK != 0)
        return true;
    int more[3] = {0, 0, 0};
    // Near the limit the last block is shorter: at 32000 points this asks for 767 more, and padded
    // rounding gives a capacity of exactly 32767. The other two kinds are passed 0, so their
    // arrays are reallocated at their own padded capacity.
    more[kind] = std::min(GROW_BLOCK, MAX_ELEMENTS - count);
    return gimmeBiggerObj(object, more[0], more[1], more[2], 0) != 0;
}

} // namespace

bool element_counts_fit(long points, long edges, long faces)
{
    // Checked in the order points, edges, faces, so only the first count over the limit is
    // reported.
    const long counts[3] = {points, edges, faces};
    for (int kind = 0; kind < 3; ++kind) {
        if (counts[kind] > MAX_ELEMENTS) {
            report_message(TOO_MANY[kind]);
            return false;
        }
    }
    return true;
}

int gimmeBiggerObj(Object* object, int more_points, int more_edges, int more_faces, int exact)
{
    int points = new_capacity(object->point_count, more_points, exact, TOO_MANY[0]);
    int edges = new_capacity(object->edge_count, more_edges, exact, TOO_MANY[1]);
    int faces = new_capacity(object->face_count, more_faces, exact, TOO_MANY[2]);
    // All three capacities are settled before anything is allocated, so a refusal of any kind
    // leaves every array as it was.
    if (points < 0 || edges < 0 || faces < 0)
        return 0;
    Regrow arrays[] = {
        regrow(&object->points, sizeof(Vector), object->point_count, points),
        regrow(&object->point_marks, 1, object->point_count, points),
        regrow(&object->edges, sizeof(Edge), object->edge_count, edges),
        regrow(&object->edge_marks, 1, object->edge_count, edges),
        regrow(&object->faces, sizeof(Face), object->face_count, faces),
        regrow(&object->face_marks, 1, object->face_count, faces),
        regrow(&object->face_colors, 3, object->face_count, faces),
        regrow(&object->face_reflects, 3, object->face_count, faces),
        regrow(&object->face_filters, 3, object->face_count, faces),
    };
    // Every new block is allocated before any old array is touched; only when all succeed are they
    // swapped in.
    for (Regrow& a : arrays) {
        // A capacity of 0 allocates nothing; after the swap the field holds a null block.
        if (a.capacity == 0)
            continue;
        // Cleared, so the entries between the count and the new capacity start as zeros.
        a.block = mem_alloc(a.capacity * a.entry_size, MEMF_CLEAR);
        if (!a.block) {
            // Frees the blocks made so far and leaves the object's arrays unchanged.
            for (Regrow& b : arrays)
                mem_free(b.block, b.capacity * b.entry_size);
            report_message("Encountered an error in gimmeBiggerObj - trying to clean up");
            return 0;
        }
    }
    for (Regrow& a : arrays) {
        // Only the live entries are copied; an empty or null old array has nothing to carry over.
        if (a.count > 0 && *a.slot)
            mem_copy(*a.slot, a.block, a.count * a.entry_size);
        mem_free(*a.slot, a.count * a.entry_size);
        *a.slot = a.block;
    }
    // Gives every face slot past the count the object's colours, so faces added into padded room
    // already have them.
    fill_face_colors(object, object->face_count, faces);
    return 1;
}

int pad_geometry_arrays(Object* object)
{
    return gimmeBiggerObj(object, 0, 0, 0, 0);
}

int trim_geometry_arrays(Object* object)
{
    return gimmeBiggerObj(object, 0, 0, 0, 1);
}

// --- Growing additions (padded arrays) ------------------------------------------

int add_point(Object* object, const Vector* point)
{
    // The index is taken before growth, since room_for_one may replace the arrays; the count goes
    // up only once the point is written.
    int n = object->point_count;
    if (!room_for_one(object, 0, n))
        return -1;
    object->points[n] = *point;
    object->point_marks[n] = MARK_ALL_VIEWS;
    object->point_count++;
    return n;
}

int add_edge(Object* object, int a, int b)
{
    int n = object->edge_count;
    if (!room_for_one(object, 1, n))
        return -1;
    // Point numbers are stored in 16 bits; MAX_ELEMENTS keeps them in range.
    object->edges[n] = Edge{{static_cast<uint16_t>(a), static_cast<uint16_t>(b)}};
    object->edge_marks[n] = MARK_ALL_VIEWS;
    object->edge_count++;
    return n;
}

int add_face(Object* object, int e1, int e2, int e3)
{
    int n = object->face_count;
    if (!room_for_one(object, 2, n))
        return -1;
    object->faces[n] =
        Face{{static_cast<uint16_t>(e1), static_cast<uint16_t>(e2), static_cast<uint16_t>(e3)}};
    object->face_marks[n] = MARK_ALL_VIEWS;
    object->face_count++;
    return n;
}

// --- Exact single additions -------------------------------------------------------

int add_points(Object* object, const Vector* point)
{
    int n = object->point_count;
    if (!gimmeBiggerObj(object, 1, 0, 0, 1))
        return -1;
    // The cache array is kept at the point count, so it grows to n + 1 along with the geometry
    // before the point is counted.
    if (object->cache && !resize_cache_points(object, n + 1)) {
        report_message("Not enough memory");
        return -1;
    }
    object->points[n] = *point;
    object->point_marks[n] = MARK_ALL_VIEWS;
    object->point_count++;
    if (object->cache) {
        // The new entry is stale so the panes project it; the box and glyph entries are recomputed
        // because the point can widen the box.
        cache_point_set(&object->cache->points[n], point);
        update_bbox(object);
        update_axis_cache(object);
    }
    free_forms_data(object);
    states_delete_data(object, STATE_SHAPE);
    return n;
}

int add_edges(Object* object, int a, int b)
{
    // Both ends must be points the object has.
    if (a < 0 || b < 0 || a >= object->point_count || b >= object->point_count)
        return -1;
    int n = object->edge_count;
    if (!gimmeBiggerObj(object, 0, 1, 0, 1))
        return -1;
    object->edges[n] = Edge{{static_cast<uint16_t>(a), static_cast<uint16_t>(b)}};
    object->edge_marks[n] = MARK_ALL_VIEWS;
    object->edge_count++;
    free_forms_data(object);
    return n;
}

int add_faces(Object* object, int a, int b, int c, const ObjectEditorHooks* hooks)
{
    int corners[3] = {a, b, c};
    for (int p : corners) {
        if (p < 0 || p >= object->point_count)
            return -1;
    }
    int found[3];
    int missing = 0;
    for (int i = 0; i < 3; i++) {
        // find_edge gives 1 + index, so subtracting 1 yields the edge index, or -1 when the pair
        // has no edge.
        found[i] = find_edge(object, corners[i], corners[(i + 1) % 3]) - 1;
        if (found[i] < 0)
            missing++;
    }
    // All the room first, so that a failure adds nothing.
    if (!gimmeBiggerObj(object, 0, missing, 1, 1))
        return -1;
    for (int i = 0; i < 3; i++) {
        if (found[i] >= 0)
            continue;
        // An edge of this face may close the same pair twice (a == c).
        found[i] = find_edge(object, corners[i], corners[(i + 1) % 3]) - 1;
        if (found[i] >= 0)
            continue;
        // The count goes up before the write; e is the slot the growth above reserved.
        int e = object->edge_count++;
        object->edges[e] =
            Edge{{static_cast<uint16_t>(corners[i]), static_cast<uint16_t>(corners[(i + 1) % 3])}};
        object->edge_marks[e] = MARK_ALL_VIEWS;
        found[i] = e;
    }
    int n = object->face_count++;
    object->faces[n] = Face{{static_cast<uint16_t>(found[0]), static_cast<uint16_t>(found[1]),
                             static_cast<uint16_t>(found[2])}};
    object->face_marks[n] = MARK_ALL_VIEWS;
    // Only the new face is coloured; the other faces keep the colours they have.
    fill_face_colors(object, n, n + 1);
    drop_shade_data(object, hooks);
    free_forms_data(object);
    states_delete_data(object, STATE_FACE_COLORS);
    return n;
}

void fill_face_colors(Object* object, int from, int to)
{
    for (int i = from; i < to; i++) {
        for (int c = 0; c < 3; c++) {
            // Face i's three colour bytes sit at 3i..3i+2, so face 2 uses 6, 7 and 8; element 0 of
            // the object's colour arrays is skipped and elements 1 to 3 are copied.
            object->face_colors[3 * i + c] = object->color[1 + c];
            object->face_reflects[3 * i + c] = object->reflect[1 + c];
            object->face_filters[3 * i + c] = object->filter[1 + c];
        }
    }
}

// --- Lookups -------------------------------------------------------------------

int find_edge(const Object* object, int a, int b)
{
    // Searched from the last edge back, so among duplicate edges the newest is found; the 1-based
    // result leaves 0 meaning none.
    for (int i = object->edge_count - 1; i >= 0; i--) {
        const Edge& e = object->edges[i];
        if ((e.p[0] == a && e.p[1] == b) || (e.p[0] == b && e.p[1] == a))
            return i + 1;
    }
    return 0;
}

int find_face(const Object* object, int e1, int e2, int e3)
{
    int want[3] = {e1, e2, e3};
    // Both triples are sorted, so (5, 2, 9) and (9, 5, 2) both become (2, 5, 9) and match whatever
    // the edge order.
    std::sort(want, want + 3);
    for (int i = object->face_count - 1; i >= 0; i--) {
        const Face& f = object->faces[i];
        int have[3] = {f.e[0], f.e[1], f.e[2]};
        std::sort(have, have + 3);
        if (have[0] == want[0] && have[1] == want[1] && have[2] == want[2])
            return i + 1;
    }
    return 0;
}

bool face_corners(const Object* object, int face, int corners[3])
{
    if (!object->faces || !object->edges || !object->points || face < 0 ||
        face >= object->face_count)
        return false;
    const Face& f = object->faces[face];
    // Only the first two edges are read, since they settle all three corners.
    if (f.e[0] >= object->edge_count || f.e[1] >= object->edge_count)
        return false;
    const Edge& first = object->edges[f.e[0]];
    const Edge& second = object->edges[f.e[1]];
    corners[0] = first.p[0];
    corners[1] = first.p[1];
    // Example: first edge 3-8 and second 8-11 share 8, so the third corner is 11. With a second
    // edge 11-3, its first point 11 is neither 3 nor 8 and is taken.
    corners[2] = second.p[0] == first.p[0] || second.p[0] == first.p[1] ? second.p[1] : second.p[0];
    // The corners are checked against the point count only after they are found.
    for (int i = 0; i < 3; ++i)
        if (corners[i] >= object->point_count)
            return false;
    return true;
}
