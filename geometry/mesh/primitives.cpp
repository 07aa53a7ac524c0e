// The ring-grid builder and the primitives made from it, and the plane.
#include "geometry/mesh/primitives.h"

#include "core/kernel/messages.h"
#include "core/kernel/strings.h"
#include "core/model/object.h"

#include <cmath>
#include <cstdint>

namespace {

constexpr double kPi = 3.14159265358979323846;

// Stored as 16-bit numbers; the element caps the builders check beforehand keep point numbers in
// that range.
void set_edge(Object* o, int e, int a, int b)
{
    o->edges[e].p[0] = uint16_t(a);
    o->edges[e].p[1] = uint16_t(b);
}

// A face is given by its three edge numbers, not its points, so the edges must already follow the
// layout the builder assumes.
void set_face(Object* o, int f, int e0, int e1, int e2)
{
    o->faces[f].e[0] = uint16_t(e0);
    o->faces[f].e[1] = uint16_t(e1);
    o->faces[f].e[2] = uint16_t(e2);
}

// Ring offset of ring k of m when staggered: consecutive rings lie half a
// section apart, centred on the middle ring.
double stagger_offset(bool stagger, int k, int m, int n)
{
    // One ring step changes the offset by π/n, half the 2π/n section angle. With n = 4, m = 2: k =
    // 0 gives −π/4, k = 1 gives 0, k = 2 gives π/4.
    return stagger ? (2.0 * k - m) * (kPi / 2.0) / n : 0.0;
}

void set_point(Object* o, int i, double x, double y, double z)
{
    o->points[i] = Vector{float(x), float(y), float(z)};
}

void name_and_size(Object* o, const char* name, double x, double y, double z)
{
    set_name_field(o->name, name);
    o->size = Vector{float(x), float(y), float(z)};
}

} // namespace

