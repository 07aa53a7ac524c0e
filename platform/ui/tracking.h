// Mouse capture and the modal mouse-tracking loop of drags: the capture
// widget grabs the mouse and a nested event loop runs until the left button
// is released (accepted) or Esc, the right button or the loss of the capture
// cancels. Moves are reported in the capture widget's coordinates, from the
// top left of its contents (inside its contents margins); the idle
// step runs whenever no event waits, while it asks for more. A quit met
// inside ends the drag as cancelled and is posted again, so the program
// still ends.
#pragma once

#include <QPoint>
#include <functional>

class QWidget;

enum TrackResult {
    TRACK_CANCELLED = 0,
    TRACK_ACCEPTED = 1,
};

struct TrackHandlers {
    std::function<void(QPoint)> on_move; // also called with the release point
    std::function<bool()> on_idle;       // true while more steps are wanted
    // The right button: without on_right_down a press cancels; with it the
    // press is reported and cancels only when it returns false.
    std::function<bool(QPoint)> on_right_down;
    std::function<void(QPoint)> on_right_up;
    // Keys other than Esc do nothing while the drag runs.
    bool swallow_keys = false;
};

// Runs the drag; returns TRACK_ACCEPTED or TRACK_CANCELLED. Refused
// (cancelled at once) while another drag runs or without a widget.
int track_mouse(QWidget* capture, const TrackHandlers& handlers);

// The widget holding the program's mouse capture, or null.
QWidget* capture_widget();

// Cancels the running drag, as when the capture is taken away.
void cancel_mouse_tracking();
