// The wire and shade renderer: preparation of the frame's objects, the scan
// buckets, the face colours and the output pass with its boundary rule.
#include "render/wire/wire_renderer.h"

#include "core/kernel/memory.h"
#include "core/model/object.h"
#include "core/model/scene.h"
#include "core/model/state.h"
#include "render/output/frame_target.h"
#include "render/raster/scan_objects.h"
#include "render/raster/scan_walk.h"
#include "render/wire/face_colour.h"

#include <algorithm>

namespace {

// A float colour channel as its byte.
uint8_t channel_byte(float c)
{
    // Scales 0..1 to 0..256 and clamps: 0.5 gives 128, and 1.0 gives 256, which is held at 255. A
    // negative or NaN channel fails the test below and gives 0.
    const double v = c * 256.0;
    if (!(v > 0.0))
        return 0;
    return v >= 255.0 ? 255 : static_cast<uint8_t>(v);
}

} // namespace

// The tests run in order, and the first one that holds decides. A pixel with no face is never a
// boundary. The zone's first and last columns always are, which also keeps x - 1 and x + 1 inside
// the row. Next come a change from the left neighbour, then a change from the pixel above when
// above and above-left share one face, and last an empty pixel to the right or below. Example: own
// A at x 3, with B above at 2 and 3, is a boundary. With C above at 2 and B at 3, it falls through
// to the right and below tests.
bool is_boundary_pixel(const RenderFace* const* above, const RenderFace* const* row,
                       const RenderFace* const* below, int x, int first, int last)
{
    const RenderFace* own = row[x];
    if (!own)
        return false;
    if (x == first || x == last)
        return true;
    if (row[x - 1] != own)
        return true;
    if (above[x] != own && above[x - 1] == above[x])
        return true;
    return !row[x + 1] || !below[x];
}

CWireRenderer::CWireRenderer() = default;

// The buckets are reset before the row buffers are freed, the same order as End and a failed
// Begin.
CWireRenderer::~CWireRenderer()
{
    buckets.Reset();
    FreeRows();
}

// Each buffer is freed with the size it was allocated with, so this must run before rowWidth
// changes. Afterwards the pointers are null and rowWidth is 0, the state Begin expects.
void CWireRenderer::FreeRows()
{
    for (int i = 0; i < 3; ++i) {
        mem_free(faceRows[i], sizeof(RenderFace*) * (rowWidth + 1));
        mem_free(colorRows[i], sizeof(uint32_t) * (rowWidth + 1));
        faceRows[i] = nullptr;
        colorRows[i] = nullptr;
    }
    rowWidth = 0;
}

// Returns 0 when the base Begin fails, when the camera gives no usable view or zero size, or when
// any allocation fails. On success the rows and buckets are ready and Step starts at phase 1.
int CWireRenderer::Begin(CFrameTarget* frameTarget, CScene* scene)
{
    if (!CRenderer::Begin(frameTarget, scene))
        return 0;
    mode = static_cast<int>(scene->mode);
    // Any scene mode outside 0..3 falls back to Color Shade.
    if (mode < RENDER_BW_WIRE || mode > RENDER_COLOR_SHADE)
        mode = RENDER_COLOR_SHADE;
    wirePhase = 1;
    subPhase = 0;
    walkObject = nullptr;
    prepared = false;
    loadingParticles = false;
    meshingBlobs = false;
    particleVariant = 1; // particle spheres as icosahedra: no sphere is drawn here

    SetupCamera(frameTarget, 1);
    if (wireViewWidth <= 0.0 || wireViewHeight <= 0.0 || wireDistance <= 0.0 || width <= 0 ||
        height <= 0)
        return 0;
    // The old rows are freed first, while rowWidth still holds the size they were allocated with.
    FreeRows();
    rowWidth = zoneWidth > 0 ? zoneWidth : 0;
    bool ok = buckets.Create(width, height, zoneLeft, zoneTop) != 0;
    // Each of the three rotating rows gets one cleared slot per zone column, plus one. The loop
    // stops at the first failed allocation, and the cleanup below frees whatever was made.
    for (int i = 0; ok && i < 3; ++i) {
        faceRows[i] =
            static_cast<RenderFace**>(mem_alloc(sizeof(RenderFace*) * (rowWidth + 1), MEMF_CLEAR));
        colorRows[i] =
            static_cast<uint32_t*>(mem_alloc(sizeof(uint32_t) * (rowWidth + 1), MEMF_CLEAR));
        ok = faceRows[i] && colorRows[i];
    }
    if (!ok) {
        buckets.Reset();
        FreeRows();
        return 0;
    }
    // Pixels per unit at unit distance: width 640, distance 1 and view width 2 give 320, with the
    // centre at column 320. The negative y scale turns upward scene y into downward rows.
    const double scaleX = width * wireDistance / wireViewWidth;
    const double scaleY = -(height * wireDistance / wireViewHeight);
    buckets.SetProjection(frameTarget->camera, scaleX, scaleY, width / 2.0, height / 2.0);

    // Wire modes always need boundaries; shade modes draw them only when showLines is set.
    lineFlag = mode == RENDER_BW_WIRE || mode == RENDER_COLOR_WIRE || options.showLines;
    lineColor = options.lineColor;
    // Empty pixels are black except in Color Shade, where they take the first gradient colour.
    emptyColor = 0;
    if (mode == RENDER_COLOR_SHADE)
        emptyColor = pack_pixel(channel_byte(gradient[0][0]), channel_byte(gradient[0][1]),
                                channel_byte(gradient[0][2]));
    return 1;
}

