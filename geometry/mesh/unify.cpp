// Duplicate removal: sort, chain equal neighbours, number the chain leaders
// in input order.
#include "geometry/mesh/unify.h"

#include "core/kernel/memory.h"
#include "core/model/object.h"
#include "core/model/state.h"
#include "geometry/mesh/mesh_arrays.h"

#include <algorithm>

namespace {

// Records are put on lists through their node member, and a list node is read back here as its
// record.
const UnifyRecord* record_of(const Node* node)
{
    return reinterpret_cast<const UnifyRecord*>(node);
}

// Tie-break for equal keys. The records sit in one array, so address order is input order, and the
// sort never sees two records as equal.
int by_address(const UnifyRecord* a, const UnifyRecord* b)
{
    return a < b ? -1 : 1;
}

// Orders records by their first count key numbers in turn, then by input order.
int compare_numbers(const UnifyRecord* a, const UnifyRecord* b, int count)
{
    for (int i = 0; i < count; i++) {
        if (a->key.numbers[i] != b->key.numbers[i])
            return a->key.numbers[i] < b->key.numbers[i] ? -1 : 1;
    }
    return by_address(a, b);
}

// Points compare float coordinates, while edges and faces compare new numbers; both tests use
// exact equality.
bool same_key(const UnifyRecord* a, const UnifyRecord* b, bool points, int count)
{
    for (int i = 0; i < count; i++) {
        if (points ? a->key.point[i] != b->key.point[i] : a->key.numbers[i] != b->key.numbers[i])
            return false;
    }
    return true;
}

// Sorts the records that were not dropped, chains equal keys and numbers the
// chains in input order. remap already holds UNIFY_DROPPED for the dropped.
// Returns the new count; a count above 32767 stops the numbering (the table
// is then incomplete).
int chain_and_number(UnifyRecord* records, int count, uint16_t* remap, ListCompare compare,
                     bool points, int key_size)
{
    // Only records with index >= 0 are sorted. Dropped records keep the UNIFY_DROPPED their caller
    // already wrote.
    List list;
    list_new(&list);
    for (int i = 0; i < count; i++) {
        if (records[i].index >= 0)
            list_add_tail(&list, &records[i].node);
    }
    list_sort(&list, compare);

    // Within each sorted run of equal keys, the first record, which is the earliest in input
    // order, gets UNIFY_DROPPED as a leader mark. Each later record gets 0 and is linked from the
    // one before it through next_equal.
    UnifyRecord* previous = nullptr;
    while (Node* node = list_rem_head(&list)) {
        UnifyRecord* record = reinterpret_cast<UnifyRecord*>(node);
        if (previous && same_key(previous, record, points, key_size)) {
            previous->next_equal = record;
            remap[record->index] = 0;
        } else {
            remap[record->index] = UNIFY_DROPPED;
        }
        previous = record;
    }

    // Leaders are numbered in input order, and each number flows down its leader's chain. For
    // example, point keys A,B,A,C give leaders 0, 1 and 3 and the table {0,1,0,2}, count 3. Each
    // new number therefore first appears in increasing order, which the copy loops rely on.
    int next = 0;
    for (int i = 0; i < count; i++) {
        if (records[i].index < 0 || remap[i] != UNIFY_DROPPED)
            continue;
        // Once MAX_ELEMENTS numbers are used, returning one more lets the caller detect the
        // overflow.
        if (next >= MAX_ELEMENTS)
            return next + 1;
        for (UnifyRecord* r = &records[i]; r; r = r->next_equal)
            remap[r->index] = static_cast<uint16_t>(next);
        next++;
    }
    return next;
}

// Numbers the records in input order without folding (Join keeps every
// element in place); dropped records keep UNIFY_DROPPED.
int number_in_place(const UnifyRecord* records, int count, uint16_t* remap)
{
    // Without merging, new numbers simply skip the dropped records, so the kept ones stay in their
    // original order.
    int next = 0;
    for (int i = 0; i < count; i++) {
        if (records[i].index < 0)
            continue;
        if (next >= MAX_ELEMENTS)
            return next + 1;
        remap[i] = static_cast<uint16_t>(next++);
    }
    return next;
}

// Always allocates at least one record, so a zero count still gets a block. MEMF_CLEAR leaves
// every next_equal null, which is what ends the chains.
UnifyRecord* new_records(int count)
{
    return static_cast<UnifyRecord*>(
        mem_alloc(sizeof(UnifyRecord) * std::size_t(std::max(count, 1)), MEMF_CLEAR));
}

// Frees with the same size formula that new_records allocated with.
void free_records(UnifyRecord* records, int count)
{
    mem_free(records, sizeof(UnifyRecord) * std::size_t(std::max(count, 1)));
}

// Sorts three values ascending, so a face's key does not depend on the order of its edges; {7,2,5}
// becomes {2,5,7}.
void sort3(uint16_t* v)
{
    if (v[0] > v[1])
        std::swap(v[0], v[1]);
    if (v[1] > v[2])
        std::swap(v[1], v[2]);
    if (v[0] > v[1])
        std::swap(v[0], v[1]);
}

// Whether each of the six ends of the three edges is an end of one of the
// other two, so that the edges close into one triangle.
bool closes_triangle(const uint16_t ends[3][2])
{
    // Edges (0,1),(1,2),(2,0) pass. Edges (0,1),(1,2),(2,3) fail, because ends 0 and 3 appear in
    // no other edge.
    for (int i = 0; i < 3; i++) {
        for (int k = 0; k < 2; k++) {
            bool found = false;
            for (int j = 0; j < 3 && !found; j++)
                found = j != i && (ends[j][0] == ends[i][k] || ends[j][1] == ends[i][k]);
            if (!found)
                return false;
        }
    }
    return true;
}

// Merging folds equal keys; otherwise every kept record gets its own number. The records are freed
// either way, including on overflow.
int finish(UnifyRecord* records, int count, uint16_t* remap, bool merge, ListCompare compare,
           bool points, int key_size)
{
    int n = merge ? chain_and_number(records, count, remap, compare, points, key_size)
                  : number_in_place(records, count, remap);
    free_records(records, count);
    return n;
}

// Returns the new count, 0 when there are no points, or -1 when the records cannot be allocated.
// Record i is the i-th point across all the objects in order, keyed by its coordinates.
int number_points(Object* const* objects, int count, bool merge, UnifyTables* t)
{
    if (t->point_total == 0)
        return 0;
    UnifyRecord* records = new_records(t->point_total);
    if (!records)
        return -1;
    int i = 0;
    for (int o = 0; o < count; o++) {
        const Object* object = objects[o];
        for (int p = 0; p < object->point_count; p++, i++) {
            records[i].index = i;
            records[i].key.point[0] = object->points[p].x;
            records[i].key.point[1] = object->points[p].y;
            records[i].key.point[2] = object->points[p].z;
        }
    }
    return finish(records, t->point_total, t->points, merge, compare_unify_points, true, 3);
}

// Edges are keyed by their ends' new point numbers, smaller first, so (3,5) and (5,3) fold
// together. point_offset turns an object's own point number into its index in t->points.
int number_edges(Object* const* objects, int count, bool merge, UnifyTables* t)
{
    if (t->edge_total == 0)
        return 0;
    UnifyRecord* records = new_records(t->edge_total);
    if (!records)
        return -1;
    int i = 0, point_offset = 0;
    for (int o = 0; o < count; o++) {
        const Object* object = objects[o];
        const int np = object->point_count;
        for (int e = 0; e < object->edge_count; e++, i++) {
            const Edge& edge = object->edges[e];
            // An edge naming a point its object does not have (a damaged
            // mesh), or, when merging, whose ends fold together, is no edge.
            bool valid = edge.p[0] < np && edge.p[1] < np;
            uint16_t a = valid ? t->points[point_offset + edge.p[0]] : UNIFY_DROPPED;
            uint16_t b = valid ? t->points[point_offset + edge.p[1]] : UNIFY_DROPPED;
            if (a == UNIFY_DROPPED || b == UNIFY_DROPPED || (merge && a == b)) {
                records[i].index = -1;
                t->edges[i] = UNIFY_DROPPED;
                continue;
            }
            records[i].index = i;
            records[i].key.numbers[0] = std::min(a, b);
            records[i].key.numbers[1] = std::max(a, b);
        }
        point_offset += np;
    }
    return finish(records, t->edge_total, t->edges, merge, compare_unify_edges, false, 2);
}

// The surviving edges in new point numbers, for the triangle test of faces.
Edge* new_edge_ends(Object* const* objects, int count, const UnifyTables& t)
{
    // Holds edges_n entries, one per new edge, not cleared. Each entry is filled at the first old
    // edge that carries its number.
    Edge* ends =
        static_cast<Edge*>(mem_alloc(sizeof(Edge) * std::size_t(std::max(t.edges_n, 1)), 0));
    if (!ends)
        return nullptr;
    int i = 0, point_offset = 0, copied = 0;
    for (int o = 0; o < count; o++) {
        const Object* object = objects[o];
        for (int e = 0; e < object->edge_count; e++, i++) {
            // Because new numbers first appear in increasing order, t.edges[i] == copied holds
            // exactly at the first old edge of each new edge. Dropped edges never match.
            if (t.edges[i] != copied)
                continue;
            ends[copied].p[0] = t.points[point_offset + object->edges[e].p[0]];
            ends[copied].p[1] = t.points[point_offset + object->edges[e].p[1]];
            copied++;
        }
        point_offset += object->point_count;
    }
    return ends;
}

// Returns the same values as number_points. When merging it also needs the new edges' ends; if
// those cannot be made, it frees the records and returns -1.
int number_faces(Object* const* objects, int count, bool merge, UnifyTables* t)
{
    if (t->face_total == 0)
        return 0;
    UnifyRecord* records = new_records(t->face_total);
    if (!records)
        return -1;
    Edge* ends = merge ? new_edge_ends(objects, count, *t) : nullptr;
    if (merge && !ends) {
        free_records(records, t->face_total);
        return -1;
    }
    int i = 0, edge_offset = 0;
    for (int o = 0; o < count; o++) {
        const Object* object = objects[o];
        const int ne = object->edge_count;
        for (int f = 0; f < object->face_count; f++, i++) {
            uint16_t mapped[3];
            uint16_t corner_ends[3][2];
            bool keep = true;
            for (int k = 0; k < 3 && keep; k++) {
                const int e = object->faces[f].e[k];
                // An edge number past the object's edges (a damaged mesh)
                // drops the face like a dropped edge.
                keep = e < ne && t->edges[edge_offset + e] != UNIFY_DROPPED;
                if (!keep)
                    break;
                // mapped holds new edge numbers. When merging, each edge's ends are looked up in
                // new point numbers.
                mapped[k] = t->edges[edge_offset + e];
                if (merge) {
                    corner_ends[k][0] = ends[mapped[k]].p[0];
                    corner_ends[k][1] = ends[mapped[k]].p[1];
                }
            }
            // When merging, a face survives only if its three edges are distinct and still close
            // one triangle. Points folding together can make two edges one, or leave edges that no
            // longer meet.
            if (keep && merge)
                keep = mapped[0] != mapped[1] && mapped[1] != mapped[2] && mapped[0] != mapped[2] &&
                       closes_triangle(corner_ends);
            if (!keep) {
                records[i].index = -1;
                t->faces[i] = UNIFY_DROPPED;
                continue;
            }
            // Sorted so that faces built from the same edges share a key.
            sort3(mapped);
            records[i].index = i;
            std::copy(mapped, mapped + 3, records[i].key.numbers);
        }
        edge_offset += ne;
    }
    mem_free(ends, 0);
    return finish(records, t->face_total, t->faces, merge, compare_unify_faces, false, 3);
}

uint8_t visible_mark(const uint8_t* marks, int i)
{
    // Pick and highlight belong to the elements as they were; the views that
    // showed an element still show it.
    return marks ? uint8_t(marks[i] & 0x0f) : MARK_ALL_VIEWS;
}

} // namespace

