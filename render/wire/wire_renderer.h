// The wire and shade renderer: render modes 0 B/W Wire, 1 B/W Shade, 2 Color
// Wire and 3 Color Shade. Every face becomes flat triangles in the scan
// buckets; the output pass then resolves the nearest face per pixel one row
// at a time. Wire modes draw only the boundaries between faces; shade modes
// fill each face with one colour worked out at its centre and may draw the
// boundaries over it.
#pragma once

#include "render/raster/scan_buckets.h"
#include "render/raster/scanline_host.h"
#include "render/renderer/renderer.h"

#include <cstdint>

constexpr int RENDER_BW_WIRE = 0;
constexpr int RENDER_BW_SHADE = 1;
constexpr int RENDER_COLOR_WIRE = 2;
constexpr int RENDER_COLOR_SHADE = 3;

// Step results beside those of the renderer base.
constexpr int STEP_TARGET_FAILED = 2;
constexpr int STEP_PREPARE_FAILED = 4;

// A colour as the packed pixel word of the frame target: red in bits 24-31,
// green 16-23, blue 8-15.
inline uint32_t pack_pixel(uint8_t red, uint8_t green, uint8_t blue)
{
    return (uint32_t(red) << 24) | (uint32_t(green) << 16) | (uint32_t(blue) << 8);
}

// The grey of a colour in B/W Shade.
inline int bw_grey(int red, int green, int blue)
{
    return green + ((19660 * red + 7208 * blue - 26868 * green + 32768) >> 16);
}

// Whether the pixel at x of row is drawn as a boundary: rows above and below
// are the neighbouring rows of face references (null for no face), first
// and last the zone's columns.
bool is_boundary_pixel(const RenderFace* const* above, const RenderFace* const* row,
                       const RenderFace* const* below, int x, int first, int last);

// The options of the quick modes, set by the creator before Begin.
struct WireOptions {
    uint32_t lineColor = pack_pixel(255, 255, 255);
    bool showLines = false;   // in the shade modes
    int spherePoints = 12;    // sections of a perfect sphere, at least 12
    int groundDivisions = 8;  // the grid of a ground object
    double groundSize = 1000; // its half extent
};

class CWireRenderer : public CRenderer {
public:
    CWireRenderer();
    ~CWireRenderer() override;

    int Begin(CFrameTarget* target, CScene* scene) override;
    void End(CScene* scene) override;
    int Step() override;
    void FaceHook(RenderFace* face, float centroid[3]) override;

    WireOptions options;
    CScanBuckets buckets;
    int mode = 0;
    int wirePhase = 0;
    int subPhase = 0;
    Object* walkObject = nullptr;
    bool lineFlag = false;
    uint32_t lineColor = 0;
    uint32_t emptyColor = 0;
    uint32_t pixelColor = 0;
    // The shading of the face colours in the shade modes.
    CScanlineHost host;
    TraceRay sample{};

private:
    int PrepareObjectStep();
    int OutputRowStep();
    int WriteRow(const RenderFace* const* above, const RenderFace* const* row,
                 const RenderFace* const* below, const uint32_t* colors);
    int SendBlackRows(int count);
    void FreeRows();

    // Three rows of faces and of colours, used in rotation.
    RenderFace** faceRows[3] = {};
    uint32_t* colorRows[3] = {};
    int rowWidth = 0;
    int currentRow = 0;
    int currentColumn = 0;
    int resolvedRows = 0;
    bool prepared = false;
    bool loadingParticles = false;
    bool meshingBlobs = false; // the blob hierarchies, one object a step
};
