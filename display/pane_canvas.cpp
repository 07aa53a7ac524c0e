/*
 * Draws into a pane's byte-per-pixel display buffer and keeps track of what was drawn where. The
 * geometry methods forward to the free projection functions with this pane's proj. Each drawing
 * method checks that the projection's drawRect lies on the buffer, draws, then hands the touched
 * box to Account, which grows the overlay, highlight or change rectangle by the value bits and
 * polls through the shared primitive counter. RefreshPane renders a backdrop image into the
 * backdrop buffer; CompositeRect merges the drawing buffer and the backdrop through two colour
 * maps into the composite buffer. SetBackdrop creates that pair, ClearBackdrop drops it, and
 * RebuildBuffers remakes every buffer at a new size.
 */
#include "display/pane_canvas.h"

#include "resources/panes/pane_art.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

// Backdrop corners are held within this many pixels of the pane, where pixel
// arithmetic cannot overflow; a backdrop zoomed past that covers the pane.
constexpr double kBackdropReach = double(1 << 29);

// NaN becomes 0 and anything beyond plus or minus 2^29 is clamped, so the int conversion stays
// defined; e.g. 1e12 gives 536870912.
int backdrop_pixel(double v)
{
    if (std::isnan(v))
        return 0;
    return int(std::clamp(v, -kBackdropReach, kBackdropReach));
}

// True when the projection's rectangle lies on the buffer's pixels. After a
// resize the buffers change at once but the projection only when the editor
// sets it up again; until then the pane draws nothing, so pixel positions of
// the old size never reach past the new buffers.
bool fits(const Rect& r, const CDisplayBuffer& b)
{
    return b.HasBits() && r.left >= 0 && r.top >= 0 && r.right <= b.Width() &&
           r.bottom <= b.Height();
}

} // namespace

void CPaneCanvas::SetClientRect(const Rect& rect)
{
    clientRect = rect;
    // Rectangles gathered for the old client area mean nothing for the new one, so all three are
    // emptied.
    overlayRect = highlightRect = changeRect = Rect{};
}

void CPaneCanvas::SetupProjection()
{
    ::SetupProjection(proj, clientRect);
}

int CPaneCanvas::ProjectPoint(CachePoint* rec, PanePoint* out) const
{
    return ::ProjectPoint(proj, rec, out);
}

int CPaneCanvas::ClipLine(CachePoint* a, CachePoint* b, PanePoint* outA, PanePoint* outB) const
{
    return ::ClipLine(proj, a, b, outA, outB);
}

int CPaneCanvas::OutCode(CachePoint* rec) const
{
    return ::OutCode(proj, rec);
}

void CPaneCanvas::WorldToView(CachePoint* rec) const
{
    ::WorldToView(proj, rec);
}

int CPaneCanvas::pclipface(CachePoint* a, CachePoint* b, CachePoint* c, FaceVertex* out,
                           double* area, int16_t* edgeFlags) const
{
    return ::pclipface(proj, a, b, c, out, area, edgeFlags);
}

void CPaneCanvas::ComputeDepthScale(double nearDepth, double farDepth, double* scale,
                                    float* screenFactor) const
{
    ::ComputeDepthScale(proj, nearDepth, farDepth, scale, screenFactor);
}

float CPaneCanvas::ScreenToWorld(Vector* out, CachePoint* rec, int x, int y, int depthFlag) const
{
    return ::ScreenToWorld(proj, out, rec, x, y, depthFlag);
}

void CPaneCanvas::Account(const Rect& box, uint8_t value)
{
    // accountMask filters the value bits that are recorded; the default 0xD8 passes 0x80, 0x40,
    // 0x10 and 0x08. One value can grow several rectangles; e.g. 0xC8 grows all three.
    uint8_t v = uint8_t(value & accountMask);
    if (v & VALUE_OVERLAY)
        overlayRect = rect_union(overlayRect, box);
    if (v & VALUE_HIGHLIGHT)
        highlightRect = rect_union(highlightRect, box);
    if (v & ~(VALUE_OVERLAY | VALUE_HIGHLIGHT))
        changeRect = rect_union(changeRect, box);
    // Each primitive bumps the shared count; poll runs when the low ten bits come round to zero,
    // at counts 1024, 2048 and so on, and only while a counter and a poll routine are both set.
    if (counter && (++counter->count & 0x3FF) == 0 && poll)
        poll();
}

