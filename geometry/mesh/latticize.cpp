/*
 * Replaces triangular faces of the first picked object by six triangles around an inner triangle
 * that is left open. The corners of each face are found from its edges first, and faces that do
 * not close are kept. The counts are then checked and the fraction asked for. New arrays are built
 * through begin_rewrite and installed over the object. Allocation failures in the temporary
 * vectors are caught at the outer entry point and reported as no memory.
 */
#include "geometry/mesh/latticize.h"

#include "core/kernel/messages.h"
#include "core/kernel/prompts.h"
#include "core/model/object.h"
#include "core/model/pick_modes.h"
#include "core/model/state.h"
#include "geometry/mesh/edge_line.h"
#include "geometry/mesh/mesh_arrays.h"
#include "geometry/mesh/mesh_edit.h"

#include <new>
#include <vector>

namespace {

// The corners of a face as latticize names them: e0 = B-C, e1 = C-A,
// e2 = A-B, with C the end of e0 shared with e1. False when the face's
// edges do not close into a triangle.
bool corners(const Object* o, const Face& f, int* a, int* b, int* c)
{
    for (uint16_t e : f.e) {
        if (e >= o->edge_count)
            return false;
    }
    const Edge& e0 = o->edges[f.e[0]];
    const Edge& e1 = o->edges[f.e[1]];
    // C is the point shared by e0 and e1. B is then the other end of e0 and A the other end of e1.
    // The face closes only if e2 joins A and B and all three points differ.
    if (e0.p[0] == e1.p[0] || e0.p[0] == e1.p[1])
        *c = e0.p[0];
    else if (e0.p[1] == e1.p[0] || e0.p[1] == e1.p[1])
        *c = e0.p[1];
    else
        return false;
    *b = e0.p[0] == *c ? e0.p[1] : e0.p[0];
    *a = e1.p[0] == *c ? e1.p[1] : e1.p[0];
    const Edge& e2 = o->edges[f.e[2]];
    return *a != *b && *b != *c && *a != *c &&
           ((e2.p[0] == *a && e2.p[1] == *b) || (e2.p[0] == *b && e2.p[1] == *a));
}

int latticize(MeshEditor* editor)
{
    if (!editor->picked || list_is_empty(editor->picked))
        return 0;
    Object* o = picked_object_of(editor->picked->head);
    const int np = o->point_count, ne = o->edge_count, nf = o->face_count;
    const bool faces_mode = editor->pick_mode == PICK_FACES && o == editor->object;
    // Outside Pick Faces mode every face starts as a candidate; in that mode only the picked
    // indices that are in range do.
    std::vector<bool> replace(std::size_t(nf), !faces_mode);
    if (faces_mode) {
        for (uint16_t f : editor->picks.faces) {
            if (f < nf)
                replace[f] = true;
        }
    }
    std::vector<int> ca(static_cast<std::size_t>(nf)), cb(static_cast<std::size_t>(nf)),
        cc(static_cast<std::size_t>(nf));
    long count = 0;
    for (int f = 0; f < nf; f++) {
        // A face that does not close cannot be latticized; it is kept.
        if (replace[f] && o->point_count && corners(o, o->faces[f], &ca[f], &cb[f], &cc[f]) &&
            ca[f] < np && cb[f] < np && cc[f] < np)
            count++;
        else
            replace[f] = false;
    }
    if (count == 0)
        return 0;
    // Each replaced face adds three points and nine edges, and a net five faces, since six take
    // the place of one.
    if (np + 3 * count > MAX_ELEMENTS || ne + 9 * count > MAX_ELEMENTS ||
        nf + 5 * count > MAX_ELEMENTS) {
        error_message("Too may faces");
        return 0;
    }
    float fraction = 0.5f;
    if (!ask_float("Size Fraction", &fraction))
        return 0;
    // a + 2b = 1, so each inner point lies on the line from its corner to the centre. That line is
    // scaled by 1 - fraction: ia = G + (1 - f)(A - G). With f = 0.5 this gives a = 2/3 and b =
    // 1/6.
    const double a = 1 - 0.6666666666666666 * fraction, b = fraction * 0.3333333333333333;

    // Gives each old face its first output index and the number of faces it becomes. For faces
    // [replaced, kept, replaced] first is 0, 6, 7 and the total is 13.
    std::vector<uint16_t> first(static_cast<std::size_t>(nf)), sub(static_cast<std::size_t>(nf));
    int next = 0;
    for (int f = 0; f < nf; f++) {
        first[f] = uint16_t(next);
        sub[f] = replace[f] ? 6 : 1;
        next += sub[f];
    }
    MeshArrays out;
    List subgroups;
    list_new(&subgroups);
    if (!begin_rewrite(editor, o, int(np + 3 * count), int(ne + 9 * count), next, first.data(),
                       sub.data(), false, &out, &subgroups))
        return 0;
    drop_stale_data(editor, o, 6);
    install_subgroups(o, &subgroups);

    const uint8_t views = element_views(o);
    copy_object_points(o, &out, false);
    for (int i = 0; i < np; i++)
        out.point_marks[i] = views;
    for (int e = 0; e < ne; e++) {
        out.edges[e] = o->edges[e];
        out.edge_marks[e] = uint8_t((o->edge_marks[e] & 0xc0) | views);
    }
    // New points and edges are appended after the old ones, which keep their indices. Faces are
    // rewritten in order, so face stays equal to first[f].
    int point = np, edge = ne, face = 0;
    for (int f = 0; f < nf; f++) {
        const Face& old = o->faces[f];
        const bool picked = faces_mode && replace[f];
        if (!replace[f]) {
            out.faces[face] = old;
            out.face_marks[face] = views;
            copy_face_colors(o, f, &out, face++);
            continue;
        }
        const int A = ca[f], B = cb[f], C = cc[f];
        const Vector &pa = o->points[A], &pb = o->points[B], &pc = o->points[C];
        const int ia = point, ib = point + 1, ic = point + 2;
        auto mix = [&](const Vector& p, const Vector& q, const Vector& r, int at) {
            vset(&out.points[at], a * p.x + b * q.x + b * r.x, a * p.y + b * q.y + b * r.y,
                 a * p.z + b * q.z + b * r.z);
            out.point_marks[at] = uint8_t(views | (picked ? MARK_PICKED : 0));
        };
        mix(pa, pb, pc, ia);
        mix(pb, pc, pa, ib);
        mix(pc, pa, pb, ic);
        point += 3;
        // Each corner is joined to its own inner point and to the next one (A-ib, B-ic, C-ia), and
        // the inner points are joined into a triangle.
        const int pairs[9][2] = {{A, ia}, {B, ib},  {C, ic},  {A, ib}, {B, ic},
                                 {C, ia}, {ia, ib}, {ib, ic}, {ic, ia}};
        const int e = edge;
        for (const auto& pair : pairs) {
            out.edges[edge] = Edge{{uint16_t(pair[0]), uint16_t(pair[1])}};
            out.edge_marks[edge++] = uint8_t(views | (picked ? MARK_PICKED : 0));
        }
        const uint16_t a_ia = uint16_t(e), b_ib = uint16_t(e + 1), c_ic = uint16_t(e + 2),
                       a_ib = uint16_t(e + 3), b_ic = uint16_t(e + 4), c_ia = uint16_t(e + 5),
                       ia_ib = uint16_t(e + 6), ib_ic = uint16_t(e + 7), ic_ia = uint16_t(e + 8);
        // Each old edge gets a triangle to one inner point, for example B, C, ic. A second
        // triangle fills the gap beside it, for example B, ib, ic. The inner triangle ia, ib, ic
        // gets no face.
        const Face six[6] = {{{old.e[0], c_ic, b_ic}}, {{b_ic, ib_ic, b_ib}},
                             {{old.e[1], a_ia, c_ia}}, {{c_ia, ic_ia, c_ic}},
                             {{old.e[2], b_ib, a_ib}}, {{a_ib, ia_ib, a_ia}}};
        for (const Face& s : six) {
            out.faces[face] = s;
            out.face_marks[face] = uint8_t(views | (picked ? MARK_PICKED : 0));
            copy_face_colors(o, f, &out, face++);
        }
        // The old edges and corners border picked new faces, so they are picked too.
        if (picked) {
            for (uint16_t old_edge : old.e) {
                out.edge_marks[old_edge] |= MARK_PICKED;
                out.point_marks[o->edges[old_edge].p[0]] |= MARK_PICKED;
                out.point_marks[o->edges[old_edge].p[1]] |= MARK_PICKED;
            }
        }
    }
    // The picks are rebuilt from the marks. Outside faces mode they are cleared, because the old
    // face indices no longer match.
    if (faces_mode)
        picks_from_marks(out, true, &editor->picks);
    else if (o == editor->object)
        editor->picks = MeshPickLists{};
    mesh_arrays_install(&out, o, editor->hooks);
    return 1;
}

} // namespace

int latticize_object(MeshEditor* editor)
{
    // The vectors above can throw std::bad_alloc; it ends the command as no memory.
    try {
        return latticize(editor);
    } catch (const std::bad_alloc&) {
        error_no_memory();
        return 0;
    }
}
