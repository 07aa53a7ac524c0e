// Element deletion and the small element commands.
#include "editors/detail/detail_elements.h"

#include "core/kernel/memory.h"
#include "core/kernel/messages.h"
#include "core/kernel/random_color.h"
#include "core/model/object.h"
#include "core/model/object_cache.h"
#include "core/model/object_geometry.h"
#include "core/model/state.h"
#include "editors/common/pick_context.h"
#include "editors/common/pick_ops.h"
#include "resources/commands/command_table_ids.h"

#include <algorithm>

namespace {

// The deletion mark reuses the picked bit. mark_deleted first clears that bit on every point, edge
// and face, so after a delete no surviving element is still picked, even when nothing was removed.
constexpr uint8_t kDeleted = ELEMENT_PICKED;

// Allocates at least one element, so a count of 0 still asks for a block. Callers treat a null
// result as failure. With clear set, MEMF_CLEAR is passed so unset slots start as zero or null.
template <typename T> T* alloc_array(int count, bool clear = false)
{
    return static_cast<T*>(
        mem_alloc(sizeof(T) * std::size_t(std::max(count, 1)), clear ? MEMF_CLEAR : 0));
}

// The arrays of the compacted object, made before anything changes.
struct Compacted {
    // Survivor counts of points, edges and faces, and whether each kind lost any elements.
    int points_n = 0, edges_n = 0, faces_n = 0;
    bool points_change = false, edges_change = false, faces_change = false;
    Vector* points = nullptr;
    uint8_t* point_marks = nullptr;
    CachePoint* cache = nullptr;
    Edge* edges = nullptr;
    uint8_t* edge_marks = nullptr;
    Face* faces = nullptr;
    uint8_t* face_marks = nullptr;
    uint8_t* colors[3] = {};
    // Old-to-new number tables, one per kind, filled by number_survivors.
    uint16_t* point_table = nullptr;
    uint16_t* edge_table = nullptr;
    uint16_t* face_table = nullptr;
    // Per-subgroup new face lists and their counts, in the order of the object's subgroup list.
    uint16_t** subgroup_faces = nullptr;
    int* subgroup_counts = nullptr;
    int subgroups = 0;

