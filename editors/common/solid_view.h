// The solid and shaded perspective view: a scanline renderer of its own that
// fills the perspective pane in idle steps, so the program stays responsive
// and a change of the scene simply starts the work again.
//
// Building files every face of the shown objects as a screen-space primitive
// into the bucket of its top pixel row, at most SOLID_FACES_PER_STEP faces a
// step. Scanning then decides one pixel row a step with a one-row depth
// buffer and writes it into the pane: Solid shows the visible edges only (a
// hidden-line drawing), Shaded grey faces, Color dithered colour-cube faces.
// Primitives stay filed per object between passes, so after an edit only the
// objects whose shade data were dropped are filed again. The Wireframe mode
// draws one edge a step instead.
//
// Per-pixel work is integer only; primitives and edge records come from
// pools of 32 and nothing is allocated per face or per pixel.
#pragma once

#include "core/kernel/list.h"

#include <cstdint>

class CPaneCanvas;
struct Object;

// What the solid view needs of the editor that owns it.
class SolidViewHost {
public:
    virtual ~SolidViewHost() = default;
    // The perspective pane when the layout shows it (pane 0 of the quad
    // layout, or the single pane showing the perspective kind) and it has a
    // buffer; null otherwise.
    virtual CPaneCanvas* PerspectivePane() = 0;
    // The edited objects, walked depth first.
    virtual List* Objects() = 0;
    // 0 Edit, 1 Wireframe, 2 Solid, 3 Shaded, 4 and above Color.
    virtual int PerspMode() = 0;
    // Shaded and Color draw the visible edges over the faces.
    virtual int ShowLines() = 0;
    // Blob meshing for the view: wanted, and whether the meshes are current;
    // MeshBlobs runs one meshing pass (it may be interrupted and leave the
    // meshes not current).
    virtual int BlobMeshingWanted() { return 0; }
    virtual int BlobMeshesCurrent() { return 1; }
    virtual void MeshBlobs() {}
    // Draws the whole object (a path, a box, a blob) into the perspective
    // pane in the drawing state set up by the caller.
    virtual void DrawWholeObject(Object*) {}
    // Applies the editor's current draw scheme again before a new pass.
    virtual void ApplyDrawScheme() {}
    // Marks the knot records of the edited path stale when this object is
    // the path being edited.
    virtual void MarkEditedPathStale(Object*) {}
};

constexpr int SOLID_FACES_PER_STEP = 10;
// Records per pool block.
constexpr int SOLID_POOL_BLOCK = 32;

// Colour word of a row pixel.
constexpr uint32_t SOLID_COVERED = 0x40000000u; // a face covers the pixel
constexpr uint32_t SOLID_EDGE = 0x80000000u;    // the pixel is on a visible edge

// Depth values: larger is nearer, between 2^29 and 3 x 2^29.
constexpr int32_t SOLID_DEPTH_FAR = 0x20000000;
constexpr int32_t SOLID_DEPTH_NEAR = 0x60000000;

// Edge record flags.
constexpr uint16_t SOLID_EDGE_SHRINKS = 1;    // x shrinks going down
constexpr uint16_t SOLID_EDGE_COLUMNS = 2;    // columns dominate: runs of pixels per row
constexpr uint16_t SOLID_EDGE_HORIZONTAL = 4; // no rows
constexpr uint16_t SOLID_EDGE_VISIBLE = 8;

// One side edge of a primitive, going down from (x0, top) to (x1, top + rows).
struct SolidEdge {
    SolidEdge* next; // the next edge of the same side, or of the free list
    uint16_t flags;
    int16_t x0, x1;
    int16_t top;
    int16_t rows;
    float depth0, depth1; // view depths at both ends (left side only)
    // Walk state, set when the primitive becomes active.
    int32_t row;     // rows walked
    int32_t pos;     // rows: the pixel; columns: the start of the row's run
    int32_t err;     // the remainder accumulated
    int32_t whole;   // whole pixels per step
    int32_t rem;     // remainder per step
    int32_t divisor; // the remainder's modulus
    int32_t runEnd;  // columns: where the next run starts
    int32_t depth;   // fixed point at the current row
    int32_t depthStep;
};

// Primitive kinds.
enum SolidPrimKind : uint16_t {
    SOLID_PRIM_POINT = 0,
    SOLID_PRIM_ROW = 1,     // one row, no edge lists
    SOLID_PRIM_POLYGON = 2, // edge lists on both sides
    SOLID_PRIM_LINE = 3,    // a face seen edge-on over several rows: depth flat along rows
};

