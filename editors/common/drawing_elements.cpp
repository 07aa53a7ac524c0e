// Points, edges and faces of an object, its axes, links and bounding box, and
// path segments with the knots of the path being edited.
#include "editors/common/drawing.h"

#include "geometry/path/knot.h"
#include "geometry/path/segment.h"

namespace {

// The cache entry of point i, or null when the point or its entry does not
// exist (objects from files may name points they do not have).
CachePoint* point_entry(const Object* object, int i)
{
    // Besides the range check against point_count, the index must fit the cache's allotted slots.
    // Edge endpoints can therefore be passed straight in.
    if (!object || !object->cache || !object->cache->points || i < 0 || i >= object->point_count ||
        uint32_t(i) >= object->cache->point_slots)
        return nullptr;
    return &object->cache->points[i];
}

unsigned mark_of(const uint8_t* marks, int i)
{
    // Without a mark array, each element counts as shown in all views.
    return marks ? marks[i] : MARK_ALL_VIEWS;
}

// Saves the view bits for the length of one element.
struct ViewBitsScope {
    int& bits;
    int saved;
    // The constructor saves the current bits before overwriting them, and the destructor puts them
    // back. An early return inside the drawing still leaves viewBits as it was.
    ViewBitsScope(int& b, int value) : bits(b), saved(b) { bits = value; }
    ~ViewBitsScope() { bits = saved; }
};

} // namespace

// --- Points, edges, faces ----------------------------------------------------------

void CWireDrawing::DrawObjectPoint(Object* object, int i)
{
    CachePoint* p = point_entry(object, i);
    if (!p)
        return;
    // A point is drawn only in panes that are both enabled now and allowed by its mark; zero bits
    // means it is visible nowhere.
    int bits = viewBits & element_view_mask(mark_of(object->point_marks, i));
    if (!bits)
        return;
    ViewBitsScope scope(viewBits, bits);
    DrawPoint3D(p);
}

void CWireDrawing::ErasePoint(Object* object, int i)
{
    // The point is drawn again in clear mode with value 0xdf. Afterwards copy mode, colour 0xFF
    // and overlayValue 0 are restored, the same state each erase routine here ends with.
    SetRasterMode(RASTER_CLEAR);
    SetColor(0xdf, 0xdf);
    overlayValue = 0xdf;
    DrawObjectPoint(object, i);
    SetRasterMode(RASTER_COPY);
    SetColor(0xFF, 0xFF);
    overlayValue = 0;
}

void CWireDrawing::DrawObjectEdge(Object* object, int i)
{
    if (!object || i < 0 || i >= object->edge_count || !object->edges)
        return;
    const Edge& e = object->edges[i];
    // Both endpoints go through point_entry, so an edge naming a missing point is skipped rather
    // than read out of range.
    CachePoint* a = point_entry(object, e.p[0]);
    CachePoint* b = point_entry(object, e.p[1]);
    if (!a || !b)
        return;
    int bits = viewBits & element_view_mask(mark_of(object->edge_marks, i));
    if (!bits)
        return;
    ViewBitsScope scope(viewBits, bits);
    // The mask -1 sets every pane bit, unlike the per-pane masks built in DrawBoundingBox.
    DrawLine3D(a, b, -1);
}

void CWireDrawing::EraseObjectEdge(Object* object, int i)
{
    SetRasterMode(RASTER_CLEAR);
    SetColor(0xdf, 0xdf);
    overlayValue = 0xdf;
    DrawObjectEdge(object, i);
    SetRasterMode(RASTER_COPY);
    SetColor(0xFF, 0xFF);
    overlayValue = 0;
}

void CWireDrawing::DrawObjectFace(Object* object, int i)
{
    if (!object || i < 0 || i >= object->face_count || !object->faces)
        return;
    // Each face edge index is range-checked inside DrawObjectEdge.
    for (uint16_t edge : object->faces[i].e)
        DrawObjectEdge(object, edge);
}

