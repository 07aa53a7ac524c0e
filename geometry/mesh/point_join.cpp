// Join and Merge of picked points. The searches for the first equal element
// of lower number are done by sorting: elements with equal keys become
// neighbours, and the first of each run (the lowest number) is the one a
// scan from the start would have found.
#include "geometry/mesh/point_join.h"

#include "core/kernel/messages.h"
#include "core/model/object.h"
#include "core/model/pick_modes.h"
#include "core/model/state.h"
#include "geometry/mesh/edge_line.h"
#include "geometry/mesh/mesh_arrays.h"
#include "geometry/mesh/mesh_edit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <new>

namespace {

// lowest[i]: the lowest element number whose key equals that of element i
// (i itself when none is lower). Elements without a key (has_key false)
// equal nothing.
template <typename Key>
void lowest_equal(const std::vector<Key>& keys, const std::vector<bool>& has_key,
                  std::vector<int>* lowest)
{
    // Sorting by key and then by number puts equal keys side by side, lowest number first, so each
    // later member copies the first one's number. Keys 5, 3, 5, 3 give lowest 0, 1, 0, 1.
    const int n = int(keys.size());
    std::vector<int> order;
    order.reserve(static_cast<std::size_t>(n));
    lowest->resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; i++) {
        (*lowest)[i] = i;
        if (has_key[i])
            order.push_back(i);
    }
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        if (keys[a] < keys[b])
            return true;
        if (keys[b] < keys[a])
            return false;
        return a < b;
    });
    for (std::size_t k = 1; k < order.size(); k++) {
        const int a = order[k - 1], b = order[k];
        if (!(keys[a] < keys[b]) && !(keys[b] < keys[a]))
            (*lowest)[b] = (*lowest)[a];
    }
}

using PointKey = std::array<float, 3>;
using EdgeKey = std::array<uint16_t, 2>;
using FaceKey = std::array<uint16_t, 3>;

