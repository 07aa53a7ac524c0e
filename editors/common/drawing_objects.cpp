// Whole objects: the dispatch by flags and type, the redraw of the scene in
// four state passes, the drag overlay and the perspective preview.
#include "editors/common/drawing.h"

#include "geometry/path/knot.h"

#include <algorithm>
#include <vector>

namespace {

bool is_glyph_object(const Object* object)
{
    return (object->type & TYPE_GLYPH_MASK) != 0;
}

// The lamp glyph code of an ordinary object's lamp word.
uint16_t lamp_glyph_code(uint16_t lamp)
{
    uint16_t code = (lamp & 1) ? 0x0100 : 0x0500;
    if (lamp & 4)
        code += 0x0100;
    else if (lamp & 8)
        code += 0x0200;
    return code;
}

void mark_cache_stale(Object* object, bool points)
{
    if (!object->cache)
        return;
    for (CachePoint& e : object->cache->entries)
        cache_point_set_stale(&e);
    if (points && object->cache->points)
        for (uint32_t i = 0; i < object->cache->point_slots; ++i)
            cache_point_set_stale(&object->cache->points[i]);
}

} // namespace

// Follows parent links up to the root; an object without a parent is returned as it is, and null
// stays null.
Object* CWireDrawing::TopAncestor(Object* object) const
{
    while (object && object->parent)
        object = object->parent;
    return object;
}

// Draws in set mode on the overlay plane alone, with overlayValue matching, so that clearing that
// plane later (ClearPickedOverlay, ClearGroupOverlay) takes the outline away without touching the
// scene's other planes.
void CWireDrawing::DrawOverlayBody(Object* object)
{
    SetRasterMode(RASTER_SET);
    SetColor(PLANE_OVERLAY, PLANE_OVERLAY);
    overlayValue = PLANE_OVERLAY;
    if (!is_glyph_object(object)) {
        DrawBoundingBox(object);
        DrawAxes(object);
        // A lamp glyph on an ordinary object shows only in editor kind 4 with light lines on
        // (stage flag 2) and lamp bit 1 or 2 set.
        if (editorKind == 4 && (stageDisplayFlags & 2) && (object->lamp & 3))
            DrawLampGlyph(object, lamp_glyph_code(object->lamp));
    } else {
        DrawGlyph(object);
    }
    DrawAxisLinks(object);
    SetRasterMode(RASTER_COPY);
}

// Picks one body in order: a box (fixed box, or box display without flag 0x0100), then a glyph,
// then, only when full, a path, a sphere's circle or the edges. Lamp glyph, axes, links and points
// come after that.
void CWireDrawing::DrawObjectBody(Object* object, int full)
{
    SetRasterMode(RASTER_COPY);
    uint16_t flags = object->flags;
    bool glyph = is_glyph_object(object);
    if ((flags & OBJ_FIXED_BOX) || ((flags & OBJ_BOX_DISPLAY) && !(flags & 0x0100))) {
        SetEdgeColors(flags);
        DrawBoundingBox(object);
    } else if (glyph) {
        SetGlyphColors(flags);
        DrawGlyph(object);
    } else if (full) {
        if (object->type & TYPE_PATH) {
            SetEdgeColors(flags);
            // The current object in path-edit pick mode is drawn from the path being edited rather
            // than from its own stored path, so unapplied knot changes show.
            if (object == currentObject && pickMode == PICK_MODE_EDIT_PATH && path)
                DrawEditedPath();
            else
                DrawObjectPath(object);
        } else if (object_shape(object) == SHAPE_SPHERE) {
            SetEdgeColors(flags);
            // A sphere's body is the view-facing circle of radius size.x drawn in each open pane,
            // not its edges.
            DrawCircle(object, object->size.x);
        } else if (object_shape(object) != SHAPE_GROUND) {
            // Ground objects draw no body here. The quick-edge request is honoured only while flag
            // 0x0100 is clear.
            DrawObjectEdges(object, (flags & OBJ_QUICK_EDGES) && !(flags & 0x0100));
        }
    }
    if (editorKind == 4 && (stageDisplayFlags & 2) && !glyph && (object->lamp & 3)) {
        SetGlyphColors(flags);
        DrawLampGlyph(object, lamp_glyph_code(object->lamp));
    }
    if (!glyph) {
        SetGlyphColors(flags);
        DrawAxes(object);
        DrawAxisLinksColored(object);
        // Points are drawn only for a full draw with flag 0x0100, the same bit that turns off box
        // display and quick edges.
        if (full && (flags & 0x0100))
            DrawObjectPoints(object);
    }
}