int CWireDrawing::DrawObjectPoints(Object* object)
{
    if (!object)
        return 1;
    // With pickMode 0 or 1 there is a single pass in the object's colours. Otherwise there are
    // four passes by element state 0 to 3, so later states are drawn over earlier ones.
    if (pickMode <= 1) {
        SetPointColors(object->flags);
        for (int i = 0; i < object->point_count; ++i)
            DrawObjectPoint(object, i);
        return 1;
    }
    // Picked and highlighted points end on top.
    const bool lifted = picksLifted && object == currentObject;
    for (int state = 0; state < 4; ++state) {
        // For the current object with picks lifted, states 1 and 3 are left out of these passes.
        if (lifted && (state & 1))
            continue;
        // The state goes into bits 4 and 5 as colour flags; for example, state 2 becomes 0x20.
        SetPointColors(unsigned(state) << 4);
        for (int i = 0; i < object->point_count; ++i)
            if (element_state(mark_of(object->point_marks, i)) == state)
                DrawObjectPoint(object, i);
    }
    return 1;
}

int CWireDrawing::DrawObjectEdges(Object* object, int quickOnly)
{
    if (!object)
        return 1;
    // With quickOnly set, only edges whose mark has bit 0x40 are drawn.
    auto wanted = [&](int i) { return !quickOnly || (mark_of(object->edge_marks, i) & 0x40); };
    if (pickMode <= 1) {
        SetEdgeColors(object->flags);
        for (int i = 0; i < object->edge_count; ++i)
            if (wanted(i))
                DrawObjectEdge(object, i);
        return 1;
    }
    const bool lifted = picksLifted && object == currentObject;
    for (int state = 0; state < 4; ++state) {
        if (lifted && (state & 1))
            continue;
        SetEdgeColors(unsigned(state) << 4);
        for (int i = 0; i < object->edge_count; ++i)
            if (wanted(i) && element_state(mark_of(object->edge_marks, i)) == state)
                DrawObjectEdge(object, i);
    }
    return 1;
}

void CWireDrawing::EraseObjectPoints(Object* object)
{
    if (!object)
        return;
    SetRasterMode(RASTER_CLEAR);
    // Points are cleared with 0xc8, whereas edges, links and axes use 0xdf.
    SetColor(0xc8, 0xc8);
    overlayValue = 0xc8;
    for (int i = 0; i < object->point_count; ++i)
        DrawObjectPoint(object, i);
    SetRasterMode(RASTER_COPY);
    SetColor(0xFF, 0xFF);
    overlayValue = 0;
}

void CWireDrawing::EraseObjectEdges(Object* object, int quickOnly)
{
    if (!object)
        return;
    SetRasterMode(RASTER_CLEAR);
    SetColor(0xdf, 0xdf);
    overlayValue = 0xdf;
    for (int i = 0; i < object->edge_count; ++i)
        if (!quickOnly || (mark_of(object->edge_marks, i) & 0x40))
            DrawObjectEdge(object, i);
    SetRasterMode(RASTER_COPY);
    SetColor(0xFF, 0xFF);
    overlayValue = 0;
}

void CWireDrawing::DrawPickedElements(const uint16_t* edges, int edgeCount, const uint16_t* points,
                                      int pointCount)
{
    Object* object = currentObject;
    if (!object)
        return;
    // Drawing is limited to panes in paneMask that the object's own flags allow. The scope
    // restores viewBits on return.
    ViewBitsScope scope(viewBits, paneMask & element_view_mask(object->flags));
    for (int k = 0; k < edgeCount; ++k) {
        // The indices are unsigned 16-bit, so only the upper bound needs checking.
        int i = edges[k];
        if (i >= object->edge_count)
            continue;
        // Each element takes its colours from its own mark, not from a shared state pass.
        SetEdgeColors(mark_of(object->edge_marks, i));
        DrawObjectEdge(object, i);
    }
    for (int k = 0; k < pointCount; ++k) {
        int i = points[k];
        if (i >= object->point_count)
            continue;
        SetPointColors(mark_of(object->point_marks, i));
        DrawObjectPoint(object, i);
    }
    SetColor(0xFF, 0xFF);
    overlayValue = 0;
}

void CWireDrawing::DrawSelection(const uint16_t* edges, int edgeCount, const uint16_t* points,
                                 int pointCount)
{
    Object* object = currentObject;
    if (!object)
        return;
    ViewBitsScope scope(viewBits, paneMask & element_view_mask(object->flags));
    // Set mode with PLANE_OVERLAY adds the selection to the overlay plane. Out-of-range indices
    // are rejected inside DrawObjectEdge and DrawObjectPoint.
    SetRasterMode(RASTER_SET);
    SetColor(PLANE_OVERLAY, PLANE_OVERLAY);
    overlayValue = PLANE_OVERLAY;
    for (int k = 0; k < edgeCount; ++k)
        DrawObjectEdge(object, edges[k]);
    for (int k = 0; k < pointCount; ++k)
        DrawObjectPoint(object, points[k]);
    SetRasterMode(RASTER_COPY);
    SetColor(0xFF, 0xFF);
    overlayValue = 0;
}

