// Building the solid view: each shown face is clipped to the perspective pane
// and filed as a screen-space primitive into the bucket of its top row.
#include "core/model/object.h"
#include "core/model/object_cache.h"
#include "core/model/object_geometry.h"
#include "display/pane_canvas.h"
#include "editors/common/face_shade.h"
#include "editors/common/solid_view.h"

#include <algorithm>
#include <cstdlib>

namespace {

// The edge flag pclipface carries for a visible edge. Edges along the pane's
// sides, which the clip adds with flag 1, are not edges of the object.
constexpr int16_t kVisibleFlag = 2;

// The edge of the face that joins points p and q (the face's second or third
// edge), or -1.
int joining_edge(const Object* o, const Face& f, int p, int q)
{
    for (int k = 1; k < 3; ++k) {
        if (f.e[k] >= o->edge_count)
            continue;
        const Edge& e = o->edges[f.e[k]];
        if ((e.p[0] == p && e.p[1] == q) || (e.p[0] == q && e.p[1] == p))
            return f.e[k];
    }
    return -1;
}

// d(1/depth) / d(view x / depth) of the plane through three view-space
// points (x, depth, z): the sum of the x column's cofactors over the
// determinant; 0 for a plane through the eye.
float inverse_depth_coefficient(const CachePoint* a, const CachePoint* b, const CachePoint* c)
{
    const double x1 = a->view_x, d1 = a->depth, z1 = a->view_z;
    const double x2 = b->view_x, d2 = b->depth, z2 = b->view_z;
    const double x3 = c->view_x, d3 = c->depth, z3 = c->view_z;
    const double c1 = d2 * z3 - d3 * z2;
    const double c2 = d3 * z1 - d1 * z3;
    const double c3 = d1 * z2 - d2 * z1;
    const double det = x1 * c1 + x2 * c2 + x3 * c3;
    return det != 0 ? float((c1 + c2 + c3) / det) : 0.0f;
}

} // namespace

int CSolidView::BuildStep(SolidViewHost& host, CPaneCanvas* pane)
{
    if (!rowBuckets || !solidObject)
        return BUILD_UNEXPECTED;
    Object* o = solidObject;
    bool skip = false;
    if (solidStep == 0) {
        if (!rebuildAll && !(o->flags & OBJ_CACHE_STALE) && o->shade)
            skip = true;
        else
            FreeObjectShadeCache(host, o);
    }
    if (!skip) {
        int handled = 0;
        while (solidStep < o->face_count && handled < SOLID_FACES_PER_STEP) {
            const int face = solidStep++;
            if (o->face_marks && !(o->face_marks[face] & 1))
                continue;
            ++handled;
            if (!FileFace(pane, o, face))
                return BUILD_NO_MEMORY;
        }
        if (solidStep < o->face_count)
            return BUILD_MORE;
        o->flags &= uint16_t(~OBJ_CACHE_STALE);
        if (!o->shade)
            o->shade = &noPrims_;
    }
    solidStep = 0;
    solidObject = NextEligible(host, o, host.PerspMode());
    if (!solidObject) {
        rebuildAll = 0;
        scanPhase = 1;
        RefileInObjectOrder(host);
    }
    return BUILD_MORE;
}

// At equal depth the primitive met later wins the pixel, so every scan takes
// them in the order a build from nothing files them: objects depth first,
// each object's faces in order. Kept primitives lose that order otherwise: a
// scan files each one back at the tail of its bucket when it ends, and an
// object filed again after an edit comes after all the others.
void CSolidView::RefileInObjectOrder(SolidViewHost& host)
{
    RefileActive();
    for (int r = 0; r < paneRows; ++r)
        while (Node* n = list_rem_head(&rowBuckets[r]))
            n->next = n->prev = nullptr;
    List* list = host.Objects();
    if (!list)
        return;
    // An object's chain runs from its last filed primitive to its first:
    // it is turned round to file them, and back again.
    auto reverse = [](SolidPrim* chain) {
        SolidPrim* reversed = nullptr;
        while (SolidPrim* prim = chain) {
            chain = prim->objectNext;
            prim->objectNext = reversed;
            reversed = prim;
        }
        return reversed;
    };
    for (Object* o = first_object(list); o; o = next_object(o, list)) {
        if (!o->shade || o->shade == &noPrims_)
            continue;
        SolidPrim* first = reverse(static_cast<SolidPrim*>(o->shade));
        for (SolidPrim* prim = first; prim; prim = prim->objectNext)
            if (prim->top >= 0 && prim->top < paneRows)
                list_add_tail(&rowBuckets[prim->top], &prim->node);
        o->shade = reverse(first);
    }
}