// Always returns 1. It skips objects without a cache and, in pick modes 2 and up, every object
// that is not picked. It draws only in panes that are both open (paneMask) and allowed by the
// object's view flags. It then resets the pen (all planes, solid, overlayValue 0) so the next
// object starts from a known state.
int CWireDrawing::DrawObject(Object* object, int full)
{
    if (!object || !object->cache)
        return 1;
    if (pickMode >= 2 && !(object->flags & OBJ_PICKED))
        return 1;
    int saved = viewBits;
    viewBits = paneMask & element_view_mask(object->flags);
    if (viewBits) {
        if (object->flags & OBJ_DRAG_OVERLAY)
            DrawOverlayBody(object);
        else
            DrawObjectBody(object, full);
    }
    viewBits = saved;
    SetColor(0xFF, 0xFF);
    SetLinePattern(LINE_SOLID);
    overlayValue = 0;
    return 1;
}

// Bits 0x30 of each member's flags are swapped for those of stateBits for its draw and put back
// after. Example: stateBits 0x30 draws the whole tree picked and highlighted while the stored
// flags stay unchanged.
void CWireDrawing::DrawObjectTree(Object* object, unsigned stateBits)
{
    if (!object)
        return;
    // The tree shows in the state given, whatever its members' own states.
    for (Object* o = object; o; o = next_in_subtree(o, object)) {
        uint16_t own = o->flags;
        o->flags = uint16_t((own & ~0x30u) | (stateBits & 0x30u));
        DrawObject(o, 1);
        o->flags = own;
    }
}

void CWireDrawing::DrawObjectList(List* list, unsigned stateBits)
{
    if (!list)
        return;
    // The walk stops at a node whose next is null, so that last node is never handed to
    // node_object.
    for (Node* n = list->head; n && n->next; n = n->next)
        DrawObjectTree(node_object(n), stateBits);
}

// An object is drawn when it has any bit of mask.
void CWireDrawing::DrawObjectsWithFlags(unsigned mask)
{
    if (!objects)
        return;
    for (Object* o = first_object(objects); o; o = next_object(o, objects))
        if (o->flags & mask)
            DrawObject(o, 1);
}

// Draws the same lines as the overlay body in clear mode with value 0xdf, removing those bits
// where the box, axes or glyph fall, then restores copy mode, all planes and the caller's
// viewBits.
void CWireDrawing::EraseObjectGlyph(Object* object)
{
    if (!object || !object->cache)
        return;
    int saved = viewBits;
    viewBits = paneMask & element_view_mask(object->flags);
    SetRasterMode(RASTER_CLEAR);
    SetColor(0xdf, 0xdf);
    overlayValue = 0xdf;
    if (is_glyph_object(object)) {
        DrawGlyph(object);
    } else {
        DrawBoundingBox(object);
        DrawAxes(object);
    }
    DrawAxisLinks(object);
    SetRasterMode(RASTER_COPY);
    SetColor(0xFF, 0xFF);
    overlayValue = 0;
    viewBits = saved;
}

void CWireDrawing::EraseGlyphsWithFlags(unsigned mask)
{
    if (!objects)
        return;
    for (Object* o = first_object(objects); o; o = next_object(o, objects))
        if (o->flags & mask)
            EraseObjectGlyph(o);
}

// Counts each redraw and runs the optional before/after hooks around DrawScene.
void CWireDrawing::RedrawScene(int withGrid, int restart)
{
    ++sceneRedraws;
    if (beforeScene)
        beforeScene();
    DrawScene(withGrid, restart);
    if (afterScene)
        afterScene();
}