// Orders points by x, then y, then z, then input order.
int compare_unify_points(const Node* a, const Node* b)
{
    const UnifyRecord* ra = record_of(a);
    const UnifyRecord* rb = record_of(b);
    for (int i = 0; i < 3; i++) {
        if (ra->key.point[i] < rb->key.point[i])
            return -1;
        if (ra->key.point[i] > rb->key.point[i])
            return 1;
    }
    return by_address(ra, rb);
}

int compare_unify_edges(const Node* a, const Node* b)
{
    return compare_numbers(record_of(a), record_of(b), 2);
}

int compare_unify_faces(const Node* a, const Node* b)
{
    return compare_numbers(record_of(a), record_of(b), 3);
}

// Nulls the pointers so the freed tables cannot be reached through t afterwards.
void unify_free_tables(UnifyTables* t)
{
    mem_free(t->points, 0);
    mem_free(t->edges, 0);
    mem_free(t->faces, 0);
    t->points = t->edges = t->faces = nullptr;
}

// Fills t for the objects taken as one mesh, in order. t gets one table per element kind, mapping
// each global old index to its new number or UNIFY_DROPPED, plus the new counts. It returns 0 when
// memory runs out, with the tables freed, and 1 otherwise.
int unify_number_objects(Object* const* objects, int count, bool merge, UnifyTables* t)
{
    *t = UnifyTables{};
    for (int o = 0; o < count; o++) {
        t->point_total += objects[o]->point_count;
        t->edge_total += objects[o]->edge_count;
        t->face_total += objects[o]->face_count;
    }
    auto table = [](int n) {
        return static_cast<uint16_t*>(
            mem_alloc(sizeof(uint16_t) * std::size_t(std::max(n, 1)), MEMF_CLEAR));
    };
    t->points = table(t->point_total);
    t->edges = table(t->edge_total);
    t->faces = table(t->face_total);
    if (!t->points || !t->edges || !t->faces) {
        unify_free_tables(t);
        return 0;
    }
    // On an overflow, 1 is returned at once with the tables still allocated, and the later counts
    // are left as they were reset.
    t->points_n = number_points(objects, count, merge, t);
    if (t->points_n > MAX_ELEMENTS) {
        t->overflow = UNIFY_TOO_MANY_POINTS;
        return 1;
    }
    // A -1 from an earlier stage is passed on, so a memory failure at any stage reaches the check
    // on faces_n.
    t->edges_n = t->points_n < 0 ? -1 : number_edges(objects, count, merge, t);
    if (t->edges_n > MAX_ELEMENTS) {
        t->overflow = UNIFY_TOO_MANY_EDGES;
        return 1;
    }
    t->faces_n = t->edges_n < 0 ? -1 : number_faces(objects, count, merge, t);
    if (t->faces_n > MAX_ELEMENTS)
        t->overflow = UNIFY_TOO_MANY_FACES;
    if (t->faces_n < 0) {
        unify_free_tables(t);
        return 0;
    }
    return 1;
}

