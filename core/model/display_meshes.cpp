// Generated display meshes of perfect spheres and grounds.
#include "core/model/display_meshes.h"
#include "core/model/object_geometry.h"

#include "core/kernel/memory.h"
#include "core/kernel/message_sink.h"

#include <cmath>

namespace {

// Edge marks set by MeshWriter: sphere ring and meridian edges are shown, ground grid edges use
// GROUND_EDGE, and the diagonal that splits each quad into two triangles is hidden.
constexpr uint8_t EDGE_SHOWN = 0x0f;
constexpr uint8_t EDGE_HIDDEN = 0x00;
constexpr uint8_t GROUND_EDGE = 0x4f;

bool within_limit(const MeshCounts& c)
{
    return c.points <= MAX_ELEMENTS && c.edges <= MAX_ELEMENTS && c.faces <= MAX_ELEMENTS;
}

enum class Storage { MovePoints, BuildAll, Leave };

// Counts that match keep the topology and only recompute points; an object with no geometry gets
// new arrays; anything else is left untouched.
Storage storage_for(const Object* o, const MeshCounts& c)
{
    if (o->point_count == c.points && o->edge_count == c.edges && o->face_count == c.faces)
        return Storage::MovePoints;
    if (o->point_count == 0 && o->edge_count == 0 && o->face_count == 0)
        return Storage::BuildAll;
    return Storage::Leave;
}

// Exact arrays for the counts on an object that holds no geometry.
bool alloc_mesh(Object* o, const MeshCounts& c)
{
    struct Slot {
        void** array;
        std::size_t bytes;
        void* block;
    };
    Slot slots[] = {
        {reinterpret_cast<void**>(&o->points), c.points * sizeof(Vector), nullptr},
        {reinterpret_cast<void**>(&o->point_marks), std::size_t(c.points), nullptr},
        {reinterpret_cast<void**>(&o->edges), c.edges * sizeof(Edge), nullptr},
        {reinterpret_cast<void**>(&o->edge_marks), std::size_t(c.edges), nullptr},
        {reinterpret_cast<void**>(&o->faces), c.faces * sizeof(Face), nullptr},
        {reinterpret_cast<void**>(&o->face_marks), std::size_t(c.faces), nullptr},
        {reinterpret_cast<void**>(&o->face_colors), std::size_t{3} * c.faces, nullptr},
        {reinterpret_cast<void**>(&o->face_reflects), std::size_t{3} * c.faces, nullptr},
        {reinterpret_cast<void**>(&o->face_filters), std::size_t{3} * c.faces, nullptr},
    };
    // All nine blocks are allocated before any old array is replaced, so a failure leaves the
    // object as it was. Slots with zero bytes stay null.
    for (Slot& s : slots) {
        if (s.bytes == 0)
            continue;
        s.block = mem_alloc(s.bytes, MEMF_CLEAR);
        if (!s.block) {
            for (Slot& t : slots)
                mem_free(t.block, t.bytes);
            return false;
        }
    }
    // The old arrays hold no element (all counts are 0).
    for (Slot& s : slots) {
        mem_free(*s.array, 0);
        *s.array = s.block;
    }
    o->point_count = static_cast<uint16_t>(c.points);
    o->edge_count = static_cast<uint16_t>(c.edges);
    o->face_count = static_cast<uint16_t>(c.faces);
    // Edge marks stay zero from the cleared allocation until MeshWriter writes them; only points
    // and faces are marked for all views here.
    for (int i = 0; i < c.points; i++)
        o->point_marks[i] = MARK_ALL_VIEWS;
    for (int i = 0; i < c.faces; i++)
        o->face_marks[i] = MARK_ALL_VIEWS;
    fill_face_colors(o, 0, c.faces);
    return true;
}

// Writes edges and faces in order.
struct MeshWriter {
    Object* o;
    int edge = 0;
    int face = 0;
    void add_edge(int a, int b, uint8_t mark)
    {
        o->edges[edge] = Edge{{static_cast<uint16_t>(a), static_cast<uint16_t>(b)}};
        o->edge_marks[edge++] = mark;
    }
    // A face is given as the indices of three edges, not of points.
    void add_face(int e1, int e2, int e3)
    {
        o->faces[face++] =
            Face{{static_cast<uint16_t>(e1), static_cast<uint16_t>(e2), static_cast<uint16_t>(e3)}};
    }
};

void set_local_point(Object* o, int index, double x, double y, double z)
{
    Vector local;
    vset(&local, x, y, z);
    local_to_world(&o->points[index], &local, &o->frame);
}

// Point 0 is the south pole at z = −r, ring k (1 to n−1) has m = 2n points at latitude (k/n −
// 0.5)π, and the north pole comes last. Example n = 2: m = 4, a single ring on the equator holds
// points 1 to 4, and the top is point 5, for 6 points in all. The radius is size.x.
void sphere_points(Object* o, int n)
{
    const int m = 2 * n;
    const double r = o->size.x;
    set_local_point(o, 0, 0, 0, -r);
    for (int k = 1; k < n; k++) {
        double phi = (static_cast<double>(k) / n - 0.5) * M_PI;
        for (int i = 0; i < m; i++) {
            double theta = 2.0 * M_PI * i / m;
            set_local_point(o, 1 + (k - 1) * m + i, r * std::cos(phi) * std::cos(theta),
                            r * std::cos(phi) * std::sin(theta), r * std::sin(phi));
        }
    }
    set_local_point(o, (n - 1) * m + 1, 0, 0, r);
}

void sphere_topology(Object* o, int n)
{
    const int m = 2 * n;
    MeshWriter w{o};
    // Edge order: m south spokes, then for each ring m ring edges followed by a meridian and a
    // diagonal per point (3m edges per ring). The last ring instead has its m ring edges followed
    // by the north spokes, which is where ring, meridian, diagonal and north look.
    auto ring = [m](int k, int i) { return m + (k - 1) * 3 * m + i; };
    auto meridian = [&](int k, int i) { return ring(k, 0) + m + 2 * i; };
    auto diagonal = [&](int k, int i) { return ring(k, 0) + m + 2 * i + 1; };
    auto north = [&](int i) { return ring(n - 1, 0) + m + i; };
    const int top = (n - 1) * m + 1;

    for (int i = 0; i < m; i++)
        w.add_edge(0, 1 + i, EDGE_SHOWN);
    for (int k = 1; k < n; k++) {
        int b = 1 + (k - 1) * m;
        for (int i = 0; i < m; i++)
            w.add_edge(b + i, b + (i + 1) % m, EDGE_SHOWN);
        // The last ring has no ring above it, so no meridians or diagonals are written for it.
        if (k == n - 1)
            break;
        for (int i = 0; i < m; i++) {
            w.add_edge(b + i, b + m + i, EDGE_SHOWN);
            w.add_edge(b + m + i, b + (i + 1) % m, EDGE_HIDDEN);
        }
    }
    for (int i = 0; i < m; i++)
        w.add_edge(1 + (n - 2) * m + i, top, EDGE_SHOWN);

    // South cap: each face is spoke i, ring edge i and spoke i + 1. Each band quad then splits
    // into two faces that share its diagonal, and the north cap pairs each top ring edge with two
    // north spokes. That gives m + 2m(n−2) + m = 4n(n−1) faces.
    for (int i = 0; i < m; i++)
        w.add_face(i, ring(1, i), (i + 1) % m);
    for (int k = 1; k < n - 1; k++) {
        for (int i = 0; i < m; i++) {
            w.add_face(ring(k, i), meridian(k, i), diagonal(k, i));
            w.add_face(diagonal(k, i), ring(k + 1, i), meridian(k, (i + 1) % m));
        }
    }
    for (int i = 0; i < m; i++)
        w.add_face(ring(n - 1, i), north(i), north((i + 1) % m));
}

void ground_points(Object* o, int n, double size)
{
    // Grid coordinates run from −size to +size in n steps; example n = 2, size 10 gives −10, 0 and
    // 10. They are turned by the frame's axes, and then z is replaced by the origin's z.
    for (int r = 0; r <= n; r++) {
        for (int i = 0; i <= n; i++) {
            Vector coords;
            vset(&coords, (2.0 * r - n) / n * size, (2.0 * i - n) / n * size, 0.0);
            Vector& p = o->points[r * (n + 1) + i];
            axes_to_point(&p, &coords, &o->frame.axes);
            p.z = o->frame.origin.z;
        }
    }
}

void ground_topology(Object* o, int n)
{
    MeshWriter w{o};
    // Each row that is not the last writes 3n + 1 edges: n horizontal ones, a vertical and a
    // diagonal per square, then the right-hand vertical. That makes vert(r, n) the closing
    // vertical. The last row writes only its n horizontal edges, for (3n + 2)·n edges in all.
    auto first = [n](int r) { return r * (3 * n + 1); };
    auto row = [&](int r, int i) { return first(r) + i; };
    auto vert = [&](int r, int i) { return first(r) + n + 2 * i; };
    auto diag = [&](int r, int i) { return first(r) + n + 2 * i + 1; };

    for (int r = 0; r <= n; r++) {
        int b = r * (n + 1);
        for (int i = 0; i < n; i++)
            w.add_edge(b + i, b + i + 1, GROUND_EDGE);
        if (r == n)
            break;
        for (int i = 0; i < n; i++) {
            w.add_edge(b + i, b + i + n + 1, GROUND_EDGE);
            // The diagonals alternate like the squares of a chessboard.
            if ((r + i) % 2 == 0)
                w.add_edge(b + i + 1, b + n + 1 + i, EDGE_HIDDEN);
            else
                w.add_edge(b + i, b + n + 2 + i, EDGE_HIDDEN);
        }
        w.add_edge(b + n, b + 2 * n + 1, GROUND_EDGE);
    }
    for (int r = 0; r < n; r++) {
        for (int i = 0; i < n; i++) {
            // Faces follow the same chessboard rule as the diagonals, so each pair of faces uses
            // the diagonal that was actually written for that square.
            if ((r + i) % 2 == 0) {
                w.add_face(row(r, i), vert(r, i), diag(r, i));
                w.add_face(diag(r, i), row(r + 1, i), vert(r, i + 1));
            } else {
                w.add_face(vert(r, i), row(r + 1, i), diag(r, i));
                w.add_face(diag(r, i), vert(r, i + 1), row(r, i));
            }
        }
    }
}

// The common part of both builders: the refusal, the storage rule and the
// allocation. True when the builder goes on with the storage chosen; false
// with the builder's result in *result.
bool prepare(Object* o, bool valid, int too_few, const MeshCounts& c, Storage* storage, int* result)
{
    // Too small a value is reported before the size check, so sections above 1000 are reported as
    // too many points rather than as an illegal value.
    if (too_few) {
        report_message("Illegal value");
        *result = 0;
        return false;
    }
    if (!valid) {
        report_message("Too many points");
        *result = 0;
        return false;
    }
    *storage = storage_for(o, c);
    // An object with some other geometry is left alone and still counts as success (1).
    if (*storage == Storage::Leave) {
        *result = 1;
        return false;
    }
    if (*storage == Storage::MovePoints && c.points > 0 && !o->points) {
        *result = 0;
        return false;
    }
    if (*storage == Storage::BuildAll && !alloc_mesh(o, c)) {
        *result = 0;
        return false;
    }
    return true;
}

} // namespace

