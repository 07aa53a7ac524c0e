// The trace loop: one unit of work per call (at most one ray: a pixel
// centre, a corner, or one extra anti-aliasing ray), rows from the top, the
// render region's outside skipped at the target. The pixel-centre method
// traces one ray per pixel centre and, one a call, three more where a pixel
// differs from its left or upper neighbour.
#include "core/kernel/memory.h"
#include "render/output/frame_target.h"
#include "render/tracer/ray_tracer.h"

namespace {

// Trace states.
constexpr int TS_FRAME_START = 2;
constexpr int TS_FIRST_CORNERS = 11;
constexpr int TS_FIRST_CORNER = 12;
constexpr int TS_FIRST_CORNERS_END = 13;
constexpr int TS_ROW_START = 14;
constexpr int TS_ROW_END = 15;
constexpr int TS_CENTRE_PIXEL = 16;
constexpr int TS_CORNER_PIXEL = 17;
constexpr int TS_SUBDIVIDE_START = 18;
constexpr int TS_SUBDIVIDE = 19;
constexpr int TS_SUBDIVIDED_OUT = 20;
constexpr int TS_CENTRE_EXTRA = 21;

} // namespace

bool CRayTracer::AllocateRows()
{
    FreeRows();
    const size_t w = static_cast<size_t>(width > 0 ? width : 1);
    if (settings.pixelCentre) {
        for (float*& rowBuffer : centreRows) {
            rowBuffer = static_cast<float*>(mem_alloc(sizeof(float) * 2 * w, MEMF_CLEAR));
            if (!rowBuffer)
                return false;
        }
        return true;
    }
    cornerRows =
        static_cast<CornerSample*>(mem_alloc(sizeof(CornerSample) * 2 * (w + 1), MEMF_CLEAR));
    return cornerRows != nullptr;
}

void CRayTracer::FreeRows()
{
    for (float*& rowBuffer : centreRows) {
        mem_free(rowBuffer, sizeof(float) * 2 * (width > 0 ? width : 1));
        rowBuffer = nullptr;
    }
    mem_free(cornerRows, sizeof(CornerSample) * 2 * ((width > 0 ? width : 1) + 1));
    cornerRows = nullptr;
}

float CRayTracer::TraceThrough(const Vector& at)
{
    init_trace_ray(&primary, this);
    primary.origin = eye;
    Vector d;
    vsub(&d, &at, &eye);
    const double length = vnormalize(&d);
    primary.direction = d;
    trace_ray(&primary);
    ++raysTraced;
    return DepthScale(d, length);
}

int CRayTracer::OutputPixel(const float colour[3], const float second[3], float depth,
                            float depthScale)
{
    CFrameTarget* t = target;
    for (int i = 0; i < 3; ++i) {
        t->color[i] = colour[i];
        t->transparency[i] = secondColor ? second[i] : 0.0f;
    }
    t->depth = depth;
    t->depthScale = depthScale;
    if (wantDepth)
        t->ComputeSpread();
    else
        t->spread = 0.0f;
    return t->PutPixel() ? STEP_MORE : STEP_OUTPUT_REFUSED;
}

int CRayTracer::TraceLoop()
{
    switch (traceState) {
    case TS_FRAME_START:
        trace_srand(0);
        eye = target->camera.origin;
        cameraAxis = target->camera.axes.Y;
        vscale(&halfX, 0.5, &pixelStepX);
        vscale(&halfY, 0.5, &pixelStepY);
        rowOrigin = screenOrigin;
        if (settings.pixelCentre) {
            vadd(&rowOrigin, &rowOrigin, &halfX);
            vadd(&rowOrigin, &rowOrigin, &halfY);
        }
        row = 0;
        centreHalf = 0;
        cornerHalf = 0;
        traceState = settings.pixelCentre ? TS_ROW_START : TS_FIRST_CORNERS;
        return STEP_MORE;
    case TS_FIRST_CORNERS:
    case TS_FIRST_CORNER:
    case TS_FIRST_CORNERS_END:
        return CornerFirstRow();
    case TS_ROW_START:
        return StartRow();
    case TS_ROW_END: {
        int rest = width - 1 - zoneRight;
        if (rest > 0 && !target->SkipPixels(rest))
            return STEP_OUTPUT_REFUSED;
        ++row;
        centreHalf ^= 1;
        cornerHalf ^= 1;
        traceState = TS_ROW_START;
        return row >= height ? STEP_DONE : STEP_MORE;
    }
    case TS_CENTRE_PIXEL:
        return CentrePixel();
    case TS_CENTRE_EXTRA:
        return CentreExtraRay();
    case TS_CORNER_PIXEL:
        return CornerPixel();
    case TS_SUBDIVIDE_START:
    case TS_SUBDIVIDE:
    case TS_SUBDIVIDED_OUT:
        return SubdivideStep();
    default:
        return STEP_WRONG_PHASE;
    }
}

