// make_spline_faces and the Add Points driver: the outlines sampled, nested
// and capped, the rings laid out, the mesh written and checked.
#include "geometry/path/spline_faces.h"

#include "core/kernel/memory.h"
#include "core/kernel/messages.h"
#include "core/model/object_attachments.h"
#include "core/model/object_cache.h"
#include "core/model/object_geometry.h"
#include "geometry/path/knot.h"
#include "geometry/path/outline_caps.h"
#include "geometry/path/spline_faces_check.h"
#include "geometry/path/spline_outline.h"
#include "geometry/path/spline_rings.h"

#include <cstring>
#include <new>
#include <unordered_map>

namespace {

// The largest point, edge or face count a build may reach; point, edge and face numbers are stored
// as uint16_t, and the build stops with a message when P·rings or any planned count goes above
// this.
constexpr long kMaxCount = 32766;

// An order-free key for two point numbers: the smaller goes in the high 16 bits, so (7, 3) and (3,
// 7) both give 3 << 16 | 7 = 196615; both numbers must fit in 16 bits.
uint32_t pair_key(int a, int b)
{
    return a < b ? (uint32_t(a) << 16) | uint32_t(b) : (uint32_t(b) << 16) | uint32_t(a);
}

// Appends every outline below outline, depth first with each parent before its children; outline
// itself is not added, and each child at a positive even depth counts as a hole.
void flatten(Outline* outline, std::vector<Outline*>* flat, long* holes)
{
    for (auto& child : outline->children) {
        flat->push_back(child.get());
        if (child->depth > 0 && (child->depth & 1) == 0)
            ++*holes;
        flatten(child.get(), flat, holes);
    }
}

// The mesh under construction, with the layout of its edges.
class SplineMeshWriter {
public:
    // Edge numbers run: the front cap's edges (only with front faces), then P outline edges per
    // ring, then 2P per gap between rings (P joins, then P diagonals), then the back cap's; e.g. P
    // = 4, 3 rings, 5 cap edges, front on: ring edges from 5, joins from 17, back cap from 33.
    SplineMeshWriter(Object* mesh, const SplineBuild& build, long outlinePoints,
                     const std::vector<uint16_t>& nextPoint, const std::vector<uint8_t>& corner,
                     const CapMesh& cap)
        : mesh_(mesh), build_(build), P_(int(outlinePoints)), next_(nextPoint), corner_(corner),
          cap_(cap), rings_(spline_build_rings(build))
    {
        front_ = (build.flags & SPLINE_BUILD_FRONT_FACES) != 0;
        back_ = (build.flags & SPLINE_BUILD_BACK_FACES) != 0;
        const int capEdges = int(cap.edges.size());
        ringEdgeBase_ = front_ ? capEdges : 0;
        joinBase_ = ringEdgeBase_ + rings_ * P_;
        backCapBase_ = joinBase_ + (rings_ - 1) * 2 * P_;
    }

    // Must run before WriteFaces, which looks cap edges up in the map this fills.
    void WriteEdges();
    // False when a cap triangle names an edge the mesh does not have.
    bool WriteFaces();
    bool WriteSubgroups();

private:
    // Every edge is marked for all views; a sharp edge also carries 0x80.
    void Edge(int e, int a, int b, bool sharp)
    {
        mesh_->edges[e].p[0] = uint16_t(a);
        mesh_->edges[e].p[1] = uint16_t(b);
        mesh_->edge_marks[e] = uint8_t(MARK_ALL_VIEWS | (sharp ? 0x80 : 0));
    }
    void Face(int f, int e1, int e2, int e3)
    {
        mesh_->faces[f].e[0] = uint16_t(e1);
        mesh_->faces[f].e[1] = uint16_t(e2);
        mesh_->faces[f].e[2] = uint16_t(e3);
    }
    // RingEdge runs from point g to next_[g] on ring r; Join from g on ring r to g on ring r + 1;
    // Diagonal from g on ring r + 1 to next_[g] on ring r.
    int RingEdge(int r, int g) const { return ringEdgeBase_ + r * P_ + g; }
    int Join(int r, int g) const { return joinBase_ + r * 2 * P_ + g; }
    int Diagonal(int r, int g) const { return joinBase_ + r * 2 * P_ + P_ + g; }
    // The edge of a cap between two point numbers on ring r, or -1.
    int CapEdgeOf(int r, int capBase, int a, int b) const
    {
        // Neighbours on an outline share the ring's outline edge, since the cap lists only its
        // inner edges; capBase is 0 for the front cap and backCapBase_ for the back.
        if (next_[a] == b)
            return RingEdge(r, a);
        if (next_[b] == a)
            return RingEdge(r, b);
        auto it = capEdge_.find(pair_key(a, b));
        return it == capEdge_.end() ? -1 : capBase + it->second;
    }
    // The selector whose bit 1 marks the corner edges from ring r to r + 1.
    int CornerSelector(int r) const;
    bool AddSubgroup(const char* name, int first, int count);