// Copies into out the first old element of each new number, in new order. out must have room for
// the counts in t.
void unify_copy_geometry(Object* const* objects, int count, const UnifyTables& t,
                         const MeshArrays& out)
{
    int ip = 0, ie = 0, iface = 0;
    int points = 0, edges = 0, faces = 0;
    int point_offset = 0, edge_offset = 0;
    for (int o = 0; o < count; o++) {
        const Object* object = objects[o];
        // ip, ie and iface walk the global indices. points, edges and faces count what has been
        // copied, which is the next new number to place.
        for (int i = 0; i < object->point_count; i++, ip++) {
            if (t.points[ip] != points)
                continue;
            out.points[points] = object->points[i];
            out.point_marks[points++] = visible_mark(object->point_marks, i);
        }
        for (int i = 0; i < object->edge_count; i++, ie++) {
            if (t.edges[ie] != edges)
                continue;
            const Edge& edge = object->edges[i];
            out.edges[edges].p[0] = t.points[point_offset + edge.p[0]];
            out.edges[edges].p[1] = t.points[point_offset + edge.p[1]];
            // Edge marks are copied whole, unlike point and face marks, which keep only their view
            // bits.
            out.edge_marks[edges++] = object->edge_marks ? object->edge_marks[i] : MARK_ALL_VIEWS;
        }
        const uint8_t* colors[3] = {object->face_colors, object->face_reflects,
                                    object->face_filters};
        for (int i = 0; i < object->face_count; i++, iface++) {
            if (t.faces[iface] != faces)
                continue;
            for (int k = 0; k < 3; k++)
                out.faces[faces].e[k] = t.edges[edge_offset + object->faces[i].e[k]];
            // Each colour array holds three bytes per face. A colour is copied only when both the
            // source and out have that array.
            for (int c = 0; c < 3; c++) {
                if (colors[c] && out.colors[c])
                    std::copy(colors[c] + 3 * i, colors[c] + 3 * i + 3, out.colors[c] + 3 * faces);
            }
            out.face_marks[faces++] = visible_mark(object->face_marks, i);
        }
        point_offset += object->point_count;
        edge_offset += object->edge_count;
    }
}

