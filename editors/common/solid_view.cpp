// The solid view's life: restart, the idle step, reset, the pools and the
// object routines' hooks; the wireframe mode's one-edge steps.
#include "editors/common/solid_view.h"

#include "core/kernel/memory.h"
#include "core/kernel/message_sink.h"
#include "core/model/object.h"
#include "core/model/object_cache.h"
#include "display/pane_canvas.h"

#include <cmath>

namespace {

// Takes a record from the pool, growing it by a block of SOLID_POOL_BLOCK
// records when it is empty; null when memory runs out. Records are linked
// through the member Link while free.
template <typename T, T* T::*Link> T* pool_take(SolidPool& pool)
{
    if (!pool.free) {
        // One pointer for the block chain, then SOLID_POOL_BLOCK records; pool_free_blocks
        // computes the same size when it frees the block.
        const std::size_t size = sizeof(void*) + SOLID_POOL_BLOCK * sizeof(T);
        void* block = mem_alloc(size, 0);
        if (!block)
            return nullptr;
        *static_cast<void**>(block) = pool.blocks;
        pool.blocks = block;
        T* records = reinterpret_cast<T*>(static_cast<char*>(block) + sizeof(void*));
        // Each record is pushed onto the free list, so records[31] ends at the head and is taken
        // first.
        for (int i = 0; i < SOLID_POOL_BLOCK; ++i) {
            records[i].*Link = static_cast<T*>(pool.free);
            pool.free = &records[i];
        }
    }
    T* record = static_cast<T*>(pool.free);
    pool.free = record->*Link;
    return record;
}

// The record's memory stays in its block until pool_free_blocks; it is only relinked into the free
// list.
template <typename T, T* T::*Link> void pool_give(SolidPool& pool, T* record)
{
    record->*Link = static_cast<T*>(pool.free);
    pool.free = record;
}

template <typename T> void pool_free_blocks(SolidPool& pool)
{
    // Each block's link is read before the block is freed. The free list is cleared because its
    // records lived in those blocks.
    while (void* block = pool.blocks) {
        pool.blocks = *static_cast<void**>(block);
        mem_free(block, sizeof(void*) + SOLID_POOL_BLOCK * sizeof(T));
    }
    pool.free = nullptr;
}

bool node_linked(const Node& node)
{
    // This only works because unlink and every other detaching path set next to null.
    return node.next != nullptr;
}

void unlink(Node& node)
{
    list_remove(&node);
    node.next = node.prev = nullptr;
}

} // namespace

CSolidView::CSolidView()
{
    list_new(&activeList);
    for (int v = 0; v < 256; ++v) {
        // For v = 255 the tables give 1224, 2407 and 449, which sum to 4080 = 255 × 16, so a full
        // white keeps its weight.
        greyRed[v] = uint16_t(std::lround(v * 16 * 0.30));
        greyGreen[v] = uint16_t(std::lround(v * 16 * 0.59));
        greyBlue[v] = uint16_t(std::lround(v * 16 * 0.11));
    }
}

CSolidView::~CSolidView()
{
    // The rows go first because the bucket and active lists hold nodes inside pool records, and
    // clearing those nodes' links touches that memory.
    FreeSolidRows();
    FreePools();
}

// --- Pools ------------------------------------------------------------------------

SolidPrim* CSolidView::NewPrim(Object* object)
{
    SolidPrim* prim = pool_take<SolidPrim, &SolidPrim::objectNext>(primPool);
    if (!prim) {
        solidNoMemory = 1;
        return nullptr;
    }
    *prim = SolidPrim{};
    // The noPrims_ sentinel marks an object filed with no primitives; the chain starts empty
    // instead of ending on the sentinel.
    prim->objectNext =
        object->shade == &noPrims_ ? nullptr : static_cast<SolidPrim*>(object->shade);
    object->shade = prim;
    return prim;
}

SolidEdge* CSolidView::NewEdge()
{
    SolidEdge* edge = pool_take<SolidEdge, &SolidEdge::next>(edgePool);
    if (!edge) {
        solidNoMemory = 1;
        return nullptr;
    }
    *edge = SolidEdge{};
    return edge;
}