// --- Links and axes ----------------------------------------------------------------

void CWireDrawing::DrawAxisLinks(Object* object)
{
    if (!object || !object->cache)
        return;
    CachePoint* origin = &object->cache->entries[CACHE_ORIGIN];
    DrawPoint3D(origin);
    if (object->parent)
        DrawLine3D(origin, &object->cache->entries[CACHE_PARENT_ORIGIN], -1);
    // The loop stops before a node whose next is null, so that final node is never treated as a
    // child.
    for (Node* n = object->children.head; n && n->next; n = n->next) {
        Object* child = node_object(n);
        if (child->cache)
            DrawLine3D(&child->cache->entries[CACHE_ORIGIN], origin, -1);
    }
}

void CWireDrawing::DrawAxisLinksColored(Object* object)
{
    if (!object || !object->cache)
        return;
    CachePoint* origin = &object->cache->entries[CACHE_ORIGIN];
    // The state of the current colours is remembered, so SetLinkColors is called again only when a
    // link's combined state differs.
    int state = element_state(object->flags);
    SetLinkColors(object->flags);
    DrawPoint3D(origin);
    // A link takes the state of both its ends together.
    auto use = [&](unsigned flags) {
        // The object's flags ORed with the other end's flags give the link's state.
        int s = element_state(object->flags | flags);
        if (s != state) {
            state = s;
            SetLinkColors(unsigned(s) << 4);
        }
    };
    if (object->parent) {
        use(object->parent->flags);
        DrawLine3D(origin, &object->cache->entries[CACHE_PARENT_ORIGIN], -1);
    }
    for (Node* n = object->children.head; n && n->next; n = n->next) {
        Object* child = node_object(n);
        if (!child->cache)
            continue;
        use(child->flags);
        DrawLine3D(&child->cache->entries[CACHE_ORIGIN], origin, -1);
    }
}

void CWireDrawing::EraseAxisLinks(Object* object)
{
    SetRasterMode(RASTER_CLEAR);
    SetColor(0xdf, 0xdf);
    overlayValue = 0xdf;
    DrawAxisLinks(object);
    SetRasterMode(RASTER_COPY);
    SetColor(0xFF, 0xFF);
    overlayValue = 0;
}

void CWireDrawing::DrawAxes(Object* object)
{
    if (!object || !object->cache)
        return;
    // In editor kind 4, axes appear only for editedAxes, for objects the isActorObject callback
    // accepts, or for children of chosenParent when showMemberAxes is set.
    if (editorKind == 4 && object != editedAxes && !(isActorObject && isActorObject(object)) &&
        !(showMemberAxes && object->parent && object->parent == chosenParent))
        return;
    CachePoint* e = object->cache->entries;
    SetLinePattern(LINE_DOTTED);
    // The handles are drawn Z, X, Y with marker kinds 2, 0 and 1.
    DrawHandle(&e[CACHE_ORIGIN], &e[CACHE_AXIS_Z], &e[CACHE_LABEL_Z], 2);
    DrawHandle(&e[CACHE_ORIGIN], &e[CACHE_AXIS_X], &e[CACHE_LABEL_X], 0);
    DrawHandle(&e[CACHE_ORIGIN], &e[CACHE_AXIS_Y], &e[CACHE_LABEL_Y], 1);
    SetLinePattern(LINE_SOLID);
}

