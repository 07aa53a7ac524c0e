// The Action editor's edit state without a window: the edit list, frame
// count and looping, the view's first frame and row, the bar selection, the
// current actor, the pending marker and the one-level undo that swaps the
// whole state with a snapshot. The window paints and invalidates from it.
#pragma once

#include "core/kernel/list.h"
#include "core/model/actor.h"
#include "core/model/bar.h"

#include <vector>

constexpr int ACTION_MAX_FRAMES = 9999;

// A grey one-frame (or dragged) placeholder bar; row -1 means none.
struct PendingMarker {
    int row = -1;
    Actor* actor = nullptr;
    int track = -1;
    int start = 0;
    int end = 0;

    bool set() const { return row >= 0; }
};

// The focus bar with its actor, row and track, and further selected bars of
// the same actor.
struct BarSelection {
    Bar* focus = nullptr;
    Actor* actor = nullptr;
    int row = -1;
    int track = -1;
    std::vector<Bar*> bars;
};

// Everything Undo exchanges besides the actor lists.
struct ActionFields {
    int looping = 0;
    int frameCount = 1;
    int firstFrame = 1;
    int firstRow = 0;
    Actor* currentActor = nullptr;
    int currentRow = -1;
    BarSelection selection;
    PendingMarker marker;
    bool modified = false;
};

struct ActionState {
    List actors; // the edit list, owned
    ActionFields live;
    List undoActors; // the snapshot's list, owned
    ActionFields saved;
    bool undoAvailable = false;
};

// Sets up empty lists; action_state_free frees both lists.
void action_state_init(ActionState* state);
void action_state_free(ActionState* state);

// Selects bar of actor at row and track. Without shift, or when the bar is
// of another actor than the selection, the selection is cleared first. An
// empty selection takes the bar as its focus; otherwise the focus joins the
// list and the bar is added. False when the bar was already selected.
bool select_bar(BarSelection* selection, Bar* bar, Actor* actor, int row, int track, bool shift);
void clear_selection(BarSelection* selection);
bool is_bar_selected(const BarSelection& selection, const Bar* bar);

// Frees the snapshot; undo is no longer available.
void clear_undo(ActionState* state);

// Copies the edit list and every field for Undo and marks the state
// modified. When the copy fails the user may go on without undo (true) or
// abandon the edit (false).
bool take_undo_snapshot(ActionState* state);

// Exchanges the live state with the snapshot; a second Undo restores the
// undone state.
void undo_swap(ActionState* state);

// Sets the frame count, after asking when bars would be shortened or
// removed and after taking the undo snapshot. Removed bars leave the
// selection, and a marker past the new end is cleared. False when the count
// is out of range or the user declined.
bool set_frame_count(ActionState* state, int count);

// The Looping box: when the flag differs, takes the snapshot and follows.
// Returns the flag the box should show.
int set_looping(ActionState* state, int looping);
