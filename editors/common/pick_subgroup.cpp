// Snap to Grid of the picked points, and picking by subgroup.
#include "core/kernel/prompts.h"
#include "core/model/object_cache.h"
#include "editors/common/pick_ops.h"
#include "editors/common/pick_walk.h"

#include <cmath>
#include <vector>

namespace {

// The nearest multiple of the grid, halves away from zero.
float snap_coordinate(float c, double grid)
{
    // Rounds to the nearest grid multiple, halves away from zero, treating negatives by symmetry:
    // with grid 10, 15 gives 20, -15 gives -20 and 14 gives 10.
    if (c >= 0)
        return static_cast<float>(std::floor((c + grid / 2) / grid) * grid);
    return static_cast<float>(-std::floor((-c + grid / 2) / grid) * grid);
}

bool edge_touches_picked(const Object* object, int e)
{
    // An end point at or beyond point_count is ignored.
    for (uint16_t p : object->edges[e].p)
        if (p < object->point_count && (object->point_marks[p] & ELEMENT_PICKED))
            return true;
    return false;
}

} // namespace

void SnapPickedPoints(CPickContext* ctx)
{
    Object* object = ctx->current_object;
    const double grid = ctx->GridSize();
    // A grid that is zero, negative or NaN fails grid > 0, and nothing moves.
    if (!object || !object->point_marks || !(grid > 0))
        return;
    const ElementPicks& picked = ctx->picks.points;
    // The affected edges are collected while the points still sit at their old places, so that
    // points and edges are erased where they were drawn, before any coordinate changes.
    std::vector<int> edges;
    for (int e = 0; object->edges && e < object->edge_count; ++e)
        if (edge_touches_picked(object, e))
            edges.push_back(e);
    for (int i = 0; i < picked.count; ++i)
        ctx->ErasePoint(object, picked.items[i]);
    for (int e : edges)
        ctx->EraseObjectEdge(object, e);
    for (int i = 0; i < picked.count; ++i) {
        if (picked.items[i] >= object->point_count)
            continue;
        Vector& p = object->points[picked.items[i]];
        p.x = snap_coordinate(p.x, grid);
        p.y = snap_coordinate(p.y, grid);
        p.z = snap_coordinate(p.z, grid);
    }
    // The cache is updated and the solid view restarted before anything is drawn again.
    update_object_cache(object, ctx->Hooks());
    ctx->RestartSolidView();
    for (int e : edges)
        ctx->DrawObjectEdge(object, e);
    for (int i = 0; i < picked.count; ++i)
        ctx->DrawObjectPoint(object, picked.items[i]);
    // The unpicked end points of the moved edges are drawn last, over the edges just redrawn.
    for (int e : edges)
        for (uint16_t p : object->edges[e].p)
            if (p < object->point_count && !(object->point_marks[p] & ELEMENT_PICKED))
                ctx->DrawObjectPoint(object, p);
}

