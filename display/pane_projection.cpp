/*
 * Maps world points to pane pixels for orthographic and perspective panes, and pixels back to
 * world points. SetupProjection must run first: it turns the client rectangle and the view setup
 * into the window size in world units, the world position of the window's lower-left corner and
 * the perspective spread per unit of depth. Points travel in a CachePoint whose view-space values
 * WorldToView fills when they are stale. OutCode, ProjectPoint and ClipLine classify or clip in
 * window or view space with outside bits, then give pixels held inside drawRect; ScreenToWorld
 * runs the other way.
 */
#include "display/pane_projection.h"

#include "core/kernel/float_round.h"

#include <algorithm>
#include <cmath>

namespace {

// A pixel offset: truncated toward zero and held inside 0..size-1.
int32_t pixel_offset(double value, int32_t size)
{
    if (!(value > 0)) // also catches NaN
        return 0;
    double t = std::trunc(value);
    // e.g. 150.7 in a 200-pixel span gives 150, and 250 gives 199; values too large for int are
    // caught by the comparison before conversion.
    return t >= size - 1 ? size - 1 : int32_t(t);
}

void ensure_view(const PaneProjection& proj, CachePoint* rec)
{
    // View values are reused until marked stale, so a point used by several calls is transformed
    // once.
    if (cache_point_is_stale(rec))
        WorldToView(proj, rec);
}

// The pixel of view-space values, held inside the pane.
PanePoint perspective_pixel(const PaneProjection& proj, double x, double z, double hw, double hh)
{
    PanePoint p;
    // x runs from -hw to hw across, so (x + hw) / hw * 0.5 is the fraction of the pane; e.g. x = 0
    // in a 200-pixel pane gives column left + 100. Rows count up from the bottom, and z = hh lands
    // on the top row.
    p.x = proj.drawRect.left + pixel_offset((x + hw) / hw * 0.5 * proj.pixelWidth, proj.pixelWidth);
    p.y = proj.drawRect.bottom -
          pixel_offset((z + hh) / hh * 0.5 * proj.pixelHeight, proj.pixelHeight) - 1;
    return p;
}

PanePoint ortho_pixel(const PaneProjection& proj, double u, double v)
{
    PanePoint p;
    // e.g. u = 25 in a 100-unit window 400 pixels wide gives column left + 100.
    p.x =
        proj.drawRect.left + pixel_offset(u / proj.windowWidth * proj.pixelWidth, proj.pixelWidth);
    p.y = proj.drawRect.bottom -
          pixel_offset(v / proj.windowHeight * proj.pixelHeight, proj.pixelHeight) - 1;
    return p;
}

// The tests are written so that a NaN coordinate or window (a NaN scale)
// fails them and counts as outside.
int ortho_code(const PaneProjection& proj, double u, double v)
{
    int code = 0;
    // Unlike ProjectPoint, the far edges count as inside here, so an end that clipping placed
    // exactly on windowWidth or windowHeight passes.
    if (!(u >= 0))
        code |= OUT_LEFT;
    else if (!(u <= proj.windowWidth))
        code |= OUT_RIGHT;
    if (!(v >= 0))
        code |= OUT_BELOW;
    else if (!(v <= proj.windowHeight))
        code |= OUT_ABOVE;
    return code;
}

int view_code(double x, double depth, double z, double hw, double hh)
{
    int code = 0;
    // Depth below NEAR_DEPTH is outside along with the sides, whose bounds hw and hh grow with
    // depth.
    if (!(depth >= NEAR_DEPTH))
        code |= OUT_NEAR;
    if (!(x >= -hw))
        code |= OUT_LEFT;
    else if (!(x <= hw))
        code |= OUT_RIGHT;
    if (!(z >= -hh))
        code |= OUT_BELOW;
    else if (!(z <= hh))
        code |= OUT_ABOVE;
    return code;
}

// Cohen-Sutherland in the plane; clip(code, &t) gives the crossing of the
// segment with the boundary of one outside bit. At most a few clips are ever
// needed; a segment that keeps failing (rounding) is rejected.
template <class Code, class Cut> int cohen_sutherland(int* code0, int* code1, Code code, Cut cut)
{
    for (int guard = 0; guard < 16; ++guard) {
        if (!(*code0 | *code1))
            return 0;
        // Both ends beyond the same boundary: the segment cannot enter the window, and the shared
        // bits are returned.
        if (*code0 & *code1)
            return *code0 & *code1;
        // The first end is clipped while it is outside, then the second.
        bool first = *code0 != 0;
        int c = first ? *code0 : *code1;
        cut(first, c);
        if (first)
            *code0 = code(true);
        else
            *code1 = code(false);
    }
    // Still unsettled after 16 rounds: the nonzero bits reject the segment.
    return *code0 | *code1;
}

} // namespace