void CPaneCanvas::DrawPointMarker(PanePoint p, uint8_t value)
{
    // A 3x3 box from (x-1, y-1) to (x+1, y+1) inclusive, cut to the drawing rectangle; e.g. p at
    // (0, 5) with drawRect starting at column 0 keeps columns 0 and 1.
    Rect box = rect_intersect(Rect{p.x - 1, p.y - 1, p.x + 2, p.y + 2}, proj.drawRect);
    if (rect_is_empty(box) || !fits(proj.drawRect, buffer))
        return;
    buffer.FillRect(box);
    Account(box, value);
}

void CPaneCanvas::DrawLine(PanePoint a, PanePoint b, uint8_t value)
{
    if (!fits(proj.drawRect, buffer))
        return;
    buffer.MoveTo(a.x, a.y);
    buffer.LineTo(b.x, b.y);
    // The line's bounding box, exclusive on the right and bottom; e.g. (3,4) to (7,4) accounts
    // columns 3..7 of row 4.
    Account(Rect{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) + 1,
                 std::max(a.y, b.y) + 1},
            value);
}

void CPaneCanvas::DrawHandleMarker(PanePoint p, int shape, uint8_t value)
{
    if (shape < 0 || shape >= HANDLE_MARKER_SHAPES || !fits(proj.drawRect, buffer))
        return;
    // The 8x8 box puts p at offset 4 in each direction. Shapes sit side by side in the mask 8
    // columns apart, so the source column is 8*shape plus whatever the clip cut from the box's
    // left.
    Rect whole{p.x - 4, p.y - 4, p.x - 4 + HANDLE_MARKER_SIZE, p.y - 4 + HANDLE_MARKER_SIZE};
    Rect box = rect_intersect(whole, proj.drawRect);
    if (rect_is_empty(box))
        return;
    buffer.DrawMask(box.left, box.top, kHandleMarkerBits, 4, 8 * shape + (box.left - whole.left),
                    box.top - whole.top, box.right - box.left, box.bottom - box.top);
    Account(box, value);
}

void CPaneCanvas::DrawGrid(double spacing)
{
    // Only orthographic panes get a grid; a non-positive or NaN spacing fails !(spacing > 0), and
    // an empty window draws nothing.
    if (proj.kind == PANE_PERSPECTIVE || proj.kind == PANE_NONE || !fits(proj.drawRect, buffer) ||
        !(spacing > 0) || proj.windowWidth <= 0 || proj.windowHeight <= 0)
        return;
    const Rect& r = proj.drawRect;
    double w = proj.windowWidth, h = proj.windowHeight;
    // Lines closer than half a pixel would only paint the pane over and over
    // (and a tiny spacing would take forever), so such an axis gets none.
    double across = proj.kind == PANE_RIGHT ? proj.yAcross : proj.xAcross;
    // spacing / w * pixelWidth is the pixel gap between lines; e.g. in a 400-unit window 200
    // pixels wide, spacing 10 gives 5 pixels and is drawn, spacing 0.9 gives 0.45 and is skipped.
    if (spacing / w * proj.pixelWidth >= 0.5) {
        // offset is the window position of a grid line at or just before the left edge; trunc
        // rounds toward zero, so across 23, spacing 10 gives 20 - 23 = -3 (skipped, then 7, 17,
        // ...), while across -23 gives -20 + 23 = 3.
        double offset = std::trunc(across / spacing) * spacing - across;
        for (; offset < w; offset += spacing) {
            int x = r.left + int(std::trunc(offset / w * proj.pixelWidth));
            // Small negative offsets truncate to the left column and are drawn there; only those
            // mapping further left are skipped. Once past the right edge no later line can come
            // back.
            if (x < r.left)
                continue;
            if (x >= r.right)
                break;
            buffer.MoveTo(x, r.top);
            buffer.LineTo(x, r.bottom - 1);
        }
    }
    double up = proj.kind == PANE_TOP ? proj.yUp : proj.zUp;
    if (spacing / h * proj.pixelHeight >= 0.5) {
        double offset = std::trunc(up / spacing) * spacing - up;
        for (; offset < h; offset += spacing) {
            // Rows count up from the bottom: offset 0 is row r.bottom - 1, so offsets mapping
            // below it are skipped and one above the top ends the loop.
            int y = r.bottom - int(std::trunc(offset / h * proj.pixelHeight)) - 1;
            if (y >= r.bottom)
                continue;
            if (y < r.top)
                break;
            buffer.MoveTo(r.left, y);
            buffer.LineTo(r.right - 1, y);
        }
    }
}

