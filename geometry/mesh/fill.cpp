// Fill between two edge lines. The lines are copied, checked against each
// other and the object, oriented, and then the zipper is run once as a plan
// (the rungs and faces it makes), which is counted, allocated and installed.
#include "geometry/mesh/fill.h"

#include "core/kernel/messages.h"
#include "core/model/object.h"
#include "geometry/mesh/edge_line.h"
#include "geometry/mesh/mesh_arrays.h"
#include "geometry/mesh/mesh_edit.h"

#include <algorithm>
#include <map>
#include <new>
#include <vector>

namespace {

// Per-element flags. pm_ holds them for points and em_ for edges. ON_A and ON_B mean the element
// lies on line A or B. END_A and END_B mark the first and last points of open lines.
constexpr uint8_t ON_A = 0x01, ON_B = 0x02, END_A = 0x04, END_B = 0x08;

// An edge chain in which e[k] joins p[k] and p[k + 1]. A closed line repeats its first point at
// the end, so it has n distinct points. An empty line counts as open.
struct Line {
    std::vector<uint16_t> e; // n edges
    std::vector<uint16_t> p; // n + 1 points
    int n() const { return int(e.size()); }
    bool closed() const { return !e.empty() && p.front() == p.back(); }
    void reverse() { reverse_edge_line(e.data(), p.data(), n()); }
    // A closed line starting at its point k, running the same way.
    void rotate(int k)
    {
        // Only the first n points are rotated; the repeated last one is then reset. Example: p =
        // [5,6,7,5], e = [a,b,c], k = 1 gives e = [b,c,a], p = [6,7,5,6]. k must lie in 0 .. n.
        std::rotate(e.begin(), e.begin() + k, e.end());
        std::rotate(p.begin(), p.begin() + k, p.end() - 1);
        p.back() = p.front();
    }
};

// The copy lets Filler reverse and rotate the lines without altering the editor's own line data.
Line copy_line(const EdgeLine* line)
{
    Line l;
    l.e.assign(line->edges, line->edges + line->count);
    l.p.assign(line->points, line->points + line->count + 1);
    return l;
}

// An existing edge joining an end of line A (a) to an end of line B (b). The default edge
// NO_ELEMENT means that no rung was found.
struct Rung {
    uint16_t edge = NO_ELEMENT;
    uint16_t a = 0; // its end on line A
    uint16_t b = 0; // its end on line B
};

// One fill. The steps of run must come in order: analyse fills pm_, em_ and rungs_; orient uses
// them to set start_ and end_; count_check reads those; plan fills new_edges_ and new_faces_,
// which build installs.
class Filler {
public:
    Filler(MeshEditor* editor, Line a, Line b) : ed_(editor), obj_(editor->object), A(a), B(b) {}

    int run()
    {
        if (A.closed() != B.closed()) {
            error_message("Error: only one line is closed");
            return FILL_FAILED;
        }
        if (!analyse())
            return FILL_FAILED;
        orient();
        if (!count_check())
            return FILL_FAILED;
        plan();
        return build();
    }

private:
    double dist(int p, int q) const { return vdist(&obj_->points[p], &obj_->points[q]); }

    // --- Analysis ----------------------------------------------------------

    // The established line was made on an object that may have changed
    // since: each of its edges must still join its two chain points.
    bool line_fits(const Line& line) const
    {
        // Every index is range-checked before it is used, so a stale line fails here instead of
        // reading outside the arrays.
        const int np = obj_->point_count, ne = obj_->edge_count;
        for (int k = 0; k < line.n(); k++) {
            if (line.e[k] >= ne || line.p[k] >= np || line.p[k + 1] >= np)
                return false;
            const Edge& e = obj_->edges[line.e[k]];
            if (!((e.p[0] == line.p[k] && e.p[1] == line.p[k + 1]) ||
                  (e.p[1] == line.p[k] && e.p[0] == line.p[k + 1])))
                return false;
        }
        return true;
    }

