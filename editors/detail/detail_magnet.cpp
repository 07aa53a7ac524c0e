// Mode Drag Points: the picked points of the current object follow the
// mouse in a modal drag; with magnetism on, unpicked points near them are
// gathered and follow with a weight that falls off with their distance.
// During the drag only the display cache moves; the release writes the
// cache back into the object, Esc or the right button leaves it unchanged.
#include "core/kernel/memory.h"
#include "core/kernel/messages.h"
#include "core/model/object_cache.h"
#include "editors/common/pick_ops.h"
#include "editors/common/transform.h"
#include "editors/detail/detail_editor.h"
#include "editors/detail/dialogs/magnetism_dlg.h"
#include "geometry/mesh/magnet.h"
#include "platform/ui/key_input.h"
#include "platform/ui/tracking.h"

namespace {

constexpr int DRAG_DRAW_SCHEME = 12;

} // namespace

void CDetailEditor::OnMagnetismSetup()
{
    run_magnetism_dialog(&magnet, ShapingDialogParent());
}

void CDetailEditor::FreeMagnetWork()
{
    if (magnetDistances)
        mem_free(magnetDistances, magnetCount * sizeof(float));
    magnetDistances = nullptr;
    magnetCount = 0;
}

int CDetailEditor::GatherMagnetPoints()
{
    Object* o = current_object;
    const int k = picks.points.count;
    if (!o)
        return 0;
    const double r = magnet_gather_radius(magnet.radius, magnet.minimumRadius, magnet.randomRadius,
                                          magnet.randomRadius ? magnetRand.next() : 0);
    const std::vector<MagnetPoint> gathered = gather_magnet_points(o, picks.points.items, k, r);
    if (gathered.empty())
        return 1;
    magnetDistances = static_cast<float*>(mem_alloc(gathered.size() * sizeof(float), 0));
    bool ok = magnetDistances != nullptr;
    for (size_t i = 0; ok && i < gathered.size(); ++i)
        ok = element_picks_append(&picks.points, gathered[i].point) != 0;
    if (!ok) {
        if (magnetDistances)
            mem_free(magnetDistances, gathered.size() * sizeof(float));
        magnetDistances = nullptr;
        ClearAllPicks(this);
        ClearHighlights();
        error_message("Not enough RAM to do magnetism");
        return 0;
    }
    magnetCount = int(gathered.size());
    for (size_t i = 0; i < gathered.size(); ++i) {
        magnetDistances[i] = gathered[i].distance;
        o->point_marks[gathered[i].point] |= ELEMENT_PICKED;
        DrawObjectPoint(o, gathered[i].point);
    }
    return 1;
}

double CDetailEditor::MagnetWeight(double distance) const
{
    return magnet_weight(magnet.curve, magnet.radius, magnet.percentAtRadius, distance);
}

void CDetailEditor::MoveDraggedPoints(QWidget* window, QPoint start, QPoint current)
{
    Object* o = current_object;
    if (!o || !o->cache || !o->cache->points)
        return;
    Vector from, to, offset;
    PaneWorldPoint(window, start.x(), start.y(), &from);
    PaneWorldPoint(window, current.x(), current.y(), &to);
    vsub(&offset, &to, &from);
    const int initial = picks.points.count - magnetCount;
    for (int i = 0; i < picks.points.count; ++i) {
        const int p = picks.points.items[i];
        if (p >= int(o->cache->point_slots))
            continue;
        Vector moved = o->points[p];
        const Vector step = i < initial
                                ? offset
                                : magnet_offset(offset, MagnetWeight(magnetDistances[i - initial]));
        vadd(&moved, &moved, &step);
        cache_point_set(&o->cache->points[p], &moved);
    }
}

void CDetailEditor::CommitDraggedPoints()
{
    Object* o = current_object;
    if (!o || !o->cache || !o->cache->points)
        return;
    free_forms_data(o);
    const double grid = GridSize();
    for (int i = 0; i < picks.points.count; ++i) {
        const int p = picks.points.items[i];
        if (p >= int(o->cache->point_slots))
            continue;
        CachePoint* record = &o->cache->points[p];
        Vector at = record->world;
        if (gridSnap && grid > 0) {
            snap_to_grid(&at, grid);
            cache_point_set(record, &at);
        }
        o->points[p] = at;
    }
    update_bbox(o);
}

int CDetailEditor::DragPickedPoints(QWidget* window, int x, int y)
{
    Object* o = current_object;
    if (!o || !window || capture_widget())
        return 0;
    // The click's picks are drawn in place before the drag's loop, in which
    // no idle step runs.
    DrawPendingRedraw();
    const int initial = picks.points.count;
    FreeMagnetWork();
    if (magnetismOn && !GatherMagnetPoints())
        return 0;
    // The edges of the dragged points move with them. Picked, they and the
    // points leave the plain drawing and follow the mouse in the overlay.
    PickEdgesOfPickedPoints(this);
    CWireDrawing& drawing = Drawing();
    FlushWireViews();
    drawing.EraseDirtyAndDraggedEdges();
    for (int i = 0; i < picks.points.count; ++i)
        drawing.ErasePoint(o, picks.points.items[i]);
    SetDrawScheme(DRAG_DRAW_SCHEME);
    auto drawMoved = [&] {
        drawing.DrawSelection(picks.edges.items, picks.edges.count, picks.points.items,
                              picks.points.count);
    };
    drawMoved();
    RedrawViews(1);
    const QPoint start(x, y);
    QPoint last = start;
    TrackHandlers handlers;
    handlers.on_move = [&](QPoint at) {
        if (at == last)
            return;
        last = at;
        MoveDraggedPoints(window, start, at);
        drawing.EraseDirtyRects();
        drawMoved();
        RedrawViews(1);
    };
    const int accepted = track_mouse(window, handlers) == TRACK_ACCEPTED;
    drawing.EraseDirtyRects();
    if (accepted)
        CommitDraggedPoints();
    update_object_cache(o, Hooks());
    // The gathered points and the edges leave the picks; the initial picks
    // stay for a further drag with Shift.
    while (picks.points.count > initial) {
        const int p = picks.points.items[--picks.points.count];
        o->point_marks[p] &= uint8_t(~ELEMENT_PICKED);
    }
    for (int i = 0; i < picks.edges.count; ++i)
        o->edge_marks[picks.edges.items[i]] &= uint8_t(~ELEMENT_PICKED);
    picks.edges.count = 0;
    FreeMagnetWork();
    SetDrawScheme(DETAIL_SCHEME_POINTS);
    if (!is_shift_down())
        ClearAllPicks(this);
    // Erasing the moved elements took pixels from the edges they crossed:
    // the panes are drawn again with the object as it now stands, its
    // picked points on top, and the solid view restarts.
    RedrawScene(1, 1);
    RedrawViews(1);
    return accepted;
}
