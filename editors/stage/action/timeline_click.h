// What a left click on the timeline does to the bar selection, the pending
// marker and the highlighted actor, and what the window does next: lay out
// a new range from a gap or drag the end of the bar clicked.
#pragma once

#include "editors/stage/action/action_state.h"
#include "editors/stage/action/timeline.h"

enum class ClickFollowUp {
    None,
    NewRange, // a gap to lay a range out in; without a drag the marker goes there
    BarEnd    // the first or last frame of the bar just selected
};

// A click at hit, inside the timeline's rectangle. Left of the frame grid
// (the names, the labels, the corner box, the border) lets go of the bar
// selection and the marker and highlights the row's actor, if any. In the
// grid (the frame numbers, the rows) the highlight and the marker go and
// the selection stays, unless a gap of an actor's track (or track 0 of the
// "<new>" row) is clicked without Shift within the frame count, or a bar is
// clicked, which selects it. actorCount is the row of "<new>".
ClickFollowUp timeline_click(ActionFields* live, const TimelineHit& hit, int actorCount,
                             bool shift);

// The one-frame marker a gap click leaves when no range was laid out.
PendingMarker gap_marker(const TimelineHit& hit);