Object* make_ring_grid(int n, int rings, bool start_pole, bool end_pole, bool wrap, bool stagger)
{
    // The refusal message is shown here, so the shape builders just pass the null on without a
    // second message.
    if (n < 3 || rings < 1) {
        error_message("Illegal Parameters");
        return nullptr;
    }
    // With wrap the end pole is dropped even when asked for, because the last ring joins the first
    // instead.
    const bool sp = start_pole, ep = end_pole && !wrap;
    // Counts in 64 bits so a large n·rings cannot overflow int before the cap check. Example n =
    // 3, rings = 1, both poles: 5 points, 3 + 0 + 6 = 9 edges and 0 + 6 = 6 faces, a double
    // pyramid.
    const int64_t nn = n, r = rings;
    const int64_t points = nn * r + (sp ? 1 : 0) + (ep ? 1 : 0);
    // Each pole adds a fan of n edges and n faces; the wrap adds n (vertical, diagonal) pairs and
    // 2n faces, like one more gap between rings.
    const int64_t extra = (sp ? nn : 0) + (wrap ? 2 * nn : 0) + (ep ? nn : 0);
    const int64_t edges = nn * r + 2 * nn * (r - 1) + extra;
    const int64_t faces = 2 * nn * (r - 1) + extra;
    if (points > MAX_ELEMENTS || edges > MAX_ELEMENTS || faces > MAX_ELEMENTS) {
        error_message("Illegal Parameters");
        return nullptr;
    }
    Object* o = new_object_geometry(int(points), int(edges), int(faces));
    if (!o) {
        error_no_memory();
        return nullptr;
    }
    // pt hides the pole offset: with a start pole the ring points start at point 1.
    auto pt = [&](int k, int i) { return ring_point(n, sp, k, i); };
    const int pole_edges = sp ? n : 0;
    // First edge of ring k's block: n ring edges, then n (vertical, diagonal)
    // pairs for every ring but the last.
    auto ring_edge = [&](int k, int i) { return pole_edges + 3 * n * k + i; };
    // vertical(k, i) joins ring point i to point i of ring k + 1; diagonal(k, i) joins ring point
    // i + 1 to point i of ring k + 1, splitting each section into two triangles.
    auto vertical = [&](int k, int i) { return pole_edges + 3 * n * k + n + 2 * i; };
    auto diagonal = [&](int k, int i) { return vertical(k, i) + 1; };
    // The last ring has no pairs, so the seam or end-pole edges start right after its n ring
    // edges. Example n = 3, rings = 2, start pole: 3 + 9 + 3 = 15.
    const int after_rings = pole_edges + 3 * n * (rings - 1) + n;

    // Edges are written in exactly the order the index lambdas above assume; a loop changed
    // without its lambda gives faces made of the wrong edges.
    int e = 0;
    if (sp) {
        for (int i = 0; i < n; i++)
            set_edge(o, e++, 0, pt(0, i));
    }
    for (int k = 0; k < rings; k++) {
        for (int i = 0; i < n; i++)
            set_edge(o, e++, pt(k, i), pt(k, (i + 1) % n));
        if (k == rings - 1)
            break;
        for (int i = 0; i < n; i++) {
            set_edge(o, e++, pt(k, i), pt(k + 1, i));
            set_edge(o, e++, pt(k, (i + 1) % n), pt(k + 1, i));
        }
    }
    // With stagger, make_torus turns ring k by (2k − rings)π/(2n), so a ring one past the last
    // would sit rings·π/n, that is rings/2 whole sections, from ring 0; the shift lines the seam
    // up with it.
    const int shift = stagger ? rings / 2 : 0;
    if (wrap) {
        for (int i = 0; i < n; i++) {
            const int j = (i + shift) % n;
            set_edge(o, e++, pt(rings - 1, i), pt(0, j));
            set_edge(o, e++, pt(rings - 1, (i + 1) % n), pt(0, j));
        }
    } else if (ep) {
        // The end pole is always the last point.
        const int pole = int(points) - 1;
        for (int i = 0; i < n; i++)
            set_edge(o, e++, pt(rings - 1, i), pole);
    }

    int f = 0;
    // Pole face i uses pole edges i and i + 1 (mod n) and ring edge i of ring 0.
    if (sp) {
        for (int i = 0; i < n; i++)
            set_face(o, f++, i, (i + 1) % n, ring_edge(0, i));
    }
    for (int k = 0; k + 1 < rings; k++) {
        for (int i = 0; i < n; i++) {
            // Section (k, i): first ring-k points i and i + 1 with point i of ring k + 1, then
            // ring-k point i + 1 with points i and i + 1 of ring k + 1, the two sharing the
            // diagonal.
            set_face(o, f++, ring_edge(k, i), diagonal(k, i), vertical(k, i));
            set_face(o, f++, ring_edge(k + 1, i), diagonal(k, i), vertical(k, (i + 1) % n));
        }
    }
    if (wrap) {
        for (int i = 0; i < n; i++) {
            const int j = (i + shift) % n;
            // vert and diag are the i-th seam pair; next_vert belongs to the next pair and ends at
            // first-ring point j + 1, so the seam triangles mirror those between rings.
            const int vert = after_rings + 2 * i;
            const int diag = vert + 1;
            const int next_vert = after_rings + 2 * ((i + 1) % n);
            set_face(o, f++, ring_edge(rings - 1, i), diag, vert);
            set_face(o, f++, ring_edge(0, j), diag, next_vert);
        }
    } else if (ep) {
        // End-pole face i uses ring edge i of the last ring and pole edges i and i + 1.
        for (int i = 0; i < n; i++)
            set_face(o, f++, ring_edge(rings - 1, i), after_rings + i, after_rings + (i + 1) % n);
    }
    return o;
}

