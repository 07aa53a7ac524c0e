// Re-aiming an actor's object at its track object at the present frame: what
// Object/Camera Retrack and the transform tool do once they know the actor.
// The editor picks the actor (the camera, or the view-from actor), asks the
// user for a track object where the bar names none, tells the messages and
// redraws; this finds the bar, aims the object and writes a plain bar's
// angles.
#pragma once

struct Actor;
struct Bar;
struct List;

enum RetrackResult {
    RETRACK_DONE,          // aimed (or already aimed)
    RETRACK_NO_OBJECT,     // the actor has no object in this frame
    RETRACK_NO_BAR,        // no track-to-object bar, nor a plain bar still running
    RETRACK_MISSING_TRACK, // the track bar names no actor
    RETRACK_CHOOSE,        // a plain bar and no track actor given: the user picks one
    RETRACK_NO_TARGET,     // the track actor has no object in this frame
    RETRACK_SAME_OBJECT,   // the track actor's object is the object itself
};

struct RetrackOutcome {
    RetrackResult result = RETRACK_NO_BAR;
    Bar* bar = nullptr;           // the alignment bar that decided
    const Actor* track = nullptr; // the actor aimed at
    bool modified = false;        // a plain bar's angles were rewritten
};

// The texts the editor tells for the results.
constexpr const char* RETRACK_NO_BAR_TEXT =
    "Warning: No track object or tweened alignment bar for this frame";
constexpr const char* RETRACK_MISSING_TEXT = "Can't find track object %s";
constexpr const char* RETRACK_SAME_TEXT = "Can't track to same object";

// Aims the actor's object (its object of the frame) at the track object. A
// track-to-object bar at the frame (covering it, else the last before it)
// names the track actor and rolls by its final Y rotation; a plain alignment
// bar that ends at or after the frame aims at `track` (when given) and takes
// the new axes as its angles. The object turns about its origin with its
// geometry and children.
RetrackOutcome retrack_actor(Actor* actor, Actor* track, const List* actors, int frame);