// Bits of a primitive's edges-shown word.
constexpr uint16_t SOLID_SHOW_TOP = 1;    // its top row lies on a visible edge
constexpr uint16_t SOLID_SHOW_BOTTOM = 2; // its bottom row lies on a visible edge

struct SolidPrim {
    Node node;             // bucket of its top row, or the active list
    SolidPrim* objectNext; // next primitive of the same object, or of the free list
    SolidEdge* left;       // edge lists
    SolidEdge* right;
    SolidEdge* curLeft; // the edges walked now
    SolidEdge* curRight;
    float nearest, farthest;     // view depths
    float depthLeft, depthRight; // one-row primitives: view depths at both ends
    float invDepth;              // polygons: d(1/depth)/d(view x / depth)
    int32_t depthAtLeft;         // fixed point, at the left x of the current row
    int32_t depthStep;           // per pixel
    int16_t xLeft, xRight;
    uint32_t shade;
    int16_t top;
    int16_t bottom;
    uint16_t edgesShown;
    uint16_t kind;
};

// A chain of pool blocks and the free records.
struct SolidPool {
    void* blocks = nullptr; // each block starts with the link to the next
    void* free = nullptr;   // free records, linked through their chain field
};

class CSolidView {
public:
    CSolidView();
    ~CSolidView();
    CSolidView(const CSolidView&) = delete;
    CSolidView& operator=(const CSolidView&) = delete;

    // Stops the current pass and prepares a new one.
    void RestartSolidView(SolidViewHost& host);
    // One idle step; nothing while the view is off. Failures are reported
    // after the view is reset.
    void SolidViewIdle(SolidViewHost& host);
    // Ends the view and returns every primitive; the pools' blocks are freed.
    void ResetSolidView(SolidViewHost& host);
    // Frees the row buffers and the buckets.
    void FreeSolidRows();
    // The object routines' hook: marks the object for shading, returns its
    // primitives (unlinking those still filed) to the pools and marks its
    // display-cache view data stale.
    void FreeObjectShadeCache(SolidViewHost& host, Object* object);
    void FreeListShadeCaches(SolidViewHost& host, List* list);
    // The object routines' other hook: the pass stops when it works on the
    // object.
    void StopForObject(Object* object);
    // Stops the pass without touching any primitive.
    void Stop();

    bool On() const { return solidOn != 0; }
    // Primitives filed for the object.
    int PrimitiveCount(const Object* object) const;

    // --- State -------------------------------------------------------------------
    int solidOn = 0;
    Object* solidObject = nullptr;
    int solidStep = 0;
    int scanPhase = 0;
    int solidNoMemory = 0;
    int rebuildAll = 1;
    SolidPool primPool;
    SolidPool edgePool;
    List activeList;
    List* rowBuckets = nullptr;
    int32_t* depthRow = nullptr;
    uint32_t* colorRow = nullptr;
    int paneWidth = 0;
    int paneRows = 0;
    float nearest = 2.0f;
    float farthest = 0.0f;
    double depthScale = 536870912.0;
    float screenFactor = 536870912.0f;
    // The grey weights of red, green and blue: v x 16 x weight, rounded.
    uint16_t greyRed[256];
    uint16_t greyGreen[256];
    uint16_t greyBlue[256];

private:
    enum BuildResult { BUILD_MORE = 1, BUILD_NO_MEMORY = 0, BUILD_UNEXPECTED = -1 };
    int Eligible(SolidViewHost& host, const Object* object, int mode) const;
    Object* NextEligible(SolidViewHost& host, Object* from, int mode);
    int AllocRows(int width, int rows);
    void RefileActive();
    void RefileInObjectOrder(SolidViewHost& host);
    void WireframeStep(SolidViewHost& host, CPaneCanvas* pane);
    int BuildStep(SolidViewHost& host, CPaneCanvas* pane);
    int FileFace(CPaneCanvas* pane, Object* object, int face);
    void ScanRow(SolidViewHost& host, CPaneCanvas* pane, int row);
    void ComputeDepthRange(CPaneCanvas* pane);
    int32_t DepthValue(double depth) const;
    void ActivatePrim(SolidPrim* prim);
    bool AdvancePrim(SolidPrim* prim, int row);
    void WriteSpan(SolidPrim* prim, int row);
    void WriteRow(SolidViewHost& host, CPaneCanvas* pane, int row);
    SolidPrim* NewPrim(Object* object);
    SolidEdge* NewEdge();
    void FreePools();

    // The shade data of an object that was filed without any primitive, so
    // that the object routines still tell the view when it changes.
    SolidPrim noPrims_{};
};

// The grey of an 8-bit shade row pixel (Shaded mode), at least 1.
int solid_grey(const CSolidView& view, uint32_t color);
