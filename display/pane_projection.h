// The projection of a pane: three orthographic kinds that show a window of
// two world axes, and the perspective kind that looks through the frame's
// camera. Points come as display-cache points, whose view data are filled on
// first use; results are pane pixels that always lie inside the pane, so the
// unclipped drawing primitives can take them.
#pragma once

#include "display/rect_ops.h"
#include "core/kernel/axis_frame.h"
#include "core/model/object_cache.h"

#include <cstdint>

// Pane kinds.
enum PaneKind : int32_t {
    PANE_PERSPECTIVE = 0,
    PANE_FRONT = 1, // world x to the right, z up
    PANE_RIGHT = 2, // y to the right, z up
    PANE_TOP = 3,   // x to the right, y up
    PANE_NONE = 4,
};

// Outside bits of a point.
enum OutCodeBits : int {
    OUT_LEFT = 1,
    OUT_BELOW = 2,
    OUT_RIGHT = 4,
    OUT_ABOVE = 8,
    OUT_NEAR = 16, // nearer than depth 0.5
};

// Nothing nearer than this depth is shown.
constexpr double NEAR_DEPTH = 0.5;

// What the frame holds for its views: the centre of the orthographic panes,
// pixels per world unit, and the perspective camera (its axes are the rows
// right, forward and up; it looks along its Y axis).
struct PaneViewSetup {
    Vector centre{0, 0, 0};
    double viewScale = 1.0;         // pixels per unit across
    double verticalViewScale = 1.0; // pixels per unit up
    double viewDistance = 1.0;
    double zoomRatio = 1.0;
    AxisFrame camera{};
};

struct PanePoint {
    int32_t x = 0;
    int32_t y = 0;
};

struct PaneProjection {
    int32_t kind = PANE_NONE;
    const PaneViewSetup* view = nullptr; // the frame's, not owned
    Rect drawRect;
    int32_t pixelWidth = 0;
    int32_t pixelHeight = 0;
    float windowWidth = 0;
    float windowHeight = 0;
    // Starts of the orthographic window on each axis.
    float xAcross = 0;
    float yAcross = 0;
    float yUp = 0;
    float zUp = 0;
    double perspX = 0; // half the visible width per unit of depth
    double perspY = 0;
};

void SetupProjection(PaneProjection& proj, const Rect& clientRect);

// Fills a point's view data from the camera (view x, depth, view z and the
// half extents at that depth).
void WorldToView(const PaneProjection& proj, CachePoint* rec);

// Outside bits against the window (closed at its far edges) or the view.
int OutCode(const PaneProjection& proj, CachePoint* rec);

// 0 and the pixel when the point is shown, else nonzero.
int ProjectPoint(const PaneProjection& proj, CachePoint* rec, PanePoint* out);
int ProjectPerspective(const PaneProjection& proj, CachePoint* rec, PanePoint* out);

// 0 and the clipped end pixels when part of the line is shown, else the
// outside bits that reject it.
int ClipLine(const PaneProjection& proj, CachePoint* a, CachePoint* b, PanePoint* outA,
             PanePoint* outB);

// A vertex of a clipped face: pixel, depth.
struct FaceVertex {
    int32_t x = 0;
    int32_t y = 0;
    float depth = 0;
};

// A triangle clipped against five planes gains at most one vertex per plane.
constexpr int PCLIP_MAX_VERTICES = 3 + 5;

// Clips and projects a face of the perspective pane. edgeFlags holds three
// flags in (one per edge leaving each corner) and one per output vertex out;
// both arrays hold PCLIP_MAX_VERTICES. Returns the vertex count, 0 when the
// face is not shown; an inconsistent clip is reported and dropped.
int pclipface(const PaneProjection& proj, CachePoint* a, CachePoint* b, CachePoint* c,
              FaceVertex* out, double* area, int16_t* edgeFlags);

void ComputeDepthScale(const PaneProjection& proj, double nearDepth, double farDepth, double* scale,
                       float* screenFactor);

// The world point under a pane pixel, written into the record and out;
// returns its x.
float ScreenToWorld(const PaneProjection& proj, Vector* out, CachePoint* rec, int x, int y,
                    int depthFlag);

// The across and up coordinates of an orthographic pane, relative to the
// window's start.
void ortho_window_coords(const PaneProjection& proj, const Vector& world, double* u, double* v);