    // Frees whatever is still held. delete_elements nulls each array it hands to the object, so
    // this frees only the tables and anything left after a failure.
    void release()
    {
        mem_free(points, 0);
        mem_free(point_marks, 0);
        mem_free(cache, 0);
        mem_free(edges, 0);
        mem_free(edge_marks, 0);
        mem_free(faces, 0);
        mem_free(face_marks, 0);
        for (auto* c : colors)
            mem_free(c, 0);
        mem_free(point_table, 0);
        mem_free(edge_table, 0);
        mem_free(face_table, 0);
        for (int i = 0; subgroup_faces && i < subgroups; i++)
            mem_free(subgroup_faces[i], 0);
        mem_free(subgroup_faces, 0);
        mem_free(subgroup_counts, 0);
    }
};

// The point cache is compacted only when it has a slot for every point. Otherwise allocate makes
// no new cache.
bool point_cache_usable(const Object* o)
{
    return o->cache && o->cache->points && o->cache->point_slots >= o->point_count;
}

// Marks what goes with bit 0x10 and counts the survivors.
void mark_deleted(Object* o, int mode, const uint16_t* picked, int picked_count, Compacted* c)
{
    // Clears stale marks so only this call's picks and their cascade are deleted.
    for (int i = 0; i < o->point_count; i++)
        o->point_marks[i] &= uint8_t(~kDeleted);
    for (int i = 0; i < o->edge_count; i++)
        o->edge_marks[i] &= uint8_t(~kDeleted);
    for (int i = 0; i < o->face_count; i++)
        o->face_marks[i] &= uint8_t(~kDeleted);
    const int limits[3] = {o->face_count, o->edge_count, o->point_count};
    uint8_t* marks[3] = {o->face_marks, o->edge_marks, o->point_marks};
    // Faces mode marks faces, Edges mode marks edges, and any other mode marks points.
    const int kind = mode == PICK_FACES ? 0 : mode == PICK_EDGES ? 1 : 2;
    // Picked numbers beyond the element count are ignored.
    for (int i = 0; i < picked_count; i++) {
        if (picked[i] < limits[kind])
            marks[kind][picked[i]] |= kDeleted;
    }
    // An edge goes when either end point goes or does not exist. For example, deleting point 5
    // removes edge (5,7), and the loop below then removes every face on that edge. Deleting a face
    // leaves its edges and points.
    for (int e = 0; e < o->edge_count; e++) {
        const Edge& edge = o->edges[e];
        if (edge.p[0] >= o->point_count || edge.p[1] >= o->point_count ||
            (o->point_marks[edge.p[0]] & kDeleted) || (o->point_marks[edge.p[1]] & kDeleted))
            o->edge_marks[e] |= kDeleted;
    }
    // A face goes when any of its three edges goes or is out of range. The order (points, then
    // edges, then faces) lets the marks cascade.
    for (int f = 0; f < o->face_count; f++) {
        for (uint16_t e : o->faces[f].e) {
            if (e >= o->edge_count || (o->edge_marks[e] & kDeleted))
                o->face_marks[f] |= kDeleted;
        }
    }
    auto survivors = [](const uint8_t* m, int n) {
        return int(std::count_if(m, m + n, [](uint8_t b) { return !(b & kDeleted); }));
    };
    c->points_n = survivors(o->point_marks, o->point_count);
    c->edges_n = survivors(o->edge_marks, o->edge_count);
    c->faces_n = survivors(o->face_marks, o->face_count);
    c->points_change = c->points_n != o->point_count;
    c->edges_change = c->edges_n != o->edge_count;
    c->faces_change = c->faces_n != o->face_count;
}

// Every new array is made before the object is touched, so a failure leaves the object unchanged.
// Arrays are made only for kinds that shrink and still have survivors. When a kind is emptied its
// array stays null, and installing it clears the object's field.
bool allocate(const Object* o, Compacted* c)
{
    bool ok = true;
    if (c->points_change && c->points_n > 0) {
        ok = ok && (c->points = alloc_array<Vector>(c->points_n));
        ok = ok && (c->point_marks = alloc_array<uint8_t>(c->points_n));
        if (point_cache_usable(o))
            ok = ok && (c->cache = alloc_array<CachePoint>(c->points_n));
    }
    if (c->edges_change && c->edges_n > 0) {
        ok = ok && (c->edges = alloc_array<Edge>(c->edges_n));
        ok = ok && (c->edge_marks = alloc_array<uint8_t>(c->edges_n));
    }
    if (c->faces_change && c->faces_n > 0) {
        ok = ok && (c->faces = alloc_array<Face>(c->faces_n));
        ok = ok && (c->face_marks = alloc_array<uint8_t>(c->faces_n));
        // Colour, reflect and filter arrays are remade only where the object has them, at three
        // bytes per face.
        const uint8_t* old[3] = {o->face_colors, o->face_reflects, o->face_filters};
        for (int k = 0; k < 3; k++) {
            if (old[k])
                ok = ok && (c->colors[k] = alloc_array<uint8_t>(3 * c->faces_n));
        }
    }
    // All three tables are sized to the largest of the three counts.
    const int largest = std::max({int(o->point_count), int(o->edge_count), int(o->face_count)});
    ok = ok && (c->point_table = alloc_array<uint16_t>(largest));
    ok = ok && (c->edge_table = alloc_array<uint16_t>(largest));
    ok = ok && (c->face_table = alloc_array<uint16_t>(largest));
    // Subgroup face lists need rewriting only when faces change. The list is walked until a node
    // whose next is null.
    if (c->faces_change) {
        for (Node* n = o->subgroups.head; n->next; n = n->next)
            c->subgroups++;
        ok = ok && (c->subgroup_faces = alloc_array<uint16_t*>(c->subgroups, true));
        ok = ok && (c->subgroup_counts = alloc_array<int>(c->subgroups, true));
        int i = 0;
        for (Node* n = o->subgroups.head; ok && n->next; n = n->next, i++) {
            const Subgroup* sg = reinterpret_cast<const Subgroup*>(n);
            int count = 0;
            // Counts each subgroup's surviving faces ahead of time. A count of 0 leaves its new
            // list null.
            for (int k = 0; k < sg->face_count && sg->faces; k++) {
                const uint16_t f = sg->faces[k];
                if (f < o->face_count && !(o->face_marks[f] & kDeleted))
                    count++;
            }
            c->subgroup_counts[i] = count;
            if (count > 0)
                ok = ok && (c->subgroup_faces[i] = alloc_array<uint16_t>(count));
        }
    }
    return ok;
}

// Old number -> new number of the survivors.
void number_survivors(const uint8_t* marks, int count, uint16_t* table)
{
    int next = 0;
    for (int i = 0; i < count; i++)
        table[i] = (marks[i] & kDeleted) ? 0 : uint16_t(next++);
}

// Frees the old array and takes the replacement, which may be null.
template <typename T> void install(T*& field, T* replacement)
{
    mem_free(field, 0);
    field = replacement;
}

} // namespace