void CWireDrawing::DrawScene(int withGrid, int restart)
{
    // The restart hook runs unless perspective mode is on and no restart was asked for. pickMode
    // is saved around it because the hook reloads state that would otherwise replace it.
    if (restartSolidView && !(perspMode && !restart)) {
        // The restart reads the editor's state into this drawing afresh; the
        // pick mode this redraw was given (the Spline editor's knot modes
        // draw as Pick Knots) stays.
        const int mode = pickMode;
        restartSolidView(restart != 0);
        pickMode = mode;
    }
    // With the grid, every plane is cleared. Without it, the write mask 0xdf leaves bit 0x20 of
    // each pixel as it was.
    ClearViews(paneMask, withGrid ? 0xFF : 0xdf);
    if (withGrid && gridOn && !(editorKind == 4 && stageGridSuppressed))
        DrawGrid();
    // With no object list, the panes end cleared, with the grid alone.
    if (!objects)
        return;
    // Plain objects first, then picked, highlighted and both, so that the
    // objects the user works on end on top.
    for (unsigned pass = 0; pass < 4; ++pass)
        for (Object* o = first_object(objects); o; o = next_object(o, objects))
            if ((o->flags & 0x30u) == 16 * pass)
                DrawObject(o, 1);
}

// Does nothing without a picked list, not even the plain objects.
void CWireDrawing::RedrawAllObjects()
{
    if (!pickedObjects)
        return;
    // The objects neither picked nor highlighted first, as the scene draws
    // them: where the caller erased the picked objects' lines it erased
    // theirs too, and the picked objects are drawn over them.
    if (objects)
        for (Object* o = first_object(objects); o; o = next_object(o, objects))
            if (!(o->flags & 0x30u))
                DrawObject(o, 1);
    if (!objects)
        return;
    // The picked objects follow in the scene's order, not in the order they
    // were picked: where two cross, the one a redraw draws last stays on
    // top (a path picked before the sphere it runs through would otherwise
    // cover the sphere's axis marks with its wire, or the other way round).
    std::vector<Object*> picked;
    for (Node* n = pickedObjects->head; n && n->next; n = n->next)
        picked.push_back(pick_node_object(n));
    // Sorted by pointer only so that isPicked can binary-search. The drawing order comes from the
    // scene walk below, not from this vector.
    std::sort(picked.begin(), picked.end());
    const auto isPicked = [&picked](const Object* o) {
        return std::binary_search(picked.begin(), picked.end(), o);
    };
    // The picked object an object is drawn for: itself, or in Groups the
    // nearest picked object above it, in whose state its whole tree shows.
    const auto drawnFor = [this, &isPicked](Object* o) -> Object* {
        // In pick mode 0 the search climbs the parents. In other modes only the object itself
        // counts, so children of picked objects are skipped.
        for (Object* a = o; a; a = pickMode == 0 ? a->parent : nullptr)
            if (isPicked(a))
                return a;
        return nullptr;
    };
    bool rootDrawn = false;
    // Pass 0 draws objects whose picked root is not highlighted, and pass 1 those whose root is. A
    // highlighted root's tree therefore lands over all other picked trees.
    for (int pass = 0; pass < 2; ++pass) {
        // Between the picked objects and the picked highlighted ones come
        // the highlighted objects that are not picked (a new object, the
        // highlight cursor's), as the scene draws them: drawn again over
        // them, the picked objects would hide their lines where they cross.
        if (pass == 1)
            for (Object* o = first_object(objects); o; o = next_object(o, objects))
                if ((o->flags & 0x30u) == OBJ_HIGHLIGHTED)
                    DrawObject(o, 1);
        for (Object* o = first_object(objects); o; o = next_object(o, objects)) {
            Object* root = drawnFor(o);
            if (!root || ((root->flags & OBJ_HIGHLIGHTED) != 0) != (pass == 1))
                continue;
            // In pick mode 0 each member takes its root's state bits for the draw, the same swap
            // as DrawObjectTree, then gets its own flags back.
            if (pickMode == 0) {
                const uint16_t own = o->flags;
                o->flags = uint16_t((own & ~0x30u) | (root->flags & 0x30u));
                DrawObject(o, 1);
                o->flags = own;
                rootDrawn = rootDrawn || o == pendingTreeRoot;
            } else {
                DrawObject(o, 1);
            }
        }
    }
    // When pendingTreeRoot was among the drawn objects, its tree is drawn once more, picked and
    // highlighted, so it ends on top of everything.
    if (rootDrawn)
        DrawObjectTree(pendingTreeRoot, 0x30);
}