    bool analyse()
    {
        const int np = obj_->point_count, ne = obj_->edge_count;
        // Only A is checked. B was just built from the current object by set_edge_line.
        if (!line_fits(A)) {
            error_message("Object is improperly constructed -- use Check Obj.");
            return false;
        }
        pm_.assign(std::size_t(np), 0);
        em_.assign(std::size_t(ne), 0);
        for (uint16_t e : A.e)
            em_[e] |= ON_A;
        for (uint16_t e : B.e) {
            if (em_[e] & ON_A) {
                error_message("Error: an edge is in both lists");
                return false;
            }
            em_[e] |= ON_B;
        }
        for (uint16_t q : A.p)
            pm_[q] |= ON_A;
        for (uint16_t q : B.p)
            pm_[q] |= ON_B;
        // Only open lines have ends. On closed lines any shared point fails the check below.
        if (!A.closed()) {
            pm_[A.p.front()] |= END_A;
            pm_[A.p.back()] |= END_A;
            pm_[B.p.front()] |= END_B;
            pm_[B.p.back()] |= END_B;
        }
        for (int q = 0; q < np; q++) {
            const uint8_t m = pm_[q];
            // A point may lie on both lines only if it is an end of both. Example: A ending at
            // point 9 and B starting at 9 passes, and the strip narrows to that point.
            if ((m & ON_A) && (m & ON_B) && !((m & END_A) && (m & END_B))) {
                error_message("Error: a (non-endpoint) point is in both lists");
                return false;
            }
        }
        // Every other edge is scanned for ones that join an A point to a B point. An edge with an
        // end out of range is skipped. A loop edge on a line point fails.
        for (int e = 0; e < ne; e++) {
            if (em_[e])
                continue;
            const int p0 = obj_->edges[e].p[0], p1 = obj_->edges[e].p[1];
            if (p0 >= np || p1 >= np)
                continue;
            const uint8_t m0 = pm_[p0] & (ON_A | ON_B), m1 = pm_[p1] & (ON_A | ON_B);
            if (p0 == p1) {
                if (m0) {
                    error_message("Object has an illegal edge ... try \"Merge\" to fix it");
                    return false;
                }
                continue;
            }
            int a, b;
            // a is normalised to the A end and b to the B end. Edges that do not join the two
            // lines are ignored.
            if (m0 == ON_A && m1 == ON_B) {
                a = p0;
                b = p1;
            } else if (m0 == ON_B && m1 == ON_A) {
                a = p1;
                b = p0;
            } else {
                continue;
            }
            // A joining edge is allowed only between line ends, where it becomes a rung. Example:
            // with A = [1,2,3] and B = [7,8,9], the edge 1–7 is a rung but 2–8 fails.
            if (!(pm_[a] & END_A) || !(pm_[b] & END_B)) {
                error_message("Error: edges connecting (non-endpoint) points already exist");
                return false;
            }
            for (const Rung& r : rungs_) {
                if (r.a == a && r.b == b) {
                    error_message("Object has duplicate edges ... try \"Merge\" to fix it");
                    return false;
                }
            }
            // Two ends per line give four end pairs, and duplicates were rejected above, so the
            // fourth rung found fails.
            if (rungs_.size() == 3) {
                error_message("Error: object has four edges between the endpoints");
                return false;
            }
            rungs_.push_back(Rung{uint16_t(e), uint16_t(a), uint16_t(b)});
        }
        return true;
    }

    // --- Orientation -------------------------------------------------------

    // The sum of the lengths of the rungs the zipper would make.
    double cost() const
    {
        // The first rung joins the two first points. zip then adds one rung per step, n + m steps
        // in all.
        double sum = dist(A.p[0], B.p[0]);
        zip(0, 0, A.n(), B.n(), [&](bool, int i, int j) { sum += dist(A.p[i], B.p[j]); });
        return sum;
    }

    // Runs the zipper from (i, j) to (iend, jend); step(advanced_a, i, j)
    // after each advance.
    template <typename Step> void zip(int i, int j, int iend, int jend, Step step) const
    {
        // Each step advances exactly one of i and j, so (iend − i) + (jend − j) steps reach the
        // end. B advances when its next rung is at most 1.0001 times A's, so near ties go to B.
        // Example: d1 = 10 and d2 = 10.0005 gives 10.0005 ≤ 10.001, so B advances.
        while (i < iend || j < jend) {
            bool advance_b;
            if (i >= iend) {
                advance_b = true;
            } else if (j >= jend) {
                advance_b = false;
            } else {
                const double d1 = dist(A.p[i + 1], B.p[j]);
                const double d2 = dist(A.p[i], B.p[j + 1]);
                advance_b = d2 <= 1.0001 * d1;
            }
            if (advance_b)
                j++;
            else
                i++;
            step(!advance_b, i, j);
        }
    }

