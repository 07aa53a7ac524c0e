/*
 * Turns, zooms or changes the distance of the perspective camera during a left-button drag, then
 * keeps the new camera or restores the old one. drag_camera computes each camera from the mode's
 * start camera and start point. StartDrag snapshots the view in BeginDrag, runs the modal loop in
 * Track, then calls EndDrag and FinishDrag. Inside the loop a move only records the point; the
 * idle call, a mode switch or the release recomputes the camera and writes it to the view. The
 * virtual erase, draw and camera steps let a subclass add to each stage.
 */
#include "editors/common/drag_tracker.h"

#include "display/pane_canvas.h"
#include "editors/common/c3d_editor.h"
#include "editors/common/editor_host.h"
#include "platform/ui/tracking.h"

#include <QGuiApplication>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

Vector combine(double a, const Vector& u, double b, const Vector& v)
{
    Vector r;
    vset(&r, a * u.x + b * v.x, a * u.y + b * v.y, a * u.z + b * v.z);
    return r;
}

// The left button held, as the last mouse event the program met says.
bool left_button_down()
{
    return (QGuiApplication::mouseButtons() & Qt::LeftButton) != 0;
}

} // namespace

void drag_camera(int mode, const DragCamera& start, int x0, int y0, int x, int y, int w, int h,
                 DragCamera* out)
{
    *out = start;
    const Vector& A = start.frame.axes.X;
    const Vector& B = start.frame.axes.Y;
    const Vector& C = start.frame.axes.Z;
    // A full pane width is π radians: with w = 400, moving from x0 = 200 to x = 300 gives a =
    // -π/4.
    const double a = w > 0 ? std::numbers::pi * (x0 - x) / w : 0.0;
    const double b = h > 0 ? std::numbers::pi * (y - y0) / h : 0.0;
    const double ca = std::cos(a), sa = std::sin(a), cb = std::cos(b), sb = std::sin(b);
    Axes& axes = out->frame.axes;
    switch (mode) {
    case DRAG_TURN: {
        // Rotates X and Y about Z by a, then the new Y and Z about the new X by b.
        Vector A1 = combine(ca, A, sa, B);
        Vector B1 = combine(ca, B, -sa, A);
        Vector B2 = combine(cb, B1, -sb, C);
        Vector C1 = combine(cb, C, sb, B1);
        // Orthonormalizing keeps rounding from skewing the axes as turns add up.
        axes_orthonormalize(&C1, &A1, &B2);
        axes = Axes{A1, B2, C1};
        break;
    }
    case DRAG_TURN_OTHER: {
        // Rotates Y and Z about X by a, then X and the new Z about the new Y by b.
        Vector B1 = combine(ca, B, -sa, C);
        Vector C1 = combine(ca, C, sa, B);
        Vector A1 = combine(cb, A, sb, C1);
        Vector C2 = combine(cb, C1, -sb, A);
        axes_orthonormalize(&C2, &A1, &B1);
        axes = Axes{A1, B1, C2};
        break;
    }
    case DRAG_ZOOM:
        if (w > 0)
            out->zoomRatio = std::clamp(start.zoomRatio * std::exp(2.0 * (x - x0) / w),
                                        DRAG_MIN_ZOOM, DRAG_MAX_ZOOM);
        break;
    case DRAG_DISTANCE:
        if (w > 0)
            out->viewDistance = start.viewDistance * std::exp(-2.0 * (x - x0) / w);
        break;
    default:
        break;
    }
}

CDragTracker::CDragTracker() = default;

CDragTracker::~CDragTracker()
{
    // A tracker destroyed while its drag still holds the mouse capture releases it.
    if (started && window && capture_widget() == window)
        cancel_mouse_tracking();
}

Vector CDragTracker::Target() const
{
    return view ? view->centre : Vector{0, 0, 0};
}