void CPaneCanvas::RefreshPane(const COffscreenBitmap& image)
{
    CDisplayBuffer* back = backdropBuffer.get();
    if (!back || !fits(proj.drawRect, *back))
        return;
    const Rect& r = proj.drawRect;
    Rect target;
    if (proj.kind == PANE_PERSPECTIVE) {
        // Perspective: the image is centred in the pane at its size times zoom and the two view
        // scales; e.g. 100x50 at zoom 2, scales 1, in a 300x200 pane gives a 200x100 target at
        // (50, 50) from the pane's corner. Without a view each factor counts as 1.
        double zoom = proj.view ? proj.view->zoomRatio : 1.0;
        double sx = proj.view ? proj.view->viewScale : 1.0;
        double sy = proj.view ? proj.view->verticalViewScale : 1.0;
        int w = backdrop_pixel(std::round(backdropWidth * zoom * sx));
        int h = backdrop_pixel(std::round(backdropHeight * zoom * sy));
        target.left = r.left + (proj.pixelWidth - w) / 2;
        target.top = r.top + (proj.pixelHeight - h) / 2;
        target.right = target.left + w;
        target.bottom = target.top + h;
    } else if (proj.windowWidth > 0 && proj.windowHeight > 0) {
        // Orthographic: the backdrop's corners in world space are its centre plus and minus half
        // its size along the pane's across and up axes, turned into window units by
        // ortho_window_coords and into pixels by px and py.
        Vector lo = backdropCentre, hi = backdropCentre;
        // The backdrop spans its width across and its height up the pane.
        float* acrossLo = proj.kind == PANE_RIGHT ? &lo.y : &lo.x;
        float* acrossHi = proj.kind == PANE_RIGHT ? &hi.y : &hi.x;
        float* upLo = proj.kind == PANE_TOP ? &lo.y : &lo.z;
        float* upHi = proj.kind == PANE_TOP ? &hi.y : &hi.z;
        *acrossLo = float(*acrossLo - backdropWidth / 2);
        *acrossHi = float(*acrossHi + backdropWidth / 2);
        *upLo = float(*upLo - backdropHeight / 2);
        *upHi = float(*upHi + backdropHeight / 2);
        double u0, v0, u1, v1;
        ortho_window_coords(proj, lo, &u0, &v0);
        ortho_window_coords(proj, hi, &u1, &v1);
        auto px = [&](double u) {
            return r.left + backdrop_pixel(std::floor(u / proj.windowWidth * proj.pixelWidth));
        };
        auto py = [&](double v) {
            return r.bottom - backdrop_pixel(std::floor(v / proj.windowHeight * proj.pixelHeight));
        };
        // v grows upward while rows grow downward, so the upper corner hi gives the top and lo the
        // bottom; e.g. v0 = 0 maps to r.bottom.
        target = Rect{px(u0), py(v1), px(u1), py(v0)};
    }
    // With no window size the target stays Rect{}; when the cut is empty or the draw fails, drawn
    // is empty and the whole rectangle is filled below.
    Rect drawn = rect_intersect(target, r);
    if (!rect_is_empty(drawn) &&
        !back->DrawImageDithered(target.left, target.top, target.right - target.left,
                                 target.bottom - target.top, 0, 0, image.Width(), image.Height(),
                                 image.bits, image.dib.header, &r))
        drawn = Rect{};
    // Everything around the image is 0: no backdrop there.
    DrawState& s = back->State();
    // The fill works through the buffer's shared drawing state, so the state is saved, set to
    // colour 0 in copy mode with every bit writable, and restored afterwards for whatever draws
    // next.
    DrawState saved = s;
    s.color = 0;
    s.writeMask = 0xFF;
    s.rasterMode = RASTER_COPY;
    if (rect_is_empty(drawn)) {
        back->FillRect(r);
    } else {
        // Full-width bands above and below the image, then the left and right pieces between them,
        // so no pixel is filled twice.
        back->FillRect(Rect{r.left, r.top, r.right, drawn.top});
        back->FillRect(Rect{r.left, drawn.bottom, r.right, r.bottom});
        back->FillRect(Rect{r.left, drawn.top, drawn.left, drawn.bottom});
        back->FillRect(Rect{drawn.right, drawn.top, r.right, drawn.bottom});
    }
    s = saved;
}