    // Closed lines start at the closest pair of points, one on each.
    void rotate_closed()
    {
        if (!A.closed())
            return;
        int best_i = 0, best_j = 0;
        double best = -1;
        // Every pair of points is tried. On a tie the first pair found wins.
        for (int i = 0; i < A.n(); i++) {
            for (int j = 0; j < B.n(); j++) {
                const double d = dist(A.p[i], B.p[j]);
                if (best < 0 || d < best) {
                    best = d;
                    best_i = i;
                    best_j = j;
                }
            }
        }
        start_at(A, best_i);
        start_at(B, best_j);
    }
    static void start_at(Line& line, int k)
    {
        // When k is past halfway, the line is reversed so that the point sits at n − k and the
        // rotation is shorter. Example: n = 6, k = 4 becomes k = 2 on the reversed line. The
        // direction may change; the alignment that follows settles directions.
        if (k > line.n() / 2) {
            line.reverse();
            k = line.n() - k;
        }
        // The max guards the modulo against an empty line.
        line.rotate(k % std::max(line.n(), 1));
    }

    void full_alignment()
    {
        rotate_closed();
        // The first pass leaves B in its cheaper direction with A as given. The second pass tries
        // both directions of B with A reversed.
        double first = cost();
        B.reverse();
        double second = cost();
        if (first < second) {
            B.reverse();
            second = first;
        }
        const double best = second;
        A.reverse();
        B.reverse();
        first = cost();
        B.reverse();
        second = cost();
        if (first < second) {
            B.reverse();
            second = first;
        }
        // A stays reversed only when its best cost beats the first pass by more than 0.01%.
        // Otherwise both lines are reversed back.
        if (!(second * 1.0001 <= best)) {
            A.reverse();
            B.reverse();
        }
    }

    void restricted_alignment()
    {
        rotate_closed();
        const double c = cost();
        if (!(c * 1.0001 <= 0)) {
            A.reverse();
            B.reverse();
        }
    }

    bool joins_firsts(const Rung& r) const { return r.a == A.p.front() && r.b == B.p.front(); }
    bool joins_lasts(const Rung& r) const { return r.a == A.p.back() && r.b == B.p.back(); }

    // Used after a free alignment: the first rung found that joins the first points becomes
    // start_, and the first that joins the last points becomes end_.
    void fit_rungs()
    {
        for (const Rung& r : rungs_) {
            if (start_.edge == NO_ELEMENT && joins_firsts(r))
                start_ = r;
            else if (end_.edge == NO_ELEMENT && joins_lasts(r))
                end_ = r;
        }
    }

    // There are three cases: closed lines align freely; open lines that share an end point, or
    // that have two rungs on distinct ends, are fixed at their ends first; any other open lines
    // align freely and then adopt the rungs that fit.
    void orient()
    {
        if (A.closed()) {
            full_alignment();
            return;
        }
        // analyse lets a point be on both lines only as an end of both, so a shared point here is
        // also an end of B.
        const bool shared = (pm_[A.p.front()] & ON_B) || (pm_[A.p.back()] & ON_B);
        if (shared) {
            // The shared point last on both lines.
            if (!(pm_[A.p.back()] & ON_B))
                A.reverse();
            if (B.p.back() != A.p.back())
                B.reverse();
            for (const Rung& r : rungs_) {
                if (joins_firsts(r)) {
                    start_ = r;
                    break;
                }
            }
            restricted_alignment();
            // If the alignment reversed both lines, the rung that joined the first points now
            // joins the last ones and becomes end_.
            if (start_.edge != NO_ELEMENT && joins_lasts(start_)) {
                end_ = start_;
                start_ = Rung{};
            }
            return;
        }
        // Both rungs together pair the ends. Each rung's a and b are line ends, so a first rung
        // that touches neither front joins the two lasts; swapping the rungs then puts the other
        // one at the fronts.
        if (rungs_.size() == 2 && rungs_[0].a != rungs_[1].a && rungs_[0].b != rungs_[1].b) {
            Rung first = rungs_[0], second = rungs_[1];
            const bool a_starts = A.p.front() == first.a, b_starts = B.p.front() == first.b;
            if (!a_starts && b_starts)
                A.reverse();
            else if (a_starts && !b_starts)
                B.reverse();
            else if (!a_starts && !b_starts)
                std::swap(first, second);
            start_ = first;
            end_ = second;
            restricted_alignment();
            // After alignment, start_ is again made the rung at the first points.
            if (A.p.front() == end_.a)
                std::swap(start_, end_);
            return;
        }
        full_alignment();
        fit_rungs();
    }