Object* make_sphere(double radius, int n, int m, bool stagger)
{
    // m vertical sections give m − 1 rings between the two poles; m = 2 leaves a single ring at
    // the equator.
    if (m < 2) {
        error_message("Illegal Parameters");
        return nullptr;
    }
    Object* o = make_ring_grid(n, m - 1, true, true, false, stagger);
    if (!o)
        return nullptr;
    set_point(o, 0, 0, 0, -radius);
    for (int k = 1; k < m; k++) {
        // Ring k − 1 sits at polar angle kπ/m from the bottom pole at −radius; with m = 12, k = 6
        // gives π/2, the equator at z = 0, which also gets stagger offset 0.
        const double alpha = k * kPi / m;
        const double delta = stagger_offset(stagger, k, m, n);
        for (int i = 0; i < n; i++) {
            const double beta = 2 * kPi * i / n + delta;
            set_point(o, ring_point(n, true, k - 1, i), radius * std::sin(alpha) * std::cos(beta),
                      radius * std::sin(alpha) * std::sin(beta), -radius * std::cos(alpha));
        }
    }
    set_point(o, o->point_count - 1, 0, 0, radius);
    name_and_size(o, "SPHERE", radius, radius, radius);
    return o;
}

Object* make_tube(double radius, double height, int n, int m, bool stagger, bool close_top,
                  bool close_bottom)
{
    if (m < 1) {
        error_message("Illegal Parameters");
        return nullptr;
    }
    // m vertical sections need m + 1 rings, from z = 0 up to height; the start pole closes the
    // bottom and the end pole the top.
    Object* o = make_ring_grid(n, m + 1, close_bottom, close_top, false, stagger);
    if (!o)
        return nullptr;
    // Point 0 is the bottom centre only with close_bottom; otherwise it is the first ring point.
    if (close_bottom)
        set_point(o, 0, 0, 0, 0);
    for (int k = 0; k <= m; k++) {
        const double z = k * height / m;
        const double delta = stagger_offset(stagger, k, m, n);
        for (int i = 0; i < n; i++) {
            const double beta = 2 * kPi * i / n + delta;
            set_point(o, ring_point(n, close_bottom, k, i), radius * std::cos(beta),
                      radius * std::sin(beta), z);
        }
    }
    if (close_top)
        set_point(o, o->point_count - 1, 0, 0, height);
    name_and_size(o, "TUBE", radius, radius, height);
    return o;
}

Object* make_cone(double radius, double height, int n, int m, bool stagger, bool close_bottom)
{
    if (m < 1) {
        error_message("Illegal Parameters");
        return nullptr;
    }
    // The end pole is always asked for: it is the apex.
    Object* o = make_ring_grid(n, m, close_bottom, true, false, stagger);
    if (!o)
        return nullptr;
    if (close_bottom)
        set_point(o, 0, 0, 0, 0);
    for (int k = 0; k < m; k++) {
        // The radius shrinks linearly: with m = 2, ring 0 has the full radius at z = 0 and ring 1
        // half of it at height/2, and the apex closes at height.
        const double r = (m - k) * radius / m;
        const double z = k * height / m;
        const double delta = stagger_offset(stagger, k, m, n);
        for (int i = 0; i < n; i++) {
            const double beta = 2 * kPi * i / n + delta;
            set_point(o, ring_point(n, close_bottom, k, i), r * std::cos(beta), r * std::sin(beta),
                      z);
        }
    }
    set_point(o, o->point_count - 1, 0, 0, height);
    name_and_size(o, "CONE", radius, radius, height);
    return o;
}

Object* make_torus(double ring_radius, double tube_radius, int n, int m, bool stagger)
{
    // Tested before the size check so an odd count with stagger gets its own message; the seam
    // shift of make_ring_grid is rings/2 sections.
    if (stagger && m % 2 != 0) {
        error_message("\"Tube Sections\" must be even to stagger points - torus only");
        return nullptr;
    }
    if (m < 3) {
        error_message("Illegal Parameters");
        return nullptr;
    }
    Object* o = make_ring_grid(n, m, false, false, true, stagger);
    if (!o)
        return nullptr;
    for (int k = 0; k < m; k++) {
        const double theta = 2 * kPi * k / m;
        // theta goes round the tube: k = 0 gives rho = ring_radius and z = tube_radius, the top of
        // the tube, and a quarter turn later rho = ring_radius − tube_radius, the inner side.
        const double rho = ring_radius - tube_radius * std::sin(theta);
        const double z = tube_radius * std::cos(theta);
        const double delta = stagger_offset(stagger, k, m, n);
        for (int i = 0; i < n; i++) {
            const double beta = 2 * kPi * i / n + delta;
            set_point(o, ring_point(n, false, k, i), rho * std::cos(beta), rho * std::sin(beta), z);
        }
    }
    // The size holds the outer radius in x and y and the tube radius in z.
    const double outer = ring_radius + tube_radius;
    name_and_size(o, "TORUS", outer, outer, tube_radius);
    return o;
}

