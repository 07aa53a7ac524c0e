// The scanline renderer: preparation, the buckets at twice the resolution,
// the main pass with its adaptive anti-aliasing, and the pixels out.
#include "render/scanline/scanline_renderer.h"

#include "core/kernel/memory.h"
#include "core/model/object.h"
#include "core/model/scene.h"
#include "render/output/frame_target.h"
#include "render/raster/scan_objects.h"
#include "render/raster/scan_walk.h"
#include "render/renderer/phong.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr int STEP_PREPARE_FAILED_CODE = 4;
constexpr int STEP_TARGET_FAILED_CODE = 2;

// Render settings of the scene: threshold, ray limit, Resolve Depth.
constexpr int SETTING_THRESHOLD = 1;
constexpr int SETTING_RAY_LIMIT = 2;
constexpr int SETTING_RESOLVE_DEPTH = 3;

// The most samples and bucket columns of one step, and the most pixels
// written in one: each step stays far below the time of an idle pass. A
// depth-of-field target spreads each pixel over a disc of its own, which can
// take a millisecond or more, so it gets two pixels a step.
constexpr int SAMPLES_PER_STEP = 24;
constexpr int COLUMNS_PER_STEP = 512;
constexpr int PIXELS_OUT_PER_STEP = 256;
constexpr int SPREAD_PIXELS_OUT_PER_STEP = 2;

// Sub-phases of the preparation.
constexpr int PREP_START = 0;
constexpr int PREP_PARTICLES = 1;
constexpr int PREP_MAPS = 2;
constexpr int PREP_OBJECTS = 3;
constexpr int PREP_BLOBS = 4;

bool differs(const float* a, const float* b, float threshold)
{
    for (int c = 0; c < 3; ++c)
        if (std::fabs(a[c] - b[c]) > threshold)
            return true;
    return false;
}

} // namespace

bool mark_antialias(const float* row, const float* above, const float* trans,
                    const float* transAbove, int first, int last, float threshold, uint8_t* marks)
{
    bool any = false;
    for (int x = first; x <= last; ++x) {
        const int i = 3 * x;
        bool mark = false;
        if (above)
            mark = differs(row + i, above + i, threshold) ||
                   (trans && transAbove && differs(trans + i, transAbove + i, threshold));
        if (!mark && x > first)
            mark = differs(row + i, row + i - 3, threshold) ||
                   (trans && differs(trans + i, trans + i - 3, threshold));
        marks[x] = mark ? 1 : 0;
        any = any || mark;
    }
    return any;
}

CScanlineRenderer::CScanlineRenderer() = default;

CScanlineRenderer::~CScanlineRenderer()
{
    buckets.Reset();
    FreeRows();
}

void CScanlineRenderer::FreeRows()
{
    for (int i = 0; i < 2; ++i) {
        mem_free(colorRows[i], sizeof(float) * rowFloats);
        mem_free(transRows[i], sizeof(float) * rowFloats);
        colorRows[i] = transRows[i] = nullptr;
    }
    mem_free(spreads, sizeof(float) * (rowFloats / 3));
    mem_free(marks, rowFloats / 3);
    spreads = nullptr;
    marks = nullptr;
    rowFloats = 0;
}

