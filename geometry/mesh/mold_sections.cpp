/*
 * Rebuilds an object's mesh for the mold operations. mold_add_sections checks the indices, then
 * gives every point, edge and face a role from the pick mode: extruded, kept in place, moved to
 * the last section, doubled for the far end, Spin axis point, or dropped. It numbers each role's
 * elements, sizes the arrays from those numbers and has take_new_geometry swap fresh arrays into
 * the object. It then fills kept elements, copies of extruded ones, rails, diagonals, side faces
 * and far-end copies, reading the old geometry from *previous and recording each new point's
 * source, placement and section in the layout. A replicate request takes a separate path that
 * copies everything once per copy with nothing joined.
 */
#include "geometry/mesh/mold_sections.h"

#include "core/model/object.h"
#include "core/model/object_geometry.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace {

// The numbering below sends extruded points and edges into every copy. Other kept roles get a
// single slot, and ROLE_DOUBLE gets both a kept slot and a far-end slot.
enum Role : uint8_t {
    ROLE_EXTRUDED,
    ROLE_STAY,   // kept where it was
    ROLE_MOVE,   // kept, part of the picked faces that move to the last section
    ROLE_DOUBLE, // kept where it was and copied to the far end
    ROLE_AXIS,   // Spin's axis point: kept, never repeated
    ROLE_DROP,   // left out of a closed extrusion
};

// ROLE_STAY, ROLE_MOVE, ROLE_DOUBLE and ROLE_AXIS all count as kept.
bool kept(uint8_t role)
{
    return role != ROLE_EXTRUDED && role != ROLE_DROP;
}

// The colour triples of a face, or the object's own colours when the object
// keeps no per-face lists.
void face_colours(const Object* o, int f, uint8_t out[9])
{
    for (int c = 0; c < 3; ++c) {
        // A face number below zero (an extruded edge with no bordering face) takes the object's
        // colours, read from indices 1 to 3 of its colour arrays. Per-face lists hold three bytes
        // per face, starting at 3 * f.
        out[c] = o->face_colors && f >= 0 ? o->face_colors[3 * f + c] : o->color[1 + c];
        out[3 + c] = o->face_reflects && f >= 0 ? o->face_reflects[3 * f + c] : o->reflect[1 + c];
        out[6 + c] = o->face_filters && f >= 0 ? o->face_filters[3 * f + c] : o->filter[1 + c];
    }
}

// Writes the per-face lists without checking them, so the object must hold all three.
void set_face_colours(Object* o, int f, const uint8_t in[9])
{
    for (int c = 0; c < 3; ++c) {
        o->face_colors[3 * f + c] = in[c];
        o->face_reflects[3 * f + c] = in[3 + c];
        o->face_filters[3 * f + c] = in[6 + c];
    }
}

// Exchanges only the element arrays, marks, per-face colours and counts. The object's own colours,
// subgroups and other fields stay where they are.
void swap_geometry(Object* a, Object* b)
{
    std::swap(a->points, b->points);
    std::swap(a->point_marks, b->point_marks);
    std::swap(a->edges, b->edges);
    std::swap(a->edge_marks, b->edge_marks);
    std::swap(a->faces, b->faces);
    std::swap(a->face_marks, b->face_marks);
    std::swap(a->face_colors, b->face_colors);
    std::swap(a->face_reflects, b->face_reflects);
    std::swap(a->face_filters, b->face_filters);
    std::swap(a->point_count, b->point_count);
    std::swap(a->edge_count, b->edge_count);
    std::swap(a->face_count, b->face_count);
}

// Checks each edge end against the point count and each face's three edge numbers against the edge
// count, so later indexing by them stays in range. An object with no edges or faces passes.
bool valid_geometry(const Object* o)
{
    for (int e = 0; e < o->edge_count; ++e)
        if (o->edges[e].p[0] >= o->point_count || o->edges[e].p[1] >= o->point_count)
            return false;
    for (int f = 0; f < o->face_count; ++f)
        for (int k = 0; k < 3; ++k)
            if (o->faces[f].e[k] >= o->edge_count)
                return false;
    return true;
}

// Turns the size check of element_counts_fit into a mold result.
int check_counts(long points, long edges, long faces)
{
    return element_counts_fit(points, edges, faces) ? MOLD_OK : MOLD_TOO_MANY;
}