void CWireDrawing::DrawHandle(CachePoint* from, CachePoint* end, CachePoint* farPoint, int kind)
{
    DrawLine3D(from, end, -1);
    double s = ViewScale();
    double zoom = view && view->zoomRatio > 0 ? view->zoomRatio : 1.0;
    // The marker sits on the way toward the far point, a fixed number of
    // pixels past the handle end in the orthographic panes.
    for (int k = 0; k < 4; ++k) {
        CPaneCanvas* pane = DrawablePane(k, viewBits);
        if (!pane)
            continue;
        // The marker lands at end + t * (far - end). With s = 0.5 and zoom 2, t is 2 in the flat
        // panes and 1 in perspective.
        double t = k == PANE_PERSPECTIVE ? 1.0 / s / zoom : 1.0 / s;
        CachePoint marker{};
        Vector d;
        vsub(&d, &farPoint->world, &end->world);
        Vector w;
        vaddscaled(&w, &end->world, t, &d);
        cache_point_set(&marker, &w);
        PanePoint p;
        // A return value of 0 means the projection succeeded; otherwise no marker is drawn in that
        // pane.
        if (pane->ProjectPoint(&marker, &p) == 0)
            pane->DrawHandleMarker(p, kind, overlayValue);
    }
}

// --- Bounding boxes ----------------------------------------------------------------

namespace {

// Box corners: bit 2 x, bit 1 y, bit 0 z (set = the max side).
struct BoxEdge {
    int a;
    int b;
};
constexpr BoxEdge kBoxEdges[12] = {
    {0, 4}, {1, 5}, {2, 6}, {3, 7}, // along x
    {0, 2}, {1, 3}, {4, 6}, {5, 7}, // along y
    {0, 1}, {2, 3}, {4, 5}, {6, 7}, // along z
};

// Which faces of the box face the viewer: near[axis] is +1 for the max
// face, -1 for the min face, 0 when undecided.
int edge_solid(const int near[3], const BoxEdge& e)
{
    for (int axis = 0; axis < 3; ++axis) {
        int bit = 4 >> axis;
        // An edge not running along this axis lies on that axis's max face or min face, and it is
        // solid when that face is the near one. Edge {0, 4} runs along x and is solid if near[1]
        // or near[2] is -1.
        if ((e.a & bit) != (e.b & bit))
            continue; // the edge runs along this axis
        int side = (e.a & bit) ? 1 : -1;
        if (near[axis] == side)
            return 1;
    }
    return 0;
}

} // namespace

void CWireDrawing::DrawBoundingBox(Object* object)
{
    if (!object || !object->cache)
        return;
    // The deformed box is used only in editor kind 1, for a picked object, while the deform tool
    // callback reports active and a deform function exists.
    if (editorKind == 1 && (object->flags & OBJ_PICKED) && deformToolActive && deformToolActive() &&
        deformPoint) {
        DrawDeformedBox(object);
        return;
    }
    CachePoint* e = object->cache->entries;
    // near[kind][axis] per pane kind.
    int near[4][3] = {};
    bool anyDecided[4] = {};
    const Vector& origin = e[CACHE_ORIGIN].world;
    for (int axis = 0; axis < 3; ++axis) {
        const Vector& label = e[CACHE_LABEL_X + axis].world;
        // Front looks along +y, right along -x, top along -z.
        double dy = double(label.y) - origin.y;
        double dx = double(label.x) - origin.x;
        double dz = double(label.z) - origin.z;
        // For example, dy = -3 gives near = 1, the max y face. A zero difference leaves the axis
        // undecided.
        near[PANE_FRONT][axis] = dy < 0 ? 1 : dy > 0 ? -1 : 0;
        near[PANE_RIGHT][axis] = dx > 0 ? 1 : dx < 0 ? -1 : 0;
        near[PANE_TOP][axis] = dz > 0 ? 1 : dz < 0 ? -1 : 0;
    }
    if (view) {
        const Vector* axes[3] = {&object->frame.axes.X, &object->frame.axes.Y,
                                 &object->frame.axes.Z};
        const float lo[3] = {object->bbox_min.x, object->bbox_min.y, object->bbox_min.z};
        const float hi[3] = {object->bbox_max.x, object->bbox_max.y, object->bbox_max.z};
        Vector eye;
        vsub(&eye, &view->camera.origin, &object->frame.origin);
        for (int axis = 0; axis < 3; ++axis) {
            double len2 = vdot(axes[axis], axes[axis]);
            // A zero-length axis leaves that axis undecided in the perspective pane.
            if (!(len2 > 0))
                continue;
            // The eye position projected onto the axis in axis units. Past bbox_max the max face
            // is near, below bbox_min the min face is near, and inside the box the axis is
            // undecided.
            double at = vdot(&eye, axes[axis]) / len2;
            near[PANE_PERSPECTIVE][axis] = at > hi[axis] ? 1 : at < lo[axis] ? -1 : 0;
        }
    }
    for (int k = 0; k < 4; ++k)
        anyDecided[k] = near[k][0] || near[k][1] || near[k][2];
    for (const BoxEdge& edge : kBoxEdges) {
        int mask = 0;
        for (int k = 0; k < 4; ++k)
            if (!anyDecided[k] || edge_solid(near[k], edge))
                mask |= 1 << k;
        // Bit k of the mask is set for each pane k where this edge counts as solid.
        DrawLine3D(&e[CACHE_BOX + edge.a], &e[CACHE_BOX + edge.b], mask);
    }
}