void SetupProjection(PaneProjection& proj, const Rect& clientRect)
{
    proj.drawRect = clientRect;
    proj.pixelWidth = clientRect.right - clientRect.left;
    proj.pixelHeight = clientRect.bottom - clientRect.top;
    const PaneViewSetup* view = proj.view;
    // Without a view or with a non-positive scale the window is 0 by 0, so ortho tests put every
    // point outside and lines are rejected.
    if (!view || view->viewScale <= 0 || view->verticalViewScale <= 0) {
        proj.windowWidth = proj.windowHeight = 0;
        proj.perspX = proj.perspY = 0;
        return;
    }
    // The window is the pane's pixel size in world units; e.g. 400 pixels at view scale 4 is 100
    // units, and with centre.x 10, xAcross is 10 - 50 = -40, the world x at the left edge.
    proj.windowWidth = round_to_float(proj.pixelWidth / view->viewScale);
    proj.windowHeight = round_to_float(proj.pixelHeight / view->verticalViewScale);
    proj.xAcross = round_to_float(view->centre.x - proj.windowWidth / 2.0);
    // Both y positions are kept: yAcross for the right pane, where y runs across, and yUp for the
    // top pane, where it runs up.
    proj.yAcross = round_to_float(view->centre.y - proj.windowWidth / 2.0);
    proj.yUp = round_to_float(view->centre.y - proj.windowHeight / 2.0);
    proj.zUp = round_to_float(view->centre.z - proj.windowHeight / 2.0);
    if (proj.kind == PANE_PERSPECTIVE && view->zoomRatio > 0 && view->viewDistance > 0) {
        // perspX is the half-width per unit of depth, hw = perspX * depth; e.g. window 100, zoom
        // 1, distance 50 gives 1, so at depth 50 the half-width is 50, half the window.
        proj.perspX = proj.windowWidth / view->zoomRatio / view->viewDistance * 0.5;
        proj.perspY = proj.windowHeight / view->zoomRatio / view->viewDistance * 0.5;
    } else {
        proj.perspX = proj.perspY = 0;
    }
}

void WorldToView(const PaneProjection& proj, CachePoint* rec)
{
    if (!proj.view) {
        rec->view_x = rec->depth = rec->view_z = rec->half_width = rec->half_height = 0;
        return;
    }
    const AxisFrame& cam = proj.view->camera;
    Vector d;
    // The offset from the camera is measured along its axes: X across, Y depth, Z up. The half
    // sizes use the unrounded depth.
    vsub(&d, &rec->world, &cam.origin);
    double depth = vdot(&cam.axes.Y, &d);
    rec->view_x = round_to_float(vdot(&cam.axes.X, &d));
    rec->depth = round_to_float(depth);
    rec->view_z = round_to_float(vdot(&cam.axes.Z, &d));
    rec->half_width = round_to_float(proj.perspX * depth);
    rec->half_height = round_to_float(proj.perspY * depth);
}

