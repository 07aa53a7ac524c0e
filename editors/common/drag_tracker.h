// The drag of the perspective camera: a left-button drag in the perspective
// pane turns the camera about the view's target, turns it about the other
// axes, zooms or changes the viewing distance. The drag keeps a working copy
// of the camera, shows the objects in a quick form while the mouse moves,
// and at the end keeps the new camera or puts the old one back (Esc, the
// right button while zooming or changing the distance, a lost capture).
// Holding the right button during a turn turns about the other axes until
// it is released.
//
// The maths is a plain function; the tracker's events are member calls, so
// the modal loop and tests drive the same code.
#pragma once

#include "core/kernel/axis_frame.h"

class C3DEditor;
class CPaneCanvas;
class QWidget;
struct PaneViewSetup;

// What a drag changes.
enum DragMode {
    DRAG_TURN = 1,       // about the camera's up and right axes
    DRAG_TURN_OTHER = 2, // about its viewing and right axes
    DRAG_ZOOM = 3,       // the zoom ratio, 0.01 to 100
    DRAG_DISTANCE = 4,   // the viewing distance
};

constexpr double DRAG_MIN_ZOOM = 0.01;
constexpr double DRAG_MAX_ZOOM = 100.0;

// The camera a drag works on.
struct DragCamera {
    AxisFrame frame;
    double zoomRatio = 1.0;
    double viewDistance = 1.0;
};

// The camera for the mouse at (x, y) in a w x h pane, from the camera at the
// mode's start point (x0, y0): the axes turned (a full pane width is half a
// turn), the zoom or the distance scaled. The origin is left to the caller.
void drag_camera(int mode, const DragCamera& start, int x0, int y0, int x, int y, int w, int h,
                 DragCamera* out);

class CDragTracker {
public:
    CDragTracker();
    virtual ~CDragTracker();
    CDragTracker(const CDragTracker&) = delete;
    CDragTracker& operator=(const CDragTracker&) = delete;

    // Runs the drag from (x, y) in the editor's perspective pane window. 1
    // when the drag ran (whether its camera was kept or put back), 0 when
    // it was refused (a drag running, the mouse captured elsewhere) or
    // BeginDrag refused it. A left button no longer down when the loop
    // would begin ends the drag at once, with the camera put back.
    int StartDrag(C3DEditor* editor, QWidget* window, int x, int y, int mode);

    // The modal loop; its result: 1 accepted, 0 cancelled.
    virtual int Track();
    virtual void UpdatePending();
    virtual int SwitchMode(int x, int y, int mode);
    virtual void BeginMode(int x, int y, int mode);
    virtual void UpdateCamera();
    virtual int BeginDrag();
    virtual void EraseDragView();
    virtual void DrawDragView();
    virtual void EraseBeforeUpdate();
    virtual void ApplyCamera();
    virtual void DrawAfterUpdate();
    virtual void EraseAfterDrag();
    virtual int EndDrag(int result);
    virtual void FinishDrag(int result);

    // --- The loop's events -----------------------------------------------------------
    // A move to another point than the last one is pending until the queue
    // is empty; moves in between are thus coalesced.
    void MouseMoved(int x, int y);
    // The queue is empty: a pending move is applied. True when it was.
    bool QueueEmpty();
    // The left button's release: what is pending is applied.
    void LeftReleased();
    // False when the press cancels the drag (zoom and distance).
    bool RightPressed(int x, int y);
    void RightReleased(int x, int y);

    // --- State -------------------------------------------------------------------------
    QWidget* window = nullptr;
    CPaneCanvas* pane = nullptr;
    PaneViewSetup* view = nullptr;
    C3DEditor* editor = nullptr;
    int paneWidth = 0;
    int paneHeight = 0;
    int mode = 0;
    int started = 0;
    int looping = 0;
    int movePending = 0;
    int moved = 0;
    int needsApply = 0;
    DragCamera startCamera;
    DragCamera camera;
    DragCamera modeCamera;
    int modeX = 0, modeY = 0;
    int lastX = 0, lastY = 0;
    // How often the camera was computed (a coalesced move counts once).
    int updates = 0;

protected:
    // Whether the drag moved or re-picked objects that the other panes show,
    // so that they must be drawn anew whatever the perspective pane shows.
    virtual bool ChangesOtherPanes() const { return false; }
    // The step the release, a mode switch and an empty queue share.
    void ApplyPending();
    // The view's projection and the objects' view data after a camera change.
    void RefreshView();
    // Clears the perspective pane when the layout shows it.
    void ClearPerspPane();
    // The target the camera turns about: the view centre.
    Vector Target() const;
};
