// The scan buckets: clipping and set-up of triangles, the row and column
// sweep with its depth order, and the cell blocks (from the cell pool) with
// their free lists.
#include "render/raster/scan_buckets.h"

#include "core/kernel/memory.h"
#include "core/model/object.h"
#include "render/renderer/render_records.h"

#include <cmath>
#include <initializer_list>
#include <utility>

// One pool allocation holding 31 edge cells; NewEdge threads all of them onto freeEdges at once.
struct CScanBuckets::EdgeBlock {
    ScanEdge cells[EDGE_BLOCK_CELLS];
};

struct CScanBuckets::SpanBlock {
    ScanSpan cells[SPAN_BLOCK_CELLS];
};

namespace {

// Planes of the clip: the near plane at distance 1, then the four sides.
constexpr int CLIP_PLANES = 5;
// Project divides by y, so clipping at y = 1 keeps every projected point at a positive distance.
constexpr double NEAR_DISTANCE = 1.0;

// Whether span a, met later in the list, goes before span b. Equal depths:
// a span going on into the next column wins over one ending here; of two
// going on, the one whose depth grows more slowly; of two ending here, the
// later one only with a strictly larger increment.
bool goes_before(const ScanSpan* a, const ScanSpan* b)
{
    // The depth value is -32768 / distance, so the smaller value is the nearer span and goes
    // first.
    if (a->depth != b->depth)
        return a->depth < b->depth;
    // More than one column left, the current one included, means the span goes on into the next
    // column.
    const bool aOn = a->columns > 1;
    const bool bOn = b->columns > 1;
    if (aOn != bOn)
        return aOn;
    if (aOn)
        return a->ddepth < b->ddepth;
    // With equal increments this is false, so InsertByDepth places the later span after the
    // earlier one and arrival order is kept.
    return a->ddepth > b->ddepth;
}

// Prepends to a doubly linked list; prev of the new head is cleared because the span may come from
// another list.
void push(ScanSpan** list, ScanSpan* span)
{
    span->prev = nullptr;
    span->next = *list;
    if (*list)
        (*list)->prev = span;
    *list = span;
}

// Moves every cell of from to the front of to.
void splice(ScanSpan** to, ScanSpan** from)
{
    // Cells are taken from the head of from and pushed one by one, so they arrive in reverse
    // order.
    while (ScanSpan* s = *from) {
        *from = s->next;
        push(to, s);
    }
}

// da and db are signed plane distances of opposite sides (one negative, the other not), so da - db
// is never zero; da = 2, db = -2 gives t = 0.5, the midpoint.
ScanPoint cut(const ScanPoint& a, double da, const ScanPoint& b, double db)
{
    const double t = da / (da - db);
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

} // namespace

CScanBuckets::~CScanBuckets()
{
    Reset();
}

void CScanBuckets::Reset()
{
    // Every cell lives in the pool's chunks, so this frees all edges and spans, wherever they are
    // linked.
    cell_pool_reset(&pool);
    // These sizes must match those used in Create, so rowCount and columnCount are zeroed only
    // after both frees.
    mem_free(rowBuckets, sizeof(ScanSpan*) * rowCount);
    mem_free(columnBuckets, sizeof(ScanSpan*) * (columnCount + 1));
    rowBuckets = columnBuckets = nullptr;
    ReservePoints(0);
    // The free lists point into the chunks just freed, so they must not survive the reset.
    freeEdges = nullptr;
    freeSpans = nullptr;
    dropped = finished = active = retired = nullptr;
    columnCount = rowCount = 0;
    firstColumn = firstRow = 0;
    spread = false;
    memoryFailed = false;
    liveSpans = 0;
}

int CScanBuckets::Create(int columns, int rows, int zoneColumn, int zoneRow)
{
    // Resetting first means a failed Create leaves the buckets empty, and a second Create frees
    // the first frame's memory.
    Reset();
    if (columns <= 0 || rows <= 0)
        return 0;
    // Cleared memory gives every row and column an empty list; the extra column head lets
    // ActivateColumn accept column == columnCount.
    auto* rowHeads = static_cast<ScanSpan**>(mem_alloc(sizeof(ScanSpan*) * rows, MEMF_CLEAR));
    auto* columnHeads =
        static_cast<ScanSpan**>(mem_alloc(sizeof(ScanSpan*) * (columns + 1), MEMF_CLEAR));
    if (!rowHeads || !columnHeads) {
        mem_free(rowHeads, sizeof(ScanSpan*) * rows);
        mem_free(columnHeads, sizeof(ScanSpan*) * (columns + 1));
        return 0;
    }
    rowBuckets = rowHeads;
    columnBuckets = columnHeads;
    columnCount = columns;
    rowCount = rows;
    // A negative zone start is treated as 0.
    firstColumn = zoneColumn < 0 ? 0 : zoneColumn;
    firstRow = zoneRow < 0 ? 0 : zoneRow;
    return 1;
}

void CScanBuckets::SetProjection(const AxisFrame& cameraFrame, double scaleX, double scaleY,
                                 double centreX, double centreY)
{
    camera = cameraFrame;
    scale[0] = scaleX;
    scale[1] = scaleY;
    centre[0] = centreX;
    centre[1] = centreY;
    const double w = columnCount;
    const double h = rowCount;
    // For y > 0, a dot product >= 0 with (scaleX, centreX + 2, 0) means x / y * scaleX + centreX
    // >= -2, so screen x is at least -2. The next plane gives screen x <= w + 2, and the two after
    // give the same bounds for screen y.
    vset(&planes[0], scaleX, centreX + 2.0, 0.0);
    vset(&planes[1], -scaleX, w + 2.0 - centreX, 0.0);
    vset(&planes[2], 0.0, centreY + 2.0, scaleY);
    vset(&planes[3], 0.0, h + 2.0 - centreY, -scaleY);
    // Normalizing changes only the scale of the distances, not their sign, and cut uses only their
    // ratio.
    for (Vector& p : planes)
        vnormalize(&p);
}

// --- Cells -------------------------------------------------------------------------

ScanEdge* CScanBuckets::NewEdge()
{
    // When the free list is empty, a whole block is carved and all of its cells are threaded on;
    // the last cell of the block is handed out first.
    if (!freeEdges) {
        auto* block = static_cast<EdgeBlock*>(cell_pool_take(&pool, sizeof(EdgeBlock)));
        if (!block)
            return nullptr;
        for (ScanEdge& e : block->cells) {
            e.next = freeEdges;
            freeEdges = &e;
        }
    }
    ScanEdge* e = freeEdges;
    freeEdges = e->next;
    // The caller sets every other field; only the link is cleared here.
    e->next = nullptr;
    return e;
}

ScanSpan* CScanBuckets::NewSpan()
{
    if (!freeSpans) {
        auto* block = static_cast<SpanBlock*>(cell_pool_take(&pool, sizeof(SpanBlock)));
        if (!block)
            return nullptr;
        for (ScanSpan& s : block->cells) {
            s.next = freeSpans;
            freeSpans = &s;
        }
    }
    ScanSpan* s = freeSpans;
    freeSpans = s->next;
    *s = ScanSpan{};
    ++liveSpans;
    return s;
}

void CScanBuckets::FreeEdge(ScanEdge* edge)
{
    // Null is accepted so that callers can pass sides that have no edge or no follow-on edge.
    if (!edge)
        return;
    edge->next = freeEdges;
    freeEdges = edge;
}

void CScanBuckets::FreeTriangle(ScanSpan* span)
{
    // All four edge slots are returned, so an edge must belong to one triangle only.
    FreeEdge(span->left);
    FreeEdge(span->right);
    FreeEdge(span->nextLeft);
    FreeEdge(span->nextRight);
    span->state = SPAN_FINISHED;
    span->next = freeSpans;
    freeSpans = span;
    --liveSpans;
}

// --- Adding faces ------------------------------------------------------------------

int CScanBuckets::ReserveObjectPoints(const List* objects)
{
    int largest = 0;
    for (Object* o = first_object(objects); o; o = next_object(o, objects))
        largest = o->point_count > largest ? o->point_count : largest;
    // With no objects this reserves 0, which frees the arrays and returns 1.
    return ReservePoints(largest);
}

int CScanBuckets::AddDrawnObject(CRenderer* renderer, Object* object)
{
    // An object with no render faces adds nothing and counts as success.
    return object_render_face_count(object) > 0 ? AddObject(renderer, object) : 1;
}

int CScanBuckets::ReservePoints(int count)
{
    // The old arrays are always freed first, even for the same count, so their contents never
    // carry over.
    mem_free(cameraPoints, sizeof(ScanPoint) * pointCapacity);
    mem_free(screenPoints, sizeof(ScanScreenPoint) * pointCapacity);
    mem_free(outside, pointCapacity);
    cameraPoints = nullptr;
    screenPoints = nullptr;
    outside = nullptr;
    pointCapacity = 0;
    if (count <= 0)
        return 1;
    cameraPoints = static_cast<ScanPoint*>(mem_alloc(sizeof(ScanPoint) * count, 0));
    screenPoints = static_cast<ScanScreenPoint*>(mem_alloc(sizeof(ScanScreenPoint) * count, 0));
    outside = static_cast<uint8_t*>(mem_alloc(count, 0));
    // The capacity is set before the check so that the ReservePoints(0) below frees, with their
    // right sizes, whichever arrays did succeed.
    pointCapacity = count;
    if (!cameraPoints || !screenPoints || !outside) {
        ReservePoints(0);
        return 0;
    }
    return 1;
}

ScanScreenPoint CScanBuckets::Project(const ScanPoint& p) const
{
    // Example: y = 1 gives depth -32768 and y = 2 gives -16384, so nearer points have smaller
    // values. The caller must ensure y > 0.
    return {p.x / p.y * scale[0] + centre[0], p.z / p.y * scale[1] + centre[1], -32768.0 / p.y};
}

uint8_t CScanBuckets::OutsideMask(const ScanPoint& p) const
{
    // The side-plane bits are 2 << i, that is 2, 4, 8 and 16, matching planes[0] to planes[3].
    uint8_t mask = p.y - NEAR_DISTANCE < 0.0 ? 1 : 0;
    for (int i = 0; i < 4; ++i) {
        const Vector& n = planes[i];
        if (n.x * p.x + n.y * p.y + n.z * p.z < 0.0)
            mask = static_cast<uint8_t>(mask | (2 << i));
    }
    return mask;
}

int CScanBuckets::AddObject(CRenderer* renderer, Object* object)
{
    (void)renderer;
    RenderFace* faces = object_render_faces(object);
    const int count = object_render_face_count(object);
    // Each point is transformed, tested and projected once when there is room.
    const bool cached = object->point_count <= pointCapacity && object->points;
    if (cached)
        for (int i = 0; i < object->point_count; ++i) {
            Vector local;
            world_to_local(&local, &camera, &object->points[i]);
            cameraPoints[i] = {local.x, local.y, local.z};
            outside[i] = OutsideMask(cameraPoints[i]);
            if (!outside[i])
                screenPoints[i] = Project(cameraPoints[i]);
        }
    // ClipAndAdd only ever sets this flag and stops early once it is set, so it is cleared for
    // each object.
    memoryFailed = false;
    for (int i = 0; i < count; ++i) {
        RenderFace* face = &faces[i];
        const Vector* corners[3];
        if (face->kind == RFACE_TRIANGLE) {
            if (!face_points(object, face->face, corners))
                continue;
            if (cached) {
                int k[3];
                for (int c = 0; c < 3; ++c)
                    k[c] = static_cast<int>(corners[c] - object->points);
                // When all three corners are inside every plane, clipping is skipped and the
                // cached projections are used. Otherwise the camera points are clipped from the
                // near plane on.
                if (!(outside[k[0]] | outside[k[1]] | outside[k[2]])) {
                    // A copy is passed because SetUpProjected sorts its array in place, which
                    // would scramble the cached points.
                    ScanScreenPoint s[3] = {screenPoints[k[0]], screenPoints[k[1]],
                                            screenPoints[k[2]]};
                    if (!SetUpProjected(s, face))
                        return 0;
                } else {
                    const ScanPoint p[3] = {cameraPoints[k[0]], cameraPoints[k[1]],
                                            cameraPoints[k[2]]};
                    ClipAndAdd(p, 0, face);
                    if (memoryFailed)
                        return 0;
                }
                continue;
            }
        } else if (face->kind == RFACE_PARTICLE) {
            // Particle corners live in the face itself, so they are always transformed here, one
            // face at a time.
            corners[0] = &face->p[0];
            corners[1] = &face->p[1];
            corners[2] = &face->p[2];
        } else {
            continue; // not drawn, or a sphere that no triangle can show
        }
        ScanPoint p[3];
        for (int k = 0; k < 3; ++k) {
            Vector local;
            world_to_local(&local, &camera, corners[k]);
            p[k] = {local.x, local.y, local.z};
        }
        // The first memory failure stops the object; faces already filed stay in the buckets.
        if (!AddTriangle(p[0], p[1], p[2], face))
            return 0;
    }
    return 1;
}

int CScanBuckets::AddTriangle(const ScanPoint& a, const ScanPoint& b, const ScanPoint& c,
                              RenderFace* face)
{
    memoryFailed = false;
    const ScanPoint p[3] = {a, b, c};
    ClipAndAdd(p, 0, face);
    return memoryFailed ? 0 : 1;
}

// Cuts the triangle against plane and the ones after it: one point outside
// gives two triangles, two points outside one, three none.
void CScanBuckets::ClipAndAdd(const ScanPoint* p, int plane, RenderFace* face)
{
    // After one failure, the remaining pieces of the recursion add nothing.
    if (memoryFailed)
        return;
    if (plane == CLIP_PLANES) {
        if (!SetUpTriangle(p, face))
            memoryFailed = true;
        return;
    }
    double d[3];
    int outside = 0;
    for (int k = 0; k < 3; ++k) {
        if (plane == 0) {
            // The near plane's distance is y - 1; planes 1 to 4 use the side normals planes[0] to
            // planes[3].
            d[k] = p[k].y - NEAR_DISTANCE;
        } else {
            const Vector& n = planes[plane - 1];
            d[k] = n.x * p[k].x + n.y * p[k].y + n.z * p[k].z;
        }
        // A distance of exactly 0 counts as inside.
        if (d[k] < 0.0)
            ++outside;
    }
    if (outside == 0) {
        ClipAndAdd(p, plane + 1, face);
        return;
    }
    if (outside == 3)
        return;
    auto onPlane = [plane](ScanPoint q) {
        // Snapping y to exactly 1 keeps rounding in cut from leaving the point slightly nearer
        // than the plane, where Project could divide by a tiny or negative y.
        if (plane == 0)
            q.y = NEAR_DISTANCE; // exactly on the near plane
        return q;
    };
    if (outside == 1) {
        // Example: d = {-1, 2, 2} gives o = 0, ia = 1, ib = 2. The inside part is the quad ia, ib,
        // pb, pa in the triangle's own cyclic order, which is split into two triangles sharing ia
        // and pb.
        int o = d[0] < 0.0 ? 0 : (d[1] < 0.0 ? 1 : 2);
        const int ia = (o + 1) % 3;
        const int ib = (o + 2) % 3;
        const ScanPoint pb = onPlane(cut(p[ib], d[ib], p[o], d[o]));
        const ScanPoint pa = onPlane(cut(p[o], d[o], p[ia], d[ia]));
        const ScanPoint first[3] = {p[ia], p[ib], pb};
        const ScanPoint second[3] = {p[ia], pb, pa};
        ClipAndAdd(first, plane + 1, face);
        ClipAndAdd(second, plane + 1, face);
        return;
    }
    // Here two points are outside, and i is the one inside. The kept triangle runs from i to the
    // cuts on its two edges, keeping the cyclic order.
    const int i = d[0] >= 0.0 ? 0 : (d[1] >= 0.0 ? 1 : 2);
    const int ib = (i + 1) % 3;
    const int ic = (i + 2) % 3;
    const ScanPoint one[3] = {p[i], onPlane(cut(p[i], d[i], p[ib], d[ib])),
                              onPlane(cut(p[i], d[i], p[ic], d[ic]))};
    ClipAndAdd(one, plane + 1, face);
}

// Projects the clipped triangle and files it in the bucket of its first row.
// 0 only when memory fails; triangles that cover no row are dropped.
int CScanBuckets::SetUpTriangle(const ScanPoint* p, RenderFace* face)
{
    ScanScreenPoint s[3] = {Project(p[0]), Project(p[1]), Project(p[2])};
    return SetUpProjected(s, face);
}

int CScanBuckets::SetUpProjected(ScanScreenPoint* s, RenderFace* face)
{
    // Top A, middle B, bottom C.
    if (s[1].y < s[0].y)
        std::swap(s[0], s[1]);
    if (s[2].y < s[1].y)
        std::swap(s[1], s[2]);
    if (s[1].y < s[0].y)
        std::swap(s[0], s[1]);
    const ScanScreenPoint& A = s[0];
    const ScanScreenPoint& B = s[1];
    const ScanScreenPoint& C = s[2];
    // Rows covered are ceil(A.y) up to ceil(C.y), the end excluded. For example, A.y = 2.3 and C.y
    // = 5.0 give rows 3 and 4. Row 5, the bottom edge, is excluded.
    const int firstTriangleRow = static_cast<int>(std::ceil(A.y));
    const int endRow = static_cast<int>(std::ceil(C.y));
    // Dropped as success: triangles covering no row, those starting below the image, and those
    // ending above the zone's first row.
    if (endRow <= firstTriangleRow || firstTriangleRow >= rowCount || endRow <= firstRow)
        return 1;
    // This is twice the signed area. Zero means the three points are collinear; it is also the
    // divisor of the column gradient below.
    const double area = (B.x - A.x) * (C.y - A.y) - (C.x - A.x) * (B.y - A.y);
    if (area == 0.0)
        return 1;

    auto makeEdge = [this](const ScanScreenPoint& top, const ScanScreenPoint& bottom,
                           ScanEdge** out) {
        *out = nullptr;
        const int r0 = static_cast<int>(std::ceil(top.y));
        const int r1 = static_cast<int>(std::ceil(bottom.y));
        // An edge that crosses no sample row, such as a horizontal one, gets no cell. This still
        // counts as success and leaves *out null.
        if (r1 <= r0)
            return true;
        ScanEdge* e = NewEdge();
        if (!e)
            return false;
        const double dy = bottom.y - top.y;
        const double dx = (bottom.x - top.x) / dy;
        const double dd = (bottom.depth - top.depth) / dy;
        // The x and depth are moved from the top point to the first sample row. For example, top
        // (0, 2.5) and bottom (4, 6.5) give dx = 1, r0 = 3, x = 0.5 and rows = 4, covering rows 3
        // to 6.
        e->x = static_cast<float>(top.x + (r0 - top.y) * dx);
        e->y = static_cast<float>(r0);
        e->depth = static_cast<float>(top.depth + (r0 - top.y) * dd);
        e->dx = static_cast<float>(dx);
        e->dy = 1.0f;
        e->ddepth = static_cast<float>(dd);
        e->rows = r1 - r0;
        *out = e;
        return true;
    };
    ScanEdge *ac, *ab, *bc;
    ScanSpan* span = nullptr;
    // AC always covers at least one row here, because endRow > firstTriangleRow.
    bool ok = makeEdge(A, C, &ac);
    // These are cleared because short-circuiting may skip their makeEdge, and the failure path
    // frees all three.
    ab = bc = nullptr;
    ok = ok && makeEdge(A, B, &ab) && makeEdge(B, C, &bc) && (span = NewSpan()) != nullptr;
    if (!ok) {
        FreeEdge(ac);
        FreeEdge(ab);
        FreeEdge(bc);
        return 0;
    }
    // The long edge AC is one side all the way; B lies on the other.
    const double xOnLong = A.x + (C.x - A.x) * (B.y - A.y) / (C.y - A.y);
    // AB and BC together cover as many rows as AC, so at least one exists. When AB covers no row,
    // BC is the only short edge and nothing follows it.
    ScanEdge* shortFirst = ab ? ab : bc;
    ScanEdge* shortNext = ab ? bc : nullptr;
    if (B.x < xOnLong) {
        span->left = shortFirst;
        span->nextLeft = shortNext;
        span->right = ac;
    } else {
        span->left = ac;
        span->right = shortFirst;
        span->nextRight = shortNext;
    }
    span->face = face;
    // The depth value is affine on the screen, so its step per column is
    // the plane's gradient.
    span->ddepth = static_cast<float>(
        ((B.depth - A.depth) * (C.y - A.y) - (C.depth - A.depth) * (B.y - A.y)) / area);
    span->state = SPAN_WAITING;
    // A triangle starting above the zone is filed at firstRow with its edges still at its own
    // first row; SkipToZone then moves them down.
    const int bucket = firstTriangleRow < firstRow ? firstRow : firstTriangleRow;
    push(&rowBuckets[bucket], span);
    return 1;
}

// --- The sweep ----------------------------------------------------------------------

bool CScanBuckets::AdvanceTriangle(ScanSpan* span, int n)
{
    // Whole edges used up within the rows are dropped and their follow-on edge takes over; the
    // rest of the rows moves the current edge. For example, rows 3 with an edge of 2 rows and a
    // follow-on of 5 drops the first and moves the second by 1, leaving it 4 rows.
    auto advanceSide = [this](ScanEdge** edge, ScanEdge** next, int rows) {
        while (*edge && rows >= (*edge)->rows) {
            rows -= (*edge)->rows;
            FreeEdge(*edge);
            *edge = *next;
            *next = nullptr;
        }
        if (!*edge)
            return false;
        if (rows) {
            ScanEdge* e = *edge;
            e->x += e->dx * static_cast<float>(rows);
            e->depth += e->ddepth * static_cast<float>(rows);
            e->y += static_cast<float>(rows);
            e->rows -= rows;
        }
        return true;
    };
    // Both sides are advanced before they are tested, so a side that ended does not keep the other
    // from moving.
    const bool leftOn = advanceSide(&span->left, &span->nextLeft, n);
    const bool rightOn = advanceSide(&span->right, &span->nextRight, n);
    return leftOn && rightOn;
}

void CScanBuckets::SkipToZone()
{
    if (!rowBuckets || firstRow >= rowCount)
        return;
    ScanSpan* list = rowBuckets[firstRow];
    rowBuckets[firstRow] = nullptr;
    while (ScanSpan* s = list) {
        list = s->next;
        // Both sides of a triangle start on its first row, so the left edge's y tells how many
        // rows it lies above the zone.
        const int behind = firstRow - static_cast<int>(s->left->y);
        if (behind > 0 && !AdvanceTriangle(s, behind)) {
            FreeTriangle(s);
            continue;
        }
        // The triangles are put back into the zone's first bucket, where BeginRow(firstRow) finds
        // them.
        push(&rowBuckets[firstRow], s);
    }
}

void CScanBuckets::GatherSpans()
{
    // Only after StartColumns are the row's spans spread over other lists; otherwise all of them
    // are already in the active list.
    if (!spread)
        return;
    ScanSpan* all = nullptr;
    splice(&all, &active);
    splice(&all, &finished);
    splice(&all, &dropped);
    for (int c = 0; c <= columnCount; ++c)
        splice(&all, &columnBuckets[c]);
    // Spans gathered from the finished, dropped and column lists carry other states, so every span
    // is set back to active.
    for (ScanSpan* s = all; s; s = s->next)
        s->state = SPAN_ACTIVE;
    active = all;
    spread = false;
}

void CScanBuckets::BeginRow(int row)
{
    // The previous row's column pass is undone before the row's new triangles join.
    GatherSpans();
    if (row < 0 || row >= rowCount)
        return;
    for (ScanSpan* s = rowBuckets[row]; s; s = s->next)
        s->state = SPAN_ACTIVE;
    splice(&active, &rowBuckets[row]);
}

void CScanBuckets::StartColumns()
{
    GatherSpans();
    ScanSpan* list = active;
    active = nullptr;
    while (ScanSpan* s = list) {
        list = s->next;
        const double xl = s->left->x;
        const double xr = s->right->x;
        // Columns covered are ceil(xl) up to ceil(xr) - 1. For example, xl = 2.2 and xr = 5.0 give
        // columns 3 and 4, so the right edge is excluded. The depth is moved from the left edge to
        // the first of those columns.
        int c0 = static_cast<int>(std::ceil(xl));
        int c1 = static_cast<int>(std::ceil(xr)) - 1;
        double depth = s->left->depth + (c0 - xl) * s->ddepth;
        if (c0 < firstColumn) {
            depth += (firstColumn - c0) * static_cast<double>(s->ddepth);
            c0 = firstColumn;
        }
        if (c1 > columnCount - 1)
            c1 = columnCount - 1;
        s->state = SPAN_WAITING;
        if (c1 < c0) {
            // A span with no column on this row, or none inside the zone and image, is kept aside
            // so that GatherSpans brings it back.
            push(&dropped, s);
            continue;
        }
        s->depth = static_cast<float>(depth);
        s->columns = c1 - c0 + 1;
        push(&columnBuckets[c0], s);
    }
    spread = true;
}

void CScanBuckets::InsertByDepth(ScanSpan* span)
{
    span->state = SPAN_ACTIVE;
    ScanSpan* prev = nullptr;
    ScanSpan* at = active;
    // A linear walk: the span goes before the first span it beats, or at the end.
    while (at && !goes_before(span, at)) {
        prev = at;
        at = at->next;
    }
    span->prev = prev;
    span->next = at;
    if (at)
        at->prev = span;
    if (prev)
        prev->next = span;
    else
        active = span;
}

void CScanBuckets::ActivateColumn(int column)
{
    currentColumn = column;
    // currentColumn is set even for a column outside the buckets; such a column adds no spans.
    if (column < 0 || column > columnCount)
        return;
    ScanSpan* list = columnBuckets[column];
    columnBuckets[column] = nullptr;
    // The bucket holds its spans in reverse order of arrival; insert them
    // in arrival order so that the list order of equal spans is stable.
    ScanSpan* reversed = nullptr;
    while (ScanSpan* s = list) {
        list = s->next;
        s->next = reversed;
        reversed = s;
    }
    while (ScanSpan* s = reversed) {
        reversed = s->next;
        InsertByDepth(s);
    }
}

void CScanBuckets::StepColumn()
{
    ScanSpan* list = active;
    active = nullptr;
    while (ScanSpan* s = list) {
        list = s->next;
        // Because columns counts the current column, reaching 0 means the span's last column has
        // just been passed.
        if (--s->columns <= 0) {
            s->state = SPAN_FINISHED;
            push(&finished, s);
            continue;
        }
        // Every span is reinserted into the list being rebuilt, because depths change at different
        // rates and the order can change from one column to the next.
        s->depth += s->ddepth;
        InsertByDepth(s);
    }
    ++currentColumn;
}

// A triangle whose edges run out on this row is kept, unmoved, until the
// next EndRow, so that a row visited again (BackRow) still finds it.
bool CScanBuckets::EndsThisRow(const ScanSpan* span)
{
    // A side ends when its edge is on its last row and no follow-on edge waits.
    return (span->left->rows <= 1 && !span->nextLeft) ||
           (span->right->rows <= 1 && !span->nextRight);
}

void CScanBuckets::FreeRetired()
{
    // Triangles retired at the previous EndRow are freed only now, so each one survives exactly
    // one row for BackRow.
    while (ScanSpan* s = retired) {
        retired = s->next;
        FreeTriangle(s);
    }
}

void CScanBuckets::EndRow()
{
    GatherSpans();
    FreeRetired();
    ScanSpan* list = active;
    active = nullptr;
    while (ScanSpan* s = list) {
        list = s->next;
        if (EndsThisRow(s)) {
            s->retiredRow = 1;
            push(&retired, s);
        } else if (AdvanceTriangle(s, 1)) {
            push(&active, s);
        } else {
            FreeTriangle(s);
        }
    }
}

// Moving back brings the triangles that ended on the row before along,
// where they still are; moving forward sets them aside again.
void CScanBuckets::BackRow()
{
    GatherSpans();
    // Only the current left and right edges are moved back; the follow-on edges are left as they
    // are.
    for (ScanSpan* s = active; s; s = s->next)
        for (ScanEdge* e : {s->left, s->right}) {
            e->x -= e->dx;
            e->depth -= e->ddepth;
            e->y -= 1.0f;
            e->rows += 1;
        }
    // Retired triangles were never advanced, so they rejoin unmoved and keep retiredRow set.
    while (ScanSpan* s = retired) {
        retired = s->next;
        push(&active, s);
    }
}

void CScanBuckets::ForwardRow()
{
    GatherSpans();
    ScanSpan* list = active;
    active = nullptr;
    while (ScanSpan* s = list) {
        list = s->next;
        // Triangles that BackRow brought back are set aside again unmoved; every other triangle
        // steps forward one row.
        if (s->retiredRow) {
            push(&retired, s);
            continue;
        }
        for (ScanEdge* e : {s->left, s->right}) {
            e->x += e->dx;
            e->depth += e->ddepth;
            e->y += 1.0f;
            e->rows -= 1;
        }
        push(&active, s);
    }
}