// Join collapses every picked point into one. Merge moves each picked point onto the
// lowest-numbered point, picked or not, with exactly the same coordinates. Out-of-range picks are
// ignored, and survivors keep their input order in the new numbering.
int plan(const Object* object, const std::vector<uint16_t>& picked, bool merge, PointJoinPlan* p)
{
    const int np = object->point_count, ne = object->edge_count, nf = object->face_count;
    std::vector<bool> is_picked(std::size_t(np), false);
    for (uint16_t q : picked) {
        if (q < np)
            is_picked[q] = true;
    }

    // Points.
    p->point_map.assign(std::size_t(np), NO_ELEMENT);
    p->point_source.clear();
    p->edge_source.clear();
    int count = 0;
    if (!merge) {
        int survivor = -1;
        // The survivor is the first valid pick in pick order, not the lowest number: picks 7, 2, 5
        // keep 7, and 2 and 5 take 7's new number.
        for (std::size_t k = 0; k < picked.size() && survivor < 0; k++) {
            if (picked[k] < np)
                survivor = picked[k];
        }
        for (int i = 0; i < np; i++) {
            if (!is_picked[i] || i == survivor) {
                p->point_source.push_back(uint16_t(i));
                p->point_map[i] = uint16_t(count++);
            }
        }
        // This relies on the survivor's number set by the previous loop. When no pick was valid,
        // nothing is picked and this loop does nothing.
        for (int i = 0; i < np; i++) {
            if (is_picked[i] && i != survivor)
                p->point_map[i] = p->point_map[survivor];
        }
    } else {
        std::vector<PointKey> keys(static_cast<std::size_t>(np));
        std::vector<bool> has_key(static_cast<std::size_t>(np));
        for (int i = 0; i < np; i++) {
            const Vector& v = object->points[i];
            // Coordinates compare as floats, so 0 and -0 count as equal.
            keys[i] = {v.x, v.y, v.z};
            // A coordinate that is not a number equals nothing.
            has_key[i] = !std::isnan(v.x) && !std::isnan(v.y) && !std::isnan(v.z);
        }
        std::vector<int> lowest;
        lowest_equal(keys, has_key, &lowest);
        for (int i = 0; i < np; i++) {
            // Only picked points move; an unpicked point keeps its own number even when it
            // duplicates a lower one.
            if (is_picked[i] && lowest[i] < i) {
                p->point_map[i] = p->point_map[lowest[i]];
            } else {
                p->point_source.push_back(uint16_t(i));
                p->point_map[i] = uint16_t(count++);
            }
        }
    }
    p->points = count;

    // Edges: mapped ends, then the first edge of lower number joining the
    // same two points.
    std::vector<EdgeKey> ekeys(static_cast<std::size_t>(ne));
    std::vector<bool> ehas(static_cast<std::size_t>(ne));
    std::vector<bool> touches(static_cast<std::size_t>(ne));
    for (int i = 0; i < ne; i++) {
        const Edge& e = object->edges[i];
        const bool valid = e.p[0] < np && e.p[1] < np;
        uint16_t a = valid ? p->point_map[e.p[0]] : NO_ELEMENT,
                 b = valid ? p->point_map[e.p[1]] : NO_ELEMENT;
        // Edges away from the picked points are kept as they are, duplicates included. Invalid
        // edges count as touched, so they can be removed.
        touches[i] = !valid || is_picked[e.p[0]] || is_picked[e.p[1]];
        // Ordered ends make an edge and its reverse equal. An edge whose ends now coincide has no
        // key.
        ekeys[i] = {std::min(a, b), std::max(a, b)};
        ehas[i] = valid && a != b;
    }
    std::vector<int> elowest;
    lowest_equal(ekeys, ehas, &elowest);
    p->edge_map.assign(std::size_t(ne), NO_ELEMENT);
    std::vector<bool> removed(std::size_t(ne), false);
    count = 0;
    // A touched edge survives as the lowest of its key, or vanishes when degenerate or invalid
    // (its map left NO_ELEMENT), or takes the number of the lower equal edge.
    for (int i = 0; i < ne; i++) {
        if (!touches[i] || (ehas[i] && elowest[i] == i)) {
            p->edge_source.push_back(uint16_t(i));
            p->edge_map[i] = uint16_t(count++);
        } else if (!ehas[i]) {
            removed[i] = true;
        } else if (elowest[i] < i) {
            removed[i] = true;
            p->edge_map[i] = p->edge_map[elowest[i]];
        }
    }
    p->edges = count;

    // Faces.
    std::vector<FaceKey> fkeys(static_cast<std::size_t>(nf));
    std::vector<bool> fhas(static_cast<std::size_t>(nf));
    std::vector<bool> hit(static_cast<std::size_t>(nf));
    for (int i = 0; i < nf; i++) {
        const Face& f = object->faces[i];
        FaceKey key{NO_ELEMENT, NO_ELEMENT, NO_ELEMENT};
        bool valid = true, lost = false;
        // A face is hit when an edge number is out of range or one of its edges was removed,
        // merged duplicates included. Faces that are not hit always survive.
        for (int k = 0; k < 3; k++) {
            if (f.e[k] >= ne) {
                valid = false;
                lost = true;
                continue;
            }
            key[k] = p->edge_map[f.e[k]];
            lost = lost || removed[f.e[k]];
            valid = valid && key[k] != NO_ELEMENT;
        }
        std::sort(key.begin(), key.end());
        // Two equal edges make no triangle.
        valid = valid && key[0] != key[1] && key[1] != key[2];
        fkeys[i] = key;
        fhas[i] = valid;
        hit[i] = lost;
    }
    std::vector<int> flowest;
    lowest_equal(fkeys, fhas, &flowest);
    p->face_map.assign(std::size_t(nf), NO_ELEMENT);
    count = 0;
    for (int i = 0; i < nf; i++) {
        // A hit face survives only when its three mapped edges are distinct and no lower face has
        // the same three.
        if (!hit[i] || (fhas[i] && flowest[i] == i))
            p->face_map[i] = uint16_t(count++);
    }
    p->faces = count;
    // Always 1; failure comes only from a bad_alloc, which the caller catches.
    return 1;
}

} // namespace

