// The edge splitter. Each old edge keeps a record of its new number (of its
// first half when split) and its middle point; faces are rebuilt from those
// records one by one, at consecutive new numbers.
#include "geometry/mesh/edge_split.h"

#include "core/kernel/messages.h"
#include "core/model/object.h"
#include "core/model/object_geometry.h"
#include "core/model/pick_modes.h"
#include "core/model/state.h"
#include "geometry/mesh/edge_line.h"
#include "geometry/mesh/mesh_arrays.h"
#include "geometry/mesh/mesh_edit.h"

#include <new>
#include <vector>

namespace {

// One per old edge, indexed by old edge number; faces read it to find the new numbers of an edge's
// halves and its middle point, so it is filled for every old edge before any face is rebuilt.
struct SplitRecord {
    uint16_t edge = 0;            // new number (of the first half when split)
    uint16_t middle = NO_ELEMENT; // new middle point, NO_ELEMENT when not split
};

// The point shared by edges i and i + 1 (cyclically) of the face is
// shared[i]; false when the face's edges do not close into a triangle.
bool face_shared_points(const Object* object, const Face& face, int shared[3])
{
    // Edge numbers are checked first so the loop below can index the edge array; a face failing
    // here is kept with its numbers unchanged.
    for (int i = 0; i < 3; i++) {
        if (face.e[i] >= object->edge_count)
            return false;
    }
    for (int i = 0; i < 3; i++) {
        const Edge& a = object->edges[face.e[i]];
        const Edge& b = object->edges[face.e[(i + 1) % 3]];
        shared[i] = -1;
        for (int s = 0; s < 2; s++) {
            // Two edges of a triangle match at one end; a face whose edges share no point, or
            // whose three shared points are not all different, does not close.
            if (a.p[s] == b.p[0] || a.p[s] == b.p[1])
                shared[i] = a.p[s];
        }
        if (shared[i] < 0)
            return false;
    }
    return shared[0] != shared[1] && shared[1] != shared[2] && shared[0] != shared[2];
}

// Rebuilds the object into fresh arrays in one pass (points, then edges with their halves, then
// faces in old face order, then picks); the members below hold the state the face-splitting
// helpers share during the face pass.
class Splitter {
public:
    Splitter(MeshEditor* editor) : ed_(editor), obj_(editor->object) {}