void CWireDrawing::DrawDeformedBox(Object* object)
{
    if (!object || !object->cache || !deformPoint)
        return;
    CachePoint* e = object->cache->entries;
    // The deformed corners are local copies, so the object's cache is not changed.
    CachePoint corners[8];
    for (int i = 0; i < 8; ++i) {
        Vector w = e[CACHE_BOX + i].world;
        deformPoint(&w);
        cache_point_set(&corners[i], &w);
    }
    // The edges across the Z axis stay straight between deformed corners.
    for (int k = 0; k < 8; ++k)
        DrawLine3D(&corners[kBoxEdges[k].a], &corners[kBoxEdges[k].b], -1);
    // The edges along Z bend: 64 steps, every step point deformed.
    for (int k = 8; k < 12; ++k) {
        const Vector& a = e[CACHE_BOX + kBoxEdges[k].a].world;
        const Vector& b = e[CACHE_BOX + kBoxEdges[k].b].world;
        Vector d;
        vsub(&d, &b, &a);
        // The bent edge starts at the deformed corner, which the chain of short lines then
        // follows.
        CachePoint prev = corners[kBoxEdges[k].a];
        for (int step = 1; step <= 64; ++step) {
            Vector w;
            // Each step is 1/64 of the edge, so step 64 lands exactly on corner b before it is
            // deformed.
            vaddscaled(&w, &a, step * 0.015625, &d);
            deformPoint(&w);
            CachePoint next;
            cache_point_set(&next, &w);
            DrawLine3D(&prev, &next, -1);
            prev = next;
        }
    }
}

// --- Paths -------------------------------------------------------------------------

void CWireDrawing::DrawPathSegment(const Knot* knot, const Knot* next)
{
    if (!knot || !next)
        return;
    SegmentCubic cubic = knot_segment_cubic(knot, next);
    CachePoint a{}, b{};
    Vector w;
    segment_point(&w, &cubic, 0.0);
    cache_point_set(&a, &w);
    CachePoint* from = &a;
    CachePoint* to = &b;
    // There are 99 chords: points at t = 0.01 to 0.98, then a last chord from t = 0.98 straight to
    // the next knot's origin.
    for (int i = 1; i <= 99; ++i) {
        if (i < 99)
            segment_point(&w, &cubic, 0.01 * i);
        else
            w = next->frame.origin; // ends exactly at the next knot
        cache_point_set(to, &w);
        DrawLine3D(from, to, -1);
        // Swapping the two pointers reuses two cache points, with no copying.
        std::swap(from, to);
    }
}

void CWireDrawing::DrawObjectPath(Object* object)
{
    if (!object || !object->knots)
        return;
    int count = object->knot_count;
    for (int i = 0; i < count; ++i) {
        // A negative result means the knot has no following knot, as at an open path's end.
        int next = knot_next(&object->knots[i], count);
        if (next >= 0)
            DrawPathSegment(&object->knots[i], &object->knots[next]);
    }
}

bool CWireDrawing::KnotExists(int i) const
{
    // All four arrays must exist, so callers that pass this check can index records and both mark
    // arrays.
    return path && path->records && path->knot_marks && path->segment_marks && i >= 0 &&
           i < path->knot_count;
}

void CWireDrawing::UpdatePickedKnotCache()
{
    if (!path || !path->records || !path->picked_knots)
        return;
    for (int k = 0; k < path->picked_knot_count; ++k) {
        uint16_t i = path->picked_knots[k];
        if (i < path->knot_count)
            path_knot_handles(&path->records[i], &path->records[i].knot);
    }
}