void ortho_window_coords(const PaneProjection& proj, const Vector& world, double* u, double* v)
{
    // Any kind other than front or right uses x across and y up, as the top pane does.
    switch (proj.kind) {
    case PANE_FRONT:
        *u = double(world.x) - proj.xAcross;
        *v = double(world.z) - proj.zUp;
        break;
    case PANE_RIGHT:
        *u = double(world.y) - proj.yAcross;
        *v = double(world.z) - proj.zUp;
        break;
    default:
        *u = double(world.x) - proj.xAcross;
        *v = double(world.y) - proj.yUp;
        break;
    }
}

int OutCode(const PaneProjection& proj, CachePoint* rec)
{
    if (proj.kind == PANE_PERSPECTIVE) {
        ensure_view(proj, rec);
        return view_code(rec->view_x, rec->depth, rec->view_z, rec->half_width, rec->half_height);
    }
    double u, v;
    ortho_window_coords(proj, rec->world, &u, &v);
    return ortho_code(proj, u, v);
}

int ProjectPerspective(const PaneProjection& proj, CachePoint* rec, PanePoint* out)
{
    ensure_view(proj, rec);
    double x = rec->view_x, z = rec->view_z, hw = rec->half_width, hh = rec->half_height;
    int code = view_code(x, rec->depth, z, hw, hh);
    if (code)
        return code;
    // A point inside the bounds can still have zero half sizes, e.g. perspX 0 without a zoom,
    // which would divide by zero in perspective_pixel; it is reported as near.
    if (!(hw > 0 && hh > 0))
        return OUT_NEAR;
    *out = perspective_pixel(proj, x, z, hw, hh);
    return 0;
}

int ProjectPoint(const PaneProjection& proj, CachePoint* rec, PanePoint* out)
{
    if (proj.kind == PANE_PERSPECTIVE)
        return ProjectPerspective(proj, rec, out);
    double u, v;
    ortho_window_coords(proj, rec->world, &u, &v);
    // A negative zero counts as inside; the far edges are outside, and so is
    // a NaN point or window.
    int code = 0;
    if (!(u >= 0))
        code |= OUT_LEFT;
    else if (!(u < proj.windowWidth))
        code |= OUT_RIGHT;
    if (!(v >= 0))
        code |= OUT_BELOW;
    else if (!(v < proj.windowHeight))
        code |= OUT_ABOVE;
    if (code)
        return code;
    *out = ortho_pixel(proj, u, v);
    return 0;
}

