// Duplicate removal: sort, chain equal neighbours, number the chain leaders
// in input order.
#include "editors/detail/mesh/unify.h"

#include "core/kernel/memory.h"
#include "core/model/object.h"

#include <algorithm>

namespace {

const UnifyRecord* record_of(const Node* node)
{
    // This cast is valid only because node is the first member of UnifyRecord.
    return reinterpret_cast<const UnifyRecord*>(node);
}

int by_address(const UnifyRecord* a, const UnifyRecord* b)
{
    // This never returns 0. Records of one kind share one array, so ties keep input order and each
    // chain starts with its lowest input number.
    return a < b ? -1 : 1;
}

// Compares the first count numbers lexicographically and breaks ties by address.
int compare_numbers(const UnifyRecord* a, const UnifyRecord* b, int count)
{
    for (int i = 0; i < count; i++) {
        if (a->key.numbers[i] != b->key.numbers[i])
            return a->key.numbers[i] < b->key.numbers[i] ? -1 : 1;
    }
    return by_address(a, b);
}

bool same_key(const UnifyRecord* a, const UnifyRecord* b, bool points, int count)
{
    for (int i = 0; i < count; i++) {
        // Points compare with float ==, so 0.0 and -0.0 count as the same coordinate.
        if (points ? a->key.point[i] != b->key.point[i] : a->key.numbers[i] != b->key.numbers[i])
            return false;
    }
    return true;
}

// Sorts the records that were not dropped, chains equal keys and numbers the
// chains in input order. remap already holds UNIFY_DROPPED for the dropped.
int chain_and_number(UnifyRecord* records, int count, uint16_t* remap, ListCompare compare,
                     bool points, int key_size)
{
    List list;
    list_new(&list);
    // Records dropped before sorting (index -1) stay out of the list, and their remap stays
    // UNIFY_DROPPED.
    for (int i = 0; i < count; i++) {
        if (records[i].index >= 0)
            list_add_tail(&list, &records[i].node);
    }
    list_sort(&list, compare);

    // After the sort, equal keys are adjacent. A record equal to its predecessor is linked behind
    // it and marked 0; a chain leader is marked UNIFY_DROPPED for now. next_equal of the last
    // record stays null because new_records clears the array.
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

    // In input order, each leader gets the next number and passes it to its whole chain. This
    // indexes remap by i, relying on every caller setting index to i. Example: points A, B, A', C
    // with A' equal to A give remap 0, 1, 0, 2 and a count of 3.
    int next = 0;
    for (int i = 0; i < count; i++) {
        if (records[i].index < 0 || remap[i] != UNIFY_DROPPED)
            continue;
        for (UnifyRecord* r = &records[i]; r; r = r->next_equal)
            remap[r->index] = static_cast<uint16_t>(next);
        next++;
    }
    return next;
}

UnifyRecord* new_records(int count)
{
    // At least one record is allocated, so the size is never zero. MEMF_CLEAR starts every
    // next_equal as null.
    return static_cast<UnifyRecord*>(
        mem_alloc(sizeof(UnifyRecord) * std::size_t(std::max(count, 1)), MEMF_CLEAR));
}

void free_records(UnifyRecord* records, int count)
{
    // The size must be computed exactly as in new_records.
    mem_free(records, sizeof(UnifyRecord) * std::size_t(std::max(count, 1)));
}

void sort3(uint16_t* v)
{
    // Three compare-and-swap steps sort ascending, so a face's key does not depend on the order of
    // its edges.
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
    // Example: the edges (1,2), (2,3), (3,1) close into a triangle. With (1,2), (2,3), (3,4), end
    // 4 appears in no other edge, so the test fails.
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

} // namespace

int compare_unify_points(const Node* a, const Node* b)
{
    const UnifyRecord* ra = record_of(a);
    const UnifyRecord* rb = record_of(b);
    // Orders points lexicographically by x, then y, then z.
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

int unify_number_points(const Vector* points, int count, uint16_t* remap)
{
    // An empty input returns 0 without touching remap.
    if (count <= 0)
        return 0;
    UnifyRecord* records = new_records(count);
    if (!records)
        return -1;
    for (int i = 0; i < count; i++) {
        records[i].index = i;
        records[i].key.point[0] = points[i].x;
        records[i].key.point[1] = points[i].y;
        records[i].key.point[2] = points[i].z;
    }
    int result = chain_and_number(records, count, remap, compare_unify_points, true, 3);
    free_records(records, count);
    return result;
}

int unify_number_edges(const Edge* edges, int count, int point_count, const uint16_t* point_remap,
                       uint16_t* remap)
{
    if (count <= 0)
        return 0;
    UnifyRecord* records = new_records(count);
    if (!records)
        return -1;
    for (int i = 0; i < count; i++) {
        // An edge naming a point past the points (a damaged mesh), or whose
        // ends fold together, is no edge any more.
        bool valid = edges[i].p[0] < point_count && edges[i].p[1] < point_count;
        // Ends are mapped through point_remap, so edges between duplicate points get equal keys.
        uint16_t a = valid ? point_remap[edges[i].p[0]] : UNIFY_DROPPED;
        uint16_t b = valid ? point_remap[edges[i].p[1]] : UNIFY_DROPPED;
        if (a == b || a == UNIFY_DROPPED || b == UNIFY_DROPPED) {
            records[i].index = -1;
            remap[i] = UNIFY_DROPPED;
            continue;
        }
        records[i].index = i;
        // Storing the smaller end first makes (3,5) and (5,3) the same key.
        records[i].key.numbers[0] = std::min(a, b);
        records[i].key.numbers[1] = std::max(a, b);
    }
    int result = chain_and_number(records, count, remap, compare_unify_edges, false, 2);
    free_records(records, count);
    return result;
}

int unify_number_faces(const Face* faces, int count, const Edge* edges, int edge_count,
                       const uint16_t* point_remap, const uint16_t* edge_remap, uint16_t* remap)
{
    if (count <= 0)
        return 0;
    UnifyRecord* records = new_records(count);
    if (!records)
        return -1;
    for (int i = 0; i < count; i++) {
        uint16_t mapped[3];
        uint16_t ends[3][2];
        bool keep = true;
        for (int k = 0; k < 3 && keep; k++) {
            int e = faces[i].e[k];
            // An edge number past the edges (a damaged mesh) drops the face
            // like a dropped edge.
            if (e >= edge_count || edge_remap[e] == UNIFY_DROPPED) {
                keep = false;
                break;
            }
            mapped[k] = edge_remap[e];
            ends[k][0] = point_remap[edges[e].p[0]];
            ends[k][1] = point_remap[edges[e].p[1]];
        }
        if (keep)
            keep = mapped[0] != mapped[1] && mapped[1] != mapped[2] && mapped[0] != mapped[2] &&
                   closes_triangle(ends);
        if (!keep) {
            records[i].index = -1;
            remap[i] = UNIFY_DROPPED;
            continue;
        }
        sort3(mapped);
        records[i].index = i;
        std::copy(mapped, mapped + 3, records[i].key.numbers);
    }
    int result = chain_and_number(records, count, remap, compare_unify_faces, false, 3);
    free_records(records, count);
    return result;
}

namespace {

// The new arrays of unify_object, all zeroed, exactly as long as their counts.
struct UnifiedArrays {
    Vector* points = nullptr;
    uint8_t* point_marks = nullptr;
    Edge* edges = nullptr;
    uint8_t* edge_marks = nullptr;
    Face* faces = nullptr;
    uint8_t* face_marks = nullptr;
    uint8_t* colors[3] = {};
    int points_n = 0, edges_n = 0, faces_n = 0;

    template <typename T> static bool make(T*& array, int count)
    {
        // Every array gets at least one element, and all start zeroed.
        array = static_cast<T*>(mem_alloc(sizeof(T) * std::size_t(std::max(count, 1)), MEMF_CLEAR));
        return array != nullptr;
    }
    bool allocate()
    {
        // The chain stops at the first failed allocation, and the arrays after it stay null.
        // release is then called on the partly filled set.
        bool ok = make(points, points_n) && make(point_marks, points_n) && make(edges, edges_n) &&
                  make(edge_marks, edges_n) && make(faces, faces_n) && make(face_marks, faces_n);
        for (auto& list : colors)
            ok = ok && make(list, 3 * faces_n);
        return ok;
    }
    void release()
    {
        mem_free(points, 0);
        mem_free(point_marks, 0);
        mem_free(edges, 0);
        mem_free(edge_marks, 0);
        mem_free(faces, 0);
        mem_free(face_marks, 0);
        for (auto& list : colors)
            mem_free(list, 0);
    }
};

// Empty arrays are kept as null, as the object model keeps them.
template <typename T> T* install(T* array, int count)
{
    // When count is 0, the one-element placeholder from make is freed and the object gets null.
    if (count > 0)
        return array;
    mem_free(array, 0);
    return nullptr;
}

} // namespace

int unify_object(Object* object, const ObjectEditorHooks* hooks)
{
    const int np = object->point_count, ne = object->edge_count, nf = object->face_count;
    // All three remap tables share one block. The extra entry keeps its size above zero for an
    // empty mesh.
    const std::size_t table_size = sizeof(uint16_t) * std::size_t(np + ne + nf + 1);
    uint16_t* tables = static_cast<uint16_t*>(mem_alloc(table_size, MEMF_CLEAR));
    // Nothing in the object has been changed yet, so a 0 here leaves it intact.
    if (!tables)
        return 0;
    uint16_t* point_remap = tables;
    uint16_t* edge_remap = tables + np;
    uint16_t* face_remap = tables + np + ne;

    UnifiedArrays out;
    out.points_n = unify_number_points(object->points, np, point_remap);
    // Each stage runs only after the one before it succeeded; a -1 passes through to the failure
    // check.
    out.edges_n =
        out.points_n < 0 ? -1 : unify_number_edges(object->edges, ne, np, point_remap, edge_remap);
    out.faces_n = out.edges_n < 0 ? -1
                                  : unify_number_faces(object->faces, nf, object->edges, ne,
                                                       point_remap, edge_remap, face_remap);
    // Every failure happens before the object is touched.
    if (out.faces_n < 0 || !out.allocate()) {
        out.release();
        mem_free(tables, table_size);
        return 0;
    }

    int copied = 0;
    for (int i = 0; i < np; i++) {
        // Leaders are numbered in input order, so the k-th leader is the first element with remap
        // k. Chain members carry numbers below copied by the time they are reached, and dropped
        // elements carry UNIFY_DROPPED, so only leaders are copied.
        if (point_remap[i] == copied)
            out.points[copied++] = object->points[i];
    }
    copied = 0;
    for (int i = 0; i < ne; i++) {
        if (edge_remap[i] != copied)
            continue;
        const Edge& edge = object->edges[i];
        out.edges[copied].p[0] = point_remap[edge.p[0]];
        out.edges[copied].p[1] = point_remap[edge.p[1]];
        // An object without edge marks gives every kept edge MARK_ALL_VIEWS. Point and face marks
        // stay zero.
        out.edge_marks[copied++] = object->edge_marks ? object->edge_marks[i] : MARK_ALL_VIEWS;
    }
    copied = 0;
    const uint8_t* old_colors[3] = {object->face_colors, object->face_reflects,
                                    object->face_filters};
    for (int i = 0; i < nf; i++) {
        if (face_remap[i] != copied)
            continue;
        for (int k = 0; k < 3; k++)
            out.faces[copied].e[k] = edge_remap[object->faces[i].e[k]];
        for (int c = 0; c < 3; c++) {
            // Each face takes its three colour bytes from its leader. A missing old list leaves
            // zeros, yet a zeroed list is still installed whenever faces remain.
            if (old_colors[c])
                std::copy(old_colors[c] + 3 * i, old_colors[c] + 3 * i + 3,
                          out.colors[c] + 3 * copied);
        }
        copied++;
    }
    mem_free(tables, table_size);

    drop_shade_data(object, hooks);
    mem_free(object->points, 0);
    mem_free(object->point_marks, 0);
    mem_free(object->edges, 0);
    mem_free(object->edge_marks, 0);
    mem_free(object->faces, 0);
    mem_free(object->face_marks, 0);
    mem_free(object->face_colors, 0);
    mem_free(object->face_reflects, 0);
    mem_free(object->face_filters, 0);
    object->points = install(out.points, out.points_n);
    object->point_marks = install(out.point_marks, out.points_n);
    object->edges = install(out.edges, out.edges_n);
    object->edge_marks = install(out.edge_marks, out.edges_n);
    object->faces = install(out.faces, out.faces_n);
    object->face_marks = install(out.face_marks, out.faces_n);
    object->face_colors = install(out.colors[0], out.faces_n);
    object->face_reflects = install(out.colors[1], out.faces_n);
    object->face_filters = install(out.colors[2], out.faces_n);
    // These counts match the lengths of the installed arrays; empty arrays are installed as null.
    object->point_count = static_cast<uint16_t>(out.points_n);
    object->edge_count = static_cast<uint16_t>(out.edges_n);
    object->face_count = static_cast<uint16_t>(out.faces_n);
    return 1;
}