void CWireDrawing::DrawKnotHandles(int i)
{
    // There is no index check here; both callers check the knot first.
    CachePoint* p = path->records[i].points;
    SetHandleColors(path->knot_marks[i]);
    SetLinePattern(LINE_DOTTED);
    DrawHandle(&p[KNOT_POINT], &p[KNOT_POINT_Z_HANDLE], &p[KNOT_POINT_Z_TIP], MARKER_SECOND_HANDLE);
    DrawHandle(&p[KNOT_POINT], &p[KNOT_POINT_X_HANDLE], &p[KNOT_POINT_X_TIP], MARKER_FIRST_HANDLE);
    SetLinePattern(LINE_SOLID);
}

void CWireDrawing::DrawKnot(int i)
{
    if (!KnotExists(i))
        return;
    int bits = paneMask & element_view_mask(path->knot_marks[i]);
    if (!bits)
        return;
    ViewBitsScope scope(viewBits, bits);
    // Handles are drawn only for knots that are not splines, and before the point, so the point
    // ends up over them.
    if (!knot_is_spline(&path->records[i].knot))
        DrawKnotHandles(i);
    SetPointColors(path->knot_marks[i]);
    DrawPoint3D(&path->records[i].points[KNOT_POINT]);
}

void CWireDrawing::DrawKnotSegment(int i)
{
    if (!KnotExists(i))
        return;
    const Knot& k = path->records[i].knot;
    int next = knot_next(&k, path->knot_count);
    if (next < 0)
        return;
    int bits = paneMask & element_view_mask(path->segment_marks[i]);
    if (!bits)
        return;
    ViewBitsScope scope(viewBits, bits);
    SetEdgeColors(path->segment_marks[i]);
    DrawPathSegment(&k, &path->records[next].knot);
}

void CWireDrawing::DrawPathKnot(int i)
{
    // The segment is drawn first, so the knot is drawn over it.
    DrawKnotSegment(i);
    DrawKnot(i);
}

void CWireDrawing::DrawPathKnots()
{
    // Plain knots first, then picked, highlighted and both, so that where
    // knots meet in a pane the ones the user works on end on top.
    for (int pass = 0; path && path->knot_marks && pass < 4; ++pass)
        for (int i = 0; i < path->knot_count; ++i)
            if (element_state(path->knot_marks[i]) == pass && !(picksLifted && (pass & 1)))
                DrawKnot(i);
}

void CWireDrawing::DrawEditedPath()
{
    for (int i = 0; path && i < path->knot_count; ++i)
        if (!(picksLifted && KnotExists(i) && (element_state(path->segment_marks[i]) & 1)))
            DrawKnotSegment(i);
    DrawPathKnots();
}

void CWireDrawing::ErasePathKnots()
{
    for (int i = 0; path && i < path->knot_count; ++i) {
        // Inside this loop KnotExists fails only when an array is missing, which holds for every
        // index, so the loop stops there.
        if (!KnotExists(i))
            break;
        int bits = paneMask & element_view_mask(path->knot_marks[i]);
        if (!bits)
            continue;
        ViewBitsScope scope(viewBits, bits);
        // Both handles are cleared whether or not the knot is a spline, unlike DrawKnot, which
        // draws them only for non-splines.
        SetRasterMode(RASTER_CLEAR);
        SetColor(0xd8, 0xd8);
        overlayValue = 0xd8;
        CachePoint* p = path->records[i].points;
        SetLinePattern(LINE_DOTTED);
        DrawHandle(&p[KNOT_POINT], &p[KNOT_POINT_Z_HANDLE], &p[KNOT_POINT_Z_TIP],
                   MARKER_SECOND_HANDLE);
        DrawHandle(&p[KNOT_POINT], &p[KNOT_POINT_X_HANDLE], &p[KNOT_POINT_X_TIP],
                   MARKER_FIRST_HANDLE);
        SetLinePattern(LINE_SOLID);
        DrawPoint3D(&p[KNOT_POINT]);
    }
    SetRasterMode(RASTER_COPY);
    SetColor(0xFF, 0xFF);
    overlayValue = 0;
}

void CWireDrawing::DrawPickedKnots()
{
    if (!path)
        return;
    // Picked segments are drawn before picked knots, so the knots end up on top.
    for (int k = 0; path->picked_segments && k < path->picked_segment_count; ++k)
        DrawKnotSegment(path->picked_segments[k]);
    for (int k = 0; path->picked_knots && k < path->picked_knot_count; ++k)
        DrawKnot(path->picked_knots[k]);
}