// Writes the new numbers of the subgroup's faces into out, when out is given, each once and in
// subgroup order, and returns their count. Called first with out null to size out. seen must be
// all zero on entry and is all zero again on return. For example, old faces {4,9} both mapped to 2
// give n = 1 and out {2}.
int unify_subgroup_faces(const Subgroup* subgroup, int face_offset, int face_count,
                         const UnifyTables& t, uint8_t* seen, uint16_t* out)
{
    int n = 0;
    for (int i = 0; i < subgroup->face_count && subgroup->faces; i++) {
        const int f = subgroup->faces[i];
        // Face numbers past the object's faces are skipped.
        if (f >= face_count)
            continue;
        const uint16_t mapped = t.faces[face_offset + f];
        if (mapped == UNIFY_DROPPED || seen[mapped])
            continue;
        seen[mapped] = 1;
        if (out)
            out[n] = mapped;
        n++;
    }
    // Leave the marks clear for the next subgroup.
    for (int i = 0; i < subgroup->face_count && subgroup->faces; i++) {
        const int f = subgroup->faces[i];
        if (f < face_count && t.faces[face_offset + f] != UNIFY_DROPPED)
            seen[t.faces[face_offset + f]] = 0;
    }
    return n;
}

namespace {

// The new arrays of unify_object, exactly as long as their counts, and the
// renumbered face lists of the subgroups.
struct UnifiedArrays {
    MeshArrays mesh;
    // One array per subgroup, left null for a subgroup with no faces left.
    uint16_t** subgroup_faces = nullptr;
    int* subgroup_counts = nullptr;
    int subgroups = 0;