    int run(void* context, SplitPrepare prepare, SplitPlace place)
    {
        const int np = obj_->point_count, ne = obj_->edge_count, nf = obj_->face_count;
        // One flag per old edge, so an edge picked directly and also through a picked face is
        // split once.
        std::vector<bool> split(std::size_t(ne), false);
        auto take = [&](uint16_t e) {
            if (e < ne)
                split[e] = true;
        };
        for (uint16_t e : ed_->picks.edges)
            take(e);
        if (ed_->pick_mode == PICK_FACES) {
            for (uint16_t f : ed_->picks.faces) {
                if (f < nf) {
                    for (uint16_t e : obj_->faces[f].e)
                        take(e);
                }
            }
        }
        long s = 0;
        for (int e = 0; e < ne; e++)
            s += split[e];
        if (s == 0)
            return 0;
        // k[f] stays 0 for faces that do not close, so they are neither split nor counted, even
        // when one of their edges is split.
        std::vector<int> k(std::size_t(nf), 0);
        long sum_k = 0;
        for (int f = 0; f < nf; f++) {
            int shared[3];
            if (!face_shared_points(obj_, obj_->faces[f], shared))
                continue; // a face that does not close is only renumbered
            for (uint16_t e : obj_->faces[f].e)
                k[f] += split[e];
            sum_k += k[f];
        }
        // Each split edge adds a point and an edge; a face with k split edges adds k inner edges
        // and k faces. Example: one picked edge shared by two faces gives s = 1, sum_k = 2, so 1
        // more point, 3 more edges and 2 more faces.
        if (!element_counts_fit(np + s, ne + s + sum_k, nf + sum_k))
            return 0;
        MeshArrays out;
        List subgroups;
        list_new(&subgroups);
        // Old face f becomes new faces first[f] to first[f] + count[f] - 1; the face pass must add
        // exactly k[f] + 1 faces per old face, in order, for this map given to the subgroups to
        // hold.
        std::vector<uint16_t> first(static_cast<std::size_t>(nf)),
            count(static_cast<std::size_t>(nf));
        int next_face = 0;
        for (int f = 0; f < nf; f++) {
            first[f] = uint16_t(next_face);
            count[f] = uint16_t(k[f] + 1);
            next_face += k[f] + 1;
        }
        std::vector<SplitRecord> rec(static_cast<std::size_t>(ne));
        if (!begin_rewrite(ed_, obj_, int(np + s), int(ne + s + sum_k), int(nf + sum_k),
                           first.data(), count.data(), false, &out, &subgroups))
            return 0;
        drop_stale_data(ed_, obj_, sum_k == 0 ? 2 : 6);

        copy_object_points(obj_, &out, true);
        // The callback sees the old points in place before any middle point is written.
        if (prepare)
            prepare(context, out.points);

        // Edges, with the split records.
        int edge = 0, point = np;
        // New edge numbers keep old order: an unsplit edge takes one number, a split one two in a
        // row, so rec[e].edge + 1 is its second half.
        for (int e = 0; e < ne; e++) {
            const Edge old = obj_->edges[e];
            const uint8_t mark = obj_->edge_marks[e];
            rec[e].edge = uint16_t(edge);
            if (!split[e]) {
                out.edges[edge] = old;
                out.edge_marks[edge++] = uint8_t(mark & ~MARK_PICK_BITS);
                continue;
            }
            // Middle points follow the old points, one per split edge in edge order.
            const uint16_t m = uint16_t(point++);
            rec[e].middle = m;
            // The first half holds the old first end and the second half the old second end;
            // half_at relies on this.
            out.edges[edge] = Edge{{old.p[0], m}};
            out.edge_marks[edge++] = uint8_t(mark & ~0x20);
            out.edges[edge] = Edge{{m, old.p[1]}};
            out.edge_marks[edge++] = uint8_t(mark & ~0x20);
            if (place && old.p[0] < np && old.p[1] < np) {
                place(context, &out.points[m], old.p[0], old.p[1]);
            } else if (old.p[0] < np && old.p[1] < np) {
                const Vector& a = obj_->points[old.p[0]];
                const Vector& b = obj_->points[old.p[1]];
                vset(&out.points[m], 0.5 * (double(a.x) + b.x), 0.5 * (double(a.y) + b.y),
                     0.5 * (double(a.z) + b.z));
            }
            out.point_marks[m] = uint8_t(mark & 0x1f);
        }

        // Faces.
        edges_ = &out;
        rec_ = &rec;
        next_edge_ = edge;
        int face = 0;
        for (int f = 0; f < nf; f++) {
            face_ = &face;
            face_source_ = f;
            const Face& old = obj_->faces[f];
            // Inner edges carry MARK_PICKED, so the pick pass below picks their ends, which
            // include the middle points of split faces.
            inner_mark_ = uint8_t((obj_->face_marks[f] & 0x1f) | MARK_PICKED);
            if (k[f] == 0) {
                Face renumbered;
                for (int i = 0; i < 3; i++)
                    renumbered.e[i] = old.e[i] < ne ? rec[old.e[i]].edge : old.e[i];
                add_face(renumbered);
            } else if (k[f] == 1) {
                split_one(old);
            } else if (k[f] == 2) {
                split_two(old);
            } else {
                split_three(old);
            }
        }

        // Picks: both ends of every picked edge, then the lists from the marks.
        for (int e = 0; e < out.edge_count; e++) {
            // Runs after the face pass, since the inner edges exist only then.
            if (out.edge_marks[e] & MARK_PICKED) {
                out.point_marks[out.edges[e].p[0]] |= MARK_PICKED;
                out.point_marks[out.edges[e].p[1]] |= MARK_PICKED;
            }
        }
        picks_from_marks(out, ed_->pick_mode == PICK_FACES, &ed_->picks);
        mesh_arrays_install(&out, obj_, ed_->hooks);
        install_subgroups(obj_, &subgroups);
        return 1;
    }

private:
    // The new edge numbers of the halves of old edge e: the one that holds
    // point q, and the other one.
    uint16_t half_at(int e, int q) const
    {
        const SplitRecord& r = (*rec_)[e];
        // Compares with the old first end only: any other q gives the second half.
        return obj_->edges[e].p[0] == q ? r.edge : uint16_t(r.edge + 1);
    }
    uint16_t first_half(int e) const { return (*rec_)[e].edge; }
    uint16_t second_half(int e) const { return uint16_t((*rec_)[e].edge + 1); }
    uint16_t middle(int e) const { return (*rec_)[e].middle; }
    bool is_split(int e) const { return (*rec_)[e].middle != NO_ELEMENT; }