int ClipLine(const PaneProjection& proj, CachePoint* a, CachePoint* b, PanePoint* outA,
             PanePoint* outB)
{
    if (proj.kind != PANE_PERSPECTIVE) {
        double u[2], v[2];
        ortho_window_coords(proj, a->world, &u[0], &v[0]);
        ortho_window_coords(proj, b->world, &u[1], &v[1]);
        double w = proj.windowWidth, h = proj.windowHeight;
        // A window of no size has no pixel to show a line in; a line through
        // it would otherwise come out on a pixel outside the pane.
        if (!(w > 0 && h > 0) || proj.pixelWidth <= 0 || proj.pixelHeight <= 0)
            return OUT_RIGHT | OUT_ABOVE;
        int c0 = ortho_code(proj, u[0], v[0]);
        int c1 = ortho_code(proj, u[1], v[1]);
        int result = cohen_sutherland(
            &c0, &c1,
            [&](bool first) { return ortho_code(proj, u[first ? 0 : 1], v[first ? 0 : 1]); },
            [&](bool first, int code) {
                int i = first ? 0 : 1, j = 1 - i;
                double du = u[j] - u[i], dv = v[j] - v[i];
                // Each cut slides the outside end along the segment to one boundary and solves for
                // the other coordinate, checking above, below, right, then left; e.g. from (10,
                // -5) to (20, 5), OUT_BELOW gives u = 10 + 10 * 5 / 10 = 15 and v = 0.
                if (code & OUT_ABOVE) {
                    u[i] += du * (h - v[i]) / dv;
                    v[i] = h;
                } else if (code & OUT_BELOW) {
                    u[i] += du * (0 - v[i]) / dv;
                    v[i] = 0;
                } else if (code & OUT_RIGHT) {
                    v[i] += dv * (w - u[i]) / du;
                    u[i] = w;
                } else {
                    v[i] += dv * (0 - u[i]) / du;
                    u[i] = 0;
                }
            });
        if (result)
            return result;
        *outA = ortho_pixel(proj, std::clamp(u[0], 0.0, w), std::clamp(v[0], 0.0, h));
        *outB = ortho_pixel(proj, std::clamp(u[1], 0.0, w), std::clamp(v[1], 0.0, h));
        return 0;
    }

    ensure_view(proj, a);
    ensure_view(proj, b);
    double x[2] = {a->view_x, b->view_x};
    double d[2] = {a->depth, b->depth};
    double z[2] = {a->view_z, b->view_z};
    // Both ends nearer than NEAR_DEPTH: nothing of the line can be seen.
    if (d[0] < NEAR_DEPTH && d[1] < NEAR_DEPTH)
        return OUT_NEAR;
    if (d[0] < NEAR_DEPTH || d[1] < NEAR_DEPTH) {
        // The near end is first moved along the line to NEAR_DEPTH, so the side cuts work on
        // positive depths; e.g. depths 0 and 10 with a NEAR_DEPTH of 1 give t = 0.1.
        int i = d[0] < NEAR_DEPTH ? 0 : 1, j = 1 - i;
        double t = (NEAR_DEPTH - d[i]) / (d[j] - d[i]);
        x[i] += (x[j] - x[i]) * t;
        z[i] += (z[j] - z[i]) * t;
        d[i] = NEAR_DEPTH;
    }
    double px = proj.perspX, py = proj.perspY;
    auto code = [&](int i) {
        // OUT_NEAR is dropped since the near cut is done; side bounds come from each end's own
        // depth.
        return view_code(x[i], d[i], z[i], px * d[i], py * d[i]) & ~OUT_NEAR;
    };
    int c0 = code(0), c1 = code(1);
    int result = cohen_sutherland(
        &c0, &c1, [&](bool first) { return code(first ? 0 : 1); },
        [&](bool first, int c) {
            int i = first ? 0 : 1, j = 1 - i;
            // Signed distance to the plane, which moves out with depth.
            auto f = [&](int k) {
                if (c & OUT_LEFT)
                    return x[k] + px * d[k];
                if (c & OUT_RIGHT)
                    return x[k] - px * d[k];
                if (c & OUT_BELOW)
                    return z[k] + py * d[k];
                return z[k] - py * d[k];
            };
            // The side planes pass through the camera, so f is linear along the segment and its
            // zero gives t; e.g. f = 3 at the outside end and -1 at the other gives t = 0.75.
            double fi = f(i), fj = f(j);
            double t = fi / (fi - fj);
            x[i] += (x[j] - x[i]) * t;
            z[i] += (z[j] - z[i]) * t;
            d[i] = std::max(d[i] + (d[j] - d[i]) * t, NEAR_DEPTH);
            // The end is then put exactly on the plane so rounding cannot leave it just outside;
            // its depth stays at NEAR_DEPTH or more.
            if (c & OUT_LEFT)
                x[i] = -px * d[i];
            else if (c & OUT_RIGHT)
                x[i] = px * d[i];
            else if (c & OUT_BELOW)
                z[i] = -py * d[i];
            else
                z[i] = py * d[i];
        });
    if (result)
        return result;
    // A zero spread has no pixels to map to, as in ProjectPerspective.
    if (!(px > 0 && py > 0))
        return OUT_NEAR;
    *outA = perspective_pixel(proj, x[0], z[0], px * d[0], py * d[0]);
    *outB = perspective_pixel(proj, x[1], z[1], px * d[1], py * d[1]);
    return 0;
}