void CWireRenderer::End(CScene* scene)
{
    // The buckets and rows are released and the phase cleared before the scan objects are restored
    // and the base End runs.
    buckets.Reset();
    FreeRows();
    wirePhase = 0;
    walkObject = nullptr;
    restore_scan_objects(&objects);
    CRenderer::End(scene);
}

// Gives each face its one flat colour: black in B/W Wire and the object's colour channels 1 to 3
// in Color Wire. The shade modes use the colour shaded at the centroid, in colour only for Color
// Shade.
void CWireRenderer::FaceHook(RenderFace* face, float centroid[3])
{
    switch (mode) {
    case RENDER_BW_WIRE:
        face->color = 0;
        break;
    case RENDER_COLOR_WIRE:
        face->color =
            pack_pixel(face->object->color[1], face->object->color[2], face->object->color[3]);
        break;
    default:
        face->color = shade_face_colour(&host, &sample, target->camera.origin, face, centroid,
                                        mode == RENDER_COLOR_SHADE);
        break;
    }
}

// One object per step: first the blob hierarchies meshed, then spheres and
// grounds meshed, faces as point triples, render faces and particle faces.
// The lights come last in the shade modes.
int CWireRenderer::PrepareObjectStep()
{
    if (!prepared) {
        // First the map subgroups and the state data, then the particle
        // objects, one name a step.
        prepared = true;
        if (!PrepareMapSubgroups(&objects))
            return STEP_PREPARE_FAILED;
        for (Object* o = first_object(&objects); o; o = next_object(o, &objects))
            states_delete_data(o, STATE_ALL);
        // Starts the particle load. Later steps call it again with 0 only when this first call
        // reports more work.
        loadingParticles = LoadParticlesStep(1) == STEP_MORE;
        meshingBlobs = true;
        walkObject = first_object(&objects);
        return STEP_MORE;
    }
    if (loadingParticles) {
        const int r = LoadParticlesStep(0);
        if (r == STEP_MORE)
            return STEP_MORE;
        // Any particle result other than more or done ends the preparation with STEP_FAILED.
        if (r != STEP_DONE)
            return STEP_FAILED;
        loadingParticles = false;
        return STEP_MORE;
    }
    if (meshingBlobs) {
        // When the blob walk is over, the walk restarts at the first object for the meshing pass
        // below.
        if (!walkObject) {
            meshingBlobs = false;
            walkObject = first_object(&objects);
            return STEP_MORE;
        }
        Object* o = walkObject;
        if (!mesh_scan_blob(o, options.spherePoints))
            return STEP_PREPARE_FAILED;
        walkObject = next_object(o, &objects); // after: split pieces are children
        return STEP_MORE;
    }
    // After the last object, the shade modes set up the lights and the shading host. The points
    // are then reserved in the buckets, and the scan walk starts again from the first object.
    if (!walkObject) {
        if (mode == RENDER_BW_SHADE || mode == RENDER_COLOR_SHADE) {
            if (!CollectLights())
                return STEP_PREPARE_FAILED;
            host.SetUp(this, 0, false);
        }
        if (!buckets.ReserveObjectPoints(&objects))
            return STEP_FAILED;
        wirePhase = SCAN_WALK_BUCKETS;
        walkObject = first_object(&objects);
        return STEP_MORE;
    }
    Object* o = walkObject;
    walkObject = next_object(o, &objects);
    if (!mesh_scan_object(o, options.spherePoints, true, options.groundDivisions,
                          options.groundSize))
        return STEP_PREPARE_FAILED;
    ConvertFacesToPoints(o);
    int count = 0;
    if (!PrepareFaces(o, &count, 1, nullptr))
        return STEP_PREPARE_FAILED;
    return STEP_MORE;
}