void CPaneCanvas::CompositeRect(const Rect& rect, const uint8_t* overlayMap,
                                const uint8_t* backdropMap)
{
    CDisplayBuffer* back = backdropBuffer.get();
    CDisplayBuffer* comp = compositeBuffer.get();
    if (!back || !comp || !back->HasBits() || !comp->HasBits() || !buffer.HasBits() ||
        !overlayMap || !backdropMap)
        return;
    // Dirty rectangles may reach one pixel past the buffer.
    Rect r = rect_intersect(rect, Rect{0, 0, buffer.Width(), buffer.Height()});
    // Cut to all three buffers, so every index in the loop lies in each of them.
    r = rect_intersect(r, Rect{0, 0, back->Width(), back->Height()});
    r = rect_intersect(r, Rect{0, 0, comp->Width(), comp->Height()});
    for (int y = r.top; y < r.bottom; ++y) {
        // Rows start at y times the stride; size_t keeps that product out of int.
        const uint8_t* o = buffer.pixels + size_t(y) * buffer.Stride();
        const uint8_t* b = back->pixels + size_t(y) * back->Stride();
        uint8_t* c = comp->pixels + size_t(y) * comp->Stride();
        for (int x = r.left; x < r.right; ++x) {
            // Drawing wins over backdrop: a nonzero drawing pixel maps through overlayMap,
            // otherwise a nonzero backdrop pixel through backdropMap; e.g. o 0 and b 7 give
            // backdropMap[7].
            uint8_t v = o[x];
            // A pixel with neither drawing nor backdrop shows the background.
            c[x] = v ? overlayMap[v] : (b[x] ? backdropMap[b[x]] : overlayMap[0]);
        }
    }
    comp->MarkDirty(&r, DIRTY_AREA);
}

int CPaneCanvas::SetBackdrop(const RgbQuad* backdropColors, const RgbQuad* compositeColors)
{
    // A pair already there is kept; the colour tables then go unused.
    if (backdropBuffer && compositeBuffer)
        return 1;
    int w = buffer.Width(), h = buffer.Height();
    // nothrow new yields null on failure, caught just below; any failure drops both buffers, so
    // the pair exists whole or not at all.
    backdropBuffer.reset(new (std::nothrow) CDisplayBuffer);
    compositeBuffer.reset(new (std::nothrow) CDisplayBuffer);
    if (!backdropBuffer || !compositeBuffer || !backdropBuffer->Create(w, h, backdropColors, 1) ||
        !compositeBuffer->Create(w, h, compositeColors, 1)) {
        backdropBuffer.reset();
        compositeBuffer.reset();
        return 0;
    }
    return 1;
}

void CPaneCanvas::ClearBackdrop()
{
    backdropOn = 0;
    // SetBackdrop makes a new pair at the drawing buffer's size at that time.
    backdropBuffer.reset();
    compositeBuffer.reset();
}

void CPaneCanvas::RebuildBuffers(int w, int h, const RgbQuad* bufferColors,
                                 const RgbQuad* compositeColors)
{
    // Presence is noted first; the buffer objects themselves stay and only their pixels are freed.
    bool hadBackdrop = backdropBuffer != nullptr;
    bool hadComposite = compositeBuffer != nullptr;
    buffer.Free();
    if (backdropBuffer)
        backdropBuffer->Free();
    if (compositeBuffer)
        compositeBuffer->Free();
    // A non-positive size leaves every buffer without pixels, so fits fails and drawing stops
    // until a later rebuild.
    if (w <= 0 || h <= 0)
        return;
    buffer.Create(w, h, bufferColors, 1);
    if (hadBackdrop)
        backdropBuffer->Create(w, h, nullptr, 1);
    if (hadComposite)
        compositeBuffer->Create(w, h, compositeColors, 1);
}