int plan_point_join(const Object* object, const std::vector<uint16_t>& picked, bool merge,
                    PointJoinPlan* p)
{
    try {
        // An allocation failure in any of plan's vectors gives 0.
        return plan(object, picked, merge, p);
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

void join_picked_points(MeshEditor* editor, bool merge)
{
    Object* object = editor->object;
    std::vector<uint16_t>& picked = editor->picks.points;
    // Needs point pick mode, an object and at least two picks.
    if (editor->pick_mode != PICK_POINTS || !object || picked.size() < 2)
        return;
    const int np = object->point_count, ne = object->edge_count, nf = object->face_count;
    // The marks follow the pick lists.
    for (int i = 0; i < np; i++)
        object->point_marks[i] &= uint8_t(~MARK_PICK_BITS);
    for (int i = 0; i < ne; i++)
        object->edge_marks[i] &= uint8_t(~MARK_PICK_BITS);
    for (int i = 0; i < nf; i++)
        object->face_marks[i] &= uint8_t(~MARK_PICK_BITS);
    // The marks are rebuilt from the pick list so they match it exactly.
    for (uint16_t q : picked) {
        if (q < np)
            object->point_marks[q] |= MARK_PICKED;
    }

    PointJoinPlan p;
    MeshArrays out;
    List subgroups;
    list_new(&subgroups);
    std::vector<uint16_t> first, ones;
    std::vector<uint16_t> new_picks;
    bool ok = plan_point_join(object, picked, merge, &p);
    try {
        if (ok) {
            first.resize(static_cast<std::size_t>(nf));
            ones.resize(static_cast<std::size_t>(nf));
            // For each old face, first holds its new number, and ones holds 1 when it survives,
            // else 0.
            for (int i = 0; i < nf; i++) {
                first[i] = p.face_map[i];
                ones[i] = p.face_map[i] != NO_ELEMENT ? 1 : 0;
            }
            std::vector<bool> listed(static_cast<std::size_t>(p.points), false);
            // Join keeps only the survivor picked, since the loop breaks after the first valid
            // pick, which is the survivor. Merge picks each distinct new number once.
            for (uint16_t q : picked) {
                if (q >= np)
                    continue;
                const uint16_t n = p.point_map[q];
                if (!listed[n]) {
                    listed[n] = true;
                    new_picks.push_back(n);
                }
                if (!merge)
                    break;
            }
        }
    } catch (const std::bad_alloc&) {
        ok = false;
    }
    if (!ok) {
        error_no_memory();
        return;
    }
    if (!begin_rewrite(editor, object, p.points, p.edges, p.faces, first.data(), ones.data(), true,
                       &out, &subgroups))
        return;
    drop_stale_data(editor, object, p.faces == nf ? 2 : 6);
    install_subgroups(object, &subgroups);

    // Reads the object's arrays, still in place, and writes the new ones into out, which replaces
    // them at mesh_arrays_install.
    for (int n = 0; n < p.points; n++) {
        const int i = p.point_source[n];
        out.points[n] = object->points[i];
        out.point_marks[n] = uint8_t(object->point_marks[i] & ~MARK_PICK_BITS);
    }
    for (int n = 0; n < p.edges; n++) {
        const int i = p.edge_source[n];
        const Edge& e = object->edges[i];
        out.edges[n].p[0] = p.point_map[e.p[0]];
        out.edges[n].p[1] = p.point_map[e.p[1]];
        out.edge_marks[n] = uint8_t(object->edge_marks[i] & ~MARK_PICK_BITS);
    }
    for (int i = 0; i < nf; i++) {
        const uint16_t n = p.face_map[i];
        if (n == NO_ELEMENT)
            continue;
        for (int k = 0; k < 3; k++)
            out.faces[n].e[k] = p.edge_map[object->faces[i].e[k]];
        out.face_marks[n] = uint8_t(object->face_marks[i] & ~MARK_PICK_BITS);
        copy_face_colors(object, i, &out, n);
    }
    for (uint16_t n : new_picks)
        out.point_marks[n] |= MARK_PICKED;
    mesh_arrays_install(&out, object, editor->hooks);
    // Edge and face numbers have changed, so their picks are cleared.
    picked = new_picks;
    editor->picks.edges.clear();
    editor->picks.faces.clear();
}
