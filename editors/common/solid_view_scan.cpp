// Scanning the solid view: one pixel row a step. The primitives that cross
// the row write their spans into a one-row depth buffer (larger is nearer, a
// later primitive wins a tie), and the row goes into the perspective pane in
// the form of the display mode.
#include "core/kernel/memory.h"
#include "display/dither.h"
#include "display/pane_canvas.h"
#include "editors/common/solid_view.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// Negative depths become 0 and anything above INT32_MAX becomes INT32_MAX.
int32_t clamp_depth(int64_t d)
{
    return int32_t(std::clamp<int64_t>(d, 0, INT32_MAX));
}

// NaN is the only value unequal to itself and gives 0; other values are truncated toward zero and
// clamped into the int32 range, so infinities hit its ends.
int32_t clamp_step(double step)
{
    if (!(step == step))
        return 0;
    return int32_t(std::clamp(std::trunc(step), double(INT32_MIN), double(INT32_MAX)));
}

// Starts the walk of an edge at its first row.
void edge_begin(SolidEdge* e, int32_t depth0, int32_t depth1)
{
    // An edge whose column change is at least its row count (COLUMNS) moves in runs of several
    // pixels a row; steeper edges move at most one pixel a row, the error starting at dy/2 so the
    // step falls halfway. Example adx=5, dy=2: first=7, divisor=4, runEnd=x0+1, err=3, whole=2,
    // rem=2, giving runs x0, x0+1..x0+3, then x0+4..x0+5.
    const int32_t adx = std::abs(e->x1 - e->x0), dy = e->rows;
    const int32_t s = (e->flags & SOLID_EDGE_SHRINKS) ? -1 : 1;
    e->row = 0;
    e->pos = e->x0;
    if (e->flags & SOLID_EDGE_COLUMNS) {
        // Run boundaries halfway between rows: the first and last runs are
        // half runs, so the edge is symmetric about its middle.
        const int64_t first = int64_t(adx) + dy;
        e->divisor = 2 * dy;
        e->runEnd = e->x0 + s * int32_t(first / e->divisor);
        e->err = int32_t(first % e->divisor);
        e->whole = adx / dy;
        e->rem = 2 * (adx % dy);
    } else {
        e->err = dy / 2;
    }
    e->depth = depth0;
    // rows is above zero, since the build makes an edge only toward a strictly lower vertex; the
    // per-row depth step is truncated.
    e->depthStep = int32_t((int64_t(depth1) - depth0) / dy);
}

void edge_step(SolidEdge* e)
{
    const int32_t adx = std::abs(e->x1 - e->x0), dy = e->rows;
    const int32_t s = (e->flags & SOLID_EDGE_SHRINKS) ? -1 : 1;
    if (e->flags & SOLID_EDGE_COLUMNS) {
        e->pos = e->runEnd;
        e->runEnd += s * e->whole;
        e->err += e->rem;
        if (e->err >= e->divisor) {
            e->runEnd += s;
            e->err -= e->divisor;
        }
    } else {
        e->err += adx;
        if (e->err >= dy) {
            e->pos += s;
            e->err -= dy;
        }
    }
    // Added as unsigned so an overflow wraps instead of being undefined; WriteSpan handles wrapped
    // negatives.
    e->depth = int32_t(uint32_t(e->depth) + uint32_t(e->depthStep));
    ++e->row;
}

// The edge's pixels on its current row, lo <= hi.
void edge_run(const SolidEdge* e, int* lo, int* hi)
{
    int a = e->pos, b = e->pos;
    if (e->flags & SOLID_EDGE_COLUMNS) {
        const int s = (e->flags & SOLID_EDGE_SHRINKS) ? -1 : 1;
        // On the edge's last row the run ends at x1 exactly, before it one pixel short of runEnd.
        b = e->row >= e->rows ? e->x1 : e->runEnd - s;
    }
    *lo = std::min(a, b);
    *hi = std::max(a, b);
}

// Where the edge really is on its current row.
int edge_nominal_x(const SolidEdge* e)
{
    // Truncated toward zero; WriteSpan anchors the left edge's depth to this x.
    return e->x0 + int(int64_t(e->x1 - e->x0) * e->row / e->rows);
}

} // namespace