void ComputeDepthScale(const PaneProjection& proj, double nearDepth, double farDepth, double* scale,
                       float* screenFactor)
{
    // Callers pass a proper range; an empty one gets the scale of no range.
    double range = farDepth - nearDepth;
    *scale = range > 0 ? nearDepth / range * 1073741824.0 : 536870912.0;
    // e.g. near 1 and far 3 give scale 1 / 2 * 2^30 = 536870912, the same as an empty range.
    double perPixel = proj.pixelWidth > 0 ? proj.perspX / proj.pixelWidth : 0;
    *screenFactor = round_to_float(perPixel * farDepth * *scale * 2);
}

float ScreenToWorld(const PaneProjection& proj, Vector* out, CachePoint* rec, int x, int y,
                    int depthFlag)
{
    // fx and fy are fractions across and up from the lower-left corner; the bottom row, y = bottom
    // - 1, gives fy 0, the row where projection puts v = 0.
    double fx = proj.pixelWidth > 0 ? double(x - proj.drawRect.left) / proj.pixelWidth : 0;
    double fy = proj.pixelHeight > 0 ? double(proj.drawRect.bottom - y - 1) / proj.pixelHeight : 0;
    if (proj.kind != PANE_PERSPECTIVE) {
        double across = fx * proj.windowWidth;
        double up = fy * proj.windowHeight;
        Vector centre = proj.view ? proj.view->centre : Vector{0, 0, 0};
        Vector& w = rec->world;
        switch (proj.kind) {
        // With depthFlag the coordinate this pane does not show is set from the view centre;
        // otherwise the point keeps what it had.
        case PANE_FRONT:
            w.x = round_to_float(across + proj.xAcross);
            w.z = round_to_float(up + proj.zUp);
            if (depthFlag)
                w.y = centre.y;
            break;
        case PANE_RIGHT:
            w.y = round_to_float(across + proj.yAcross);
            w.z = round_to_float(up + proj.zUp);
            if (depthFlag)
                w.x = centre.x;
            break;
        default:
            w.x = round_to_float(across + proj.xAcross);
            w.y = round_to_float(up + proj.yUp);
            if (depthFlag)
                w.z = centre.z;
            break;
        }
        // The world point changed, so its view values are marked stale for the next WorldToView.
        cache_point_set_stale(rec);
    } else {
        // With depthFlag the point goes to the view distance; otherwise it keeps its own depth,
        // refreshed from world when stale.
        if (depthFlag) {
            double depth = proj.view ? proj.view->viewDistance : 0;
            rec->depth = round_to_float(depth);
            rec->half_width = round_to_float(proj.perspX * depth);
            rec->half_height = round_to_float(proj.perspY * depth);
        } else {
            ensure_view(proj, rec);
        }
        double vx = 0, vz = 0;
        if (proj.pixelWidth > 0 && proj.pixelHeight > 0) {
            // The fractions are spread back over -hw..hw and -hh..hh; e.g. fx 0.5 gives vx 0, the
            // centre column.
            vx = (fx * 2 - 1) * rec->half_width;
            vz = (fy * 2 - 1) * rec->half_height;
        }
        rec->view_x = round_to_float(vx);
        rec->view_z = round_to_float(vz);
        // World becomes the camera origin plus the view values along the camera axes, undoing
        // WorldToView's dot products when the axes are orthonormal; without a view the world point
        // is left as it was.
        if (proj.view) {
            const AxisFrame& cam = proj.view->camera;
            Vector w = cam.origin;
            vaddscaled(&w, &w, vx, &cam.axes.X);
            vaddscaled(&w, &w, rec->depth, &cam.axes.Y);
            vaddscaled(&w, &w, vz, &cam.axes.Z);
            rec->world = w;
        }
    }
    *out = rec->world;
    return rec->world.x;
}