void CSolidView::FreePools()
{
    pool_free_blocks<SolidPrim>(primPool);
    pool_free_blocks<SolidEdge>(edgePool);
}

int CSolidView::PrimitiveCount(const Object* object) const
{
    int count = 0;
    // The count stops at null or at the sentinel; both mean no primitives.
    for (auto* p = static_cast<const SolidPrim*>(object->shade); p && p != &noPrims_;
         p = p->objectNext)
        ++count;
    return count;
}

// --- The object routines' hooks ------------------------------------------------------

void CSolidView::FreeObjectShadeCache(SolidViewHost& host, Object* object)
{
    if (!object)
        return;
    object->flags |= OBJ_CACHE_STALE;
    // The chain is detached first, so the object holds no dangling records while they go back to
    // the pools.
    auto* chain = static_cast<SolidPrim*>(object->shade);
    object->shade = nullptr;
    if (chain == &noPrims_)
        chain = nullptr;
    while (SolidPrim* prim = chain) {
        chain = prim->objectNext;
        if (node_linked(prim->node))
            unlink(prim->node);
        for (SolidEdge* side : {prim->left, prim->right})
            while (SolidEdge* e = side) {
                side = e->next;
                pool_give<SolidEdge, &SolidEdge::next>(edgePool, e);
            }
        pool_give<SolidPrim, &SolidPrim::objectNext>(primPool, prim);
    }
    // The object is being filed: its faces start again.
    if (solidOn && !scanPhase && solidObject == object)
        solidStep = 0;
    if (ObjectCache* cache = object->cache) {
        if (cache->points)
            for (uint32_t i = 0; i < cache->point_slots; ++i)
                cache_point_set_stale(&cache->points[i]);
        for (int i = CACHE_ORIGIN; i < CACHE_ENTRY_COUNT; ++i)
            cache_point_set_stale(&cache->entries[i]);
    }
    // Children keep their positions relative to this object, so only their parent-origin entry is
    // made stale.
    for (Node* n = object->children.head; n->next; n = n->next) {
        Object* child = node_object(n);
        if (child->cache)
            cache_point_set_stale(&child->cache->entries[CACHE_PARENT_ORIGIN]);
    }
    host.MarkEditedPathStale(object);
}

void CSolidView::FreeListShadeCaches(SolidViewHost& host, List* list)
{
    if (!list)
        return;
    for (Object* o = first_object(list); o; o = next_object(o, list))
        FreeObjectShadeCache(host, o);
}

void CSolidView::StopForObject(Object* object)
{
    if (solidOn && solidObject == object)
        Stop();
}

void CSolidView::Stop()
{
    solidOn = 0;
    solidObject = nullptr;
}

// --- Rows and buckets ------------------------------------------------------------------

void CSolidView::FreeSolidRows()
{
    // Primitives in the buckets stay with their objects; only the headers go.
    if (rowBuckets) {
        for (int r = 0; r < paneRows; ++r)
            while (Node* n = list_rem_head(&rowBuckets[r]))
                n->next = n->prev = nullptr;
    }
    while (Node* n = list_rem_head(&activeList))
        n->next = n->prev = nullptr;
    // The sizes come from paneWidth and paneRows, which AllocRows sets before it allocates, so
    // they match the allocation.
    mem_free(depthRow, sizeof(int32_t) * std::size_t(paneWidth));
    mem_free(colorRow, sizeof(uint32_t) * std::size_t(paneWidth));
    mem_free(rowBuckets, sizeof(List) * std::size_t(paneRows));
    depthRow = nullptr;
    colorRow = nullptr;
    rowBuckets = nullptr;
}

int CSolidView::AllocRows(int width, int rows)
{
    // The dimensions are recorded even when allocation fails or the size is not positive.
    paneWidth = width;
    paneRows = rows;
    if (width <= 0 || rows <= 0)
        return 0;
    depthRow = static_cast<int32_t*>(mem_alloc(sizeof(int32_t) * std::size_t(width), 0));
    colorRow = static_cast<uint32_t*>(mem_alloc(sizeof(uint32_t) * std::size_t(width), 0));
    rowBuckets = static_cast<List*>(mem_alloc(sizeof(List) * std::size_t(rows), MEMF_CLEAR));
    if (!depthRow || !colorRow || !rowBuckets) {
        FreeSolidRows();
        return 0;
    }
    for (int r = 0; r < rows; ++r)
        list_new(&rowBuckets[r]);
    return 1;
}