    // Allocates a cleared array of at least one element.
    template <typename T> static bool make(T*& array, int count)
    {
        array = static_cast<T*>(mem_alloc(sizeof(T) * std::size_t(std::max(count, 1)), MEMF_CLEAR));
        return array != nullptr;
    }
    // Sizes the mesh arrays to the new counts and builds each subgroup's renumbered face list,
    // using a count pass and a fill pass that share one seen buffer. Returns false on any failed
    // allocation.
    bool allocate(const UnifyTables& t, const Object* object)
    {
        bool ok = mesh_arrays_alloc(&mesh, t.points_n, t.edges_n, t.faces_n) != 0;
        subgroups = list_count(&object->subgroups);
        ok = ok && make(subgroup_faces, subgroups) && make(subgroup_counts, subgroups);
        uint8_t* seen = nullptr;
        ok = ok && make(seen, t.faces_n);
        int i = 0;
        for (Node* n = object->subgroups.head; ok && n->next; n = n->next, i++) {
            const Subgroup* sg = reinterpret_cast<const Subgroup*>(n);
            // face_offset is 0 because only one object is unified here.
            subgroup_counts[i] = unify_subgroup_faces(sg, 0, object->face_count, t, seen, nullptr);
            ok = subgroup_counts[i] == 0 || make(subgroup_faces[i], subgroup_counts[i]);
            if (ok && subgroup_counts[i] > 0)
                unify_subgroup_faces(sg, 0, object->face_count, t, seen, subgroup_faces[i]);
        }
        mem_free(seen, 0);
        return ok;
    }
    void release()
    {
        // Called only when allocate fails. On success, the mesh arrays and face lists are handed
        // to the object instead.
        mesh_arrays_free(&mesh);
        for (int i = 0; subgroup_faces && i < subgroups; i++)
            mem_free(subgroup_faces[i], 0);
        mem_free(subgroup_faces, 0);
        mem_free(subgroup_counts, 0);
    }
};

// Whether a state of the object holds a block of that kind and size.
bool states_describe(const Object* object, uint16_t kind, uint32_t size)
{
    // For example, 100 points with KIND_POINTS asks whether a 1200-byte block exists.
    for (Node* sn = object->states.head; sn->next; sn = sn->next) {
        const State* state = reinterpret_cast<const State*>(sn);
        for (Node* bn = state->blocks.head; bn->next; bn = bn->next) {
            const StateBlock* block = reinterpret_cast<const StateBlock*>(bn);
            if (block->kind == kind && block->size == size)
                return true;
        }
    }
    return false;
}

} // namespace