// Larger means nearer: depthScale*(farthest-d)/d grows as 1/d does, so for a plane it changes
// linearly across the screen, which the per-pixel polygon step relies on.
int32_t CSolidView::DepthValue(double d) const
{
    if (d > farthest)
        return SOLID_DEPTH_FAR;
    if (d < nearest)
        return SOLID_DEPTH_NEAR;
    return clamp_depth(SOLID_DEPTH_FAR + int64_t(std::trunc(depthScale * (farthest - d) / d)));
}

void CSolidView::ComputeDepthRange(CPaneCanvas* pane)
{
    float nearD = 0, farD = 0;
    bool any = false;
    for (int r = 0; r < paneRows; ++r)
        for (Node* n = rowBuckets[r].head; n->next; n = n->next) {
            const auto* prim = reinterpret_cast<const SolidPrim*>(n);
            if (!any || prim->nearest < nearD)
                nearD = prim->nearest;
            if (!any || prim->farthest > farD)
                farD = prim->farthest;
            any = true;
        }
    if (any && nearD > 0) {
        // A single depth is widened around itself: nearD=farD=10 gives farD=15, then nearD=5.
        if (nearD == farD) {
            farD = nearD / 2 + farD;
            nearD = nearD / 2;
        }
        nearest = nearD;
        farthest = farD;
        pane->ComputeDepthScale(nearD, farD, &depthScale, &screenFactor);
    } else {
        // With no primitives or no positive near depth, fixed defaults are used.
        nearest = 2.0f;
        farthest = farD;
        depthScale = 536870912.0;
        screenFactor = 536870912.0f;
    }
}

void CSolidView::ActivatePrim(SolidPrim* prim)
{
    prim->curLeft = prim->left;
    prim->curRight = prim->right;
    // Only the left side carries depths; the right edge is begun with zeros because spans take
    // their depth from the left.
    if (prim->left)
        edge_begin(prim->left, DepthValue(prim->left->depth0), DepthValue(prim->left->depth1));
    if (prim->right)
        edge_begin(prim->right, 0, 0);
    switch (prim->kind) {
    case SOLID_PRIM_POINT:
        prim->depthAtLeft = DepthValue(prim->depthLeft);
        prim->depthStep = 0;
        break;
    case SOLID_PRIM_ROW: {
        const int32_t left = DepthValue(prim->depthLeft);
        const int32_t right = DepthValue(prim->depthRight);
        const int width = prim->xRight - prim->xLeft;
        prim->depthAtLeft = left;
        // Zero width gives a zero step instead of dividing by zero.
        prim->depthStep = width > 0 ? int32_t((int64_t(right) - left) / width) : 0;
        break;
    }
    case SOLID_PRIM_POLYGON:
        // A polygon's per-pixel step comes from the plane's inverse-depth slope; lines and
        // anything else get 0.
        prim->depthStep = clamp_step(double(prim->invDepth) * screenFactor);
        break;
    default:
        prim->depthStep = 0;
        break;
    }
}

bool CSolidView::AdvancePrim(SolidPrim* prim, int row)
{
    // Past its bottom row a primitive leaves the active list; ScanRow files it back under its top
    // row.
    if (row > prim->bottom)
        return false;
    for (SolidEdge** side : {&prim->curLeft, &prim->curRight}) {
        SolidEdge* e = *side;
        if (!e)
            continue;
        if (e->row < e->rows) {
            edge_step(e);
        } else if (e->next) {
            // The side's next edge was begun on the row they share.
            *side = e->next;
            // When an edge has used all its rows the side moves to its next edge, which WriteSpan
            // began on the shared row, so one step brings it to this row.
            edge_step(*side);
        }
    }
    return true;
}