Object* make_disk(double radius, int n)
{
    Object* o = make_ring_grid(n, 1, true, false, false, false);
    if (!o)
        return nullptr;
    set_point(o, 0, 0, 0, 0);
    // The ring lies in the XZ plane at y = 0, unlike the other rings, which go round the z axis.
    for (int i = 0; i < n; i++) {
        const double beta = 2 * kPi * i / n;
        set_point(o, ring_point(n, true, 0, i), radius * std::cos(beta), 0,
                  radius * std::sin(beta));
    }
    // Only the x and z sizes are set here.
    set_name_field(o->name, "DISK");
    o->size.x = float(radius);
    o->size.z = float(radius);
    return o;
}

Object* make_plane(double width, double height, int a, int b)
{
    // Counts in 64 bits before the cap check. Example a = b = 1: 4 points, 2 + 2 + 1 = 5 edges and
    // 2 faces.
    const int64_t aa = a, bb = b;
    const int64_t points = (aa + 1) * (bb + 1);
    const int64_t edges = aa * (bb + 1) + bb * (aa + 1) + aa * bb;
    const int64_t faces = 2 * aa * bb;
    if (a < 1 || b < 1 || points > MAX_ELEMENTS || edges > MAX_ELEMENTS || faces > MAX_ELEMENTS) {
        error_message("Illegal parameters");
        return nullptr;
    }
    Object* o = new_object_geometry(int(points), int(edges), int(faces));
    if (!o) {
        error_no_memory();
        return nullptr;
    }
    // Points go row by row, a + 1 to a row; row 0 lies at z = −height/2 and column 0 at x =
    // −width/2.
    auto pt = [a](int c, int row) { return row * (a + 1) + c; };
    for (int row = 0; row <= b; row++) {
        for (int c = 0; c <= a; c++)
            set_point(o, pt(c, row), c * width / a - width / 2, 0, row * height / b - height / 2);
    }
    // Each row but the last: its a horizontal edges, then per column the
    // vertical edge and the diagonal, then the row's last vertical edge.
    const int row_edges = 3 * a + 1;
    // Example a = 2: every row block holds 7 edges, and the top row's 2 horizontal edges come
    // after all b blocks, from b·7 on.
    int e = 0;
    for (int row = 0; row < b; row++) {
        for (int c = 0; c < a; c++)
            set_edge(o, e++, pt(c, row), pt(c + 1, row));
        for (int c = 0; c < a; c++) {
            set_edge(o, e++, pt(c, row), pt(c, row + 1));
            set_edge(o, e++, pt(c, row + 1), pt(c + 1, row));
        }
        set_edge(o, e++, pt(a, row), pt(a, row + 1));
    }
    for (int c = 0; c < a; c++)
        set_edge(o, e++, pt(c, b), pt(c + 1, b));
    int f = 0;
    for (int row = 0; row < b; row++) {
        const int base = row * row_edges;
        for (int c = 0; c < a; c++) {
            // The first triangle of a cell uses its lower edge, left edge and diagonal; the second
            // uses the diagonal, the next block's horizontal c (for the last row the top-row edges
            // at b·row_edges) and the next vertical, which for c = a − 1 is the row's closing
            // vertical.
            const int horizontal = base + c, vert = base + a + 2 * c, diag = vert + 1;
            const int next_horizontal = base + row_edges + c, next_vert = base + a + 2 * (c + 1);
            set_face(o, f++, horizontal, vert, diag);
            set_face(o, f++, diag, next_horizontal, next_vert);
        }
    }
    set_name_field(o->name, "PLANE");
    o->size.x = float(width / 2);
    o->size.z = float(height / 2);
    return o;
}