// Removes the picked faces, edges or points of the current-object mode and everything resting on
// them, then compacts the object. Returns 1 when done or when there is nothing to do, and 0 when
// memory ran out (the object is unchanged in that case).
int delete_elements(Object* o, int mode, const uint16_t* picked, int picked_count,
                    CPickContext* view, const ObjectEditorHooks* hooks)
{
    // An empty object, or one whose elements lack mark arrays, is left alone.
    if (o->point_count == 0 && o->edge_count == 0 && o->face_count == 0)
        return 1;
    if (!o->point_marks && o->point_count)
        return 1;
    if ((!o->edge_marks && o->edge_count) || (!o->face_marks && o->face_count))
        return 1;
    Compacted c;
    mark_deleted(o, mode, picked, picked_count, &c);
    if (!c.points_change && !c.edges_change && !c.faces_change)
        return 1;
    if (!allocate(o, &c)) {
        c.release();
        return 0;
    }
    // The view erases deleted edges and points under their old numbers, before renumbering.
    if (view) {
        for (int e = 0; e < o->edge_count; e++)
            if (o->edge_marks[e] & kDeleted)
                view->EraseObjectEdge(o, e);
        for (int p = 0; p < o->point_count; p++)
            if (o->point_marks[p] & kDeleted)
                view->ErasePoint(o, p);
    }

    number_survivors(o->point_marks, o->point_count, c.point_table);
    number_survivors(o->edge_marks, o->edge_count, c.edge_table);
    number_survivors(o->face_marks, o->face_count, c.face_table);
    // Survivors keep their order and their marks, with the deletion bit already clear.
    if (c.points_change && c.points_n > 0) {
        for (int i = 0, n = 0; i < o->point_count; i++) {
            if (o->point_marks[i] & kDeleted)
                continue;
            c.points[n] = o->points[i];
            c.point_marks[n] = o->point_marks[i];
            if (c.cache)
                c.cache[n] = o->cache->points[i];
            n++;
        }
    }
    // Edges renumber their points whether or not the edges themselves change.
    Edge* edges = c.edges_change ? c.edges : o->edges;
    // When no edge is deleted, n equals i on every step, so the in-place write overwrites the same
    // edge with its renumbered points.
    for (int i = 0, n = 0; i < o->edge_count; i++) {
        if (o->edge_marks[i] & kDeleted)
            continue;
        edges[n].p[0] = c.point_table[o->edges[i].p[0]];
        edges[n].p[1] = c.point_table[o->edges[i].p[1]];
        if (c.edges_change)
            c.edge_marks[n] = o->edge_marks[i];
        n++;
    }
    // Faces follow the same scheme: a new array when faces shrink, otherwise the edge numbers are
    // rewritten in place.
    Face* faces = c.faces_change ? c.faces : o->faces;
    const uint8_t* old_colors[3] = {o->face_colors, o->face_reflects, o->face_filters};
    for (int i = 0, n = 0; i < o->face_count; i++) {
        if (o->face_marks[i] & kDeleted)
            continue;
        for (int k = 0; k < 3; k++)
            faces[n].e[k] = c.edge_table[o->faces[i].e[k]];
        if (c.faces_change) {
            c.face_marks[n] = o->face_marks[i];
            for (int k = 0; k < 3; k++) {
                if (c.colors[k])
                    std::copy(old_colors[k] + 3 * i, old_colors[k] + 3 * i + 3,
                              c.colors[k] + 3 * n);
            }
        }
        n++;
    }
    // Each subgroup gets its new face list, its own old list is freed, and the slot is nulled so
    // release does not free it a second time.
    if (c.faces_change) {
        int i = 0;
        for (Node* node = o->subgroups.head; node->next; node = node->next, i++) {
            Subgroup* sg = reinterpret_cast<Subgroup*>(node);
            int n = 0;
            for (int k = 0; k < sg->face_count && sg->faces; k++) {
                const uint16_t f = sg->faces[k];
                if (f < o->face_count && !(o->face_marks[f] & kDeleted))
                    c.subgroup_faces[i][n++] = c.face_table[f];
            }
            install(sg->faces, c.subgroup_faces[i]);
            sg->face_count = uint16_t(n);
            c.subgroup_faces[i] = nullptr;
        }
    }

    // Shade data is dropped before the element arrays are replaced.
    drop_shade_data(o, hooks);
    if (c.points_change) {
        install(o->points, c.points);
        install(o->point_marks, c.point_marks);
        // A compacted cache replaces the old one. A cache left with no points is emptied. A cache
        // that could not be compacted while points remain is left unchanged.
        if (o->cache && o->cache->points) {
            if (c.cache) {
                install(o->cache->points, c.cache);
                o->cache->point_slots = uint32_t(c.points_n);
            } else if (c.points_n == 0) {
                install(o->cache->points, static_cast<CachePoint*>(nullptr));
                o->cache->point_slots = 0;
            }
        }
        // Counts are stored narrowed to 16 bits, matching the element numbers.
        o->point_count = uint16_t(c.points_n);
        c.points = nullptr;
        c.point_marks = nullptr;
        c.cache = nullptr;
    }
    if (c.edges_change) {
        install(o->edges, c.edges);
        install(o->edge_marks, c.edge_marks);
        o->edge_count = uint16_t(c.edges_n);
        c.edges = nullptr;
        c.edge_marks = nullptr;
    }
    if (c.faces_change) {
        install(o->faces, c.faces);
        install(o->face_marks, c.face_marks);
        install(o->face_colors, c.colors[0]);
        install(o->face_reflects, c.colors[1]);
        install(o->face_filters, c.colors[2]);
        o->face_count = uint16_t(c.faces_n);
        c.faces = nullptr;
        c.face_marks = nullptr;
        for (auto*& k : c.colors)
            k = nullptr;
    }
    c.release();
    // Numbering has changed, so forms data goes. States lose shape data when points changed and
    // face-colour data when faces changed. The bounding box and axis cache are then recomputed.
    free_forms_data(o);
    if (c.points_change)
        states_delete_data(o, STATE_SHAPE);
    if (c.faces_change)
        states_delete_data(o, STATE_FACE_COLORS);
    update_bbox(o);
    update_axis_cache(o);
    return 1;
}

