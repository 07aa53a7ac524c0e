// The corner method of anti-aliasing: rays at pixel corners, each shared by
// the four pixels around it; a pixel whose corners differ is split into
// four triangles around its centre, and the triangles with the largest
// error are halved across their base edges (shared with the neighbour
// across that edge) until the error is small or the pixel's rays run out.
// Colours are bytes and the error arithmetic is integer.
#include "render/output/frame_target.h"
#include "render/tracer/ray_tracer.h"

namespace {

// Runs corner anti-aliasing as a state machine. Each call does one step, sets traceState, and
// returns STEP_MORE or OutputPixel's result. CornerFirstRow traces the top corner row. CornerPixel
// traces each pixel's lower-right corner and takes the other three from the two corner rows, whose
// roles cornerHalf selects. It then either averages the four corners or hands the pixel to
// SubdivideStep. SubdivideStep seeds four triangles around a centre ray and adds one ray per step
// through aa_triangle_split while the error is high. add_triangle and remove_triangle keep
// errorSum, colourSum and depthSum equal to the totals over live triangles.
constexpr int TS_FIRST_CORNERS = 11;
constexpr int TS_FIRST_CORNER = 12;
constexpr int TS_FIRST_CORNERS_END = 13;
constexpr int TS_ROW_START = 14;
constexpr int TS_ROW_END = 15;
constexpr int TS_CORNER_PIXEL = 17;
constexpr int TS_SUBDIVIDE_START = 18;
constexpr int TS_SUBDIVIDE = 19;
constexpr int TS_SUBDIVIDED_OUT = 20;

// A triangle at level L is weighted by 2^(14 − L). Halving a triangle halves its area and its
// weight, and the level-2 start triangles get 4096.
constexpr int MAX_LEVEL = 14;
// 4 × 255: four byte corners average into 0..1.
constexpr double BYTE_SUM_SCALE = 0.0009803921568627451; // 1/1020
// Each start triangle's weights p + q + 2r sum to 4 × 4096, so the four give 65536. Splitting
// keeps that total, so dividing by 255 × 65536 maps into 0..1.
constexpr double WEIGHTED_SCALE = 5.983838848039216e-08; // 1/(255 x 65536)
constexpr double DEPTH_SCALE = 1.52587890625e-05;        // 1/65536

bool has_edge(const AaTriangle& t, int a, int b)
{
    // True when both a and b are vertices of t, in any position.
    auto is = [&](int v) { return t.p == v || t.q == v || t.r == v; };
    return is(a) && is(b);
}

bool same_base(const AaTriangle& t, int a, int b)
{
    // A triangle's base is p–q, in either order.
    return (t.p == a && t.q == b) || (t.p == b && t.q == a);
}

} // namespace

int aa_corner_test(const CornerSample* a, const CornerSample* b, const CornerSample* c,
                   const CornerSample* d, int channels, long long threshold)
{
    // Per channel, the sum of the squared differences over all six corner pairs, ×1024, is
    // compared with the threshold. One corner at 255 and three at 0 gives 3 × 65025 = 195075, or
    // about 2.0e8 after the shift.
    for (int i = 0; i < channels; ++i) {
        long long v[4] = {a->c[i], b->c[i], c->c[i], d->c[i]};
        long long sum = 0;
        for (int j = 0; j < 4; ++j)
            for (int k = j + 1; k < 4; ++k)
                sum += (v[j] - v[k]) * (v[j] - v[k]);
        if ((sum << 10) > threshold)
            return 1;
    }
    return 0;
}

// The corner method walks the pixels' corners; a pixel's distance is scaled
// by its centre's ray.
float CRayTracer::CornerDepthScale() const
{
    // point is the pixel's upper-left corner, so adding both half steps gives its centre. The
    // distance from the eye is normalised.
    Vector d = point;
    vadd(&d, &d, &halfX);
    vadd(&d, &d, &halfY);
    vsub(&d, &d, &eye);
    const double length = vnormalize(&d);
    return DepthScale(d, length);
}