// Draws axes for the current object and its direct children only (grandchildren are not visited),
// each in its own state's colours, then the current object's links.
void CWireDrawing::DrawCurrentObjectGroup()
{
    Object* object = currentObject;
    if (!object || !object->cache)
        return;
    int saved = viewBits;
    viewBits = paneMask & element_view_mask(object->flags);
    SetGlyphColors(object->flags);
    DrawAxes(object);
    for (Node* n = object->children.head; n && n->next; n = n->next) {
        Object* child = node_object(n);
        SetGlyphColors(child->flags);
        DrawAxes(child);
    }
    DrawAxisLinksColored(object);
    viewBits = saved;
    SetColor(0xFF, 0xFF);
    overlayValue = 0;
}

// --- Drag overlay ----------------------------------------------------------------

void CWireDrawing::DrawObjectOverlay(Object* object)
{
    if (!object)
        return;
    // The flag routes DrawObject to DrawOverlayBody and stays set until ClearOverlayFlag. Full is
    // 0, so paths and edges are not drawn, only the overlay outline.
    object->flags |= OBJ_DRAG_OVERLAY;
    DrawObject(object, 0);
    // Children are visited only in pick mode 0; ClearPickedOverlay clears them under the same
    // condition.
    if (pickMode == 0)
        for (Node* n = object->children.head; n && n->next; n = n->next)
            DrawObjectOverlay(node_object(n));
}

void CWireDrawing::DrawPickedOverlay()
{
    if (!pickedObjects)
        return;
    for (Node* n = pickedObjects->head; n && n->next; n = n->next)
        DrawObjectOverlay(pick_node_object(n));
}

void CWireDrawing::DrawGroupOverlay()
{
    // An empty list, or one whose head has no successor, draws nothing. Otherwise the whole tree
    // of the first picked object's top ancestor is outlined.
    if (!pickedObjects || !pickedObjects->head || !pickedObjects->head->next)
        return;
    Object* top = TopAncestor(pick_node_object(pickedObjects->head));
    for (Object* o = top; o; o = next_in_subtree(o, top)) {
        o->flags |= OBJ_DRAG_OVERLAY;
        DrawObject(o, 0);
    }
}

void CWireDrawing::ClearOverlayFlag(Object* object, bool recurse)
{
    object->flags &= uint16_t(~OBJ_DRAG_OVERLAY);
    if (recurse)
        for (Node* n = object->children.head; n && n->next; n = n->next)
            ClearOverlayFlag(node_object(n), true);
}

void CWireDrawing::ClearPickedOverlay()
{
    // The overlay plane is cleared over the recorded rectangles even when there is no picked list.
    CommitOverlayRects();
    if (!pickedObjects)
        return;
    for (Node* n = pickedObjects->head; n && n->next; n = n->next)
        ClearOverlayFlag(pick_node_object(n), pickMode == 0);
}

void CWireDrawing::ClearGroupOverlay()
{
    CommitOverlayRects();
    if (!pickedObjects || !pickedObjects->head || !pickedObjects->head->next)
        return;
    ClearOverlayFlag(TopAncestor(pick_node_object(pickedObjects->head)), true);
}