int CScanlineRenderer::Begin(CFrameTarget* frameTarget, CScene* scene)
{
    if (!CRenderer::Begin(frameTarget, scene))
        return 0;
    scanPhase = 1;
    subPhase = PREP_START;
    walkObject = nullptr;
    particleVariant = 1; // particle spheres as icosahedra: only triangles are scanned
    SetupCamera(frameTarget, 1);
    if (wireViewWidth <= 0.0 || wireViewHeight <= 0.0 || wireDistance <= 0.0 || width <= 0 ||
        height <= 0)
        return 0;

    threshold = static_cast<float>(scene->settings16[SETTING_THRESHOLD] / 255.0);
    rayLimit = scene->settings16[SETTING_RAY_LIMIT];
    resolveDepth = scene->settings16[SETTING_RESOLVE_DEPTH];
    keepTransparency = frameTarget->background != 0;
    depthOfField = frameTarget->isDepthOfField != 0;

    FreeRows();
    rowFloats = 3 * width;
    bool ok = buckets.Create(2 * width, 2 * height, 2 * zoneLeft, 2 * zoneTop) != 0;
    for (int i = 0; ok && i < 2; ++i) {
        colorRows[i] = static_cast<float*>(mem_alloc(sizeof(float) * rowFloats, MEMF_CLEAR));
        ok = colorRows[i] != nullptr;
        if (ok && keepTransparency) {
            transRows[i] = static_cast<float*>(mem_alloc(sizeof(float) * rowFloats, MEMF_CLEAR));
            ok = transRows[i] != nullptr;
        }
    }
    if (ok && depthOfField) {
        spreads = static_cast<float*>(mem_alloc(sizeof(float) * width, MEMF_CLEAR));
        ok = spreads != nullptr;
    }
    if (ok) {
        marks = static_cast<uint8_t*>(mem_alloc(width, MEMF_CLEAR));
        ok = marks != nullptr;
    }
    if (!ok) {
        buckets.Reset();
        FreeRows();
        return 0;
    }
    const double scaleX = 2.0 * width * wireDistance / wireViewWidth;
    const double scaleY = -(2.0 * height * wireDistance / wireViewHeight);
    buckets.SetProjection(frameTarget->camera, scaleX, scaleY, width, height);

    // View rays: from the camera through the image plane, half a pixel a step.
    rayOrigin = frameTarget->camera.origin;
    vsub(&rayCorner, &screenOrigin, &rayOrigin);
    vscale(&halfStepX, 0.5, &pixelStepX);
    vscale(&halfStepY, 0.5, &pixelStepY);
    return 1;
}

void CScanlineRenderer::End(CScene* scene)
{
    buckets.Reset();
    FreeRows();
    scanPhase = 0;
    walkObject = nullptr;
    restore_scan_objects(&objects);
    CRenderer::End(scene);
}

// Particles load first, then the blob hierarchies are meshed (one object a
// step, before the maps, so that the pieces of a split blob get theirs), then
// the maps load; then one object per step: spheres meshed, smoothed normals,
// faces as point triples, render faces; grounds stay planes. The lights and
// the grounds come last.
bool CScanlineRenderer::MeshingBlobs() const
{
    return scanPhase == 2 && subPhase == PREP_BLOBS && walkObject;
}

// Loads one particle object a step (start: the first); the blob meshing
// follows the last.
int CScanlineRenderer::ParticlesStep(int start)
{
    subPhase = PREP_PARTICLES;
    const int r = LoadParticlesStep(start);
    if (r == STEP_MORE)
        return STEP_MORE;
    if (r != STEP_DONE)
        return STEP_FAILED;
    subPhase = PREP_BLOBS;
    walkObject = first_object(&objects);
    return STEP_MORE;
}

// Builds one render map a step (start: the first); the objects follow the
// last.
int CScanlineRenderer::MapsStep(int start)
{
    subPhase = PREP_MAPS;
    const int r = LoadMapsStep(start);
    if (r == STEP_MORE)
        return STEP_MORE;
    if (r != STEP_DONE)
        return STEP_FAILED;
    subPhase = PREP_OBJECTS;
    walkObject = first_object(&objects);
    return STEP_MORE;
}

int CScanlineRenderer::PrepareStep()
{
    switch (subPhase) {
    case PREP_START: {
        if (!PrepareMapSubgroups(&objects))
            return STEP_PREPARE_FAILED_CODE;
        PrepareTackingStates(&objects);
        return ParticlesStep(1);
    }
    case PREP_PARTICLES:
        return ParticlesStep(0);
    case PREP_BLOBS: {
        if (!walkObject)
            return MapsStep(1);
        Object* o = walkObject;
        if (!mesh_scan_blob(o, spherePoints))
            return STEP_PREPARE_FAILED_CODE;
        walkObject = next_object(o, &objects); // after: split pieces are children
        return STEP_MORE;
    }
    case PREP_MAPS:
        return MapsStep(0);
    default:
        break;
    }
    if (!walkObject) {
        // Every object is prepared: the smoothing arrays go back for the
        // buckets to use.
        free_phong_scratch(&phongScratch);
        if (!CollectLights() || !CollectGrounds())
            return STEP_PREPARE_FAILED_CODE;
        host.SetUp(this, resolveDepth, keepTransparency);
        if (!buckets.ReserveObjectPoints(&objects))
            return STEP_FAILED;
        scanPhase = SCAN_WALK_BUCKETS;
        walkObject = first_object(&objects);
        return STEP_MORE;
    }
    Object* o = walkObject;
    walkObject = next_object(o, &objects);
    if (!mesh_scan_object(o, spherePoints, false, 0, 0.0))
        return STEP_PREPARE_FAILED_CODE;
    if (object_shape(o) != SHAPE_GROUND) {
        if (!setup_phongs(o, messageWindow, &phongScratch, FrameArena()))
            return STEP_PREPARE_FAILED_CODE;
        ConvertFacesToPoints(o);
    }
    int count = 0;
    if (!PrepareFaces(o, &count, 1, nullptr))
        return STEP_PREPARE_FAILED_CODE;
    orient_corner_normals(o);
    return STEP_MORE;
}