    // Inner edges are numbered after all rebuilt old edges, in the order the faces create them.
    uint16_t new_edge(int a, int b)
    {
        edges_->edges[next_edge_] = Edge{{uint16_t(a), uint16_t(b)}};
        edges_->edge_marks[next_edge_] = inner_mark_;
        return uint16_t(next_edge_++);
    }
    // Each sub-face takes the old face's low mark bits and colours and the next consecutive face
    // number.
    void add_face(Face face)
    {
        edges_->faces[*face_] = face;
        edges_->face_marks[*face_] = uint8_t(obj_->face_marks[face_source_] & 0x1f);
        copy_face_colors(obj_, face_source_, edges_, *face_);
        (*face_)++;
    }
    int other_end(int e, int q) const
    {
        const Edge& edge = obj_->edges[e];
        return edge.p[0] == q ? edge.p[1] : edge.p[0];
    }
    bool touches(int e, int q) const
    {
        return obj_->edges[e].p[0] == q || obj_->edges[e].p[1] == q;
    }
    // The point shared by two edges of a face.
    int common(int a, int b) const
    {
        const Edge& ea = obj_->edges[a];
        // Takes a's first end when b touches it, otherwise its second, so it is meaningful only
        // for two edges of a closed face.
        return touches(b, ea.p[0]) ? ea.p[0] : ea.p[1];
    }

    // Example: triangle P, Q, R with s = P-Q split at m gives faces (P-m, R-P, m-R) and (m-Q, Q-R,
    // m-R), sharing the new edge m-R.
    void split_one(const Face& old)
    {
        int i = 0;
        while (!is_split(old.e[i]))
            i++;
        const int s = old.e[i], x = old.e[(i + 1) % 3], y = old.e[(i + 2) % 3];
        const int start = obj_->edges[s].p[0];
        // a is the unsplit edge at s's first end, so it goes with the first half; b goes with the
        // second.
        const int a = touches(x, start) ? x : y;
        const int b = a == x ? y : x;
        const int o = common(x, y);
        const uint16_t n = new_edge(middle(s), o);
        add_face(Face{{first_half(s), (*rec_)[a].edge, n}});
        add_face(Face{{second_half(s), (*rec_)[b].edge, n}});
    }

    // Cuts off the corner far, where the two split edges meet, along n1; what remains (q, mid(x),
    // mid(y), r) is split by n2 from mid(y) to q.
    void split_two(const Face& old)
    {
        int i = 0;
        while (is_split(old.e[i]))
            i++;
        const int u = old.e[i], x = old.e[(i + 1) % 3], y = old.e[(i + 2) % 3];
        const int q = common(u, x);
        const int r = other_end(u, q);
        const int far = common(x, y);
        const uint16_t n1 = new_edge(middle(x), middle(y));
        const uint16_t n2 = new_edge(middle(y), q);
        add_face(Face{{half_at(x, far), half_at(y, far), n1}});
        add_face(Face{{half_at(x, q), n1, n2}});
        add_face(Face{{(*rec_)[u].edge, half_at(y, r), n2}});
    }

    // Three corner triangles, each of the two halves meeting at a corner and the inner edge
    // opposite it, plus the middle triangle of the three inner edges.
    void split_three(const Face& old)
    {
        const int e0 = old.e[0], e1 = old.e[1], e2 = old.e[2];
        const uint16_t n1 = new_edge(middle(e1), middle(e2));
        const uint16_t n2 = new_edge(middle(e2), middle(e0));
        const uint16_t n3 = new_edge(middle(e0), middle(e1));
        const int c12 = common(e1, e2), c20 = common(e2, e0), c01 = common(e0, e1);
        add_face(Face{{half_at(e1, c12), half_at(e2, c12), n1}});
        add_face(Face{{half_at(e2, c20), half_at(e0, c20), n2}});
        add_face(Face{{half_at(e0, c01), half_at(e1, c01), n3}});
        add_face(Face{{n1, n2, n3}});
    }

    MeshEditor* ed_;
    Object* obj_;
    // These point into locals of run and are valid only during its face pass.
    MeshArrays* edges_ = nullptr;
    std::vector<SplitRecord>* rec_ = nullptr;
    int next_edge_ = 0;
    int* face_ = nullptr;
    int face_source_ = 0;
    uint8_t inner_mark_ = 0;
};

} // namespace

int split_picked_edges(MeshEditor* editor, void* context, SplitPrepare prepare, SplitPlace place)
{
    const int mode = editor->pick_mode;
    if (!editor->object)
        return 0;
    // Only the mode's own pick list is checked; picked edges are still split in Pick Faces mode,
    // since run takes them too.
    if (!((mode == PICK_EDGES && !editor->picks.edges.empty()) ||
          (mode == PICK_FACES && !editor->picks.faces.empty())))
        return 0;
    // Allocation failures of the working vectors are reported here and give 0.
    try {
        Splitter splitter(editor);
        return splitter.run(context, prepare, place);
    } catch (const std::bad_alloc&) {
        error_no_memory();
        return 0;
    }
}
