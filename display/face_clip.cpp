// Faces of the solid perspective view: clipped against the near plane and the
// four sides of the view, projected, oriented the same way and handed out
// starting at the top so that a scan converter can walk down both sides.
#include "core/kernel/message_sink.h"
#include "display/pane_projection.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

struct RingVertex {
    double x, depth, z, hw, hh;
    int16_t flag; // of the edge that leaves this vertex
};

// Room for a ring while it is cut: a convex ring gains at most one vertex
// per plane, so more than the worst case means the clip went wrong.
constexpr int kRingRoom = PCLIP_MAX_VERTICES + 2;

// Signed distance of a vertex outside a plane (positive: outside).
double outside_distance(const RingVertex& v, int plane, double px, double py)
{
    switch (plane) {
    case OUT_NEAR:
        return NEAR_DEPTH - v.depth;
    case OUT_ABOVE:
        return v.z - py * v.depth;
    case OUT_RIGHT:
        return v.x - px * v.depth;
    case OUT_BELOW:
        return -v.z - py * v.depth;
    default:
        return -v.x - px * v.depth;
    }
}

// The point where the edge from a to b crosses the plane.
RingVertex crossing(const RingVertex& a, const RingVertex& b, double fa, double fb, int plane,
                    double px, double py)
{
    double t = fa / (fa - fb);
    RingVertex r;
    r.x = a.x + (b.x - a.x) * t;
    r.z = a.z + (b.z - a.z) * t;
    r.depth = std::max(a.depth + (b.depth - a.depth) * t, NEAR_DEPTH);
    if (plane == OUT_NEAR)
        r.depth = NEAR_DEPTH;
    r.hw = px * r.depth;
    r.hh = py * r.depth;
    // The clipped coordinate lies exactly on the plane. The other one is left
    // as it is: where it lies beyond a side, that side's own cut follows and
    // moves the point to where the face really crosses it (holding it inside
    // here would pull the face out to the pane's corner). Rounding is held
    // in when the pixels are made.
    switch (plane) {
    case OUT_ABOVE:
        r.z = r.hh;
        break;
    case OUT_BELOW:
        r.z = -r.hh;
        break;
    case OUT_RIGHT:
        r.x = r.hw;
        break;
    case OUT_LEFT:
        r.x = -r.hw;
        break;
    default:
        break;
    }
    r.flag = 0;
    return r;
}

// Cuts the run of vertices outside the plane and puts the two crossings in
// its place; the edge along the plane gets flag 1. False when the ring would
// outgrow its room.
bool cut_ring(RingVertex* ring, int* count, int plane, double px, double py)
{
    RingVertex out[kRingRoom];
    int n = 0;
    int m = *count;
    for (int i = 0; i < m; ++i) {
        const RingVertex& a = ring[i];
        const RingVertex& b = ring[(i + 1) % m];
        double fa = outside_distance(a, plane, px, py);
        double fb = outside_distance(b, plane, px, py);
        if (fa <= 0) {
            if (n >= kRingRoom)
                return false;
            out[n++] = a;
        }
        if ((fa <= 0) != (fb <= 0)) {
            if (n >= kRingRoom)
                return false;
            RingVertex c = crossing(a, b, fa, fb, plane, px, py);
            // Leaving the inside: the next edge runs along the plane.
            // Entering it: the next edge is the rest of the crossed one.
            c.flag = fa <= 0 ? 1 : a.flag;
            out[n++] = c;
        }
    }
    std::copy(out, out + n, ring);
    *count = n;
    return true;
}

// True when some vertex of the ring lies outside the plane.
bool ring_crosses(const RingVertex* ring, int count, int plane, double px, double py)
{
    for (int i = 0; i < count; ++i)
        if (outside_distance(ring[i], plane, px, py) > 0)
            return true;
    return false;
}

// A pixel offset truncated toward zero and held in 0..size-1 (0 for a pane
// without pixels). It is held in double before it becomes an integer: a
// vertex whose half extent has gone to zero gives an infinite offset, which
// has no integer value.
int32_t pixel_within(double value, int32_t size)
{
    double last = std::max(size - 1, 0);
    if (!(value > 0)) // also catches NaN
        return 0;
    return int32_t(std::min(std::trunc(value), last));
}

void report_numpts_error()
{
    report_message("pclipface() - numpts error");
}

} // namespace