void CSolidView::RefileActive()
{
    while (Node* n = list_rem_head(&activeList)) {
        // The cast relies on node being SolidPrim's first member. A primitive whose top lies
        // outside the buckets is left unlinked.
        auto* prim = reinterpret_cast<SolidPrim*>(n);
        if (rowBuckets && prim->top >= 0 && prim->top < paneRows)
            list_add_tail(&rowBuckets[prim->top], n);
        else
            n->next = n->prev = nullptr;
    }
}

// --- Restart, reset, the idle step -------------------------------------------------------

int CSolidView::Eligible(SolidViewHost& host, const Object* o, int mode) const
{
    // An object with the low flag bit clear is never drawn.
    if (!(o->flags & 1))
        return 0;
    if (host.BlobMeshingWanted() && (o->state_flags & STATE_FLAG_BLOB_PENDING))
        return 1;
    // Wireframe needs edges only, while the filled modes also need faces: in mode 3 an object with
    // 12 edges and 0 faces is skipped.
    if (o->edge_count > 0)
        return mode <= 1 || o->face_count > 0;
    if (mode <= 1)
        return (o->type & TYPE_PATH) != 0;
    return 0;
}

Object* CSolidView::NextEligible(SolidViewHost& host, Object* from, int mode)
{
    List* list = host.Objects();
    if (!list)
        return nullptr;
    for (Object* o = from ? next_object(from, list) : first_object(list); o;
         o = next_object(o, list)) {
        if (Eligible(host, o, mode))
            return o;
        // An object left out of the view takes its primitives with it; it
        // is filed again when it is shown.
        if (mode >= 2 && o->shade)
            FreeObjectShadeCache(host, o);
    }
    return nullptr;
}

// Each restart clears the pixel buffer and begins again with the first eligible object. If the
// pane or mode is missing, or the row buffers cannot be made, the view stays off.
void CSolidView::RestartSolidView(SolidViewHost& host)
{
    CPaneCanvas* pane = host.PerspectivePane();
    solidOn = 0;
    solidObject = nullptr;
    scanPhase = 0;
    solidStep = 0;
    solidNoMemory = 0;
    const int mode = host.PerspMode();
    if (rebuildAll && mode >= 2) {
        rebuildAll = 0;
        FreeListShadeCaches(host, host.Objects());
    }
    // Primitives left on the active list by an interrupted scan go back to their buckets before
    // the new pass.
    RefileActive();
    if (!pane || mode == 0)
        return;
    host.ApplyDrawScheme();
    CDisplayBuffer& buffer = pane->buffer;
    mem_clear(buffer.pixels, std::size_t(buffer.Stride()) * std::size_t(buffer.Height()));
    Rect whole{0, 0, buffer.Width(), buffer.Height()};
    buffer.MarkDirty(&whole, DIRTY_AREA);
    if (mode >= 2) {
        const int w = buffer.Width(), h = buffer.Height();
        if (!depthRow || !colorRow || !rowBuckets || w != paneWidth || h != paneRows) {
            // The buckets are sized by the old row count, so every primitive is dropped before the
            // rows are reallocated. rebuildAll is cleared because that reset has already freed
            // everything.
            ResetSolidView(host);
            rebuildAll = 0;
            FreeSolidRows();
            if (!AllocRows(w, h))
                return;
        }
    }
    if (Object* first = NextEligible(host, nullptr, mode)) {
        solidOn = 1;
        solidObject = first;
    }
}

void CSolidView::ResetSolidView(SolidViewHost& host)
{
    solidOn = 0;
    solidObject = nullptr;
    scanPhase = 0;
    // The next restart in a filled mode drops every object's primitives once more.
    rebuildAll = 1;
    FreeListShadeCaches(host, host.Objects());
    // Whatever no object claimed any more is dropped with the blocks.
    while (Node* n = list_rem_head(&activeList))
        n->next = n->prev = nullptr;
    if (rowBuckets)
        for (int r = 0; r < paneRows; ++r)
            while (Node* n = list_rem_head(&rowBuckets[r]))
                n->next = n->prev = nullptr;
    // The pools are freed last, after every list that links records inside their blocks is empty.
    FreePools();
}

