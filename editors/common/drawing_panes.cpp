// The drawing state, the operations over whole panes and the 3D primitives.
#include "editors/common/drawing.h"

CWireDrawing::CWireDrawing() = default;

int CWireDrawing::PaneIndexOfKind(int kind) const
{
    if (kind < 0 || kind > 3)
        return -1;
    if (layout == LAYOUT_QUAD_PANES)
        return kind;
    return layout == kind ? 4 : -1;
}

namespace {

bool pane_ready(CPaneCanvas* pane)
{
    return pane && pane->buffer.HasBits();
}

} // namespace

CPaneCanvas* CWireDrawing::DrawablePane(int kind, int bits) const
{
    if (!panes || !(bits & (1 << kind)))
        return nullptr;
    // A perspective pane that shows a solid view is the solid view's, except
    // for the preview drawn over it during transforms.
    if (kind == PANE_PERSPECTIVE && (solidViewOn || perspMode) && !previewing_)
        return nullptr;
    int index = PaneIndexOfKind(kind);
    if (index < 0)
        return nullptr;
    CPaneCanvas* pane = panes->Pane(index);
    return pane_ready(pane) ? pane : nullptr;
}

CPaneCanvas* CWireDrawing::WidePane(int kind) const
{
    if (!panes || !(paneMask & (1 << kind)))
        return nullptr;
    if (kind == PANE_PERSPECTIVE && (perspMode || solidViewOn))
        return nullptr;
    int index = PaneIndexOfKind(kind);
    if (index < 0)
        return nullptr;
    CPaneCanvas* pane = panes->Pane(index);
    return pane_ready(pane) ? pane : nullptr;
}

double CWireDrawing::ViewScale() const
{
    return view && view->viewScale > 0 ? view->viewScale : 1.0;
}

// --- Drawing state -------------------------------------------------------------

void CWireDrawing::SetDrawScheme(int row)
{
    if (!draw_scheme_row(row))
        return;
    drawScheme = row;
    if (colors)
        apply_draw_scheme(colors, row);
    if (mapColors)
        mapColors();
    if (!panes)
        return;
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
    overlayValue = uint8_t(c.color & c.mask);
}

// Every pane buffer shares one drawing state when the panes were made for
// this editor; buffers that keep their own get the same values.
void CWireDrawing::SetColor(uint8_t color, uint8_t mask)
{
    if (!panes)
        return;
    for (int i = 0; i < 5; ++i) {
        if (CPaneCanvas* pane = panes->Pane(i)) {
            pane->buffer.SetColor(color);
            pane->buffer.SetWriteMask(mask);
        }
    }
}

void CWireDrawing::SetRasterMode(uint8_t mode)
{
    if (!panes)
        return;
    for (int i = 0; i < 5; ++i)
        if (CPaneCanvas* pane = panes->Pane(i))
            pane->buffer.SetRasterMode(mode);
}

void CWireDrawing::SetLinePattern(uint16_t pattern)
{
    if (!panes)
        return;
    for (int i = 0; i < 5; ++i)
        if (CPaneCanvas* pane = panes->Pane(i))
            pane->buffer.SetLinePattern(pattern);
}

// --- Pane-wide operations --------------------------------------------------------

void CWireDrawing::ClearViews(int paneBits, uint8_t bits)
{
    SetRasterMode(RASTER_CLEAR);
    SetColor(0xFF, bits);
    for (int kind = 0; kind < 4; ++kind) {
        if (!(paneBits & (1 << kind)))
            continue;
        if (CPaneCanvas* pane = WidePane(kind))
            pane->buffer.FillRect(Rect{0, 0, pane->buffer.Width(), pane->buffer.Height()});
    }
    SetColor(0xFF, 0xFF);
    SetRasterMode(RASTER_COPY);
}

void CWireDrawing::CommitOverlayRects()
{
    SetRasterMode(RASTER_CLEAR);
    SetColor(PLANE_OVERLAY, PLANE_OVERLAY);
    for (int kind = 0; kind < 4; ++kind) {
        CPaneCanvas* pane = WidePane(kind);
        if (!pane)
            continue;
        Rect r = rect_intersect(pane->overlayRect,
                                Rect{0, 0, pane->buffer.Width(), pane->buffer.Height()});
        if (!rect_is_empty(r))
            pane->buffer.FillRect(r);
        pane->overlayRect = Rect{};
    }
    SetColor(0xFF, 0xFF);
    SetRasterMode(RASTER_COPY);
}