void CSolidView::WriteSpan(SolidPrim* prim, int row)
{
    int a, b, c, d;
    bool leftEdge = false, rightEdge = false;
    int32_t depth = prim->depthAtLeft;
    if (prim->kind == SOLID_PRIM_POINT || prim->kind == SOLID_PRIM_ROW) {
        a = b = prim->xLeft;
        c = d = prim->xRight;
    } else {
        SolidEdge* l = prim->curLeft;
        SolidEdge* r = prim->curRight;
        if (!l || !r)
            return;
        edge_run(l, &a, &b);
        edge_run(r, &c, &d);
        // Where one edge of a side ends and the next begins, the row holds
        // the pixels of both.
        if (l->row >= l->rows && l->next) {
            SolidEdge* n = l->next;
            // Beginning the next edge here resets its walk to that edge's first row, which is the
            // row both edges share.
            edge_begin(n, DepthValue(n->depth0), DepthValue(n->depth1));
            int lo, hi;
            edge_run(n, &lo, &hi);
            a = std::min(a, lo);
            b = std::max(b, hi);
        }
        if (r->row >= r->rows && r->next) {
            edge_begin(r->next, 0, 0);
            int lo, hi;
            edge_run(r->next, &lo, &hi);
            c = std::min(c, lo);
            d = std::max(d, hi);
        }
        leftEdge = (l->flags & SOLID_EDGE_VISIBLE) != 0;
        rightEdge = (r->flags & SOLID_EDGE_VISIBLE) != 0;
        // Depth at the span's leftmost pixel: the left edge's depth at its nominal x, moved by the
        // step for each pixel between.
        depth = clamp_depth(int64_t(l->depth) +
                            int64_t(prim->depthStep) * (std::min(a, c) - edge_nominal_x(l)));
    }
    const int lo = std::min(a, c), hi = std::max(b, d);
    const bool wholeEdge = (row == prim->top && (prim->edgesShown & SOLID_SHOW_TOP)) ||
                           (row == prim->bottom && (prim->edgesShown & SOLID_SHOW_BOTTOM));
    // Five runs: face, left edge pixels, face, right edge pixels, face.
    int len[5];
    uint32_t bit[5] = {0, leftEdge ? SOLID_EDGE : 0, 0, rightEdge ? SOLID_EDGE : 0, 0};
    const int total = hi - lo + 1;
    // Example a=10, b=12, c=20, d=21: runs 0, 3, 7, 2, 0 over a total of 12.
    len[0] = a - lo;
    len[1] = b - a + 1;
    const int rightStart = std::max(c, b + 1);
    len[2] = std::max(rightStart - (b + 1), 0);
    len[3] = d >= rightStart ? d - rightStart + 1 : 0;
    len[4] = total - len[0] - len[1] - len[2] - len[3];
    if (len[4] < 0) {
        len[3] += len[4];
        len[4] = 0;
    }
    if (wholeEdge)
        for (uint32_t& x : bit)
            x = SOLID_EDGE;
    const int32_t step = prim->depthStep;
    // Clip to the row: pixels cut on the right come off the last runs, on
    // the left off the first runs, the depth moving on with them.
    int x = lo;
    // Cutting the right end leaves the starting depth unchanged; cutting the left end moves it on
    // by step per pixel cut.
    if (hi >= paneWidth) {
        int cut = hi - (paneWidth - 1);
        for (int k = 4; k >= 0 && cut > 0; --k) {
            const int take = std::min(cut, len[k]);
            len[k] -= take;
            cut -= take;
        }
    }
    if (x < 0) {
        int cut = -x;
        depth = clamp_depth(int64_t(depth) + int64_t(step) * cut);
        for (int k = 0; k < 5 && cut > 0; ++k) {
            const int take = std::min(cut, len[k]);
            len[k] -= take;
            cut -= take;
        }
        x = 0;
    }
    const uint32_t colour = prim->shade | SOLID_COVERED;
    int32_t* depths = depthRow;
    uint32_t* colours = colorRow;
    for (int k = 0; k < 5; ++k) {
        const uint32_t word = colour | bit[k];
        for (int i = 0; i < len[k]; ++i, ++x) {
            int32_t dv = depth;
            // A wrapped negative depth becomes 0 when depths fall along the span and INT32_MAX
            // when they rise.
            if (dv < 0)
                dv = step < 0 ? 0 : INT32_MAX;
            // The row starts at depth 0, so <= lets any covered pixel win a cleared one, and a
            // later primitive win a tie.
            if (depths[x] <= dv) {
                depths[x] = dv;
                colours[x] = word;
            }
            depth = int32_t(uint32_t(depth) + uint32_t(step));
        }
    }
}