    Object* mesh_;
    const SplineBuild& build_;
    int P_;
    const std::vector<uint16_t>& next_;
    const std::vector<uint8_t>& corner_;
    const CapMesh& cap_;
    int rings_;
    bool front_ = false, back_ = false;
    int ringEdgeBase_ = 0, joinBase_ = 0, backCapBase_ = 0;
    std::unordered_map<uint32_t, int> capEdge_;
};

// Gaps inside the front bevel take the next ring's kind, gaps from the back rings take their own
// ring's kind, the gap leaving the front bevel follows SHARP_SIDES and any other middle gap
// follows MIDDLE_CORNERS; e.g. front 3, back 2, 6 rings: gaps 0 and 1 use rings 1 and 2, gap 2
// SHARP_SIDES, gap 3 MIDDLE_CORNERS, gap 4 ring 4.
int SplineMeshWriter::CornerSelector(int r) const
{
    const int front = build_.frontRings;
    const int back = build_.backRings;
    if (r + 1 < front)
        return spline_ring(build_, r + 1).kind;
    if (r >= rings_ - back)
        return spline_ring(build_, r).kind;
    if (r == front - 1)
        return (build_.flags & SPLINE_BUILD_SHARP_SIDES) ? 2 : 0;
    return (build_.flags & SPLINE_BUILD_MIDDLE_CORNERS) ? 2 : 0;
}

void SplineMeshWriter::WriteEdges()
{
    // The map is filled even without front faces, as the back cap's faces look their edges up in
    // it too.
    const int capEdges = int(cap_.edges.size());
    for (int i = 0; i < capEdges; ++i)
        capEdge_[pair_key(cap_.edges[i].a, cap_.edges[i].b)] = i;
    if (front_)
        for (int i = 0; i < capEdges; ++i)
            Edge(i, cap_.edges[i].a, cap_.edges[i].b, false);
    for (int r = 0; r < rings_; ++r) {
        // Bit 0 of a ring's kind makes all its outline edges sharp.
        const bool sharp = (spline_ring(build_, r).kind & 1) != 0;
        for (int g = 0; g < P_; ++g)
            Edge(RingEdge(r, g), r * P_ + g, r * P_ + next_[g], sharp);
    }
    for (int r = 0; r + 1 < rings_; ++r) {
        // Joins are sharp only at corner points, and only where the gap's selector has bit 1;
        // diagonals are never sharp.
        const bool sharpCorners = (CornerSelector(r) & 2) != 0;
        for (int g = 0; g < P_; ++g)
            Edge(Join(r, g), r * P_ + g, (r + 1) * P_ + g, sharpCorners && corner_[g]);
        for (int g = 0; g < P_; ++g)
            Edge(Diagonal(r, g), (r + 1) * P_ + g, r * P_ + next_[g], false);
    }
    if (back_) {
        // The back cap reuses the cap's point numbers shifted onto the last ring.
        const int last = (rings_ - 1) * P_;
        for (int i = 0; i < capEdges; ++i)
            Edge(backCapBase_ + i, last + cap_.edges[i].a, last + cap_.edges[i].b, false);
    }
}

bool SplineMeshWriter::WriteFaces()
{
    int f = 0;
    const int capFaces = int(cap_.triangles.size());
    // Finds the three sides of a cap triangle; if any is missing, nothing is written and false is
    // returned, so f counts only written faces; reversed swaps the second and third edge to turn
    // the back cap the other way.
    auto capFace = [&](int r, int capBase, const CapTriangle& t, bool reversed) {
        const int e1 = CapEdgeOf(r, capBase, t.a, t.b);
        const int e2 = CapEdgeOf(r, capBase, t.b, t.c);
        const int e3 = CapEdgeOf(r, capBase, t.c, t.a);
        if (e1 < 0 || e2 < 0 || e3 < 0)
            return false;
        if (reversed)
            Face(f++, e1, e3, e2);
        else
            Face(f++, e1, e2, e3);
        return true;
    };
    if (front_)
        for (int i = 0; i < capFaces; ++i)
            if (!capFace(0, 0, cap_.triangles[i], false))
                return false;
    for (int r = 0; r + 1 < rings_; ++r)
        for (int g = 0; g < P_; ++g) {
            // The lower triangle of outline edge g: the ring edge, diagonal and join meet at
            // points r·P + g, r·P + next_[g] and (r + 1)·P + g.
            Face(f++, RingEdge(r, g), Diagonal(r, g), Join(r, g));
            // The upper triangle: the diagonal, the outline edge on ring r + 1 and the join at
            // next_[g] meet at (r + 1)·P + g, r·P + next_[g] and (r + 1)·P + next_[g].
            Face(f++, Diagonal(r, g), RingEdge(r + 1, g), Join(r, next_[g]));
        }
    if (back_)
        for (int i = 0; i < capFaces; ++i)
            if (!capFace(rings_ - 1, backCapBase_, cap_.triangles[i], true))
                return false;
    return true;
}

// Lists faces first to first + count - 1; a count of 0 gives a subgroup without a face array, and
// any allocation failure frees the subgroup and returns false.
bool SplineMeshWriter::AddSubgroup(const char* name, int first, int count)
{
    Subgroup* subgroup = new_subgroup(name);
    if (subgroup && count > 0)
        subgroup->faces =
            static_cast<uint16_t*>(mem_alloc(sizeof(uint16_t) * size_t(count), MEMF_CLEAR));
    if (!subgroup || (count > 0 && !subgroup->faces)) {
        free_subgroup(subgroup);
        return false;
    }
    subgroup->face_count = uint16_t(count);
    for (int i = 0; i < count; ++i)
        subgroup->faces[i] = uint16_t(first + i);
    list_add_tail(&mesh_->subgroups, &subgroup->node);
    return true;
}

// The face ranges follow the order WriteFaces wrote them in: front cap, then 2P faces per gap ring
// after ring, then back cap.
bool SplineMeshWriter::WriteSubgroups()
{
    const int capFaces = int(cap_.triangles.size());
    int f = 0;
    if (front_ && capFaces > 0) {
        if (!AddSubgroup("FRONT FACE", 0, capFaces))
            return false;
        f = capFaces;
    } else if (front_) {
        f = capFaces;
    }
    // Without outline points or without a second ring there are no bands between rings.
    if (P_ == 0 || rings_ < 2)
        return true;
    const int band = 2 * P_;
    const int front = build_.frontRings, back = build_.backRings;
    const bool middle = (build_.flags & SPLINE_BUILD_MIDDLE_RING) != 0;
    // The front bevel covers the front - 1 gaps between the front rings.
    if (front > 1) {
        if (!AddSubgroup("FRONT BEVEL", f, (front - 1) * band))
            return false;
        f += (front - 1) * band;
    }
    // Without back rings no SIDES, BACK BEVEL or BACK FACE subgroup is made.
    if (back == 0)
        return true;
    // The sides are one band, or two with a middle ring; e.g. P = 10 with a middle ring gives 40
    // side faces.
    const int sides = middle ? 2 * band : band;
    if (!AddSubgroup("SIDES", f, sides))
        return false;
    f += sides;
    if (back > 1) {
        if (!AddSubgroup("BACK BEVEL", f, (back - 1) * band))
            return false;
        f += (back - 1) * band;
    }
    if (back_ && capFaces > 0 && !AddSubgroup("BACK FACE", f, capFaces))
        return false;
    return true;
}

// The points of every ring, ring after ring in outline order.
void write_points(Object* mesh, const SplineBuild& build, const Knot* knots, int count,
                  const std::vector<Outline*>& flat, long outlinePoints)
{
    // Ring r's points go at r·P plus each point's number, so every outline point's index must
    // already be set; a ring with a width on a build of two or more rings takes its points from
    // the knots offset by that width, any other from the outline's fixed-point x and z, and every
    // point gets the ring's plane as y.
    const int rings = spline_build_rings(build);
    for (int r = 0; r < rings; ++r) {
        const SplineRing ring = spline_ring(build, r);
        const bool offset = ring.width != 0.0f && rings >= 2;
        std::vector<Knot> moved;
        if (offset)
            moved = offset_knots(knots, count, ring.width);
        for (const Outline* outline : flat)
            for (const OutlinePoint& p : outline->points) {
                Vector& at = mesh->points[r * outlinePoints + p.index];
                if (offset)
                    at = ring_point(moved.data(), count, p);
                else
                    vset(&at, from_fixed(p.at.x), 0.0, from_fixed(p.at.z));
                at.y = ring.plane;
            }
    }
}

// The expected cap counts: every outline of n points gives 2n - 3 edges and
// n - 2 faces, a hole 6 more edges and 4 more faces; the outline edges are
// not the cap's.
void expected_cap(const std::vector<Outline*>& flat, long holes, long outlinePoints, long* edges,
                  long* faces)
{
    *edges = 6 * holes - outlinePoints;
    *faces = 4 * holes;
    // E.g. one square, no holes: 2·4 - 3 - 4 = 1 edge and 2 faces; a square inside a square: 6 - 8
    // + 5 + 5 = 8 edges and 1·4 + 2 + 2 = 8 faces.
    for (const Outline* outline : flat) {
        const long n = long(outline->points.size());
        *edges += 2 * n - 3;
        *faces += n - 2;
    }
}

// Fails or gives no mesh without touching the object; only after the mesh is built and checked are
// the copied knots' reversed marks written back.
SplineFacesResult build(Object* object, const SplineBuild& build, Object** out)
{
    const int count = object_knot_count(object);
    // The outline steps work on this copy of the knots, so a failed build leaves the object's
    // knots as they were.
    std::vector<Knot> knots(object->knots, object->knots + count);
    OutlineList outlines;
    if (!outlines_from_knots(object, knots.data(), count, &outlines))
        return SPLINE_FACES_FAILED;
    prepare_outlines(&outlines);
    if (outlines.empty())
        return SPLINE_FACES_NONE;
    Outline root;
    if (!nest_outlines(std::move(outlines), &root, knots.data(), count))
        return SPLINE_FACES_FAILED;
    std::vector<Outline*> flat;
    long holes = 0;
    flatten(&root, &flat, &holes);
    long P = 0;
    for (const Outline* outline : flat)
        P += long(outline->points.size());
    const int rings = spline_build_rings(build);
    // Checked before numbering, as point numbers must fit the uint16_t next and index fields.
    if (P * rings > kMaxCount) {
        error_message("Too many points/edges/faces in object");
        return SPLINE_FACES_FAILED;
    }
    // Point numbers in outline order, with each point's successor and
    // corner mark.
    std::vector<uint16_t> nextPoint(static_cast<size_t>(P));
    std::vector<uint8_t> corner(static_cast<size_t>(P));
    long number = 0;
    for (Outline* outline : flat) {
        const long first = number, n = long(outline->points.size());
        for (long i = 0; i < n; ++i) {
            OutlinePoint& p = outline->points[size_t(i)];
            p.index = uint16_t(number);
            // Successors wrap within each outline: an outline of 3 points numbered from 5 gives 5
            // → 6 → 7 → 5.
            nextPoint[size_t(number)] = uint16_t(first + (i + 1) % n);
            corner[size_t(number)] = (p.flags & OUTLINE_CORNER) ? 1 : 0;
            ++number;
        }
    }
    // The number of caps, 0, 1 or 2, multiplies the cap's edge and face counts.
    const int caps = ((build.flags & SPLINE_BUILD_FRONT_FACES) ? 1 : 0) +
                     ((build.flags & SPLINE_BUILD_BACK_FACES) ? 1 : 0);
    long expectedEdges = 0, expectedFaces = 0;
    expected_cap(flat, holes, P, &expectedEdges, &expectedFaces);
    // The limits hold before any cap is cut.
    const SplineMeshCounts planned =
        spline_mesh_counts(P, expectedEdges, expectedFaces, rings, caps);
    if (planned.points > kMaxCount || planned.edges > kMaxCount || planned.faces > kMaxCount) {
        error_message("Too many points/edges/faces in object");
        return SPLINE_FACES_FAILED;
    }
    CapMesh cap;
    // Crossing outlines are rejected only when a cap is to be cut.
    if (caps > 0 && outlines_cross({flat.begin(), flat.end()})) {
        error_message("Error adding faces: check for intersecting splines");
        return SPLINE_FACES_FAILED;
    }
    if (caps > 0 && !build_caps(root, nextPoint, &cap))
        return SPLINE_FACES_FAILED;
    // A cap whose counts differ from expected_cap's stops the build, so the edge layout the writer
    // assumes holds.
    if (caps > 0 && long(cap.edges.size()) != expectedEdges) {
        error_message("psc_ecount2 is wrong");
        return SPLINE_FACES_FAILED;
    }
    if (caps > 0 && long(cap.triangles.size()) != expectedFaces) {
        error_message("psc_fcount is wrong");
        return SPLINE_FACES_FAILED;
    }
    // With no caps the cap's counts are multiplied by 0, so they need not match.
    const SplineMeshCounts counts =
        spline_mesh_counts(P, long(cap.edges.size()), long(cap.triangles.size()), rings, caps);
    Object* mesh = new_object_geometry(int(counts.points), int(counts.edges), int(counts.faces));
    if (!mesh) {
        error_no_memory();
        return SPLINE_FACES_FAILED;
    }
    write_points(mesh, build, knots.data(), count, flat, P);
    SplineMeshWriter writer(mesh, build, P, nextPoint, corner, cap);
    writer.WriteEdges();
    const bool facesOk = writer.WriteFaces();
    if (!facesOk)
        error_message("Error adding faces: check for intersecting splines");
    SplineMeshExpectation expected{counts, long(cap.edges.size())};
    // A mesh that fails its checks is freed and never reaches *out.
    if (!facesOk || !check_spline_mesh(mesh, expected)) {
        free_object(mesh, nullptr);
        return SPLINE_FACES_FAILED;
    }
    if (!writer.WriteSubgroups()) {
        error_no_memory();
        free_object(mesh, nullptr);
        return SPLINE_FACES_FAILED;
    }
    // The reversed marks of the chains are the build's only mark on the knots.
    for (int k = 0; k < count; ++k)
        object->knots[k].flags = uint16_t((object->knots[k].flags & ~KNOT_REVERSED) |
                                          (knots[size_t(k)].flags & KNOT_REVERSED));
    *out = mesh;
    return SPLINE_FACES_BUILT;
}

} // namespace