int CSolidView::FileFace(CPaneCanvas* pane, Object* o, int face)
{
    int corners[3];
    if (!face_corners(o, face, corners) || !o->cache || !o->cache->points ||
        int(o->cache->point_slots) < o->point_count)
        return 1;
    const Face& f = o->faces[face];
    auto visible = [o](int edge) {
        if (edge < 0)
            return false;
        return !(o->flags & OBJ_QUICK_EDGES) || (o->edge_marks && (o->edge_marks[edge] & 0x40));
    };
    // Flags of the edges leaving each corner, in corner order.
    int16_t flags[PCLIP_MAX_VERTICES] = {};
    flags[0] = visible(f.e[0]) ? kVisibleFlag : 0;
    flags[1] = visible(joining_edge(o, f, corners[1], corners[2])) ? kVisibleFlag : 0;
    flags[2] = visible(joining_edge(o, f, corners[2], corners[0])) ? kVisibleFlag : 0;
    const uint32_t shade = FaceShade(o, face, corners, pane->proj.view->camera.axes.Y);

    CachePoint* a = &o->cache->points[corners[0]];
    CachePoint* b = &o->cache->points[corners[1]];
    CachePoint* c = &o->cache->points[corners[2]];
    FaceVertex v[PCLIP_MAX_VERTICES];
    double area = 0;
    const int n = pane->pclipface(a, b, c, v, &area, flags);
    if (n <= 0)
        return 1;

    float nearest = v[0].depth, farthest = v[0].depth;
    int top = v[0].y, bottom = v[0].y;
    for (int i = 1; i < n; ++i) {
        nearest = std::min(nearest, v[i].depth);
        farthest = std::max(farthest, v[i].depth);
        top = std::min(top, v[i].y);
        bottom = std::max(bottom, v[i].y);
    }
    if (top < 0 || top >= paneRows)
        return 1;
    auto file = [&](SolidPrim* prim) {
        prim->shade = shade;
        prim->nearest = nearest;
        prim->farthest = farthest;
        prim->top = int16_t(top);
        prim->bottom = int16_t(std::min(bottom, paneRows - 1));
        list_add_tail(&rowBuckets[top], &prim->node);
    };

    if (n == 1 || top == bottom) {
        // A point, or everything on one row: a run from the leftmost to the
        // rightmost vertex.
        int lo = 0, hi = 0, any = 0;
        for (int i = 0; i < n; ++i) {
            if (v[i].x < v[lo].x)
                lo = i;
            if (v[i].x > v[hi].x)
                hi = i;
            any |= flags[i];
        }
        SolidPrim* prim = NewPrim(o);
        if (!prim)
            return 0;
        prim->kind = n == 1 ? SOLID_PRIM_POINT : SOLID_PRIM_ROW;
        prim->xLeft = int16_t(v[lo].x);
        prim->xRight = int16_t(v[hi].x);
        prim->depthLeft = v[lo].depth;
        prim->depthRight = v[hi].depth;
        prim->edgesShown = any ? SOLID_SHOW_TOP : 0;
        file(prim);
        return 1;
    }

    SolidPrim* prim = NewPrim(o);
    if (!prim)
        return 0;
    prim->kind = area == 0 ? SOLID_PRIM_LINE : SOLID_PRIM_POLYGON;
    prim->invDepth = area == 0 ? 0.0f : inverse_depth_coefficient(a, b, c);
    auto make_edge = [&](const FaceVertex& from, const FaceVertex& to, int16_t flag,
                         bool depths) -> SolidEdge* {
        SolidEdge* e = NewEdge();
        if (!e)
            return nullptr;
        e->x0 = int16_t(from.x);
        e->x1 = int16_t(to.x);
        e->top = int16_t(from.y);
        e->rows = int16_t(to.y - from.y);
        const int dx = to.x - from.x;
        e->flags = uint16_t((dx < 0 ? SOLID_EDGE_SHRINKS : 0) |
                            (std::abs(dx) >= e->rows ? SOLID_EDGE_COLUMNS : 0) |
                            (flag ? SOLID_EDGE_VISIBLE : 0));
        e->depth0 = depths ? from.depth : 0.0f;
        e->depth1 = depths ? to.depth : 0.0f;
        return e;
    };

    // The left side: forward from vertex 0 while each vertex lies lower.
    SolidEdge** tail = &prim->left;
    int leftEnd = 0;
    while (leftEnd + 1 < n && v[leftEnd + 1].y > v[leftEnd].y) {
        SolidEdge* e = make_edge(v[leftEnd], v[leftEnd + 1], flags[leftEnd], true);
        if (!e)
            return 0;
        *tail = e;
        tail = &e->next;
        ++leftEnd;
    }
    // Trailing vertices on the top row make the top edge.
    int start = 0;
    for (int k = n - 1; k > leftEnd && v[k].y == top; --k) {
        if (flags[k])
            prim->edgesShown |= SOLID_SHOW_TOP;
        start = k;
    }
    // The right side: backward from there while each vertex lies lower.
    tail = &prim->right;
    int cur = start;
    for (;;) {
        const int prev = cur == 0 ? n - 1 : cur - 1;
        if (prev == start || v[prev].y <= v[cur].y || (cur == leftEnd && cur != start))
            break;
        SolidEdge* e = make_edge(v[cur], v[prev], flags[prev], false);
        if (!e)
            return 0;
        *tail = e;
        tail = &e->next;
        cur = prev;
        if (cur == leftEnd)
            break;
    }
    // A bottom edge joins the two walks on one row.
    if (cur != leftEnd && v[cur].y == v[leftEnd].y)
        for (int k = leftEnd; k != cur; k = (k + 1) % n)
            if (flags[k])
                prim->edgesShown |= SOLID_SHOW_BOTTOM;
    file(prim);
    return 1;
}