void CSolidView::ScanRow(SolidViewHost& host, CPaneCanvas* pane, int row)
{
    // Outside the scan phase or out of range, the view turns itself off.
    if (!scanPhase || !rowBuckets || row < 0 || row >= paneRows) {
        solidOn = 0;
        return;
    }
    // The depth range is set once a scan, on its first row.
    if (row == 0)
        ComputeDepthRange(pane);
    List* bucket = &rowBuckets[row];
    // With nothing active and nothing starting here, the row is left unwritten.
    if (list_is_empty(&activeList) && list_is_empty(bucket))
        return;
    mem_clear(depthRow, sizeof(int32_t) * std::size_t(paneWidth));
    mem_clear(colorRow, sizeof(uint32_t) * std::size_t(paneWidth));
    for (Node* n = activeList.head; n->next;) {
        // The next node is taken first because this one may be moved to a bucket.
        Node* next = n->next;
        auto* prim = reinterpret_cast<SolidPrim*>(n);
        if (AdvancePrim(prim, row)) {
            WriteSpan(prim, row);
        } else {
            list_remove(n);
            // Added at the tail of its top row's bucket, ready for the next scan.
            list_add_tail(&rowBuckets[prim->top], n);
        }
        n = next;
    }
    // Primitives starting on this row join the active list and write their first span after all
    // those already active.
    while (Node* n = list_rem_head(bucket)) {
        auto* prim = reinterpret_cast<SolidPrim*>(n);
        list_add_tail(&activeList, n);
        ActivatePrim(prim);
        WriteSpan(prim, row);
    }
    WriteRow(host, pane, row);
}

int solid_grey(const CSolidView& view, uint32_t c)
{
    // The table sums are rounded to sixteenths; the floor of 1 keeps a covered pixel apart from
    // uncovered 0.
    const int grey = (view.greyRed[(c >> 16) & 0xff] + view.greyGreen[(c >> 8) & 0xff] +
                      view.greyBlue[c & 0xff] + 7) /
                     16;
    return std::max(grey, 1);
}

void CSolidView::WriteRow(SolidViewHost& host, CPaneCanvas* pane, int row)
{
    CDisplayBuffer& buffer = pane->buffer;
    const Rect& r = pane->proj.drawRect;
    const int y = r.top + row;
    const int left = std::max(int(r.left), 0);
    // The row is limited by the buffer width past left, the draw rect's width and paneWidth.
    const int n = std::min(std::min(int(buffer.Width()) - left, int(r.right - r.left)), paneWidth);
    if (y < 0 || y >= buffer.Height() || n <= 0)
        return;
    uint8_t* out = buffer.pixels + std::size_t(y) * std::size_t(buffer.Stride()) + left;
    const int mode = host.PerspMode();
    const bool lines = host.ShowLines() != 0;
    const uint32_t* c = colorRow;
    // Mode 2 writes edges as 1 and all else as 0; mode 3 writes grey with lines at 255; any other
    // mode writes a dithered colour index from 1 up, with lines at 216.
    if (mode == 2) {
        for (int i = 0; i < n; ++i)
            out[i] = (c[i] & SOLID_EDGE) ? 1 : 0;
    } else if (mode == 3) {
        for (int i = 0; i < n; ++i)
            out[i] = lines && (c[i] & SOLID_EDGE) ? 255
                     : (c[i] & SOLID_COVERED)     ? uint8_t(solid_grey(*this, c[i]))
                                                  : 0;
    } else {
        const uint8_t* dither = kDitherMatrix[row & 7];
        for (int i = 0; i < n; ++i) {
            const uint32_t w = c[i];
            if (lines && (w & SOLID_EDGE))
                out[i] = 216;
            else if (w & SOLID_COVERED)
                out[i] = uint8_t(1 + dither_cube_index(int((w >> 16) & 0xff), int((w >> 8) & 0xff),
                                                       int(w & 0xff), dither[(n - 1 - i) & 7]));
            else
                out[i] = 0;
        }
    }
    Rect dirty{left, y, left + n, y + 1};
    buffer.MarkDirty(&dirty, DIRTY_AREA);
}