int CScanlineRenderer::Step()
{
    switch (scanPhase) {
    case 1:
        scanPhase = 2;
        return STEP_MORE;
    case 2:
        return PrepareStep();
    case SCAN_WALK_BUCKETS:
    case SCAN_WALK_FACES: {
        const int r = scan_walk_step(this, &buckets, 0, &scanPhase, &walkObject);
        if (scanPhase == SCAN_WALK_DONE) {
            imageRow = 0;
            rowPart = ROW_START;
        }
        return r;
    }
    case 5:
        return RowStep();
    case 6:
        scanPhase = 0;
        return STEP_DONE;
    default:
        return STEP_WRONG_PHASE;
    }
}

float CScanlineRenderer::Sample(int hx, int hy, ScanSpan* spans, float* rgb, float* trans)
{
    init_trace_ray(&sample, &host);
    sample.origin = rayOrigin;
    Vector d = rayCorner;
    vaddscaled(&d, &d, hx, &halfStepX);
    vaddscaled(&d, &d, hy, &halfStepY);
    vnormalize(&d);
    sample.direction = d;
    host.spans = spans;
    host.walkSpans = true;
    scanline_trace(&sample, &host);
    rgb[0] = sample.color.x;
    rgb[1] = sample.color.y;
    rgb[2] = sample.color.z;
    if (trans) {
        trans[0] = sample.color2.x;
        trans[1] = sample.color2.y;
        trans[2] = sample.color2.z;
    }
    if (!depthOfField)
        return 0.0f;
    target->depth = sample.resultDistance;
    target->depthScale = static_cast<float>(vdot(&d, &target->camera.axes.Y));
    target->ComputeSpread();
    return target->spread * 0.25f;
}

// An image row takes several steps, each of a bounded amount of work: the
// centre samples a few at a time, then for a row with marked pixels their
// left samples and their two upper samples a few at a time, then the pixels
// out a stretch at a time. Between steps the buckets hold their place in the
// sweep, so the row comes out as it would in one go.
int CScanlineRenderer::RowStep()
{
    switch (rowPart) {
    case ROW_START:
        return StartRow();
    case ROW_CENTRES:
    case ROW_LEFT_SAMPLES:
    case ROW_UPPER_SAMPLES:
        return SampleStep();
    default:
        return WriteStep();
    }
}

// Black rows outside the zone; inside, the buckets advanced to the row's
// lower half (bucket row 2r + 1) and the sweep started at the zone's left.
int CScanlineRenderer::StartRow()
{
    if (imageRow >= height) {
        scanPhase = 6;
        return STEP_MORE;
    }
    const int r = imageRow;
    if (r < zoneTop || r > zoneBottom) {
        ++imageRow;
        return target->SkipPixels(width) ? STEP_MORE : STEP_TARGET_FAILED_CODE;
    }
    bucketRow = 2 * r;
    buckets.BeginRow(bucketRow);
    buckets.EndRow();
    bucketRow = 2 * r + 1;
    buckets.BeginRow(bucketRow);
    StartSweep(ROW_CENTRES);
    return STEP_MORE;
}

void CScanlineRenderer::StartSweep(int part)
{
    rowPart = part;
    buckets.StartColumns();
    bucketColumn = 2 * zoneLeft;
}