int CDragTracker::StartDrag(C3DEditor* ed, QWidget* w, int x, int y, int m)
{
    // The drag is refused while another drag runs or any widget holds the mouse capture.
    if (started || capture_widget() || !ed || !w)
        return 0;
    EditorHost* host = ed->Host();
    if (!host || !host->ViewsReady())
        return 0;
    // The quad layout uses pane 0 and any other layout pane 4. Either way the pane must show a
    // perspective projection.
    CPaneCanvas* p = host->PaneCanvas(host->QuadLayout() ? 0 : 4);
    if (!p || p->proj.kind != PANE_PERSPECTIVE)
        return 0;
    editor = ed;
    window = w;
    pane = p;
    view = &host->ViewSetup();
    paneWidth = p->proj.pixelWidth;
    paneHeight = p->proj.pixelHeight;
    // started is set before BeginDrag so that a nested StartDrag is refused, and it is cleared
    // again when BeginDrag refuses.
    started = 1;
    looping = movePending = needsApply = 0;
    if (!BeginDrag()) {
        started = 0;
        return 0;
    }
    editor->ResetSolidView();
    EraseDragView();
    DrawDragView();
    editor->RedrawViews(1);
    BeginMode(x, y, m);
    // The press may have been released on the way here (BeginDrag can ask
    // a question, whose box takes the release): a drag whose left button is
    // already up ends at once, cancelled, instead of waiting for a release
    // that will not come.
    const int result = left_button_down() ? Track() : 0;
    // A cancelled loop gives 0, and EndDrag then puts the start camera back.
    EraseAfterDrag();
    const int r = EndDrag(result);
    FinishDrag(r);
    editor->RedrawViews(1);
    started = 0;
    return r;
}

int CDragTracker::BeginDrag()
{
    if (!view)
        return 0;
    // startCamera and the working camera both begin as the view's camera; EndDrag restores
    // startCamera on a cancel.
    startCamera.frame = view->camera;
    startCamera.zoomRatio = view->zoomRatio;
    startCamera.viewDistance = view->viewDistance;
    camera = startCamera;
    return 1;
}

void CDragTracker::BeginMode(int x, int y, int m)
{
    mode = m;
    // Angles are measured from modeCamera and (modeX, modeY), so each mode starts fresh from where
    // the camera stands.
    modeCamera = camera;
    modeX = lastX = x;
    modeY = lastY = y;
    moved = 0;
}

void CDragTracker::ApplyPending()
{
    // moved means the point changed since the last recompute; needsApply means a recomputed camera
    // has not yet reached the view.
    if (moved) {
        moved = 0;
        UpdateCamera();
        needsApply = 1;
    }
    if (needsApply) {
        needsApply = 0;
        ApplyCamera();
    }
}

int CDragTracker::SwitchMode(int x, int y, int m)
{
    // The pending move is applied in the old mode first, so it is neither lost nor recomputed in
    // the new one.
    ApplyPending();
    BeginMode(x, y, m);
    return 1;
}

void CDragTracker::UpdatePending()
{
    EraseBeforeUpdate();
    ApplyPending();
    DrawAfterUpdate();
    if (editor)
        editor->RedrawViews(1);
}

void CDragTracker::UpdateCamera()
{
    ++updates;
    drag_camera(mode, modeCamera, modeX, modeY, lastX, lastY, paneWidth, paneHeight, &camera);
    const Vector target = Target();
    // The origin is placed viewDistance back from the target along Y. Turns therefore orbit the
    // target, and distance changes slide along that line.
    vaddscaled(&camera.frame.origin, &target, -camera.viewDistance, &camera.frame.axes.Y);
}

void CDragTracker::RefreshView()
{
    if (pane)
        pane->SetupProjection();
    if (editor)
        editor->ResetListCaches(&editor->objectList);
}

void CDragTracker::ApplyCamera()
{
    if (!view)
        return;
    view->camera = camera.frame;
    view->zoomRatio = camera.zoomRatio;
    view->viewDistance = camera.viewDistance;
    RefreshView();
}

int CDragTracker::EndDrag(int result)
{
    if (!result && view) {
        view->camera = startCamera.frame;
        view->zoomRatio = startCamera.zoomRatio;
        view->viewDistance = startCamera.viewDistance;
    }
    // The view is refreshed in both cases, since ApplyCamera may have changed it during the loop.
    RefreshView();
    return 1;
}