void CRayTracer::TraceCorner(const Vector& at, CornerSample* out)
{
    TraceThrough(at);
    // The channels are stored in reverse of the ray's byte order.
    out->c[0] = primary.bytes[2];
    out->c[1] = primary.bytes[1];
    out->c[2] = primary.bytes[0];
    out->c[3] = primary.bytes2[2];
    out->c[4] = primary.bytes2[1];
    out->c[5] = primary.bytes2[0];
    // 0 for a ray that hit nothing.
    out->depth = primary.resultDistance;
}

int CRayTracer::CornerFirstRow()
{
    // This is the row CornerPixel later reads as the row above.
    CornerSample* top = corner_row(cornerHalf ^ 1);
    switch (traceState) {
    case TS_FIRST_CORNERS:
        // A row has one more corner than there are pixels.
        for (int c = 0; c <= width; ++c)
            top[c] = CornerSample{};
        column = zoneLeft;
        traceState = TS_FIRST_CORNER;
        return STEP_MORE;
    case TS_FIRST_CORNER: {
        // The first corner row lies on the render region's top edge.
        Vector at = screenOrigin;
        vaddscaled(&at, &at, zoneTop, &pixelStepY);
        vaddscaled(&at, &at, column, &pixelStepX);
        TraceCorner(at, &top[column]);
        // One corner per step, from zoneLeft to zoneRight + 1.
        if (++column > zoneRight + 1)
            traceState = TS_FIRST_CORNERS_END;
        return STEP_MORE;
    }
    default:
        traceState = TS_ROW_START;
        return STEP_MORE;
    }
}

void CRayTracer::add_triangle(int p, int q, int r, int level)
{
    // A dead slot is reused before the list grows. When every slot is live and MAX_TRIANGLES is
    // reached, the triangle is not added.
    int slot = -1;
    for (int i = 0; i < triangleCount; ++i)
        if (!triangles[i].live) {
            slot = i;
            break;
        }
    if (slot < 0) {
        if (triangleCount == MAX_TRIANGLES)
            return;
        slot = triangleCount++;
    }
    AaTriangle& t = triangles[slot];
    t.p = p;
    t.q = q;
    t.r = r;
    t.level = level;
    t.live = true;
    const int shift = MAX_LEVEL - level;
    const CornerSample& sp = pixelSamples[p];
    const CornerSample& sq = pixelSamples[q];
    const CornerSample& sr = pixelSamples[r];
    const int channels = secondColor ? 6 : 3;
    t.error = 0;
    for (int ch = 0; ch < 6; ++ch) {
        long long vp = sp.c[ch], vq = sq.c[ch], vr = sr.c[ch];
        // Error covers the two sides meeting at the apex r. It counts only for the active
        // channels, while the colour sums cover all six.
        long long e = ((vq - vr) * (vq - vr) + (vp - vr) * (vp - vr)) << shift;
        t.weighted[ch] = (vp + vq + 2 * vr) << shift;
        colourSum[ch] += t.weighted[ch];
        if (ch < channels) {
            errorSum[ch] += e;
            t.error += e;
        }
    }
    // Depth uses the same p + q + 2r weighting and level scale as the colour.
    t.depthWeight = (2.0 * sr.depth + sq.depth + sp.depth) * double(1 << shift);
    depthSum += t.depthWeight;
}

namespace {

void remove_triangle(AaTriangle* t, long long* errorSum, long long* colourSum, double* depthSum,
                     const CornerSample* samples, int channels)
{
    const int shift = MAX_LEVEL - t->level;
    const CornerSample& sp = samples[t->p];
    const CornerSample& sq = samples[t->q];
    const CornerSample& sr = samples[t->r];
    for (int ch = 0; ch < 6; ++ch) {
        long long vp = sp.c[ch], vq = sq.c[ch], vr = sr.c[ch];
        colourSum[ch] -= t->weighted[ch];
        if (ch < channels)
            errorSum[ch] -= ((vq - vr) * (vq - vr) + (vp - vr) * (vp - vr)) << shift;
    }
    *depthSum -= t->depthWeight;
    t->live = false;
}

} // namespace

