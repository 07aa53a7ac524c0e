/*
 * Checks a built spline mesh before it is used: its point, edge and face counts against the
 * expectation, then that every edge joins two different points in range, then that every face
 * names three different edges in range, the first two sharing a point and the third joining their
 * two free ends. At the first fault it reports a message naming the count, edge or face and
 * returns false.
 */
#include "geometry/path/spline_faces_check.h"

#include "core/kernel/messages.h"

namespace {

// True when the two edges have any point in common.
bool shares_point(const Edge& a, const Edge& b)
{
    return a.p[0] == b.p[0] || a.p[0] == b.p[1] || a.p[1] == b.p[0] || a.p[1] == b.p[1];
}

} // namespace

bool check_spline_mesh(const Object* mesh, const SplineMeshExpectation& expected)
{
    if (mesh->point_count != expected.counts.points) {
        error_message("psc_pcount is wrong");
        return false;
    }
    if (mesh->edge_count != expected.counts.edges) {
        error_message("psc_ecount is wrong");
        return false;
    }
    if (mesh->face_count != expected.counts.faces) {
        error_message("psc_fcount is wrong");
        return false;
    }
    const int points = mesh->point_count;
    for (long e = 0; e < mesh->edge_count; ++e) {
        const Edge& edge = mesh->edges[e];
        // The front cap's own edges come first.
        const bool cap = e < expected.capEdges;
        if (edge.p[0] >= points) {
            error_printf(cap ? "edge2 %ld has bad v1" : "edge %ld has bad v1", e);
            return false;
        }
        // The second point must also be in range and differ from the first.
        if (edge.p[1] >= points || edge.p[1] == edge.p[0]) {
            error_printf(cap ? "edge2 %ld has bad v2" : "edge %ld has bad v2", e);
            return false;
        }
    }
    const int edges = mesh->edge_count;
    for (long f = 0; f < mesh->face_count; ++f) {
        const Face& face = mesh->faces[f];
        if (face.e[0] >= edges) {
            error_printf("face %ld has bad e1", f);
            return false;
        }
        const Edge& e1 = mesh->edges[face.e[0]];
        // The second edge must differ from the first and touch it.
        if (face.e[1] >= edges || face.e[1] == face.e[0] ||
            !shares_point(e1, mesh->edges[face.e[1]])) {
            error_printf("face %ld has bad e2", f);
            return false;
        }
        const Edge& e2 = mesh->edges[face.e[1]];
        // The third edge joins the two ends the first two leave open.
        bool closes = face.e[2] < edges && face.e[2] != face.e[0] && face.e[2] != face.e[1];
        if (closes) {
            // E.g. e1 = (3, 7) and e2 = (7, 9) share 7, leaving a = 3 and b = 9, so e3 must be (3,
            // 9) or (9, 3).
            const int shared = (e1.p[0] == e2.p[0] || e1.p[0] == e2.p[1]) ? e1.p[0] : e1.p[1];
            const int a = e1.p[0] == shared ? e1.p[1] : e1.p[0];
            const int b = e2.p[0] == shared ? e2.p[1] : e2.p[0];
            const Edge& e3 = mesh->edges[face.e[2]];
            closes = (e3.p[0] == a && e3.p[1] == b) || (e3.p[0] == b && e3.p[1] == a);
        }
        if (!closes) {
            error_printf("face %ld has bad e3", f);
            return false;
        }
    }
    return true;
}
