/*
 * Assigns each face of an object a shredder piece number. Whole mode puts every face in piece 0.
 * Otherwise faces start at -1; subgroup mode first numbers each subgroup's faces, then random
 * patches take every face still free, grown over an edge-to-face index built in scratch blocks. A
 * bounding subgroup, when found, sends every face outside it back to -1 after the count is taken.
 * The Call carries the random generator and the once-only warning flag across objects.
 */
#include "modules/effects/shredder/shredder_pieces.h"

#include "core/model/object.h"
#include "modules/effects/framework/fx_blocks.h"
#include "modules/effects/framework/fx_entry.h"
#include "modules/effects/framework/fx_object.h"

namespace shredder {

namespace {

// The faces around each edge, lowest face first.
struct EdgeFaces {
    // Edge e's faces lie in faces[first[e]] up to, but not including, faces[first[e + 1]].
    int* first = nullptr; // edge_count + 1 offsets into `faces`
    int* faces = nullptr;
};

// Builds the index as a counting sort: count each edge's faces into first[e + 1], prefix-sum the
// counts, then drop each face into its edge's next slot. Faces are visited in ascending order, so
// each edge's list ascends. Example: edge 0 in faces 2 and 5, edge 1 in face 2 gives counts [0, 2,
// 1], offsets [0, 2, 3] and faces [2, 5, 2]. Edge numbers at or past edge_count are skipped.
// Returns false when a scratch block could not be had.
bool gather_edge_faces(FxBlocks& work, const Object* object, EdgeFaces* around)
{
    const int edges = object->edge_count;
    around->first = work.array<int>(edges + 1);
    // Three edge slots per face bound the total number of entries.
    around->faces = work.array<int>(3 * object->face_count);
    int* fill = work.array<int>(edges);
    if (work.failed())
        return false;
    for (int f = 0; f < object->face_count; ++f)
        for (uint16_t e : object->faces[f].e)
            if (e < edges)
                ++around->first[e + 1];
    for (int e = 0; e < edges; ++e) {
        around->first[e + 1] += around->first[e];
        // fill starts at each edge's offset and moves forward as faces are placed in the second
        // pass.
        fill[e] = around->first[e];
    }
    for (int f = 0; f < object->face_count; ++f)
        for (uint16_t e : object->faces[f].e)
            if (e < edges)
                around->faces[fill[e]++] = f;
    return true;
}

// The lowest-numbered face without a piece that shares the edge, or -1.
int free_neighbour(const EdgeFaces& around, int edge, const int* piece)
{
    for (int i = around.first[edge]; i < around.first[edge + 1]; ++i)
        if (piece[around.faces[i]] < 0)
            return around.faces[i];
    return -1;
}

// A random start among the face's edges: positions q, q + 1, q + 2 where 1
// and 4 mean the second edge, 2 the third, anything else the first.
int edge_at(int position)
{
    // q is 0..3, so the three tries use these edges: q 0 gives 0, 1, 2; q 1 gives 1, 2, 0; q 2
    // gives 2, 0, 1; q 3, only when the generator returns 32767, gives 0, 1, 0.
    return position == 1 || position == 4 ? 1 : position == 2 ? 2 : 0;
}

// Grows random patches over the faces that have no piece yet, numbered from
// `next`.
void grow_patches(Call& call, const Object* object, const EdgeFaces& around, int max_faces,
                  int next, int* piece)
{
    // Each still-free face, in face order, seeds a new piece; faces taken by an earlier patch are
    // skipped, so every face ends with a number.
    for (int seed = 0; seed < object->face_count; ++seed) {
        if (piece[seed] >= 0)
            continue;
        const int number = next++;
        piece[seed] = number;
        int size = 1;
        // Three walks start from the seed. Each steps from the current face to a free neighbour
        // across one of its edges, and stops once the piece has max_faces faces or no edge leads
        // to a free face. A max_faces of 1 or less leaves the seed alone.
        for (int chain = 0; chain < 3; ++chain) {
            int at = seed;
            while (size < max_faces) {
                const int q = int(3 * (call.rand.next() / 32767.0));
                int found = -1;
                for (int position = q; position < q + 3 && found < 0; ++position) {
                    const int edge = object->faces[at].e[edge_at(position)];
                    if (edge < object->edge_count)
                        found = free_neighbour(around, edge, piece);
                }
                if (found < 0)
                    break;
                piece[found] = number;
                ++size;
                at = found;
            }
        }
    }
}

// Warns at most once per Call, however many objects or faces are bad.
void tell_bad_face(Call& call)
{
    if (!call.told_bad_face)
        fx_report(call.services, "blech");
    call.told_bad_face = true;
}

} // namespace

int form_pieces(Call& call, Object* object, const Params& p, int* piece)
{
    const int faces = object->face_count;
    if (p.pieces == WHOLE) {
        for (int f = 0; f < faces; ++f)
            piece[f] = 0;
    } else {
        for (int f = 0; f < faces; ++f)
            piece[f] = -1;
        int next = 0;
        if (p.pieces == SUBGROUPS) {
            // Walks up to the last node, whose next is null and which is not read as a subgroup.
            // next rises once per subgroup, so each subgroup gets its own number, and a face in
            // several subgroups keeps the later one's number.
            for (Node* n = object->subgroups.head; n->next; n = n->next, ++next) {
                const auto* subgroup = reinterpret_cast<const Subgroup*>(n);
                for (int i = 0; i < subgroup->face_count; ++i) {
                    const int f = subgroup->faces ? subgroup->faces[i] : faces;
                    if (f < faces)
                        piece[f] = next;
                    else
                        tell_bad_face(call);
                }
            }
        }
        FxBlocks work(call.services);
        EdgeFaces around;
        if (!gather_edge_faces(work, object, &around))
            return -1;
        // In subgroup mode this runs after the numbering above, so faces in no subgroup form
        // random patches numbered after the subgroups.
        grow_patches(call, object, around, p.max_faces, next, piece);
    }
    // One past the highest piece number. It is taken before the bounding step, so numbers whose
    // faces are all sent back still count.
    int count = 0;
    for (int f = 0; f < faces; ++f)
        count = piece[f] + 1 > count ? piece[f] + 1 : count;

    // Only the bounding subgroup's faces may leave.
    if (Subgroup* bounding = fx_find_subgroup(object, p.bounding_subgroup)) {
        FxBlocks work(call.services);
        auto* inside = work.array<uint8_t>(faces);
        if (!inside)
            return -1;
        for (int i = 0; i < bounding->face_count; ++i) {
            const int f = bounding->faces ? bounding->faces[i] : faces;
            if (f < faces)
                inside[f] = 1;
        }
        // Every face not marked as inside the bounding subgroup stays with the object.
        for (int f = 0; f < faces; ++f)
            if (!inside[f])
                piece[f] = -1;
    }
    return count;
}

} // namespace shredder
