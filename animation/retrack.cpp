/*
 * Turns an actor's object to face its track object at one frame. The alignment bar covering the
 * frame, or else the last one before it, picks the target: a track bar names the actor and gives a
 * roll, while a plain alignment bar that is still running uses the caller's track. Each failure
 * returns early with its result. On success the object and its hierarchy are carried from the old
 * axes to the aimed ones, and a plain bar gets the new angles written back.
 */
#include "animation/retrack.h"

#include "animation/bar_lookup.h"
#include "animation/frame_map.h"
#include "animation/track_math.h"
#include "core/kernel/rotation.h"
#include "core/model/actor.h"
#include "core/model/object.h"

RetrackOutcome retrack_actor(Actor* actor, Actor* track, const List* actors, int frame)
{
    RetrackOutcome outcome;
    Object* object = actor ? actor->object : nullptr;
    if (!object) {
        outcome.result = RETRACK_NO_OBJECT;
        return outcome;
    }
    Bar* held = nullptr;
    Bar* bar = find_covering_bar(&actor->bars[BARS_ALIGNMENT], frame, &held);
    if (!bar)
        bar = held;
    outcome.bar = bar;
    double roll = 0.0;
    if (bar && bar_type(bar) == BAR_TRACK) {
        track = find_actor(bar->name, actors);
        if (!track) {
            outcome.result = RETRACK_MISSING_TRACK;
            return outcome;
        }
        // The roll is float 2 of the track bar; a plain bar aims with no roll.
        roll = bar_float(bar, 2);
    } else if (bar && bar_type(bar) == BAR_ALIGNMENT && bar->end >= frame) {
        if (!track) {
            outcome.result = RETRACK_CHOOSE;
            return outcome;
        }
    } else {
        outcome.result = RETRACK_NO_BAR;
        return outcome;
    }
    outcome.track = track;
    if (!track->object) {
        outcome.result = RETRACK_NO_TARGET;
        return outcome;
    }
    if (track->object == object) {
        outcome.result = RETRACK_SAME_OBJECT;
        return outcome;
    }

    Vector direction;
    vsub(&direction, &track->object->frame.origin, &object->frame.origin);
    FrameSize aimed{object->frame, object->size};
    outcome.result = RETRACK_DONE;
    // At the track object's own place there is no direction: nothing turns.
    if (!aim_axes(&aimed.frame.axes, &direction, roll, &object->frame.axes))
        return outcome;
    carry_object(object, frame_map(FrameSize{object->frame, object->size}, aimed), aimed);
    if (bar_type(bar) == BAR_ALIGNMENT) {
        Vector angles;
        axis_to_angles(&angles, &aimed.frame.axes);
        bar_set_vector(bar, 0, &angles);
        outcome.modified = true;
    }
    return outcome;
}
