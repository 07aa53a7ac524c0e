/*
 * Turns a timeline hit into changes to the live selection, marker and highlighted actor, and tells
 * the caller whether to start a drag. When a gap drag lays nothing out, gap_marker gives the
 * one-frame marker to leave at the click.
 */
#include "editors/stage/action/timeline_click.h"

ClickFollowUp timeline_click(ActionFields* live, const TimelineHit& hit, int actorCount, bool shift)
{
    if (hit.frame == 0) {
        clear_selection(&live->selection);
        live->marker = {};
        live->currentActor = hit.actor;
        live->currentRow = hit.actor ? hit.row : -1;
        return ClickFollowUp::None;
    }
    live->currentActor = nullptr;
    live->currentRow = -1;
    live->marker = {};
    if (hit.track < 0)
        return ClickFollowUp::None; // the frame numbers
    if (!hit.bar) {
        const bool onTrack = hit.actor || (hit.row == actorCount && hit.track == 0);
        if (shift || hit.frame > live->frameCount || !onTrack)
            return ClickFollowUp::None;
        clear_selection(&live->selection);
        return ClickFollowUp::NewRange;
    }
    select_bar(&live->selection, hit.bar, hit.actor, hit.row, hit.track, shift);
    // A Shift click, or a click inside the bar, only selects it. Only a plain click on its first
    // or last frame starts an end drag.
    if (shift || (hit.frame != hit.start && hit.frame != hit.end))
        return ClickFollowUp::None;
    return ClickFollowUp::BarEnd;
}

PendingMarker gap_marker(const TimelineHit& hit)
{
    return {hit.row, hit.actor, hit.track, hit.frame, hit.frame};
}