// Makes the new geometry and exchanges it with the object's; the old one
// goes to *previous, with the object's own colours for the side faces of
// edges that border no face.
int take_new_geometry(Object* object, int points, int edges, int faces, Object** previous)
{
    Object* fresh = new_object_geometry(points, edges, faces);
    if (!fresh)
        return MOLD_NO_MEMORY;
    swap_geometry(object, fresh);
    // After the swap, fresh holds the old arrays but not the object's colours. Copying them in
    // lets face_colours on *previous fall back to the object's colours for face number -1.
    std::copy(std::begin(object->color), std::end(object->color), fresh->color);
    std::copy(std::begin(object->reflect), std::end(object->reflect), fresh->reflect);
    std::copy(std::begin(object->filter), std::end(object->filter), fresh->filter);
    *previous = fresh;
    return MOLD_OK;
}

// Repeats every point, edge and face once per copy, shifting the indices of copy k by k * np
// points and k * ne edges. For example, with np = 4 and copies = 3 there are 12 points, and edge
// (0, 1) of copy 2 becomes (8, 9). Copies are not joined, so no rails or side faces are made.
int replicate(Object* object, const MoldRequest& rq, MoldLayout* layout, Object** previous)
{
    const int np = object->point_count, ne = object->edge_count, nf = object->face_count;
    const int copies = layout->copies;
    // Counts are formed in long long and checked before being cast, since the indices are stored
    // as uint16_t.
    int result = check_counts(1LL * np * copies, 1LL * ne * copies, 1LL * nf * copies);
    if (result == MOLD_OK)
        result = take_new_geometry(object, np * copies, ne * copies, nf * copies, previous);
    if (result != MOLD_OK)
        return result;
    (void)rq;
    const Object* old = *previous;
    layout->extruded_points = np;
    layout->extruded_edges = ne;
    // The layout was reset by the caller, so push_back fills it in new point order: by copy, then
    // by source point.
    for (int k = 0; k < copies; ++k) {
        for (int p = 0; p < np; ++p) {
            object->points[k * np + p] = old->points[p];
            // Copies lose the pick bits but keep the other mark bits.
            object->point_marks[k * np + p] = old->point_marks[p] & ~MARK_PICK_BITS;
            layout->source.push_back(uint16_t(p));
            layout->placement.push_back(MOLD_SECTION);
            layout->section.push_back(uint16_t(k));
        }
        for (int e = 0; e < ne; ++e) {
            Edge& to = object->edges[k * ne + e];
            to.p[0] = uint16_t(old->edges[e].p[0] + k * np);
            to.p[1] = uint16_t(old->edges[e].p[1] + k * np);
            object->edge_marks[k * ne + e] = old->edge_marks[e] & ~MARK_PICK_BITS;
        }
        for (int f = 0; f < nf; ++f) {
            Face& to = object->faces[k * nf + f];
            for (int c = 0; c < 3; ++c)
                to.e[c] = uint16_t(old->faces[f].e[c] + k * ne);
            object->face_marks[k * nf + f] = old->face_marks[f] & ~MARK_PICK_BITS;
            uint8_t colours[9];
            face_colours(old, f, colours);
            set_face_colours(object, k * nf + f, colours);
        }
    }
    return MOLD_OK;
}

} // namespace

// Results without a case here, MOLD_OK and MOLD_TOO_MANY among them, give an empty text.
const char* mold_message(int result)
{
    switch (result) {
    case MOLD_NO_MEMORY:
        return "Not enough memory";
    case MOLD_DAMAGED:
        return "Object data is damaged";
    case MOLD_NOTHING_OPEN:
        return "Nothing to extrude: the object has no open or loose edges";
    default:
        return "";
    }
}

