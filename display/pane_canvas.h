// The drawing side of a pane, without any window: its display buffer and the
// optional backdrop and composite buffers, its projection, the markers, lines
// and grid the editors draw through it, the three change rectangles, and the
// primitive count that lets long redraws be interrupted.
#pragma once

#include "display/display_buffer.h"
#include "display/pane_projection.h"

#include <functional>
#include <memory>

// The count of primitives drawn, shared by all panes of a frame.
struct PrimitiveCounter {
    uint32_t count = 0;
};

// Value bits with rectangles of their own.
constexpr uint8_t VALUE_OVERLAY = 0x40;
constexpr uint8_t VALUE_HIGHLIGHT = 0x80;

// The shape of a handle marker and the size of the point marker.
constexpr int HANDLE_MARKER_SIZE = 8;
constexpr int HANDLE_MARKER_SHAPES = 4;

class CPaneCanvas {
public:
    CPaneCanvas() = default;
    CPaneCanvas(const CPaneCanvas&) = delete;
    CPaneCanvas& operator=(const CPaneCanvas&) = delete;

    // Recomputes the projection from the client rectangle and the view setup.
    void SetupProjection();

    int ProjectPoint(CachePoint* rec, PanePoint* out) const;
    int ClipLine(CachePoint* a, CachePoint* b, PanePoint* outA, PanePoint* outB) const;
    int OutCode(CachePoint* rec) const;
    void WorldToView(CachePoint* rec) const;
    int pclipface(CachePoint* a, CachePoint* b, CachePoint* c, FaceVertex* out, double* area,
                  int16_t* edgeFlags) const;
    void ComputeDepthScale(double nearDepth, double farDepth, double* scale,
                           float* screenFactor) const;
    float ScreenToWorld(Vector* out, CachePoint* rec, int x, int y, int depthFlag) const;

    // Markers and lines in the buffer's drawing state; value decides the
    // change rectangle that records them.
    void DrawPointMarker(PanePoint p, uint8_t value);
    void DrawLine(PanePoint a, PanePoint b, uint8_t value);
    void DrawHandleMarker(PanePoint p, int shape, uint8_t value);
    void DrawGrid(double spacing);

    // Backdrops.
    void RefreshPane(const COffscreenBitmap& image);
    void CompositeRect(const Rect& rect, const uint8_t* overlayMap, const uint8_t* backdropMap);
    int SetBackdrop(const RgbQuad* backdropColors, const RgbQuad* compositeColors);
    void ClearBackdrop();

    // Frees the buffers and, for a positive size, makes them again (the
    // backdrop pair only when it existed). The colour tables are the
    // buffer's, the composite's and the backdrop's (null: grey).
    void RebuildBuffers(int w, int h, const RgbQuad* bufferColors, const RgbQuad* compositeColors);
    // The client rectangle: sets it and empties the change rectangles.
    void SetClientRect(const Rect& rect);

    // The drawing surface; one object for the pane's life (its pixels come
    // and go with the size), so the shared drawing state can point at it.
    CDisplayBuffer buffer;
    std::unique_ptr<CDisplayBuffer> backdropBuffer;
    std::unique_ptr<CDisplayBuffer> compositeBuffer;
    uint32_t accountMask = 0xD8;
    Rect clientRect;
    Rect overlayRect;
    Rect highlightRect;
    Rect changeRect;
    int32_t backdropOn = 0;
    Vector backdropCentre{0, 0, 0};
    double backdropWidth = 0;
    double backdropHeight = 0;
    PaneProjection proj;

    PrimitiveCounter* counter = nullptr; // shared, not owned
    std::function<void()> poll;          // called every 1024 primitives

private:
    void Account(const Rect& box, uint8_t value);
};