int pclipface(const PaneProjection& proj, CachePoint* a, CachePoint* b, CachePoint* c,
              FaceVertex* out, double* area, int16_t* edgeFlags)
{
    *area = 0;
    CachePoint* corners[3] = {a, b, c};
    int codes[3];
    for (int i = 0; i < 3; ++i)
        codes[i] = OutCode(proj, corners[i]);
    if (codes[0] & codes[1] & codes[2])
        return 0;
    double px = proj.perspX, py = proj.perspY;
    if (!(px > 0 && py > 0))
        return 0;

    RingVertex ring[kRingRoom];
    int count = 3;
    for (int i = 0; i < 3; ++i) {
        const CachePoint* p = corners[i];
        ring[i] =
            RingVertex{p->view_x, p->depth, p->view_z, p->half_width, p->half_height, edgeFlags[i]};
    }
    // Each plane is tested against the ring as it stands: a cut at the near
    // plane can leave points outside a side that no corner's out code names
    // (a corner behind the camera gets only one of left and right, and one
    // of below and above).
    for (int plane = OUT_NEAR; plane >= OUT_LEFT; plane >>= 1) {
        if (!ring_crosses(ring, count, plane, px, py))
            continue;
        if (!cut_ring(ring, &count, plane, px, py) || count > PCLIP_MAX_VERTICES) {
            report_numpts_error();
            return 0;
        }
        if (count == 0)
            return 0;
    }

    FaceVertex pix[kRingRoom];
    double sum = 0;
    for (int i = 0; i < count; ++i) {
        const RingVertex& v = ring[i];
        const RingVertex& n = ring[(i + 1) % count];
        const Rect& r = proj.drawRect;
        double fx = (v.x + v.hw) / v.hw * 0.5 * proj.pixelWidth;
        double fz = (v.z + v.hh) / v.hh * 0.5 * proj.pixelHeight;
        pix[i].x = r.left + pixel_within(fx, proj.pixelWidth);
        pix[i].y = r.bottom - pixel_within(fz, proj.pixelHeight) - 1;
        pix[i].depth = float(v.depth);
        double x0 = (v.x + v.hw) / v.hw, y0 = (v.hh - v.z) / v.hh;
        double x1 = (n.x + n.hw) / n.hw, y1 = (n.hh - n.z) / n.hh;
        sum += y1 * x0 - y0 * x1;
    }
    double faceArea = 0.25 * sum;
    int16_t flags[kRingRoom];
    for (int i = 0; i < count; ++i)
        flags[i] = ring[i].flag;
    if (faceArea > 0) {
        // Reverse the ring; the edge leaving vertex i now is the one that
        // used to arrive at it.
        faceArea = -faceArea;
        FaceVertex rp[kRingRoom];
        int16_t rf[kRingRoom];
        for (int i = 0; i < count; ++i) {
            rp[i] = pix[count - 1 - i];
            rf[i] = flags[(2 * count - 2 - i) % count];
        }
        std::copy(rp, rp + count, pix);
        std::copy(rf, rf + count, flags);
    }
    *area = faceArea;

    int written = 0;
    if (faceArea != 0) {
        // Merge runs of vertices on one pixel.
        FaceVertex merged[kRingRoom];
        int16_t mergedFlags[kRingRoom];
        int n = 0;
        for (int i = 0; i < count; ++i) {
            if (n > 0 && merged[n - 1].x == pix[i].x && merged[n - 1].y == pix[i].y) {
                mergedFlags[n - 1] = flags[i];
                continue;
            }
            merged[n] = pix[i];
            mergedFlags[n] = flags[i];
            ++n;
        }
        // A last vertex on the first one's pixel closes onto it: its leaving
        // edge has no length.
        while (n > 1 && merged[n - 1].x == merged[0].x && merged[n - 1].y == merged[0].y)
            --n;
        // Start at a vertex of the top row whose successor lies lower.
        int top = merged[0].y;
        for (int i = 1; i < n; ++i)
            top = std::min(top, merged[i].y);
        int start = 0;
        for (int i = 0; i < n; ++i)
            if (merged[i].y == top && merged[(i + 1) % n].y > top) {
                start = i;
                break;
            }
        for (int i = 0; i < n; ++i) {
            out[i] = merged[(start + i) % n];
            edgeFlags[i] = mergedFlags[(start + i) % n];
        }
        written = n;
    } else {
        // A face seen edge-on is a line: its two ends are the vertices
        // farthest apart, the upper one first (the left one on a row).
        // Choosing by rows alone would lose part of a line along a row.
        int hi = 0, lo = 0;
        int64_t longest = -1;
        for (int i = 0; i < count; ++i)
            for (int j = i + 1; j < count; ++j) {
                const int64_t dx = pix[j].x - pix[i].x, dy = pix[j].y - pix[i].y;
                if (dx * dx + dy * dy > longest) {
                    longest = dx * dx + dy * dy;
                    hi = i;
                    lo = j;
                }
            }
        if (pix[lo].y < pix[hi].y || (pix[lo].y == pix[hi].y && pix[lo].x < pix[hi].x))
            std::swap(hi, lo);
        out[0] = pix[hi];
        edgeFlags[0] = flags[hi];
        out[1] = pix[lo];
        edgeFlags[1] = flags[lo];
        written = 2;
    }
    if (written < 1 || written > PCLIP_MAX_VERTICES) {
        report_numpts_error();
        return 0;
    }
    return written;
}