// Each listed edge's mark becomes (mark & and_mask) | bits. Out-of-range edges are skipped, and an
// object without edge marks is left alone.
void set_edge_bits(Object* object, const uint16_t* edges, int count, uint8_t and_mask, uint8_t bits)
{
    if (!object->edge_marks)
        return;
    for (int i = 0; i < count; i++) {
        if (edges[i] < object->edge_count)
            object->edge_marks[edges[i]] =
                uint8_t((object->edge_marks[edges[i]] & and_mask) | bits);
    }
}

// Sharp sets 0x80 and Soft clears it with mask 0x7f. Quick sets 0x40 and Unmake Quick clears it
// with 0xbf. For example, mark 0xC0 under Soft becomes 0x40.
const EdgeBitsRow edge_bits_table[4] = {
    {ID_MAKE_SHARP_EDGES, 0xff, 0x80},
    {ID_MAKE_SOFT_EDGES, 0x7f, 0x00},
    {ID_MAKE_QUICK_EDGES, 0xff, 0x40},
    {ID_UNMAKE_QUICK_EDGES, 0xbf, 0x00},
};

// Returns null for a command that has no row.
const EdgeBitsRow* find_edge_bits_row(unsigned command)
{
    for (const EdgeBitsRow& row : edge_bits_table) {
        if (row.command == command)
            return &row;
    }
    return nullptr;
}

// Picks every sharp (0x80) edge of the current object that is not already picked, and returns how
// many pick_edge added. Without keep, all picks are cleared first, even when there is no current
// object.
int pick_sharp_edges(CPickContext* ctx, bool keep)
{
    if (!keep)
        ClearAllPicks(ctx);
    Object* o = ctx->current_object;
    if (!o || !o->edge_marks)
        return 0;
    int picked = 0;
    for (int e = 0; e < o->edge_count; e++) {
        if ((o->edge_marks[e] & 0x80) && !(o->edge_marks[e] & ELEMENT_PICKED))
            picked += pick_edge(ctx, e);
    }
    return picked;
}

namespace {

// Gives every face the object's own colour bytes 1 to 3 when there is no per-face colour array
// yet. With zero faces nothing is made and true is returned. An allocation failure is reported and
// returns false.
bool ensure_face_colors(Object* o)
{
    if (o->face_colors || o->face_count == 0)
        return true;
    o->face_colors = alloc_array<uint8_t>(3 * o->face_count);
    if (!o->face_colors) {
        error_no_memory();
        return false;
    }
    for (int f = 0; f < o->face_count; f++)
        std::copy(o->color + 1, o->color + 4, o->face_colors + 3 * f);
    return true;
}

} // namespace

// Draws a new colour for every face in order. Returns 0 only when the colour array could not be
// made.
int randomize_object_face_colors(Object* object, CrtRand& random, const ObjectEditorHooks* hooks)
{
    if (!ensure_face_colors(object))
        return 0;
    for (int f = 0; f < object->face_count; f++)
        random_color(object->face_colors + 3 * f, random);
    drop_shade_data(object, hooks);
    return 1;
}

int randomize_picked_face_colors(Object* object, const uint16_t* faces, int count, CrtRand& random,
                                 const ObjectEditorHooks* hooks)
{
    if (!ensure_face_colors(object))
        return 0;
    // Walks the picked list from last to first, so the first random draw goes to the last entry. A
    // face listed twice is drawn twice, and the draw for its earlier entry, which comes later, is
    // the one kept. Out-of-range numbers are skipped.
    for (int i = count - 1; i >= 0; i--) {
        if (faces[i] < object->face_count)
            random_color(object->face_colors + 3 * faces[i], random);
    }
    drop_shade_data(object, hooks);
    return 1;
}
