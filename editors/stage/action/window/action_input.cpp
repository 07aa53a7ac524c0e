// The mouse and the keys on the timeline: clicks select bars and actors,
// set the pending marker or start a drag that lays out a new range or moves
// a bar's end; double clicks open properties or add an action on the
// marker; the keys send the edit commands and scroll.
#include "editors/stage/action/window/action_wnd.h"

#include "editors/stage/action/timeline_click.h"
#include "editors/stage/action/timeline_scroll.h"
#include "platform/ui/key_input.h"
#include "platform/ui/keys.h"

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimer>

namespace {

// Half-open: points on the right or bottom edge fall outside.
bool inside(const TimelineRect& r, QPoint p)
{
    return p.x() >= r.left && p.x() < r.right && p.y() >= r.top && p.y() < r.bottom;
}

} // namespace

void CActionWnd::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        CDialogBase::mousePressEvent(event);
        return;
    }
    if (frameCountEdit->hasFocus())
        setFocus();
    // busy is set during a drag and the edit dialogs, so clicks then go to the base class.
    if (busy || !inside(view.rect, event->position().toPoint())) {
        CDialogBase::mousePressEvent(event);
        return;
    }
    LeftButtonDown(event->position().toPoint(), event->modifiers() & Qt::ShiftModifier);
}

void CActionWnd::LeftButtonDown(QPoint at, bool shift)
{
    // A gap drag adds an action on the range it lays out. If no range is accepted, or the add is
    // cancelled, a one-frame marker is left at the click. A bar-end drag changes the bar only
    // after an undo snapshot succeeds.
    TimelineHit hit = hit_test(view, &state.actors, at.x(), at.y());
    const ClickFollowUp next = timeline_click(&state.live, hit, view.actorCount, shift);
    Changed();
    if (next == ClickFollowUp::NewRange) {
        int start = hit.frame;
        int end = hit.frame;
        if (DragRangeLoop(hit.frame, hit.row, hit.track, &start, &end, hit.lo, hit.hi, nullptr,
                          hit.actor) &&
            AddAction(hit.row, hit.track, start, end, hit.actor,
                      hit.prev ? &hit.prev->node : nullptr)) {
            Changed();
            return;
        }
        state.live.marker = gap_marker(hit);
        Changed();
    } else if (next == ClickFollowUp::BarEnd) {
        int start = hit.start;
        int end = hit.end;
        if (DragRangeLoop(hit.frame, hit.row, hit.track, &start, &end, hit.lo, hit.hi, hit.bar,
                          hit.actor) &&
            take_undo_snapshot(&state)) {
            hit.bar->start = uint16_t(start);
            hit.bar->end = uint16_t(end);
            // The transition is pulled back inside the new end: a transition at frame 40 becomes
            // 30 when the end moves to 30.
            if (bar_transition_frame(hit.bar) > end)
                bar_set_transition(hit.bar, end);
        }
        Changed();
    }
}

void CActionWnd::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (event->button() != Qt::LeftButton || busy || !inside(view.rect, at))
        return;
    TimelineHit hit = hit_test(view, &state.actors, at.x(), at.y());
    ActionFields& live = state.live;
    if (hit.row < 0 || hit.row > view.actorCount)
        return;
    // A double click acts only on what the first click already picked: the highlighted actor, the
    // focused bar, or a marker under the pointer in the same row and track.
    if (hit.frame == 0) {
        if (hit.actor && hit.actor == live.currentActor)
            EditBarProperties(nullptr, hit.actor, hit.row, -1, 0, 0, true);
    } else if (hit.bar) {
        if (hit.bar == live.selection.focus && hit.actor == live.selection.actor)
            EditBarProperties(hit.bar, hit.actor, hit.row, hit.track, hit.lo, hit.hi, true);
    } else {
        const PendingMarker marker = live.marker;
        if (marker.set() && marker.row == hit.row && marker.actor == hit.actor &&
            marker.track == hit.track && hit.frame >= marker.start && hit.frame <= marker.end &&
            (hit.actor || hit.track == 0) && marker.end <= live.frameCount) {
            live.marker = {};
            AddAction(hit.row, hit.track, marker.start, marker.end, hit.actor,
                      hit.prev ? &hit.prev->node : nullptr);
        }
    }
    Changed();
}

void CActionWnd::keyPressEvent(QKeyEvent* event)
{
    const int key = virtual_key_from_qt(event->key(), event->modifiers());
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    int command = 0;
    switch (key) {
    case VK_ESCAPE:
        clear_selection(&state.live.selection);
        state.live.currentActor = nullptr;
        state.live.currentRow = -1;
        state.live.marker = {};
        Changed();
        return;
    case VK_RETURN:
        command = ACTION_PROPERTIES;
        break;
    case VK_DELETE:
        // Shift+Delete cuts and Shift+Insert copies. C, V and X act without checking Ctrl.
        command = shift ? ACTION_CUT : ACTION_DELETE;
        break;
    case VK_INSERT:
        command = shift ? ACTION_COPY : ACTION_PASTE;
        break;
    case 'C':
        command = ACTION_COPY;
        break;
    case 'V':
        command = ACTION_PASTE;
        break;
    case 'X':
        command = ACTION_CUT;
        break;
    default:
        if (!ScrollKey(key, ctrl))
            CDialogBase::keyPressEvent(event);
        return;
    }
    SendCommand(command);
}

