// The Action editor's editing commands on the edit state: Delete, Cut, Copy
// and Paste of bars and whole actors, and moving an actor up or down, with
// the rules that enable them. Each change takes the undo snapshot first and
// changes nothing when it is refused.
#pragma once

#include "editors/stage/action/action_state.h"

#include <functional>

enum ClipboardKind { CLIPBOARD_EMPTY = 0, CLIPBOARD_BARS = 1, CLIPBOARD_ACTORS = 2 };

// Bars: one buffer actor whose tracks hold the bars, with the start frame and
// track of the first bar taken. Actors: one actor.
struct ActionClipboard {
    List actors;
    int kind = CLIPBOARD_EMPTY;
    int start = 0;
    int track = -1;
};

void clipboard_init(ActionClipboard* clipboard);
void clipboard_clear(ActionClipboard* clipboard);

// Whether an effect bar may stand on the actor: global effects only on the
// GLOBALS actor, object effects only on the others. The window answers from
// the bar's module.
using EffectFits = std::function<bool(const Bar* bar, const Actor* actor)>;

// The row of actor in the edit list, or -1.
int actor_row(const ActionState& state, const Actor* actor);

// The free frames around bar in its track: the previous bar's end + 1 (or 1)
// and the next bar's start - 1 (or the frame count).
void bar_free_range(const Bar* bar, int frameCount, int* lo, int* hi);

bool can_delete(const ActionState& state); // also Cut and Copy
bool can_paste(const ActionState& state, const ActionClipboard& clipboard);
bool can_move_up(const ActionState& state);
bool can_move_down(const ActionState& state);

// Deletes the selected bars, or else the current actor (rows 2 on).
bool delete_selection(ActionState* state);

// Copies or cuts the selected bars, or else the current actor, into the
// emptied clipboard. Cutting bars leaves the marker at the first cut bar so
// that Paste puts them back.
bool cut_or_copy(ActionState* state, ActionClipboard* clipboard, bool cut);

// Pastes bars at the pending marker or actors after the current actor. The
// clipboard stays. visible_rows keeps the last pasted actor in view.
bool paste(ActionState* state, const ActionClipboard& clipboard, const EffectFits& effect_fits,
           int visible_rows);

// Moves the current actor one row up or down (never into rows 0 and 1);
// visible_rows keeps the moved row in view.
bool move_actor(ActionState* state, bool up, int visible_rows);