namespace {

// How many faces of the subgroup use each edge of the object.
std::vector<int> subgroup_edge_uses(const Object* object, const Subgroup* subgroup)
{
    // uses[e] counts the subgroup faces that contain edge e; face and edge indices out of range
    // are skipped. Two subgroup faces sharing an edge give it 2.
    std::vector<int> uses(object->edge_count, 0);
    for (int i = 0; subgroup->faces && i < subgroup->face_count; ++i) {
        const uint16_t f = subgroup->faces[i];
        if (f >= object->face_count)
            continue;
        for (uint16_t e : object->faces[f].e)
            if (e < object->edge_count)
                ++uses[e];
    }
    return uses;
}

// Which edges or points of a subgroup an operation takes.
enum SubgroupPart { PART_INTERIOR = 1, PART_BOUNDARY = 2, PART_ALL = 3 };

// An edge of the subgroup lies on its boundary when just one of the
// subgroup's faces uses it; a point does when a boundary edge ends there.
// Interior points are the other points of the subgroup's edges.
std::vector<int> subgroup_edges(const std::vector<int>& uses, int part)
{
    std::vector<int> out;
    for (size_t e = 0; e < uses.size(); ++e) {
        if (!uses[e])
            continue;
        const bool boundary = uses[e] == 1;
        // PART_INTERIOR keeps edges used more than once, PART_BOUNDARY those used once. With uses
        // {0, 1, 2}, Interior gives edge 2, Boundary edge 1, All both, and edge 0 is never taken.
        if (part == PART_ALL || (part == PART_BOUNDARY) == boundary)
            out.push_back(static_cast<int>(e));
    }
    return out;
}

std::vector<int> subgroup_points(const Object* object, const std::vector<int>& uses, int part)
{
    std::vector<char> member(object->point_count, 0), boundary(object->point_count, 0);
    for (size_t e = 0; e < uses.size(); ++e) {
        if (!uses[e])
            continue;
        for (uint16_t p : object->edges[e].p) {
            if (p >= object->point_count)
                continue;
            member[p] = 1;
            // A point is boundary once any boundary edge ends there, even if interior edges also
            // meet it; interior points are the remaining members.
            if (uses[e] == 1)
                boundary[p] = 1;
        }
    }
    std::vector<int> out;
    for (int p = 0; p < object->point_count; ++p)
        if (member[p] && (part == PART_ALL || (part == PART_BOUNDARY) == bool(boundary[p])))
            out.push_back(p);
    return out;
}

void unhide_element(CPickContext* ctx, Object* object, int items, int index)
{
    // Unhiding sets ELEMENT_VIEWS on the element and on everything under it (a face's edges and
    // their points, an edge's points) before the element is drawn.
    switch (items) {
    case ITEMS_FACES: {
        object->face_marks[index] |= ELEMENT_VIEWS;
        for (uint16_t e : object->faces[index].e) {
            if (e >= object->edge_count)
                continue;
            object->edge_marks[e] |= ELEMENT_VIEWS;
            for (uint16_t p : object->edges[e].p)
                if (p < object->point_count)
                    object->point_marks[p] |= ELEMENT_VIEWS;
        }
        ctx->DrawObjectFace(object, index);
        break;
    }
    case ITEMS_EDGES:
        object->edge_marks[index] |= ELEMENT_VIEWS;
        for (uint16_t p : object->edges[index].p)
            if (p < object->point_count)
                object->point_marks[p] |= ELEMENT_VIEWS;
        ctx->DrawObjectEdge(object, index);
        break;
    // Any other items value is treated as a point; PickSubgroup passes only faces, edges or
    // points.
    default:
        object->point_marks[index] |= ELEMENT_VIEWS;
        ctx->DrawObjectPoint(object, index);
        break;
    }
}

} // namespace

int PickSubgroup(CPickContext* ctx, const Subgroup* subgroup, int operation)
{
    Object* object = ctx->current_object;
    const int items = pick_mode_items(ctx->pick_mode);
    // All three mark arrays are required whichever kind the mode picks, since unhiding a face or
    // edge also sets the marks under it.
    if (!object || !subgroup || !object->face_marks || !object->edge_marks || !object->point_marks)
        return 0;
    if (items != ITEMS_FACES && items != ITEMS_EDGES && items != ITEMS_POINTS)
        return 0;
    // Faces mode asks nothing and takes every valid face. For edges and points the ask_choice
    // answer (1 Interior, 2 Boundary, 3 All, the values of SubgroupPart) is the part, and 0 ends
    // with no change.
    int part = PART_ALL;
    if (items == ITEMS_EDGES) {
        const char* choices[] = {"Interior Edges", "Boundary Edges", "All Edges"};
        part = ask_choice("Which edges ?", choices, 3, 2);
    } else if (items == ITEMS_POINTS) {
        const char* choices[] = {"Interior Points", "Boundary Points", "All Points"};
        part = ask_choice("Which points ?", choices, 3, 2);
    }
    if (!part)
        return 0;
    std::vector<int> chosen;
    if (items == ITEMS_FACES) {
        for (int i = 0; subgroup->faces && i < subgroup->face_count; ++i)
            if (subgroup->faces[i] < object->face_count)
                chosen.push_back(subgroup->faces[i]);
    } else {
        const std::vector<int> uses = subgroup_edge_uses(object, subgroup);
        chosen =
            items == ITEMS_EDGES ? subgroup_edges(uses, part) : subgroup_points(object, uses, part);
    }
    // Any operation other than SUBGROUP_PICK or SUBGROUP_UNPICK unhides.
    for (int index : chosen) {
        if (operation == SUBGROUP_PICK)
            pick_element(ctx, items, index);
        else if (operation == SUBGROUP_UNPICK)
            unpick_element(ctx, items, index);
        else
            unhide_element(ctx, object, items, index);
    }
    return 1;
}