// Runs a nested event loop until the drag ends. Meanwhile the bar's or marker's frames follow the
// drag for painting, and they are restored afterwards. The caller applies start and end only when
// this returns true, which lets it take an undo snapshot first. It fails at once if drag_begin
// refuses or another widget holds the mouse.
bool CActionWnd::DragRangeLoop(int anchor, int row, int track, int* start, int* end, int lo, int hi,
                               Bar* bar, Actor* actor)
{
    if (!drag_begin(&drag, anchor, row, track, *start, *end, lo, hi, state.live.frameCount) ||
        QWidget::mouseGrabber())
        return false;
    const int barStart = bar ? bar->start : 0;
    const int barEnd = bar ? bar->end : 0;
    if (!bar)
        state.live.marker = {row, actor, track, *start, *end};
    grabMouse();
    busy = true;
    UpdateCommands();
    // DragTick adds 50 ms to this clock on each tick, and drag_pointer and drag_tick read it for
    // timing.
    dragClockMs = 0;
    dragTimer->start();
    QEventLoop loop;
    dragLoop = &loop;
    qApp->installEventFilter(this);
    Bar* target = bar;
    // Each change goes into the bar (or the marker) at once, so that the
    // painting shows it.
    auto show = [this, target] {
        if (target) {
            target->start = uint16_t(drag.start);
            target->end = uint16_t(drag.end);
        } else {
            state.live.marker.start = drag.start;
            state.live.marker.end = drag.end;
        }
        update();
    };
    dragShow = show;
    loop.exec();
    qApp->removeEventFilter(this);
    dragLoop = nullptr;
    dragShow = nullptr;
    dragTimer->stop();
    releaseMouse();
    if (bar) {
        bar->start = uint16_t(barStart);
        bar->end = uint16_t(barEnd);
    } else {
        state.live.marker = {};
    }
    busy = false;
    update();
    UpdateCommands();
    if (drag.state != DragState::Accepted)
        return false;
    *start = drag.start;
    *end = drag.end;
    return true;
}

// Stores the pointer for DragTick, which scrolls from its x position. The loop quits as soon as
// the drag reports it has ended.
void CActionWnd::DragPointer(QPoint at, bool buttonUp)
{
    dragPointer = at;
    if (drag_pointer(&drag, view, at.x(), at.y(), buttonUp, dragClockMs) && dragShow)
        dragShow();
    if (drag.ended() && dragLoop)
        dragLoop->quit();
}

void CActionWnd::DragTick()
{
    dragClockMs += 50;
    // When drag_tick scrolls the view, the live first frame follows, so the scroll bars and
    // painting match.
    if (drag_tick(drag, &view, dragPointer.x(), dragClockMs)) {
        state.live.firstFrame = view.firstFrame;
        UpdateScrollBars();
        update();
    }
}

// While a drag runs, the window sees every input event first: the pointer
// and the keys steer the drag, the rest of the input is swallowed.
bool CActionWnd::DragFilter(QObject*, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint at = mapFromGlobal(mouse->globalPosition().toPoint());
        if (event->type() == QEvent::MouseMove)
            DragPointer(at, false);
        else if (mouse->button() == Qt::LeftButton)
            DragPointer(at, true);
        return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // A right press ends the drag through drag_right_button; every other press is swallowed.
        if (static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
            drag_right_button(&drag);
            if (dragLoop)
                dragLoop->quit();
        }
        return true;
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        const int vk = virtual_key_from_qt(key->key(), key->modifiers());
        // Scroll keys still scroll during a drag; any other key goes to drag_key.
        if (!ScrollKey(vk, key->modifiers() & Qt::ControlModifier)) {
            drag_key(&drag, vk);
            if (drag.ended() && dragLoop)
                dragLoop->quit();
        }
        return true;
    }
    case QEvent::KeyRelease:
    case QEvent::Wheel:
    case QEvent::ShortcutOverride:
        return true;
    // A quit request cancels the drag and leaves the nested loop. The quit is then posted again,
    // so it reaches the outer loop once this one has returned.
    case QEvent::Quit:
        drag.state = DragState::Cancelled;
        if (dragLoop)
            dragLoop->quit();
        QTimer::singleShot(0, qApp, [] { QCoreApplication::quit(); });
        return true;
    default:
        return false;
    }
}