int CScanlineRenderer::SampleStep()
{
    const int r = imageRow;
    float* colors = colorRows[r & 1];
    float* trans = keepTransparency ? transRows[r & 1] : nullptr;
    if (!SweepColumns(colors, trans))
        return STEP_MORE;
    switch (rowPart) {
    case ROW_CENTRES: {
        const float* above = colorRows[(r & 1) ^ 1];
        const float* transAbove = keepTransparency ? transRows[(r & 1) ^ 1] : nullptr;
        const bool anyMarked = mark_antialias(colors, r > zoneTop ? above : nullptr, trans,
                                              r > zoneTop ? transAbove : nullptr, zoneLeft,
                                              zoneRight, threshold, marks);
        if (anyMarked)
            StartSweep(ROW_LEFT_SAMPLES);
        else
            EndRowSamples();
        return STEP_MORE;
    }
    case ROW_LEFT_SAMPLES:
        buckets.BackRow();
        StartSweep(ROW_UPPER_SAMPLES);
        return STEP_MORE;
    default:
        buckets.ForwardRow();
        // A marked pixel holds the sum of its four samples.
        for (int x = zoneLeft; x <= zoneRight; ++x)
            if (marks[x])
                for (int c = 0; c < 3; ++c) {
                    colors[3 * x + c] *= 0.25f;
                    if (trans)
                        trans[3 * x + c] *= 0.25f;
                }
        EndRowSamples();
        return STEP_MORE;
    }
}

void CScanlineRenderer::EndRowSamples()
{
    buckets.EndRow();
    rowPart = ROW_WRITE;
    writeColumn = 0;
}

// Walks the bucket columns from bucketColumn on, taking the samples the
// row's part wants, until the zone's right end (true) or the step's share of
// work is done (false). The centre part samples every pixel at its centre
// (odd columns of bucket row 2r + 1); the left part samples the marked
// pixels at the even columns of that row; the upper part samples them at
// both columns of bucket row 2r, adding to the pixel's sums.
bool CScanlineRenderer::SweepColumns(float* colors, float* trans)
{
    const int last = 2 * zoneRight + 1;
    int samples = 0;
    int columns = 0;
    float rgb[3], tr[3];
    while (bucketColumn <= last) {
        if (samples == SAMPLES_PER_STEP || columns == COLUMNS_PER_STEP)
            return false;
        buckets.ActivateColumn(bucketColumn);
        const int x = bucketColumn / 2;
        const bool odd = (bucketColumn & 1) != 0;
        if (rowPart == ROW_CENTRES) {
            if (odd) {
                const float q = Sample(bucketColumn, bucketRow, buckets.ActiveSpans(),
                                       colors + 3 * x, trans ? trans + 3 * x : nullptr);
                if (spreads)
                    spreads[x] = q;
                ++samples;
            }
        } else if (marks[x] && (rowPart == ROW_UPPER_SAMPLES || !odd)) {
            const int hy = rowPart == ROW_UPPER_SAMPLES ? bucketRow - 1 : bucketRow;
            const float q =
                Sample(bucketColumn, hy, buckets.ActiveSpans(), rgb, trans ? tr : nullptr);
            for (int c = 0; c < 3; ++c) {
                colors[3 * x + c] += rgb[c];
                if (trans)
                    trans[3 * x + c] += tr[c];
            }
            if (spreads)
                spreads[x] += q;
            ++samples;
        }
        buckets.StepColumn();
        ++bucketColumn;
        ++columns;
    }
    return true;
}

// The finished row out, a stretch of pixels a step; then the next row.
int CScanlineRenderer::WriteStep()
{
    const int perStep = depthOfField ? SPREAD_PIXELS_OUT_PER_STEP : PIXELS_OUT_PER_STEP;
    const int end = std::min(width, writeColumn + perStep);
    if (!WritePixels(imageRow, writeColumn, end))
        return STEP_TARGET_FAILED_CODE;
    writeColumn = end;
    if (writeColumn >= width) {
        ++imageRow;
        rowPart = ROW_START;
    }
    return STEP_MORE;
}

int CScanlineRenderer::WritePixels(int row, int from, int to)
{
    const float* colors = colorRows[row & 1];
    const float* trans = keepTransparency ? transRows[row & 1] : nullptr;
    for (int x = from; x < to; ++x) {
        target->ClearPixel();
        if (x >= zoneLeft && x <= zoneRight) {
            std::memcpy(target->color, colors + 3 * x, sizeof target->color);
            if (trans)
                std::memcpy(target->transparency, trans + 3 * x, sizeof target->transparency);
            if (spreads)
                target->spread = marks[x] ? spreads[x] : spreads[x] * 4.0f;
        }
        if (!target->PutPixel())
            return 0;
    }
    return 1;
}