// Halves the triangle of largest error (and its partner across the base);
// traces one ray. 0 when no triangle can be split.
int CRayTracer::aa_triangle_split()
{
    int best = -1;
    for (int i = 0; i < triangleCount; ++i) {
        const AaTriangle& t = triangles[i];
        // The triangle of largest error among those still above MAX_LEVEL.
        if (t.live && t.level < MAX_LEVEL && (best < 0 || t.error > triangles[best].error))
            best = i;
    }
    // A full sample list also stops splitting.
    if (best < 0 || sampleCount >= MAX_SAMPLES)
        return 0;
    // Move across the base until two triangles share the same base edge, or
    // the base lies on the pixel's border.
    int t = best;
    int partner = -1;
    // A neighbour sharing the base edge whose own base differs is split first, in place of the
    // chosen triangle. The guard bounds the walk.
    for (int guard = 0; guard < MAX_TRIANGLES; ++guard) {
        const AaTriangle& tri = triangles[t];
        int across = -1;
        for (int i = 0; i < triangleCount; ++i)
            if (i != t && triangles[i].live && has_edge(triangles[i], tri.p, tri.q)) {
                across = i;
                break;
            }
        if (across < 0)
            break;
        if (same_base(triangles[across], tri.p, tri.q)) {
            partner = across;
            break;
        }
        t = across;
    }
    // The split needs both halves, and the partner's, to stay within MAX_LEVEL.
    if (triangles[t].level >= MAX_LEVEL || (partner >= 0 && triangles[partner].level >= MAX_LEVEL))
        return 0;

    const int p = triangles[t].p;
    const int q = triangles[t].q;
    const int m = sampleCount++;
    // The new ray is at the midpoint of the base, in pixel units from point.
    samplePos[m][0] = (samplePos[p][0] + samplePos[q][0]) / 2.0;
    samplePos[m][1] = (samplePos[p][1] + samplePos[q][1]) / 2.0;
    Vector at = point;
    vaddscaled(&at, &at, samplePos[m][0], &pixelStepX);
    vaddscaled(&at, &at, samplePos[m][1], &pixelStepY);
    TraceCorner(at, &pixelSamples[m]);

    const int channels = secondColor ? 6 : 3;
    for (int which : {t, partner}) {
        if (which < 0)
            continue;
        // This copy is kept because add_triangle may reuse the slot just freed.
        AaTriangle old = triangles[which];
        remove_triangle(&triangles[which], errorSum, colourSum, &depthSum, pixelSamples, channels);
        // Each half has the old apex side as its base and the midpoint as apex.
        add_triangle(old.p, old.r, m, old.level + 1);
        add_triangle(old.r, old.q, m, old.level + 1);
    }
    return 1;
}

int CRayTracer::CornerPixel()
{
    CornerSample* above = corner_row(cornerHalf ^ 1);
    CornerSample* below = corner_row(cornerHalf);
    Vector corner = point;
    vadd(&corner, &corner, &pixelStepX);
    vadd(&corner, &corner, &pixelStepY);
    // Only the lower-right corner is new. The others come from the previous pixel and the previous
    // row.
    TraceCorner(corner, &below[column + 1]);
    const CornerSample* a = &above[column];
    const CornerSample* b = &above[column + 1];
    const CornerSample* c = &below[column];
    const CornerSample* d = &below[column + 1];
    const int channels = secondColor ? 6 : 3;
    // A rayLimit below 1 disables subdivision, and every pixel averages its corners.
    if (settings.rayLimit >= 1 && aa_corner_test(a, b, c, d, channels, thresholdSq)) {
        traceState = TS_SUBDIVIDE_START;
        return STEP_MORE;
    }
    float colour[3], second[3];
    for (int i = 0; i < 3; ++i) {
        colour[i] = static_cast<float>((a->c[i] + b->c[i] + c->c[i] + d->c[i]) * BYTE_SUM_SCALE);
        second[i] = static_cast<float>((a->c[3 + i] + b->c[3 + i] + c->c[3 + i] + d->c[3 + i]) *
                                       BYTE_SUM_SCALE);
    }
    float depth = (a->depth + b->depth + c->depth + d->depth) / 4.0f;
    int r = OutputPixel(colour, second, depth, CornerDepthScale());
    // On any other result, column and point stay unchanged.
    if (r != STEP_MORE)
        return r;
    ++column;
    vadd(&point, &point, &pixelStepX);
    traceState = column > zoneRight ? TS_ROW_END : TS_CORNER_PIXEL;
    return STEP_MORE;
}