bool sphere_mesh_counts(int sections, MeshCounts* counts)
{
    if (sections < 2 || sections > 1000)
        return false;
    // Example: 8 sections give 7·16 + 2 = 114 points, 7·48 = 336 edges and 7·32 = 224 faces.
    long n = sections;
    *counts = MeshCounts{static_cast<int>((n - 1) * 2 * n + 2), static_cast<int>((n - 1) * 6 * n),
                         static_cast<int>((n - 1) * 4 * n)};
    return within_limit(*counts);
}

bool ground_mesh_counts(int divisions, MeshCounts* counts)
{
    if (divisions < 1 || divisions > 1000)
        return false;
    // Example: 4 divisions give 25 points, 14·4 = 56 edges and 32 faces.
    long n = divisions;
    *counts = MeshCounts{static_cast<int>((n + 1) * (n + 1)), static_cast<int>((3 * n + 2) * n),
                         static_cast<int>(2 * n * n)};
    return within_limit(*counts);
}

int build_sphere_mesh(Object* object, int sections)
{
    MeshCounts counts{};
    bool valid = sphere_mesh_counts(sections, &counts);
    Storage storage;
    int result = 0;
    if (!prepare(object, valid, sections < 2, counts, &storage, &result))
        return result;
    // Topology is written only for freshly allocated arrays. Points are always recomputed, so a
    // changed size or frame moves an existing mesh without rebuilding its edges.
    if (storage == Storage::BuildAll) {
        object->flags &= ~OBJ_QUICK_EDGES;
        sphere_topology(object, sections);
    }
    sphere_points(object, sections);
    return 1;
}

int build_ground_mesh(Object* object, int divisions, double size)
{
    MeshCounts counts{};
    bool valid = ground_mesh_counts(divisions, &counts);
    Storage storage;
    int result = 0;
    if (!prepare(object, valid, divisions < 1, counts, &storage, &result))
        return result;
    if (storage == Storage::BuildAll) {
        object->flags |= OBJ_QUICK_EDGES;
        ground_topology(object, divisions);
    }
    ground_points(object, divisions, size);
    return 1;
}
