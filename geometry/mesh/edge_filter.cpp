/*
 * Selects a mesh object's edges by the faces on them and by their mark bits. edge_face_info counts
 * the faces on each edge and, when asked, the cosine between the normals of the two faces of each
 * visible two-face edge. edge_filter_accepts tests one edge against the settings with bounds from
 * edge_filter_bounds. edge_filter_edges combines these over the visible edges and returns the
 * picked or the unpicked indices, depending on the action.
 */
#include "geometry/mesh/edge_filter.h"

#include "core/model/object.h"

#include <cmath>
#include <numbers>

namespace {

// Widens the cosine bounds so that an edge lying exactly at an angle limit is not lost to
// rounding.
constexpr double SLACK = 0.0001;

// The unit normal of face f at edge e: from the point e shares with the next
// edge of the face to the other ends of both. False when the face has no
// area there (or its edges do not meet).
bool face_normal_at(const Object* o, int f, int e, Vector* normal)
{
    const Face& face = o->faces[f];
    int at = 0;
    // Finds which of the face's three slots holds e. The next slot, wrapping around, gives the
    // neighbouring edge.
    while (at < 3 && face.e[at] != e)
        ++at;
    if (at == 3)
        return false;
    const int next = face.e[(at + 1) % 3];
    if (next >= o->edge_count)
        return false;
    const Edge& a = o->edges[e];
    const Edge& b = o->edges[next];
    int common, end_a, end_b;
    if (a.p[0] == b.p[0] || a.p[0] == b.p[1]) {
        common = a.p[0];
        end_a = a.p[1];
    } else if (a.p[1] == b.p[0] || a.p[1] == b.p[1]) {
        common = a.p[1];
        end_a = a.p[0];
    } else {
        return false;
    }
    end_b = b.p[0] == common ? b.p[1] : b.p[0];
    Vector u, v;
    vsub(&u, &o->points[end_a], &o->points[common]);
    vsub(&v, &o->points[end_b], &o->points[common]);
    vcross(normal, &u, &v);
    // A zero length or a non-finite result marks a corner with no area.
    return vnormalize(normal) > 0 && std::isfinite(normal->x);
}

} // namespace

std::vector<EdgeFaceInfo> edge_face_info(const Object* o, bool with_angles)
{
    // Each edge starts with no faces. A face's edge index at or beyond edge_count is skipped.
    std::vector<EdgeFaceInfo> info(o->edge_count);
    for (int f = 0; f < o->face_count; ++f)
        for (int c = 0; c < 3; ++c) {
            const int e = o->faces[f].e[c];
            if (e >= o->edge_count)
                continue;
            EdgeFaceInfo& i = info[e];
            ++i.count;
            // Only the first two faces are recorded, while count includes every face.
            if (i.first < 0)
                i.first = f;
            else if (i.second < 0)
                i.second = f;
        }
    if (!with_angles)
        return info;
    for (int e = 0; e < o->edge_count; ++e) {
        EdgeFaceInfo& i = info[e];
        const bool visible = o->edge_marks && (o->edge_marks[e] & OBJ_VIEW_MASK);
        // Only visible edges with exactly two faces get an angle; every other edge keeps has_angle
        // false.
        if (!visible || i.count != 2)
            continue;
        Vector n1, n2;
        if (face_normal_at(o, i.first, e, &n1) && face_normal_at(o, i.second, e, &n2)) {
            i.cosine = vdot(&n1, &n2);
            i.has_angle = true;
        }
    }
    return info;
}

void edge_filter_bounds(const EdgeFilterSettings& s, double* lower, double* upper)
{
    const double radians = std::numbers::pi / 180.0;
    *lower = s.max_angle < 180.0 ? std::cos(s.max_angle * radians) - SLACK : -1.0 - SLACK;
    *upper = s.min_angle > 0.0 ? std::cos(s.min_angle * radians) + SLACK : 1.0 + SLACK;
}

bool edge_filter_accepts(const EdgeFilterSettings& s, uint8_t mark, const EdgeFaceInfo& info)
{
    if (s.by_angle) {
        double lower, upper;
        edge_filter_bounds(s, &lower, &upper);
        // With by_angle, any edge without a two-face angle fails.
        if (info.count != 2 || !info.has_angle || info.cosine < lower || info.cosine > upper)
            return false;
    }
    if (s.by_count && (info.count < s.min_count || info.count > s.max_count))
        return false;
    // A value of 1 requires the bit and 2 requires it clear, and any other value ignores it. This
    // holds for shading with 0x80 and for quickdraw with 0x40.
    if ((s.shading == 1 && !(mark & 0x80)) || (s.shading == 2 && (mark & 0x80)))
        return false;
    if ((s.quickdraw == 1 && !(mark & 0x40)) || (s.quickdraw == 2 && (mark & 0x40)))
        return false;
    return true;
}

std::vector<int> edge_filter_edges(const Object* o, const EdgeFilterSettings& s)
{
    std::vector<int> out;
    // An object without edges or edge marks gives an empty list.
    if (!o || !o->edges || !o->edge_marks)
        return out;
    // Normals are worked out only when the angle filter is on.
    std::vector<EdgeFaceInfo> info = edge_face_info(o, s.by_angle != 0);
    for (int e = 0; e < o->edge_count; ++e) {
        const uint8_t mark = o->edge_marks[e];
        if (!(mark & OBJ_VIEW_MASK) || !edge_filter_accepts(s, mark, info[e]))
            continue;
        const bool picked = (mark & OBJ_PICKED) != 0;
        // Action 0 collects the accepted edges that are not picked, and any other action the
        // picked ones.
        if (s.action == 0 ? !picked : picked)
            out.push_back(e);
    }
    return out;
}