int CRayTracer::SubdivideStep()
{
    const int channels = secondColor ? 6 : 3;
    switch (traceState) {
    case TS_SUBDIVIDE_START: {
        CornerSample* above = corner_row(cornerHalf ^ 1);
        CornerSample* below = corner_row(cornerHalf);
        pixelSamples[0] = above[column];
        pixelSamples[1] = above[column + 1];
        pixelSamples[2] = below[column];
        pixelSamples[3] = below[column + 1];
        // Pixel units: corners 0 upper-left, 1 upper-right, 2 lower-left, 3 lower-right, then the
        // centre.
        const double pos[5][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0.5, 0.5}};
        for (int i = 0; i < 5; ++i) {
            samplePos[i][0] = pos[i][0];
            samplePos[i][1] = pos[i][1];
        }
        Vector centre = point;
        vadd(&centre, &centre, &halfX);
        vadd(&centre, &centre, &halfY);
        TraceCorner(centre, &pixelSamples[4]);
        sampleCount = 5;
        triangleCount = 0;
        for (int ch = 0; ch < 6; ++ch)
            errorSum[ch] = colourSum[ch] = 0;
        depthSum = 0.0;
        // Each triangle has the centre as its apex and a pixel edge as its base.
        add_triangle(0, 1, 4, 2); // upper edge
        add_triangle(1, 3, 4, 2); // right edge
        add_triangle(3, 2, 4, 2); // lower edge
        add_triangle(2, 0, 4, 2); // left edge
        extraRays = 0;
        // The centre ray counts against rayLimit, so a limit below 2 allows no splits.
        traceState = settings.rayLimit < 2 ? TS_SUBDIVIDED_OUT : TS_SUBDIVIDE;
        return STEP_MORE;
    }
    case TS_SUBDIVIDE: {
        bool contrast = false;
        for (int ch = 0; ch < channels; ++ch)
            contrast = contrast || errorSum[ch] > thresholdSq;
        // With rayLimit 4, the centre plus at most three splits are traced.
        if (contrast && extraRays < settings.rayLimit - 1 && aa_triangle_split()) {
            ++extraRays;
            return STEP_MORE;
        }
        traceState = TS_SUBDIVIDED_OUT;
        return STEP_MORE;
    }
    default: {
        float colour[3], second[3];
        for (int i = 0; i < 3; ++i) {
            // The weighted sums divided by 255 × 65536 give 0..1; depth uses 1/65536.
            colour[i] = static_cast<float>(colourSum[i] * WEIGHTED_SCALE);
            second[i] = static_cast<float>(colourSum[3 + i] * WEIGHTED_SCALE);
        }
        float depth = static_cast<float>(depthSum * DEPTH_SCALE);
        int r = OutputPixel(colour, second, depth, CornerDepthScale());
        if (r != STEP_MORE)
            return r;
        ++column;
        vadd(&point, &point, &pixelStepX);
        traceState = column > zoneRight ? TS_ROW_END : TS_CORNER_PIXEL;
        return STEP_MORE;
    }
    }
}
