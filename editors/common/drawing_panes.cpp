// The drawing state, the operations over whole panes and the 3D primitives.
#include "editors/common/drawing.h"

CWireDrawing::CWireDrawing() = default;

// Kinds 0 to 3 map to buffer slots. In the quad layout the slot is the kind itself; in a
// single-pane layout only the kind equal to the layout maps, to slot 4. Example: single layout
// PANE_TOP gives slot 4 for PANE_TOP and -1 for the rest.
int pane_index_in_layout(int layout, int kind)
{
    if (kind < 0 || kind > 3)
        return -1;
    if (layout == LAYOUT_QUAD_PANES)
        return kind;
    return layout == kind ? 4 : -1;
}

int CWireDrawing::PaneIndexOfKind(int kind) const
{
    return pane_index_in_layout(layout, kind);
}

namespace {

bool pane_ready(CPaneCanvas* pane)
{
    return pane && pane->buffer.HasBits();
}

// The canvas of a pane kind in the current layout when it has a buffer.
CPaneCanvas* ready_pane(const CWireDrawing& d, int kind)
{
    int index = d.PaneIndexOfKind(kind);
    if (index < 0)
        return nullptr;
    CPaneCanvas* pane = d.panes->Pane(index);
    return pane_ready(pane) ? pane : nullptr;
}

// Calls f on each of the five pane buffers that exist.
template <class F> void each_buffer(WirePanes* panes, F f)
{
    // Visits slots 0 to 4 and skips the ones without a canvas.
    if (!panes)
        return;
    for (int i = 0; i < 5; ++i)
        if (CPaneCanvas* pane = panes->Pane(i))
            f(pane->buffer);
}

Rect whole_pane(const CPaneCanvas* pane)
{
    return Rect{0, 0, pane->buffer.Width(), pane->buffer.Height()};
}

// Calls f(pane, r) for each pane-wide canvas whose recorded rectangle has a
// part r inside the pane; with forget, the rectangle is emptied after.
template <class F>
void each_recorded(const CWireDrawing& d, Rect CPaneCanvas::*recorded, bool forget, F f)
{
    for (int kind = 0; kind < 4; ++kind) {
        CPaneCanvas* pane = d.WidePane(kind);
        if (!pane)
            continue;
        // The recorded rectangle is clipped to the pane's bounds. With forget, it is emptied even
        // when nothing of it was inside.
        Rect r = rect_intersect(pane->*recorded, whole_pane(pane));
        if (!rect_is_empty(r))
            f(pane, r);
        if (forget)
            pane->*recorded = Rect{};
    }
}

// Back to the state every operation leaves: all planes, copy mode.
void restore_copy(CWireDrawing& d)
{
    d.SetColor(0xFF, 0xFF);
    d.SetRasterMode(RASTER_COPY);
}

// Clears one plane over each pane's recorded rectangle and forgets it.
void clear_plane_over(CWireDrawing& d, uint8_t plane, Rect CPaneCanvas::*recorded)
{
    d.SetRasterMode(RASTER_CLEAR);
    d.SetColor(plane, plane);
    each_recorded(d, recorded, true, [](CPaneCanvas* pane, Rect r) { pane->buffer.FillRect(r); });
    restore_copy(d);
}

} // namespace

// Checks the caller's bits (usually viewBits) rather than paneMask, so a draw can be narrowed to
// fewer panes.
CPaneCanvas* CWireDrawing::DrawablePane(int kind, int bits) const
{
    if (!panes || !(bits & (1 << kind)))
        return nullptr;
    // A perspective pane that shows a solid view is the solid view's, except
    // for the preview drawn over it during transforms.
    if (kind == PANE_PERSPECTIVE && (solidViewOn || perspMode) && !previewing_)
        return nullptr;
    return ready_pane(*this, kind);
}

// Unlike DrawablePane, previewing_ makes no difference here: while perspective or solid view is
// on, pane-wide clears and grids never touch the perspective pane.
CPaneCanvas* CWireDrawing::WidePane(int kind) const
{
    if (!panes || !(paneMask & (1 << kind)))
        return nullptr;
    if (kind == PANE_PERSPECTIVE && (perspMode || solidViewOn))
        return nullptr;
    return ready_pane(*this, kind);
}