// E.g. P = 4, 3 rings, two caps of 1 edge and 2 faces: 12 points, 2 + 7·4 = 30 edges, 4 + 2·4·2 =
// 20 faces.
SplineMeshCounts spline_mesh_counts(long outlinePoints, long capEdges, long capFaces, int rings,
                                    int caps)
{
    SplineMeshCounts c;
    c.points = outlinePoints * rings;
    c.edges = capEdges * caps + (3L * rings - 2) * outlinePoints;
    c.faces = capFaces * caps + 2L * outlinePoints * (rings - 1);
    return c;
}

// *out is cleared first so any return other than BUILT leaves it null; running out of memory in
// the standard containers becomes a reported failure.
SplineFacesResult make_spline_faces(Object* object, const SplineBuild& spline, Object** out)
{
    *out = nullptr;
    if (object_knot_count(object) == 0)
        return SPLINE_FACES_NONE;
    try {
        return build(object, spline, out);
    } catch (const std::bad_alloc&) {
        error_no_memory();
        return SPLINE_FACES_FAILED;
    }
}

int add_spline_points(Object* object, const SplineBuild& build, const ObjectEditorHooks* hooks)
{
    if (object_knot_count(object) == 0)
        return 1;
    Object* mesh = nullptr;
    const SplineFacesResult result = make_spline_faces(object, build, &mesh);
    // On failure the object keeps its old mesh and the run stops.
    if (result == SPLINE_FACES_FAILED)
        return 0;
    // Only now that the new mesh exists does the old one go.
    free_object_geometry(object, hooks);
    if (result == SPLINE_FACES_NONE) {
        update_object_cache(object, hooks);
        return 1;
    }
    // The new arrays move to the object and are cleared in mesh before free_object, so mesh no
    // longer refers to what the object now holds.
    object->points = mesh->points;
    object->point_marks = mesh->point_marks;
    object->edges = mesh->edges;
    object->edge_marks = mesh->edge_marks;
    object->faces = mesh->faces;
    object->face_marks = mesh->face_marks;
    object->face_colors = mesh->face_colors;
    object->face_reflects = mesh->face_reflects;
    object->face_filters = mesh->face_filters;
    object->point_count = mesh->point_count;
    object->edge_count = mesh->edge_count;
    object->face_count = mesh->face_count;
    list_append_all(&object->subgroups, &mesh->subgroups);
    mesh->points = nullptr;
    mesh->point_marks = nullptr;
    mesh->edges = nullptr;
    mesh->edge_marks = nullptr;
    mesh->faces = nullptr;
    mesh->face_marks = nullptr;
    mesh->face_colors = mesh->face_reflects = mesh->face_filters = nullptr;
    mesh->point_count = mesh->edge_count = mesh->face_count = 0;
    free_object(mesh, nullptr);
    // The faces wear the object's colours.
    fill_face_colors(object, 0, object->face_count);
    update_object_cache(object, hooks);
    // The stale flag is set after the cache update.
    object->flags |= OBJ_CACHE_STALE;
    return 1;
}
