// The scanline renderer (render mode 4): the scan buckets at twice the image
// resolution, one shaded sample per pixel at its centre, and pixels whose
// colour differs from the pixel above or to the left by more than the
// threshold sampled again at four half-pixel positions.
#pragma once

#include "render/raster/scan_buckets.h"
#include "render/raster/scanline_host.h"
#include "render/renderer/renderer.h"

#include <cstdint>

constexpr int RENDER_SCANLINE = 4;

// Marks the pixels first..last of a row for anti-aliasing: a channel differs
// by more than threshold from the pixel above (not on the zone's first row,
// where above is null) or from the pixel to the left (not in the first
// column). Rows hold three floats a pixel; with trans (and transAbove) the
// transparencies are compared the same way. True when any pixel is marked.
bool mark_antialias(const float* row, const float* above, const float* trans,
                    const float* transAbove, int first, int last, float threshold, uint8_t* marks);

class CScanlineRenderer : public CRenderer {
public:
    CScanlineRenderer();
    ~CScanlineRenderer() override;

    int Begin(CFrameTarget* target, CScene* scene) override;
    void End(CScene* scene) override;
    int Step() override;
    // Whether the next step meshes the blob hierarchy of an object.
    bool MeshingBlobs() const;

    // Sections of perfect spheres, at least 12; set by the creator.
    int spherePoints = 12;

    CScanBuckets buckets;
    int scanPhase = 0;
    int subPhase = 0;
    int bucketRow = 0;
    int bucketColumn = 0;
    Vector rayOrigin{};
    Vector rayCorner{}; // direction to the image's top-left corner
    Vector halfStepX{}; // half a pixel across and down
    Vector halfStepY{};
    float threshold = 0.0f;
    int rayLimit = 0;
    int resolveDepth = 0;
    CScanlineHost host;
    TraceRay sample{};

private:
    void FreeRows();
    int PrepareStep();
    int ParticlesStep(int start);
    int MapsStep(int start);
    // The parts of an image row, each taking one or more steps.
    enum RowPart { ROW_START, ROW_CENTRES, ROW_LEFT_SAMPLES, ROW_UPPER_SAMPLES, ROW_WRITE };
    int RowStep();
    int StartRow();
    void StartSweep(int part);
    int SampleStep();
    bool SweepColumns(float* colors, float* trans);
    void EndRowSamples();
    int WriteStep();
    // Shades the view ray at half-pixel position (hx, hy) against spans;
    // rgb and trans get its colours, the return value a quarter of its
    // spread (depth of field only).
    float Sample(int hx, int hy, ScanSpan* spans, float* rgb, float* trans);
    // Pixels from..to - 1 of the row to the target, black outside the zone.
    int WritePixels(int row, int from, int to);

    Object* walkObject = nullptr;
    bool keepTransparency = false;
    bool depthOfField = false;
    int imageRow = 0;
    int rowPart = ROW_START;
    int writeColumn = 0; // the next pixel of the row to write
    // Colours of the current row and the row before, three floats a pixel.
    float* colorRows[2] = {};
    float* transRows[2] = {};
    float* spreads = nullptr;
    uint8_t* marks = nullptr;
    int rowFloats = 0;
};