int mold_add_sections(Object* object, const MoldRequest& rq, MoldLayout* layout, Object** previous)
{
    *previous = nullptr;
    *layout = MoldLayout{};
    const int s = rq.sections;
    // An open extrusion of s sections needs s + 1 copies (s = 4 gives 5). A closed one reuses copy
    // 0 as its end, so it needs s.
    layout->copies = rq.closed ? s : s + 1;
    // The layout is reset before this check, so a damaged object returns an empty layout with only
    // copies set.
    if (!valid_geometry(object))
        return MOLD_DAMAGED;
    if (rq.replicate)
        return replicate(object, rq, layout, previous);

    const int np = object->point_count, ne = object->edge_count, nf = object->face_count;
    const Edge* edges = object->edges;
    const Face* faces = object->faces;
    // Faces and Edges are the element modes; Groups and Object extrude the whole object.
    const bool element_modes = rq.pick_mode >= MOLD_PICK_FACES;
    const bool object_modes = !element_modes;
    // Spin's axis points are the object's first and last points, and -1 stands for none. on_axis
    // tests axis_ends first, so -1 never matches.
    const int axis0 = rq.axis_ends ? 0 : -1;
    const int axis1 = rq.axis_ends ? np - 1 : -1;
    auto on_axis = [&](int p) { return rq.axis_ends && (p == axis0 || p == axis1); };
    auto face_picked = [&](int f) {
        return object->face_marks && (object->face_marks[f] & OBJ_PICKED) != 0;
    };

    // Face uses of each edge; the lowest face (in the element modes the
    // lowest picked face) on each edge gives its side faces their colours.
    std::vector<int> uses(ne, 0), picked_uses(ne, 0), colour_face(ne, -1);
    std::vector<uint8_t> point_in_picked(np, 0), edge_in_picked(ne, 0);
    // Each face adds one use to each of its three edges. The ascending scan makes colour_face the
    // lowest-numbered qualifying face.
    for (int f = 0; f < nf; ++f)
        for (int c = 0; c < 3; ++c) {
            const int e = faces[f].e[c];
            ++uses[e];
            const bool picked = face_picked(f);
            if (picked) {
                ++picked_uses[e];
                edge_in_picked[e] = 1;
                point_in_picked[edges[e].p[0]] = point_in_picked[edges[e].p[1]] = 1;
            }
            if (colour_face[e] < 0 && (!element_modes || picked))
                colour_face[e] = f;
        }

    std::vector<uint8_t> edge_role(ne), point_role(np), face_role(nf);
    // Only an open extrusion of the whole object keeps a second copy of the unextruded part for
    // the far end.
    const bool doubled = object_modes && !rq.closed;
    for (int e = 0; e < ne; ++e) {
        const int a = edges[e].p[0], b = edges[e].p[1];
        bool extruded;
        // Edges mode extrudes the picked edges. Faces mode extrudes edges bordering exactly one
        // picked face, which is the boundary of the picked region. The object modes extrude edges
        // used by an odd number of faces or by none. For example, an edge shared by two faces
        // (uses 2) is interior and is not extruded, while a border edge of an open surface (uses
        // 1) or a loose edge (uses 0) is.
        if (rq.pick_mode == MOLD_PICK_EDGES)
            extruded = object->edge_marks && (object->edge_marks[e] & OBJ_PICKED);
        else if (rq.pick_mode == MOLD_PICK_FACES)
            extruded = picked_uses[e] == 1;
        else
            extruded = uses[e] % 2 == 1 || uses[e] == 0;
        // An edge with both ends on Spin's axis would sweep onto itself, so it is never extruded.
        const bool axis_edge = on_axis(a) && on_axis(b);
        if (axis_edge)
            extruded = false;
        // For non-extruded edges, Edges mode keeps them in place and Faces mode moves those on
        // picked faces along with those faces. The object modes double them for an open extrusion
        // or drop them for a closed one.
        if (extruded)
            edge_role[e] = ROLE_EXTRUDED;
        else if (rq.pick_mode == MOLD_PICK_EDGES)
            edge_role[e] = ROLE_STAY;
        else if (rq.pick_mode == MOLD_PICK_FACES)
            edge_role[e] = edge_in_picked[e] ? ROLE_MOVE : ROLE_STAY;
        else if (axis_edge)
            edge_role[e] = doubled ? ROLE_STAY : ROLE_DROP; // its copy would lie on it
        else
            edge_role[e] = doubled ? ROLE_DOUBLE : ROLE_DROP;
    }
    // These roles are provisional: the next loop turns every end of an extruded edge into an
    // extruded point, so it must run after this one. Axis points stay ROLE_AXIS either way.
    for (int p = 0; p < np; ++p) {
        if (on_axis(p))
            point_role[p] = ROLE_AXIS;
        else if (rq.pick_mode == MOLD_PICK_EDGES)
            point_role[p] = ROLE_STAY;
        else if (rq.pick_mode == MOLD_PICK_FACES)
            point_role[p] = point_in_picked[p] ? ROLE_MOVE : ROLE_STAY;
        else
            point_role[p] = doubled ? ROLE_DOUBLE : ROLE_DROP;
    }
    for (int e = 0; e < ne; ++e)
        if (edge_role[e] == ROLE_EXTRUDED)
            for (int end : {edges[e].p[0], edges[e].p[1]})
                if (!on_axis(end))
                    point_role[end] = ROLE_EXTRUDED;
    // No face is extruded; a face only stays, moves, doubles or drops.
    for (int f = 0; f < nf; ++f) {
        if (rq.pick_mode == MOLD_PICK_EDGES)
            face_role[f] = ROLE_STAY;
        else if (rq.pick_mode == MOLD_PICK_FACES)
            face_role[f] = face_picked(f) ? ROLE_MOVE : ROLE_STAY;
        else
            face_role[f] = doubled ? ROLE_DOUBLE : ROLE_DROP;
    }

    // Numbers of the kept, extruded and far-end elements.
    std::vector<int> point_kept(np, -1), point_ext(np, -1), point_far(np, -1);
    std::vector<int> edge_kept(ne, -1), edge_ext(ne, -1), edge_diag(ne, -1), edge_far(ne, -1);
    std::vector<int> ext_points, ext_edges;
    int K = 0, D2 = 0, Ke = 0, De = 0, Kf = 0, Df = 0, A = 0;
    // Kept points take consecutive numbers in input order. Extruded points are listed in
    // ext_points, whose index is their place within each copy.
    for (int p = 0; p < np; ++p) {
        if (point_role[p] == ROLE_EXTRUDED) {
            point_ext[p] = int(ext_points.size());
            ext_points.push_back(p);
        } else if (kept(point_role[p])) {
            point_kept[p] = K++;
            if (point_role[p] == ROLE_DOUBLE)
                ++D2;
        }
    }
    // A counts extruded edges touching the axis. Each of the others gets a consecutive diagonal
    // number: its place among the extruded edges minus the axis edges before it. For example,
    // extruded edges e0 (on the axis), e1 and e2 give A = 1 and diagonals 0 and 1.
    for (int e = 0; e < ne; ++e) {
        if (edge_role[e] == ROLE_EXTRUDED) {
            edge_ext[e] = int(ext_edges.size());
            ext_edges.push_back(e);
            if (on_axis(edges[e].p[0]) || on_axis(edges[e].p[1]))
                ++A;
            else
                edge_diag[e] = int(ext_edges.size()) - 1 - A;
        } else if (kept(edge_role[e])) {
            edge_kept[e] = Ke++;
            if (edge_role[e] == ROLE_DOUBLE)
                ++De;
        }
    }
    for (int f = 0; f < nf; ++f)
        if (kept(face_role[f])) {
            ++Kf;
            if (face_role[f] == ROLE_DOUBLE)
                ++Df;
        }
    const int P = int(ext_points.size()), E = int(ext_edges.size());
    // A closed extrusion drops everything it does not extrude: with no edge
    // to extrude (a closed mesh spun through 360 degrees) nothing would be
    // left of the object.
    if (rq.closed && object_modes && E == 0 && K < np)
        return MOLD_NOTHING_OPEN;
    const int copies = layout->copies;
    // Each step holds E copy-k edges, P rails and E - A diagonals; E = 4, P = 4 and A = 0 give 12.
    const long long step = 2LL * E + P - A; // edges per step
    // For example, an open Object-mode extrusion of a four-edge outline with no faces and s = 2
    // has K = 0, P = 4 and 3 copies, giving 12 points, 2 * 12 + 4 = 28 edges and 2 * (2 * 4) = 16
    // faces.
    const long long total_points = K + 1LL * P * copies + D2;
    const long long total_edges = Ke + s * step + (rq.closed ? 0 : E) + De;
    // Each off-axis extruded edge makes two triangles per step and each axis edge one, hence 2E -
    // A.
    const long long total_faces = Kf + 1LL * s * (2 * E - A) + Df;
    int result = check_counts(total_points, total_edges, total_faces);
    if (result == MOLD_OK)
        result = take_new_geometry(object, int(total_points), int(total_edges), int(total_faces),
                                   previous);
    if (result != MOLD_OK)
        return result;
    const Object* old = *previous;
    layout->extruded_points = P;
    layout->extruded_edges = E;
    layout->axis_edges = A;

    // Far-end numbers follow everything else.
    {
        // Far-end points come after the kept points and all copies. Far-end edges come after the
        // steps and, in an open extrusion, after the last copy's extruded edges.
        int next = K + P * copies;
        for (int p = 0; p < np; ++p)
            if (point_role[p] == ROLE_DOUBLE)
                point_far[p] = next++;
        next = int(Ke + s * step + (rq.closed ? 0 : E));
        for (int e = 0; e < ne; ++e)
            if (edge_role[e] == ROLE_DOUBLE)
                edge_far[e] = next++;
    }
    // In a closed extrusion copy s is copy 0: with s = 4, wrap(4) = 0, so the last step's rails
    // and side faces end on the first copy.
    auto wrap = [&](int k) { return rq.closed && k >= s ? k - s : k; };
    auto copy_point = [&](int p, int k) {
        // A point that is not extruded has one number shared by every copy, so an extruded edge
        // touching the axis meets the same axis point in each copy.
        return point_ext[p] >= 0 ? K + wrap(k) * P + point_ext[p] : point_kept[p];
    };
    auto near_point = [&](int p) { return point_kept[p] >= 0 ? point_kept[p] : copy_point(p, 0); };
    // Doubled points use their far copy, other kept points (moved, staying, axis) their single
    // number, and extruded points copy s.
    auto far_point = [&](int p) {
        if (point_far[p] >= 0)
            return point_far[p];
        return point_kept[p] >= 0 ? point_kept[p] : copy_point(p, s);
    };
    auto copy_edge = [&](int j, int k) {
        k = wrap(k);
        // Copy k < s sits at the start of step k's block, and copy s of an open extrusion follows
        // all the steps. With Ke = 0, step = 12 and s = 2, copy_edge(1, 2) = 25.
        return int(k < s ? Ke + k * step + j : Ke + s * step + j);
    };
    // Within a step block, the rails follow the E copy edges and the diagonals follow the rails.
    auto rail = [&](int i, int k) { return int(Ke + k * step + E + i); };
    auto diagonal = [&](int d, int k) { return int(Ke + k * step + E + P + d); };
    auto near_edge = [&](int e) {
        return edge_ext[e] >= 0 ? copy_edge(edge_ext[e], 0) : edge_kept[e];
    };
    auto far_edge = [&](int e) {
        if (edge_ext[e] >= 0)
            return copy_edge(edge_ext[e], s);
        return edge_far[e] >= 0 ? edge_far[e] : edge_kept[e];
    };

    // Points.
    layout->source.assign(size_t(total_points), 0);
    layout->placement.assign(size_t(total_points), MOLD_STAYS);
    layout->section.assign(size_t(total_points), 0);
    auto put_point = [&](int index, int p, uint8_t placement, int section) {
        object->points[index] = old->points[p];
        object->point_marks[index] = old->point_marks[p] & ~MARK_PICK_BITS;
        layout->source[index] = uint16_t(p);
        layout->placement[index] = placement;
        layout->section[index] = uint16_t(section);
    };
    for (int p = 0; p < np; ++p) {
        // A moved point occupies only its kept slot but is placed in section s. Only doubled
        // points also get a far slot.
        if (point_kept[p] >= 0)
            put_point(point_kept[p], p, point_role[p] == ROLE_MOVE ? MOLD_MOVED : MOLD_STAYS,
                      point_role[p] == ROLE_MOVE ? s : 0);
        if (point_far[p] >= 0)
            put_point(point_far[p], p, MOLD_FAR, s);
    }
    for (int k = 0; k < copies; ++k)
        for (int i = 0; i < P; ++i)
            put_point(K + k * P + i, ext_points[i], MOLD_SECTION, k);

    // Edges.
    auto put_edge = [&](int index, int a, int b, uint8_t mark) {
        object->edges[index].p[0] = uint16_t(a);
        object->edges[index].p[1] = uint16_t(b);
        object->edge_marks[index] = mark;
    };
    auto old_mark = [&](int e) { return uint8_t(old->edge_marks[e] & ~MARK_PICK_BITS); };
    for (int e = 0; e < ne; ++e) {
        const int a = edges[e].p[0], b = edges[e].p[1];
        if (edge_kept[e] >= 0) {
            // Moved edges join the far numbers of their ends, so they follow the picked faces to
            // the last section.
            if (edge_role[e] == ROLE_MOVE)
                put_edge(edge_kept[e], far_point(a), far_point(b), old_mark(e));
            else
                put_edge(edge_kept[e], near_point(a), near_point(b), old_mark(e));
        }
        if (edge_far[e] >= 0)
            put_edge(edge_far[e], far_point(a), far_point(b), old_mark(e));
    }
    // The pass for k = s writes only an open extrusion's last-copy edges. A closed one stops
    // before it, since copy s wraps to 0.
    for (int k = 0; k <= s; ++k) {
        if (k == s && rq.closed)
            break;
        for (int j = 0; j < E; ++j) {
            const int e = ext_edges[j];
            put_edge(copy_edge(j, k), copy_point(edges[e].p[0], k), copy_point(edges[e].p[1], k),
                     old_mark(e));
        }
        if (k == s)
            break;
        // Each rail joins an extruded point's copy k to its copy k + 1.
        for (int i = 0; i < P; ++i)
            put_edge(rail(i, k), copy_point(ext_points[i], k), copy_point(ext_points[i], k + 1),
                     MARK_ALL_VIEWS);
        for (int j = 0; j < E; ++j) {
            const int e = ext_edges[j];
            // The diagonal runs from end 0 at copy k to end 1 at copy k + 1, splitting the step's
            // quad.
            if (edge_diag[e] >= 0)
                put_edge(diagonal(edge_diag[e], k), copy_point(edges[e].p[0], k),
                         copy_point(edges[e].p[1], k + 1), MARK_ALL_VIEWS);
        }
    }

    // Faces: the kept ones, the side faces of each step, the far copies.
    int next_face = 0;
    auto put_face = [&](int e0, int e1, int e2, uint8_t mark, int colour_source) {
        Face& face = object->faces[next_face];
        face.e[0] = uint16_t(e0);
        face.e[1] = uint16_t(e1);
        face.e[2] = uint16_t(e2);
        object->face_marks[next_face] = mark;
        uint8_t colours[9];
        face_colours(old, colour_source, colours);
        set_face_colours(object, next_face, colours);
        ++next_face;
    };
    for (int f = 0; f < nf; ++f) {
        if (!kept(face_role[f]))
            continue;
        const Face& face = faces[f];
        const uint8_t mark = old->face_marks[f] & ~MARK_PICK_BITS;
        // A moved face is built from far edges, so any of its edges that were extruded become
        // their copy-s edges.
        if (face_role[f] == ROLE_MOVE)
            put_face(far_edge(face.e[0]), far_edge(face.e[1]), far_edge(face.e[2]), mark, f);
        else
            put_face(near_edge(face.e[0]), near_edge(face.e[1]), near_edge(face.e[2]), mark, f);
    }
    for (int k = 0; k < s; ++k)
        for (int j = 0; j < E; ++j) {
            const int e = ext_edges[j];
            const int a = edges[e].p[0], b = edges[e].p[1];
            // An edge touching the axis makes one triangle: its copies at k and k + 1 share the
            // axis point, and the rail of its other end closes it. Otherwise the quad a(k) b(k)
            // b(k+1) a(k+1) splits along the diagonal into triangles a(k) a(k+1) b(k+1) and a(k)
            // b(k) b(k+1). A colour_face of -1 gives the object's colours.
            if (edge_diag[e] < 0) {
                const int off = on_axis(a) ? b : a;
                put_face(copy_edge(j, k), rail(point_ext[off], k), copy_edge(j, k + 1),
                         MARK_ALL_VIEWS, colour_face[e]);
            } else {
                const int d = diagonal(edge_diag[e], k);
                put_face(copy_edge(j, k + 1), rail(point_ext[a], k), d, MARK_ALL_VIEWS,
                         colour_face[e]);
                put_face(rail(point_ext[b], k), d, copy_edge(j, k), MARK_ALL_VIEWS, colour_face[e]);
            }
        }
    // Far-end faces are written last, matching their numbers after the side faces.
    for (int f = 0; f < nf; ++f)
        if (face_role[f] == ROLE_DOUBLE) {
            const Face& face = faces[f];
            put_face(far_edge(face.e[0]), far_edge(face.e[1]), far_edge(face.e[2]),
                     old->face_marks[f] & ~MARK_PICK_BITS, f);
        }
    // A closed extrusion drops every face of the profile, so its subgroups
    // have none left; elsewhere the kept faces keep their numbers.
    if (object_modes && rq.closed)
        for (Node* n = object->subgroups.head; n && n->next; n = n->next)
            reinterpret_cast<Subgroup*>(n)->face_count = 0;
    return MOLD_OK;
}