void CDragTracker::FinishDrag(int result)
{
    if (!editor)
        return;
    COffscreenBitmap* backdrop = backdrop_image(editor->backdrops, PANE_PERSPECTIVE);
    // Only an accepted drag with a backdrop repaints the pane from that backdrop and marks the
    // whole pane dirty.
    if (result && pane && backdrop) {
        pane->RefreshPane(*backdrop);
        Rect whole{0, 0, pane->buffer.Width(), pane->buffer.Height()};
        pane->buffer.MarkDirty(&whole, DIRTY_AREA);
    }
    // The scene drawn anew restarts the solid view as well; a drag that
    // changed nothing but the perspective pane's camera needs the restart
    // alone.
    if (editor->perspMode != PERSP_EDIT && !ChangesOtherPanes())
        editor->RestartSolidView();
    else
        editor->RedrawScene(0, 1);
}

void CDragTracker::ClearPerspPane()
{
    if (!pane || !pane->buffer.HasBits())
        return;
    CDisplayBuffer& b = pane->buffer;
    // Zeroing every byte clears all bit planes, and the size_t product keeps stride × height out
    // of int arithmetic.
    std::fill(b.pixels, b.pixels + std::size_t(b.Stride()) * std::size_t(b.Height()), uint8_t(0));
    Rect whole{0, 0, b.Width(), b.Height()};
    b.MarkDirty(&whole, DIRTY_AREA);
}

void CDragTracker::EraseDragView()
{
    ClearPerspPane();
}

void CDragTracker::EraseBeforeUpdate()
{
    ClearPerspPane();
}

void CDragTracker::EraseAfterDrag()
{
    ClearPerspPane();
}

void CDragTracker::DrawDragView()
{
    if (editor)
        editor->Drawing().DrawPerspPreview();
}

void CDragTracker::DrawAfterUpdate()
{
    DrawDragView();
}

// --- The loop ------------------------------------------------------------------------

void CDragTracker::MouseMoved(int x, int y)
{
    // A move to the same point sets nothing, so it triggers no recompute.
    if (x == lastX && y == lastY)
        return;
    lastX = x;
    lastY = y;
    moved = 1;
    movePending = 1;
}

bool CDragTracker::QueueEmpty()
{
    // False when no move is pending; otherwise the pending move is drawn now.
    if (!movePending)
        return false;
    movePending = 0;
    UpdatePending();
    return true;
}

void CDragTracker::LeftReleased()
{
    // This applies the final point even when no idle call followed the last move.
    ApplyPending();
}

bool CDragTracker::RightPressed(int x, int y)
{
    // In DRAG_TURN a right press switches to DRAG_TURN_OTHER and returns true; in the zoom and
    // distance modes it returns false.
    if (mode == DRAG_TURN)
        SwitchMode(x, y, DRAG_TURN_OTHER);
    return mode == DRAG_TURN || mode == DRAG_TURN_OTHER;
}

void CDragTracker::RightReleased(int x, int y)
{
    if (mode == DRAG_TURN_OTHER)
        SwitchMode(x, y, DRAG_TURN);
}

int CDragTracker::Track()
{
    // looping stops a nested loop, and the capture check refuses a loop while any widget holds the
    // mouse.
    if (looping || !window || capture_widget())
        return 0;
    looping = 1;
    TrackHandlers handlers;
    handlers.on_move = [this](QPoint p) { MouseMoved(p.x(), p.y()); };
    handlers.on_idle = [this] {
        QueueEmpty();
        return false;
    };
    handlers.on_right_down = [this](QPoint p) { return RightPressed(p.x(), p.y()); };
    handlers.on_right_up = [this](QPoint p) { RightReleased(p.x(), p.y()); };
    handlers.swallow_keys = true;
    const int result = track_mouse(window, handlers) == TRACK_ACCEPTED ? 1 : 0;
    // Only an accepted loop applies what is still pending.
    if (result)
        LeftReleased();
    looping = 0;
    return result;
}

int C3DEditor::RunDragTracker(QWidget* pane, int x, int y)
{
    // A positive perspAdjustMode is the drag mode. dragTracker points at the stack tracker only
    // while it runs, so a second run is refused.
    if (perspAdjustMode <= 0 || dragTracker)
        return 0;
    CDragTracker tracker;
    dragTracker = &tracker;
    const int result = tracker.StartDrag(this, pane, x, y, perspAdjustMode);
    dragTracker = nullptr;
    return result;
}
