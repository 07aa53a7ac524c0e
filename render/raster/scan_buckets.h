// The scan buckets: the visible-surface machinery of the wire and scanline
// renderers. Every face is cut into triangles in camera space, clipped to the
// near plane and the four side planes, projected, and dropped into the bucket
// of the row on which it starts. The sweep then runs row by row with a list
// of active triangles, and column by column with a list of active spans kept
// sorted by depth value (-32768 / distance, so the smallest is the nearest).
// No depth buffer: memory is the list heads and the cells of the triangles
// crossing the current row, recycled through free lists.
//
// Rows and columns are sample positions: bucket row r is the horizontal line
// y = r of the projected image, column c the vertical line x = c. A triangle
// covers a position when it lies inside its edges, left and top edges
// included, right and bottom ones excluded.
#pragma once

#include "core/kernel/axis_frame.h"
#include "render/raster/cell_pool.h"

#include <cstdint>

class CRenderer;
struct List;
struct Object;
struct RenderFace;

// One edge of a triangle, from its upper point to its lower one.
struct ScanEdge {
    ScanEdge* next; // free list
    float x;        // position at the current row
    float y;        // the current row
    float depth;
    float dx; // increments per row
    float dy;
    float ddepth;
    int32_t rows; // rows left, the current one included
};

// States of a triangle cell.
constexpr int32_t SPAN_WAITING = 1;
constexpr int32_t SPAN_ACTIVE = 0;
constexpr int32_t SPAN_FINISHED = -1;

// A triangle, and its span on the current row.
struct ScanSpan {
    ScanSpan* next;
    ScanSpan* prev;
    ScanEdge* left;
    ScanEdge* right;
    ScanEdge* nextLeft; // the edge that takes over when the left one ends
    ScanEdge* nextRight;
    RenderFace* face;
    float depth;     // at the current column
    float ddepth;    // per column
    int32_t columns; // columns left, the current one included
    int32_t state;
    int32_t retiredRow; // ended on the row before, kept for BackRow
};

// Cells are allocated in blocks of these counts, carved from the buckets'
// cell pool, and freed only as a whole.
constexpr int EDGE_BLOCK_CELLS = 31;
constexpr int SPAN_BLOCK_CELLS = 23;

// A camera-space point: x across, y the distance along the view, z up.
struct ScanPoint {
    double x;
    double y;
    double z;
};

// A projected point: screen position and depth value.
struct ScanScreenPoint {
    double x;
    double y;
    double depth;
};

class CScanBuckets {
public:
    CScanBuckets() = default;
    virtual ~CScanBuckets();
    CScanBuckets(const CScanBuckets&) = delete;
    CScanBuckets& operator=(const CScanBuckets&) = delete;

    // Allocates the row and column buckets for an image of columns x rows
    // whose zone starts at (firstColumn, firstRow); 0 on failure, with
    // nothing kept. Frees whatever an earlier frame left.
    int Create(int columns, int rows, int firstColumn, int firstRow);
    // The camera and the projection: screen x = x / y * scaleX + centreX,
    // screen y = z / y * scaleY + centreY, and the four side planes through
    // the camera with a margin of two positions around the image.
    void SetProjection(const AxisFrame& camera, double scaleX, double scaleY, double centreX,
                       double centreY);
    // Room for the camera-space and projected points of an object of count
    // points, so that AddObject transforms each point once; 0 on failure.
    int ReservePoints(int count);
    // ReservePoints for the object of objects with the most points.
    int ReserveObjectPoints(const List* objects);
    // Adds every drawable face of the object (its render faces); 0 when a
    // cell block cannot be had.
    int AddObject(CRenderer* renderer, Object* object);
    // AddObject for an object that has render faces; 1 for one without.
    int AddDrawnObject(CRenderer* renderer, Object* object);
    // Adds one camera-space triangle carrying face; 0 on memory failure.
    int AddTriangle(const ScanPoint& a, const ScanPoint& b, const ScanPoint& c, RenderFace* face);
    // Frees all blocks and arrays.
    void Reset();

    // Advances the triangles that start above the zone to its first row;
    // those that end above it are freed unseen.
    void SkipToZone();
    // Moves the triangles starting on row into the active list.
    void BeginRow(int row);
    // Spreads the active triangles' spans on the current row into the column
    // buckets. May be called again for the same row.
    void StartColumns();
    // Inserts the spans starting at column into the active list by depth.
    void ActivateColumn(int column);
    // Advances every active span one column and sorts them again.
    void StepColumn();
    // The render face of the nearest span, or null.
    RenderFace* Front() const { return active ? active->face : nullptr; }
    // The active spans at the current column, nearest first.
    ScanSpan* ActiveSpans() const { return active; }
    // Gathers the row's spans and advances every triangle one row. Those
    // that end on this row stay, unmoved, until the next EndRow, for BackRow.
    void EndRow();
    // Moves every edge one row back or forward (a row visited again); back
    // brings the triangles that ended on the row before along.
    void BackRow();
    void ForwardRow();

    int Columns() const { return columnCount; }
    int Rows() const { return rowCount; }
    // Cells handed out and not yet returned (for tests).
    int LiveSpans() const { return liveSpans; }
    // Blocks of cells taken, and the chunks of memory they came from, since
    // the buckets were last reset (for tests).
    long CellBlocks() const { return pool.blockCount; }
    int CellChunks() const { return pool.chunkCount; }

    double scale[2] = {};
    double centre[2] = {};
    Vector planes[4] = {}; // unit normals of the side planes, inside when dot >= 0
    AxisFrame camera{};

private:
    ScanEdge* NewEdge();
    ScanSpan* NewSpan();
    void FreeEdge(ScanEdge* edge);
    void FreeTriangle(ScanSpan* span);
    void ClipAndAdd(const ScanPoint* p, int plane, RenderFace* face);
    int SetUpTriangle(const ScanPoint* p, RenderFace* face);
    int SetUpProjected(ScanScreenPoint* s, RenderFace* face);
    ScanScreenPoint Project(const ScanPoint& p) const;
    // Bit 0 nearer than the near plane, bits 1-4 outside a side plane.
    uint8_t OutsideMask(const ScanPoint& p) const;
    // Moves every span of the row (active, finished, dropped, waiting in a
    // column bucket) back into the active triangle list.
    void GatherSpans();
    // Advances a triangle n rows; false when it has ended.
    bool AdvanceTriangle(ScanSpan* span, int n);
    void InsertByDepth(ScanSpan* span);
    static bool EndsThisRow(const ScanSpan* span);
    void FreeRetired();

    struct EdgeBlock;
    struct SpanBlock;
    CellPool pool; // the blocks of both kinds of cell
    ScanEdge* freeEdges = nullptr;
    ScanSpan* freeSpans = nullptr;
    int columnCount = 0;
    int rowCount = 0;
    int firstColumn = 0;
    int firstRow = 0;
    ScanSpan** rowBuckets = nullptr;
    ScanSpan** columnBuckets = nullptr; // columns + 1 heads
    ScanSpan* dropped = nullptr;
    ScanSpan* finished = nullptr;
    ScanSpan* active = nullptr;
    ScanSpan* retired = nullptr; // ended on the row before
    int currentColumn = 0;
    bool spread = false; // the row's spans are in the column lists
    bool memoryFailed = false;
    int liveSpans = 0;
    // The points of the object being added.
    ScanPoint* cameraPoints = nullptr;
    ScanScreenPoint* screenPoints = nullptr;
    uint8_t* outside = nullptr;
    int pointCapacity = 0;
};