// Phase 1 spends one empty step. Phase 2 prepares one object a step until PrepareObjectStep moves
// on to the scan walk. The scan walk hands over to the output pass at sub-phase 8. Phase 6 reports
// done. Any other phase is an error.
int CWireRenderer::Step()
{
    switch (wirePhase) {
    case 1:
        wirePhase = 2;
        return STEP_MORE;
    case 2:
        return PrepareObjectStep();
    case SCAN_WALK_BUCKETS:
    case SCAN_WALK_FACES: {
        const int r = scan_walk_step(this, &buckets, 1, &wirePhase, &walkObject);
        // The output pass must begin with the rows above the zone.
        if (wirePhase == SCAN_WALK_DONE)
            subPhase = 8;
        return r;
    }
    case 5:
        return OutputRowStep();
    case 6:
        wirePhase = 0;
        return STEP_DONE;
    default:
        return STEP_WRONG_PHASE;
    }
}

int CWireRenderer::SendBlackRows(int count)
{
    // Sends count full rows of black. A zero or negative count sends nothing, and the first failed
    // pixel stops it.
    for (int i = 0; i < count * width; ++i)
        if (!target->PutPackedPixel(0))
            return 0;
    return 1;
}

// Sub-phases: 8 the rows above the zone, 9 one bucket row per step with the
// row before it written out, 10 the rows below the zone.
int CWireRenderer::OutputRowStep()
{
    if (subPhase == 8) {
        if (!SendBlackRows(zoneTop))
            return STEP_TARGET_FAILED;
        currentRow = zoneTop;
        resolvedRows = 0;
        // An empty zone skips straight to the rows below it.
        subPhase = zoneHeight > 0 ? 9 : 10;
        return STEP_MORE;
    }
    if (subPhase == 9) {
        // Slot resolvedRows % 3 holds the row resolved three steps back, which no later write
        // needs. It is cleared before the buckets fill it.
        RenderFace** faces = faceRows[resolvedRows % 3];
        uint32_t* colors = colorRows[resolvedRows % 3];
        std::fill(faces, faces + rowWidth + 1, nullptr);
        buckets.BeginRow(currentRow);
        buckets.StartColumns();
        for (int x = zoneLeft; x <= zoneRight; ++x) {
            currentColumn = x;
            buckets.ActivateColumn(x);
            RenderFace* face = buckets.Front();
            faces[x - zoneLeft] = face;
            colors[x - zoneLeft] = face ? face->color : emptyColor;
            buckets.StepColumn();
        }
        buckets.EndRow();
        // Output lags one row behind resolution, because a row's boundaries need the row below.
        // The row resolved last step is written with the one before it as above and this one as
        // below. The zone's first row goes out with no row above.
        if (resolvedRows > 0) {
            const int own = (resolvedRows - 1) % 3;
            RenderFace** above = resolvedRows > 1 ? faceRows[(resolvedRows - 2) % 3] : nullptr;
            if (!WriteRow(above, faceRows[own], faces, colorRows[own]))
                return STEP_TARGET_FAILED;
        }
        ++resolvedRows;
        ++currentRow;
        // One row past zoneBottom is resolved so the last zone row has a row below. Example:
        // zoneTop 10 and zoneBottom 12 resolve rows 10 to 13 and write rows 10, 11 and 12. The
        // bottom fill then sends height - 13 rows, so height rows go out in all.
        if (currentRow > zoneBottom + 1)
            subPhase = 10;
        return STEP_MORE;
    }
    // Sub-phase 10 sends the rows below the zone, then moves to phase 6.
    if (!SendBlackRows(height - zoneBottom - 1))
        return STEP_TARGET_FAILED;
    wirePhase = 6;
    return STEP_MORE;
}

// Writes one full frame row: black outside the zone's columns, and inside them a colour chosen by
// mode from the boundary test and the face colour.
int CWireRenderer::WriteRow(const RenderFace* const* above, const RenderFace* const* row,
                            const RenderFace* const* below, const uint32_t* colors)
{
    const RenderFace* const* up = above;
    for (int x = 0; x < width; ++x) {
        if (x < zoneLeft || x > zoneRight) {
            if (!target->PutPackedPixel(0))
                return 0;
            continue;
        }
        const int i = x - zoneLeft;
        bool boundary = false;
        if (lineFlag) {
            if (up) {
                boundary = is_boundary_pixel(up, row, below, i, 0, zoneWidth - 1);
            } else {
                // The zone's first row: no face above nor above-left, so a
                // face pixel differs from the one above and is a boundary.
                boundary = row[i] != nullptr;
            }
        }
        uint32_t c;
        switch (mode) {
        case RENDER_BW_WIRE:
            c = boundary ? lineColor : 0;
            break;
        case RENDER_COLOR_WIRE:
            // A boundary pixel always has a face, so its colour here is that face's colour, not
            // emptyColor.
            c = boundary ? colors[i] : 0;
            break;
        default:
            // Shade modes use the face colour or emptyColor, with boundaries drawn over it in the
            // line colour when lineFlag is set.
            c = boundary ? lineColor : colors[i];
            break;
        }
        // pixelColor keeps the last colour sent.
        pixelColor = c;
        if (!target->PutPackedPixel(c))
            return 0;
    }
    return 1;
}