void CWireDrawing::EraseDirtyRects()
{
    for (int kind = 0; kind < 4; ++kind) {
        CPaneCanvas* pane = WidePane(kind);
        if (!pane)
            continue;
        Rect r = rect_intersect(pane->overlayRect,
                                Rect{0, 0, pane->buffer.Width(), pane->buffer.Height()});
        if (!rect_is_empty(r))
            pane->buffer.ClearBitsWhere(0xdf, PLANE_OVERLAY, &r);
        pane->overlayRect = Rect{};
    }
}

void CWireDrawing::EraseDirtyAndDraggedEdges()
{
    EraseDirtyRects();
    Object* object = currentObject;
    if (pickMode != 9 || !object || !object->edge_marks)
        return;
    SetRasterMode(RASTER_CLEAR);
    SetColor(0xdf, 0xdf);
    overlayValue = 0xdf;
    for (int i = 0; i < object->edge_count; ++i)
        if (object->edge_marks[i] & STATE_PICKED)
            DrawObjectEdge(object, i);
    SetColor(0xFF, 0xFF);
    SetRasterMode(RASTER_COPY);
    overlayValue = 0;
}

void CWireDrawing::FlushWireViews()
{
    SetRasterMode(RASTER_CLEAR);
    SetColor(PLANE_HIGHLIGHT, PLANE_HIGHLIGHT);
    for (int kind = 0; kind < 4; ++kind) {
        CPaneCanvas* pane = WidePane(kind);
        if (!pane)
            continue;
        Rect r = rect_intersect(pane->highlightRect,
                                Rect{0, 0, pane->buffer.Width(), pane->buffer.Height()});
        if (!rect_is_empty(r))
            pane->buffer.FillRect(r);
        pane->highlightRect = Rect{};
    }
    SetColor(0xFF, 0xFF);
    SetRasterMode(RASTER_COPY);
}

void CWireDrawing::PromoteHighlights()
{
    for (int kind = 0; kind < 4; ++kind) {
        CPaneCanvas* pane = WidePane(kind);
        if (!pane)
            continue;
        Rect r = rect_intersect(pane->highlightRect,
                                Rect{0, 0, pane->buffer.Width(), pane->buffer.Height()});
        if (rect_is_empty(r))
            continue;
        pane->buffer.SetBitsWhere(PLANE_OVERLAY, PLANE_HIGHLIGHT, &r);
        if (pane->accountMask & PLANE_OVERLAY)
            pane->overlayRect = rect_union(pane->overlayRect, r);
    }
}

void CWireDrawing::MarkDrawnPixelsAsGrid()
{
    for (int kind = 0; kind < 4; ++kind)
        if (CPaneCanvas* pane = WidePane(kind))
            pane->buffer.SetBitsWhere(PLANE_GRID, 0x1f, nullptr);
}

void CWireDrawing::DrawGrid()
{
    if (layout == PANE_PERSPECTIVE || !(gridSize * ViewScale() >= 2.0))
        return;
    SetColor(PLANE_GRID, PLANE_GRID);
    SetRasterMode(RASTER_SET);
    overlayValue = 0;
    for (int kind = PANE_FRONT; kind <= PANE_TOP; ++kind)
        if (CPaneCanvas* pane = WidePane(kind))
            pane->DrawGrid(gridSize);
    SetColor(0xFF, 0xFF);
    SetRasterMode(RASTER_COPY);
}

void CWireDrawing::ClearPerspView()
{
    if (!panes || (layout != PANE_PERSPECTIVE && layout != LAYOUT_QUAD_PANES) || !(paneMask & 1))
        return;
    CPaneCanvas* pane = panes->Pane(PaneIndexOfKind(PANE_PERSPECTIVE));
    if (!pane_ready(pane))
        return;
    SetRasterMode(RASTER_CLEAR);
    SetColor(0xFF, 0xFF);
    pane->buffer.FillRect(Rect{0, 0, pane->buffer.Width(), pane->buffer.Height()});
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
        if (solidMask != -1)
            pane->buffer.SetLinePattern((solidMask & (1 << kind)) ? LINE_SOLID : LINE_DASHED);
        PanePoint a, b;
        if (pane->ClipLine(from, to, &a, &b) == 0)
            pane->DrawLine(a, b, overlayValue);
    }
    if (solidMask != -1)
        SetLinePattern(LINE_SOLID);
}