double CWireDrawing::ViewScale() const
{
    // Returns 1 when there is no view or its scale is not positive, so DrawGlyph's 16 / s and the
    // grid check never divide by zero.
    return view && view->viewScale > 0 ? view->viewScale : 1.0;
}

// --- Drawing state -------------------------------------------------------------

void CWireDrawing::SetDrawScheme(int row)
{
    // Rows that are not a non-negative multiple of 4 within range are ignored entirely. Example:
    // row 8 selects the third scheme.
    if (!draw_scheme_row(row))
        return;
    drawScheme = row;
    if (colors)
        apply_draw_scheme(colors, row);
    if (mapColors)
        mapColors();
    if (!panes)
        return;
    // Quad layout invalidates slots 0 to 3; a single pane lives in slot 4.
    if (layout == LAYOUT_QUAD_PANES) {
        for (int i = 0; i < 4; ++i)
            panes->InvalidatePane(i);
    } else {
        panes->InvalidatePane(4);
    }
}

void CWireDrawing::SelectSet(WireColorSet set, unsigned flags)
{
    WireColor c = wire_color(set, drawScheme, element_state(flags));
    SetColor(c.color, c.mask);
    // The value marker-drawing calls receive is the colour limited to the bits the mask lets
    // through.
    overlayValue = uint8_t(c.color & c.mask);
}

// Every pane buffer shares one drawing state when the panes were made for
// this editor; buffers that keep their own get the same values.
void CWireDrawing::SetColor(uint8_t color, uint8_t mask)
{
    each_buffer(panes, [&](CDisplayBuffer& buffer) {
        buffer.SetColor(color);
        buffer.SetWriteMask(mask);
    });
}

void CWireDrawing::SetRasterMode(uint8_t mode)
{
    each_buffer(panes, [&](CDisplayBuffer& buffer) { buffer.SetRasterMode(mode); });
}

void CWireDrawing::SetLinePattern(uint16_t pattern)
{
    each_buffer(panes, [&](CDisplayBuffer& buffer) { buffer.SetLinePattern(pattern); });
}

// --- Pane-wide operations --------------------------------------------------------

void CWireDrawing::ClearViews(int paneBits, uint8_t bits)
{
    SetRasterMode(RASTER_CLEAR);
    // In clear mode the colour is all planes and bits acts as the write mask, so only those planes
    // are cleared.
    SetColor(0xFF, bits);
    for (int kind = 0; kind < 4; ++kind) {
        if (!(paneBits & (1 << kind)))
            continue;
        if (CPaneCanvas* pane = WidePane(kind))
            pane->buffer.FillRect(whole_pane(pane));
    }
    restore_copy(*this);
}

void CWireDrawing::CommitOverlayRects()
{
    clear_plane_over(*this, PLANE_OVERLAY, &CPaneCanvas::overlayRect);
}

void CWireDrawing::KeepOverlayPlane()
{
    for (int kind = 0; kind < 4; ++kind)
        if (CPaneCanvas* pane = WidePane(kind))
            pane->buffer.KeepBits(PLANE_OVERLAY);
}

void CWireDrawing::ForgetOverlayPlane()
{
    each_buffer(panes, [](CDisplayBuffer& buffer) { buffer.ForgetKeptBits(); });
}

void CWireDrawing::RestoreOverlayRects()
{
    each_recorded(*this, &CPaneCanvas::overlayRect, true, [](CPaneCanvas* pane, Rect r) {
        pane->buffer.RestoreKeptBits(PLANE_OVERLAY, &r);
    });
}

void CWireDrawing::EraseDirtyRects()
{
    each_recorded(*this, &CPaneCanvas::overlayRect, true, [](CPaneCanvas* pane, Rect r) {
        pane->buffer.ClearBitsWhere(0xdf, PLANE_OVERLAY, &r);
    });
}

void CWireDrawing::EraseDirtyAndDraggedEdges()
{
    EraseDirtyRects();
    Object* object = currentObject;
    // Only pick mode 9 with edge marks erases dragged edges: each edge marked STATE_PICKED is
    // drawn again in clear mode with 0xdf.
    if (pickMode != 9 || !object || !object->edge_marks)
        return;
    SetRasterMode(RASTER_CLEAR);
    SetColor(0xdf, 0xdf);
    overlayValue = 0xdf;
    for (int i = 0; i < object->edge_count; ++i)
        if (object->edge_marks[i] & STATE_PICKED)
            DrawObjectEdge(object, i);
    restore_copy(*this);
    overlayValue = 0;
}