// Folds the object's duplicate points, edges and faces in place. It numbers with merging, builds
// the new arrays, then swaps them in. Returns 0, with the object unchanged, when memory runs out.
int unify_object(Object* object, const ObjectEditorHooks* hooks)
{
    UnifyTables t;
    if (!unify_number_objects(&object, 1, true, &t))
        return 0;
    UnifiedArrays out;
    if (!out.allocate(t, object)) {
        out.release();
        unify_free_tables(&t);
        return 0;
    }
    unify_copy_geometry(&object, 1, t, out.mesh);
    // Only the tables are freed; the counts in t stay readable below.
    unify_free_tables(&t);

    // The counts and state checks must be taken before mesh_arrays_replace, which changes
    // point_count and face_count.
    const bool points_changed = t.points_n != object->point_count;
    const bool faces_changed = t.faces_n != object->face_count;
    // Point blocks hold 12 bytes per point and face blocks 3 bytes per face. A block of that size
    // held data for the mesh as it was before unifying.
    const bool points_described = states_describe(object, KIND_POINTS, 12u * object->point_count);
    const bool faces_described =
        states_describe(object, KIND_FACE_COLORS, 3u * object->face_count) ||
        states_describe(object, KIND_FACE_FILTERS, 3u * object->face_count) ||
        states_describe(object, KIND_FACE_REFLECTS, 3u * object->face_count);
    // From here out.mesh is not released; only the subgroup holder arrays are freed below.
    mesh_arrays_replace(&out.mesh, object, hooks);

    int i = 0;
    // Subgroups are walked in the same order allocate numbered them, so index i matches. Each
    // subgroup takes its new list, and the holder entry is nulled.
    for (Node* n = object->subgroups.head; n->next; n = n->next, i++) {
        Subgroup* sg = reinterpret_cast<Subgroup*>(n);
        mem_free(sg->faces, 0);
        sg->faces = out.subgroup_faces[i];
        sg->face_count = static_cast<uint16_t>(out.subgroup_counts[i]);
        out.subgroup_faces[i] = nullptr;
    }
    mem_free(out.subgroup_faces, 0);
    mem_free(out.subgroup_counts, 0);

    // State blocks hold one entry per point or face: data that described the
    // mesh as it was no longer fits it. Data that did not fit before (a mesh
    // rebuilt by the caller) is the caller's to reconcile and report.
    if (points_changed && points_described)
        states_delete_data(object, STATE_SHAPE);
    if (faces_changed && faces_described)
        states_delete_data(object, STATE_FACE_COLORS);
    return 1;
}