void CSolidView::SolidViewIdle(SolidViewHost& host)
{
    if (!solidOn)
        return;
    if (host.BlobMeshingWanted() && !host.BlobMeshesCurrent()) {
        host.MeshBlobs();
        // Meshing changed objects the pass may have been working on (and
        // stopped it then): once the meshes are current the pass starts
        // again over the new meshes.
        if (host.BlobMeshesCurrent())
            RestartSolidView(host);
        return;
    }
    CPaneCanvas* pane = host.PerspectivePane();
    const int mode = host.PerspMode();
    if (mode < 2) {
        if (pane && mode == 1)
            WireframeStep(host, pane);
        else
            Stop();
        return;
    }
    if (!pane) {
        Stop();
        return;
    }
    if (scanPhase) {
        ScanRow(host, pane, solidStep);
        ++solidStep;
        // The scan ends only once both the bucket rows and the buffer's rows are covered.
        if (solidStep >= paneRows && solidStep >= pane->buffer.Height()) {
            solidOn = 0;
            solidStep = 0;
            // The primitives go back to their buckets, ready for the next pass over the same
            // filing.
            RefileActive();
            if (solidNoMemory)
                ResetSolidView(host);
        }
        return;
    }
    const int result = BuildStep(host, pane);
    if (result == BUILD_MORE)
        return;
    // Any result other than BUILD_MORE ends the view and reports BUILD_NO_MEMORY or the unexpected
    // error.
    ResetSolidView(host);
    report_message(result == BUILD_NO_MEMORY ? "Not enough RAM for Solid or Shaded perspective view"
                                             : "Unexpected Solid/Shaded/Color error");
}

// --- Wireframe ---------------------------------------------------------------------------

void CSolidView::WireframeStep(SolidViewHost& host, CPaneCanvas* pane)
{
    Object* o = solidObject;
    if (!o) {
        Stop();
        return;
    }
    CDisplayBuffer& buffer = pane->buffer;
    // Drawing uses colour 1 on plane 1 only; the mask and copy mode are restored below whether or
    // not the object is finished.
    buffer.SetColor(1);
    buffer.SetWriteMask(1);
    buffer.SetRasterMode(RASTER_SET);
    // Paths are drawn whole in a single step.
    const bool whole = (o->type & TYPE_PATH) != 0;
    bool done = true;
    if (whole) {
        host.DrawWholeObject(o);
    } else {
        const bool quickOnly = (o->flags & OBJ_QUICK_EDGES) != 0;
        CachePoint* points = o->cache ? o->cache->points : nullptr;
        // With no cache, or fewer point slots than points, the count is 0 and the object finishes
        // at once.
        const int count = points && o->cache->point_slots >= o->point_count ? o->edge_count : 0;
        while (solidStep < count) {
            const int i = solidStep++;
            // Without marks every edge counts as shown.
            const uint8_t mark = o->edge_marks ? o->edge_marks[i] : 0xff;
            if (!(mark & 1) || (quickOnly && !(mark & OBJ_QUICK_EDGES)))
                continue;
            const Edge& e = o->edges[i];
            if (e.p[0] >= o->point_count || e.p[1] >= o->point_count)
                continue;
            PanePoint a, b;
            if (pane->ClipLine(&points[e.p[0]], &points[e.p[1]], &a, &b) == 0)
                pane->DrawLine(a, b, 1);
            // At most one shown edge is handled per step, even when clipping leaves nothing to
            // draw. Skipped edges cost no step: with edges 0 and 1 hidden, one step draws edge 2
            // and leaves solidStep at 3.
            break;
        }
        done = solidStep >= count;
    }
    buffer.SetWriteMask(0xFF);
    buffer.SetRasterMode(RASTER_COPY);
    if (!done)
        return;
    solidStep = 0;
    // Mode 1 is passed so the next object is chosen by wireframe eligibility.
    solidObject = NextEligible(host, o, 1);
    if (!solidObject)
        solidOn = 0;
}