void CWireDrawing::FlushWireViews()
{
    clear_plane_over(*this, PLANE_HIGHLIGHT, &CPaneCanvas::highlightRect);
}

void CWireDrawing::PromoteHighlights()
{
    // The highlight rectangles are kept, not forgotten. Where the pane's accountMask includes the
    // overlay, they join overlayRect, so a later CommitOverlayRects clears what was set here.
    each_recorded(*this, &CPaneCanvas::highlightRect, false, [](CPaneCanvas* pane, Rect r) {
        pane->buffer.SetBitsWhere(PLANE_OVERLAY, PLANE_HIGHLIGHT, &r);
        if (pane->accountMask & PLANE_OVERLAY)
            pane->overlayRect = rect_union(pane->overlayRect, r);
    });
}

void CWireDrawing::MarkDrawnPixelsAsGrid()
{
    for (int kind = 0; kind < 4; ++kind)
        if (CPaneCanvas* pane = WidePane(kind))
            pane->buffer.SetBitsWhere(PLANE_GRID, 0x1f, nullptr);
}

void CWireDrawing::DrawGrid()
{
    // Skipped in the single perspective layout, and when a grid step would be under two pixels on
    // screen. Written as !(x >= 2), it also skips a NaN size.
    if (layout == PANE_PERSPECTIVE || !(gridSize * ViewScale() >= 2.0))
        return;
    SetColor(PLANE_GRID, PLANE_GRID);
    SetRasterMode(RASTER_SET);
    overlayValue = 0;
    for (int kind = PANE_FRONT; kind <= PANE_TOP; ++kind)
        if (CPaneCanvas* pane = WidePane(kind))
            pane->DrawGrid(gridSize);
    restore_copy(*this);
}

void CWireDrawing::ClearPerspView()
{
    // Unlike ClearViews, this clears the perspective pane even while solid view or perspective
    // mode is on, as long as pane bit 0 is open.
    if (!panes || (layout != PANE_PERSPECTIVE && layout != LAYOUT_QUAD_PANES) || !(paneMask & 1))
        return;
    CPaneCanvas* pane = panes->Pane(PaneIndexOfKind(PANE_PERSPECTIVE));
    if (!pane_ready(pane))
        return;
    SetRasterMode(RASTER_CLEAR);
    SetColor(0xFF, 0xFF);
    pane->buffer.FillRect(whole_pane(pane));
    SetRasterMode(RASTER_COPY);
}

// --- Primitives -----------------------------------------------------------------

void CWireDrawing::DrawPoint3D(CachePoint* point)
{
    for (int kind = 0; kind < 4; ++kind) {
        CPaneCanvas* pane = DrawablePane(kind, viewBits);
        PanePoint p;
        if (pane && pane->ProjectPoint(point, &p) == 0)
            pane->DrawPointMarker(p, overlayValue);
    }
}

void CWireDrawing::DrawMarker3D(CachePoint* point, int kind)
{
    for (int k = 0; k < 4; ++k) {
        CPaneCanvas* pane = DrawablePane(k, viewBits);
        PanePoint p;
        if (pane && pane->ProjectPoint(point, &p) == 0)
            pane->DrawHandleMarker(p, kind, overlayValue);
    }
}

void CWireDrawing::DrawLine3D(CachePoint* from, CachePoint* to, int solidMask)
{
    for (int kind = 0; kind < 4; ++kind) {
        CPaneCanvas* pane = DrawablePane(kind, viewBits);
        if (!pane)
            continue;
        // A mask of -1 keeps the current pattern. Otherwise each pane listed in the mask gets
        // solid lines and the rest dashed; glyph lines pass 0 and come out dashed everywhere.
        if (solidMask != -1)
            pane->buffer.SetLinePattern((solidMask & (1 << kind)) ? LINE_SOLID : LINE_DASHED);
        PanePoint a, b;
        if (pane->ClipLine(from, to, &a, &b) == 0)
            pane->DrawLine(a, b, overlayValue);
    }
    // The pattern goes back to solid on every buffer after a masked line, so later lines do not
    // inherit the dashes.
    if (solidMask != -1)
        SetLinePattern(LINE_SOLID);
}