    // --- Counts ------------------------------------------------------------

    bool count_check() const
    {
        // An estimate before planning; build checks again with the plan's exact counts. Open lines
        // with no reuse need 1 + n + m rungs and n + m faces. Example: n = 3, m = 2 gives ne + 6
        // edges and nf + 5 faces.
        const long ne = obj_->edge_count, nf = obj_->face_count;
        long edges = ne + A.n() + B.n(), faces = nf + A.n() + B.n();
        if (!A.closed()) {
            if (A.p.front() == B.p.front()) {
                edges--;
                faces--;
            } else if (start_.edge == NO_ELEMENT) {
                edges++;
            }
            if (end_.edge != NO_ELEMENT) {
                edges--;
            } else if (A.p.back() == B.p.back()) {
                edges -= 2;
                faces--;
            }
        }
        // Example: A and B are each one edge between the same two points. Then edges = ne + 1 + 1
        // − 1 − 2 = ne − 1.
        if (edges < ne) {
            error_message("Object has duplicate edges ... try \"Merge\" to fix it");
            return false;
        }
        if (edges > MAX_ELEMENTS) {
            error_message("Resulting object would have too many edges");
            return false;
        }
        if (faces > MAX_ELEMENTS) {
            error_message("Resulting object would have too many faces");
            return false;
        }
        return true;
    }

    // --- The zipper as a plan ----------------------------------------------

    static uint32_t key(int p, int q)
    {
        // Packs an unordered pair of 16-bit point numbers, so (p, q) and (q, p) share a key.
        return p < q ? uint32_t(p) << 16 | uint32_t(q) : uint32_t(q) << 16 | uint32_t(p);
    }

    // The edge joining two points: one of the lines, a rung already there,
    // one made before, or a new one. NO_ELEMENT when the points are one.
    uint16_t rung(int p, int q)
    {
        if (p == q)
            return NO_ELEMENT;
        auto found = known_.find(key(p, q));
        if (found != known_.end())
            return found->second;
        // New edges are numbered after the object's edges and those already planned, in the order
        // made.
        const uint16_t e = uint16_t(obj_->edge_count + new_edges_.size());
        new_edges_.push_back(Edge{{uint16_t(p), uint16_t(q)}});
        known_[key(p, q)] = e;
        return e;
    }
    void face(uint16_t e0, uint16_t e1, uint16_t e2)
    {
        // Faces with a missing or repeated edge are dropped. This is where rung(p, p) at a shared
        // point leaves no face.
        if (e0 == NO_ELEMENT || e1 == NO_ELEMENT || e2 == NO_ELEMENT || e0 == e1 || e1 == e2 ||
            e0 == e2)
            return;
        new_faces_.push_back(Face{{e0, e1, e2}});
    }

    void plan()
    {
        // Line edges are registered so that a rung landing on a line edge reuses it. Example: with
        // shared last point s, rung(A.p[n−1], s) returns A.e[n−1].
        for (const Line* line : {&A, &B}) {
            for (int k = 0; k < line->n(); k++)
                known_[key(line->p[k], line->p[k + 1])] = line->e[k];
        }
        // Every edge already joining two line ends serves where the zipper
        // would make one.
        for (const Rung& r : rungs_)
            known_[key(r.a, r.b)] = r.edge;
        const int n = A.n(), m = B.n();
        const bool shared_first = !A.closed() && A.p.front() == B.p.front();
        const bool shared_last = !A.closed() && A.p.back() == B.p.back();
        int i = 0, j = 0;
        uint16_t previous;
        // At a shared first point the first face takes the two first line edges and the rung
        // between the second points, and the zipper starts at (1, 1).
        if (shared_first) {
            previous = rung(A.p[1], B.p[1]);
            face(A.e[0], B.e[0], previous);
            i = j = 1;
        } else {
            previous = rung(A.p[0], B.p[0]);
        }
        // At a shared last point the zipper stops one short on both lines, and the two last line
        // edges close the final face. The max guards n = 1 or m = 1 when both ends are shared.
        const int iend = shared_last ? n - 1 : n, jend = shared_last ? m - 1 : m;
        zip(i, j, std::max(iend, i), std::max(jend, j), [&](bool advanced_a, int ni, int nj) {
            // The side is the line edge just passed, so each face is the previous rung, that edge
            // and the new rung.
            const uint16_t side = advanced_a ? A.e[ni - 1] : B.e[nj - 1];
            const uint16_t next = rung(A.p[ni], B.p[nj]);
            face(previous, side, next);
            previous = next;
        });
        if (shared_last)
            face(previous, A.e[n - 1], B.e[m - 1]);
    }