void CWireDrawing::DrawPickedKnotsOverlay()
{
    if (!path || !path->records)
        return;
    int saved = viewBits;
    viewBits = paneMask;
    SetRasterMode(RASTER_SET);
    SetColor(PLANE_OVERLAY, PLANE_OVERLAY);
    overlayValue = PLANE_OVERLAY;
    for (int k = 0; path->picked_segments && k < path->picked_segment_count; ++k) {
        int s = path->picked_segments[k];
        if (s >= path->knot_count)
            continue;
        // A negative knot_next means the segment has no following knot, and then nothing is drawn
        // for it. Segments are drawn before the dotted pattern is set, so they stay solid.
        int next = knot_next(&path->records[s].knot, path->knot_count);
        if (next >= 0)
            DrawPathSegment(&path->records[s].knot, &path->records[next].knot);
    }
    SetLinePattern(LINE_DOTTED);
    for (int k = 0; path->picked_knots && k < path->picked_knot_count; ++k) {
        int i = path->picked_knots[k];
        if (i >= path->knot_count)
            continue;
        CachePoint* p = path->records[i].points;
        // Z handle first, X handle second, then the knot's point marker last, so the point sits
        // over both handles.
        DrawHandle(&p[KNOT_POINT], &p[KNOT_POINT_Z_HANDLE], &p[KNOT_POINT_Z_TIP],
                   MARKER_SECOND_HANDLE);
        DrawHandle(&p[KNOT_POINT], &p[KNOT_POINT_X_HANDLE], &p[KNOT_POINT_X_TIP],
                   MARKER_FIRST_HANDLE);
        DrawPoint3D(&p[KNOT_POINT]);
    }
    SetLinePattern(LINE_SOLID);
    SetRasterMode(RASTER_COPY);
    SetColor(0xFF, 0xFF);
    overlayValue = 0;
    viewBits = saved;
}

void CWireDrawing::ClearKnotsOverlay()
{
    CommitOverlayRects();
}

// --- Perspective preview ------------------------------------------------------------

void CWireDrawing::DrawPerspPreview()
{
    // Runs only in layouts that have a perspective pane. Perspective mode 3 draws with 0xFF, mode
    // 4 with 0xd8, and every other mode with 0x01.
    if (layout != PANE_PERSPECTIVE && layout != LAYOUT_QUAD_PANES)
        return;
    if (!objects)
        return;
    uint8_t value = perspMode == 3 ? 0xFF : perspMode == 4 ? 0xd8 : 0x01;
    int savedSolid = solidViewOn;
    int saved = viewBits;
    // Clearing solidViewOn and setting previewing_ lets DrawablePane hand out the perspective pane
    // it otherwise withholds. Both are put back at the end.
    solidViewOn = 0;
    previewing_ = true;
    SetRasterMode(RASTER_SET);
    for (Object* o = first_object(objects); o; o = next_object(o, objects)) {
        // Only pane bit 0 is kept. Glyph objects are skipped.
        viewBits = paneMask & element_view_mask(o->flags) & 1;
        if (!viewBits || is_glyph_object(o))
            continue;
        SetColor(value, value);
        overlayValue = value;
        // Quick-edge and ground objects mark their point slots stale too and draw their marked
        // edges. Any other object marks only its fixed entries and draws its box.
        if ((o->flags & OBJ_QUICK_EDGES) || object_shape(o) == SHAPE_GROUND) {
            mark_cache_stale(o, true);
            DrawQuickEdges(o);
        } else {
            mark_cache_stale(o, false);
            DrawPerspBox(o);
        }
    }
    SetRasterMode(RASTER_COPY);
    SetColor(0xFF, 0xFF);
    overlayValue = 0;
    viewBits = saved;
    solidViewOn = savedSolid;
    previewing_ = false;
}

void CWireDrawing::DrawPerspBox(Object* object)
{
    int saved = viewBits;
    viewBits &= 1;
    DrawBoundingBox(object);
    viewBits = saved;
}

void CWireDrawing::DrawQuickEdges(Object* object)
{
    if (!object)
        return;
    // Without edge marks every edge is drawn. With them, only edges whose mark has bit 0x40.
    for (int i = 0; i < object->edge_count; ++i)
        if (!object->edge_marks || (object->edge_marks[i] & 0x40))
            DrawObjectEdge(object, i);
}