int CRayTracer::StartRow()
{
    if (row >= height)
        return STEP_DONE;
    point = rowOrigin;
    vadd(&rowOrigin, &rowOrigin, &pixelStepY);
    if (row < zoneTop || row > zoneBottom) {
        if (!target->SkipPixels(width))
            return STEP_OUTPUT_REFUSED;
        ++row;
        return row >= height ? STEP_DONE : STEP_MORE;
    }
    if (zoneLeft > 0 && !target->SkipPixels(zoneLeft))
        return STEP_OUTPUT_REFUSED;
    column = zoneLeft;
    vaddscaled(&point, &point, column, &pixelStepX);
    if (settings.pixelCentre) {
        traceState = TS_CENTRE_PIXEL;
        return STEP_MORE;
    }
    // The first corner of the row's lower edge.
    Vector corner;
    vadd(&corner, &point, &pixelStepY);
    TraceCorner(corner, corner_row(cornerHalf) + column);
    traceState = TS_CORNER_PIXEL;
    return STEP_MORE;
}

int CRayTracer::CentrePixel()
{
    pixelDepthScale = TraceThrough(point);
    float* colour = pixelColour;
    float* second = pixelSecond;
    colour[0] = primary.color.x;
    colour[1] = primary.color.y;
    colour[2] = primary.color.z;
    second[0] = primary.color2.x;
    second[1] = primary.color2.y;
    second[2] = primary.color2.z;
    pixelDepth = primary.resultDistance;
    if (!settings.singleRay) {
        const int w = width;
        const int here = centreHalf * w + column;
        const int above = (centreHalf ^ 1) * w + column;
        const float values[7] = {colour[0], colour[1], colour[2], pixelDepth,
                                 second[0], second[1], second[2]};
        for (int i = 0; i < 7; ++i)
            centreRows[i][here] = values[i];
        // Colours of both sets: R, G, B, second R, G, B; a neighbour's are
        // read only when it is compared.
        const float mine[6] = {colour[0], colour[1], colour[2], second[0], second[1], second[2]};
        const int channels = secondColor ? 6 : 3;
        auto differs_from = [&](int at) {
            const int set[6] = {0, 1, 2, 4, 5, 6};
            float theirs[6];
            for (int i = 0; i < channels; ++i)
                theirs[i] = centreRows[set[i]][at];
            return aa_row_test(mine, theirs, channels, thresholdUnit) != 0;
        };
        bool differs =
            (column > zoneLeft && differs_from(here - 1)) || (row > zoneTop && differs_from(above));
        if (differs) {
            // Three more rays, one a step.
            extraRay = 0;
            traceState = TS_CENTRE_EXTRA;
            return STEP_MORE;
        }
    }
    return CentrePixelOut();
}

// One of the three extra rays of a pixel that differs from its neighbours:
// the pixel's corner toward the previous column and row, and the midpoints
// of the two edges beside it. After the third the pixel is the mean of its
// four rays.
int CRayTracer::CentreExtraRay()
{
    Vector at;
    switch (extraRay) {
    case 0:
        vsub(&at, &point, &halfX);
        break;
    case 1:
        vsub(&at, &point, &halfX);
        vsub(&at, &at, &halfY);
        break;
    default:
        vsub(&at, &point, &halfY);
        break;
    }
    TraceThrough(at);
    pixelColour[0] += primary.color.x;
    pixelColour[1] += primary.color.y;
    pixelColour[2] += primary.color.z;
    pixelSecond[0] += primary.color2.x;
    pixelSecond[1] += primary.color2.y;
    pixelSecond[2] += primary.color2.z;
    pixelDepth += primary.resultDistance;
    if (++extraRay < 3)
        return STEP_MORE;
    for (int i = 0; i < 3; ++i) {
        pixelColour[i] *= 0.25f;
        pixelSecond[i] *= 0.25f;
    }
    pixelDepth *= 0.25f;
    return CentrePixelOut();
}

int CRayTracer::CentrePixelOut()
{
    int r = OutputPixel(pixelColour, pixelSecond, pixelDepth, pixelDepthScale);
    if (r != STEP_MORE)
        return r;
    ++column;
    vadd(&point, &point, &pixelStepX);
    traceState = column > zoneRight ? TS_ROW_END : TS_CENTRE_PIXEL;
    return STEP_MORE;
}