    int build()
    {
        const int ne = obj_->edge_count, nf = obj_->face_count;
        const int edges = ne + int(new_edges_.size()), faces = nf + int(new_faces_.size());
        if (edges > MAX_ELEMENTS) {
            error_message("Resulting object would have too many edges");
            return FILL_FAILED;
        }
        if (faces > MAX_ELEMENTS) {
            error_message("Resulting object would have too many faces");
            return FILL_FAILED;
        }
        MeshArrays out;
        // Memory is allocated before the undo request, so a declined undo only has to free the
        // arrays, and the object is never changed on failure.
        if (!mesh_arrays_alloc(&out, obj_->point_count, edges, faces)) {
            error_no_memory();
            return FILL_FAILED;
        }
        if (!mesh_ask_undo(ed_)) {
            mesh_arrays_free(&out);
            return FILL_FAILED;
        }
        copy_object_points(obj_, &out, true);
        std::copy(obj_->edges, obj_->edges + ne, out.edges);
        std::copy(obj_->edge_marks, obj_->edge_marks + ne, out.edge_marks);
        std::copy(obj_->faces, obj_->faces + nf, out.faces);
        std::copy(obj_->face_marks, obj_->face_marks + nf, out.face_marks);
        for (int f = 0; f < nf; f++)
            copy_face_colors(obj_, f, &out, f);
        for (std::size_t k = 0; k < new_edges_.size(); k++) {
            const Edge& e = new_edges_[k];
            out.edges[ne + k] = e;
            // New edge marks are taken before any face reads them. A new face's edges may be new
            // ones.
            out.edge_marks[ne + k] =
                uint8_t(out.point_marks[e.p[0]] & out.point_marks[e.p[1]] & MARK_ALL_VIEWS);
        }
        for (std::size_t k = 0; k < new_faces_.size(); k++) {
            const Face& f = new_faces_[k];
            const int at = nf + int(k);
            out.faces[at] = f;
            out.face_marks[at] = uint8_t(out.edge_marks[f.e[0]] & out.edge_marks[f.e[1]] &
                                         out.edge_marks[f.e[2]] & MARK_ALL_VIEWS);
            // Each of the three colour arrays holds three bytes per face. Channel 0 gets 255 and
            // the others 0.
            for (int c = 0; c < 3; c++) {
                const uint8_t value = c == 0 ? 255 : 0;
                std::fill(out.colors[c] + 3 * at, out.colors[c] + 3 * at + 3, value);
            }
        }
        mesh_arrays_install(&out, obj_, ed_->hooks);
        return FILL_DONE;
    }

    MeshEditor* ed_;
    Object* obj_;

public:
    Line A, B;

private:
    // The flags above, indexed by point and edge number of the object.
    std::vector<uint8_t> pm_, em_;
    std::vector<Rung> rungs_;
    Rung start_, end_;
    // Maps key(p, q) to the edge joining p and q, whether it is a line edge, a rung or a planned
    // edge.
    std::map<uint32_t, uint16_t> known_;
    std::vector<Edge> new_edges_;
    std::vector<Face> new_faces_;
};

} // namespace

int fill_to_edge_line(MeshEditor* editor)
{
    // Without an established line nothing is read or freed.
    if (!editor->edge_line || editor->edge_line->count == 0 || !editor->object)
        return FILL_NO_LINE;
    EdgeLine work;
    if (!set_edge_line(&work, editor->object, editor->picks.edges.data(),
                       int(editor->picks.edges.size())))
        return FILL_FAILED;
    int result = FILL_FAILED;
    // Allocations in the lines, the map and the plan may throw. Catching bad_alloc here keeps work
    // from leaking.
    try {
        Filler filler(editor, copy_line(editor->edge_line), copy_line(&work));
        result = filler.run();
    } catch (const std::bad_alloc&) {
        error_no_memory();
        result = FILL_FAILED;
    }
    free_edge_line(&work);
    // The established line is freed only on success, so after a failure it stays for another try.
    if (result == FILL_DONE)
        free_edge_line(editor->edge_line);
    return result;
}
