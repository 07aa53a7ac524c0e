/*
 * Carries out the Action editor's Delete, Cut, Copy, Paste and actor moves on an ActionState. Its
 * actors list holds one actor per row, and each actor holds TIMELINE_TRACKS bar lists kept in
 * start order. Each changing command checks its can_ predicate and then takes the undo snapshot;
 * Copy alone takes no snapshot. The clipboard holds either the taken actor or one buffer actor
 * whose tracks hold the taken bars. Paste copies the clipboard again, so it can be pasted many
 * times. Bars are placed relative to the pending marker, and each paste uses the marker up.
 */
#include "editors/stage/action/action_edit.h"

#include "core/kernel/messages.h"
#include "editors/stage/action/timeline.h"

#include <algorithm>
#include <cstring>

namespace {

// Tracks from 5 to TIMELINE_TRACKS - 1 are effect tracks. Bars may be pasted from one effect track
// to another, while the tracks below only take bars on their own track.
constexpr int FIRST_EFFECT_TRACK = 5;
constexpr int MOVABLE_ROW = 2; // rows 0 and 1 hold CAMERA and GLOBALS

// Null for a null node or for the tail sentinel, whose next is null.
Bar* bar_at(Node* node)
{
    return node && node->next ? reinterpret_cast<Bar*>(node) : nullptr;
}

// Counts rows from 0 down the list, and gives null when row is past the last actor.
Actor* actor_at(const List* list, int row)
{
    int index = 0;
    for (Node* node = list->head; node->next; node = node->next, ++index)
        if (index == row)
            return reinterpret_cast<Actor*>(node);
    return nullptr;
}

bool is_effect_track(int track)
{
    return track >= FIRST_EFFECT_TRACK && track < TIMELINE_TRACKS;
}

// A selection holds a focus bar, a list of bars, or both after a paste.
bool bars_selected(const BarSelection& selection)
{
    return selection.focus || !selection.bars.empty();
}

// Every selected bar, the focus bar first. A paste of several bars leaves
// both a focus bar and a list, and the commands take all that is shown.
std::vector<Bar*> selected_bars(const BarSelection& selection)
{
    std::vector<Bar*> bars;
    if (selection.focus)
        bars.push_back(selection.focus);
    bars.insert(bars.end(), selection.bars.begin(), selection.bars.end());
    return bars;
}

// Keeps the first row shown within the actor count after a row went away.
void lower_first_row(ActionState* state)
{
    const int count = list_count(&state->actors);
    // Example: with 5 actors left and firstRow 6, firstRow becomes 5.
    state->live.firstRow = std::min(state->live.firstRow, count);
}

// Inserts bar into track in start order; false (bar untouched) when it
// starts inside an existing bar or nothing remains before the next one.
bool insert_bar_in_order(List* track, Bar* bar)
{
    Node* after = nullptr;
    // The first bar that starts later ends the walk and clips bar's end to the frame before it.
    // For example, bar 10..30 ahead of a bar at 20 becomes 10..19. The clipped end never falls
    // below bar's start.
    for (Node* node = track->head; node->next; node = node->next) {
        Bar* other = reinterpret_cast<Bar*>(node);
        if (other->start > bar->start) {
            if (other->start - 1 < bar->start)
                return false;
            bar->end = uint16_t(std::min<int>(bar->end, other->start - 1));
            break;
        }
        // A bar that starts at or before bar's start and reaches it overlaps, so bar is refused.
        if (other->end >= bar->start)
            return false;
        after = node;
    }
    list_insert(track, &bar->node, after);
    return true;
}

// The type rule for bars pasted on track 0: the kind bar must match the
// target actor's and stand on the row that carries it.
bool kind_bar_fits(const Bar* first, const Actor* actor, int row)
{
    // Type matching applies only when the actor already carries a kind bar on track 0.
    const Bar* existing = bar_at(actor->bars[0].head);
    const unsigned type = bar_type(first);
    if (existing && bar_type(existing) != type)
        return false;
    const bool light = actor->flags & ACTOR_LIGHT;
    const bool axis = actor->flags & ACTOR_AXIS;
    // Row 0 is CAMERA and row 1 is GLOBALS. Object-file, light and axis bars need a row from 2 on
    // whose actor matches them, and any other type passes.
    switch (type) {
    case BAR_OBJECT_FILE:
        return !light && !axis && row >= MOVABLE_ROW;
    case BAR_GLOBALS:
        return row == 1;
    case BAR_LIGHT:
        return light && row >= MOVABLE_ROW;
    case BAR_AXIS:
        return axis && row >= MOVABLE_ROW;
    case BAR_CAMERA:
        return row == 0;
    default:
        return true;
    }
}

// The first bar of the buffer actor, tracks scanned 0..8.
const Bar* first_clip_bar(const ActionClipboard& clipboard)
{
    const Actor* buffer = reinterpret_cast<const Actor*>(clipboard.actors.head);
    if (!clipboard.actors.head->next)
        return nullptr;
    // Tracks are tried in order, so this returns the first bar of the lowest track that has any
    // bar.
    for (const List& track : buffer->bars)
        if (Bar* bar = bar_at(track.head))
            return bar;
    return nullptr;
}

bool paste_bars(ActionState* state, const ActionClipboard& clipboard, const EffectFits& effect_fits)
{
    const Actor* buffer = reinterpret_cast<const Actor*>(clipboard.actors.head);
    // The buffer is copied so the clipboard keeps its bars. Kept bars are moved out of the copy
    // before it is freed.
    Actor* copy = copy_actor(buffer);
    if (!copy) {
        error_message("Not enough memory");
        return false;
    }
    if (!take_undo_snapshot(state)) {
        free_actor(copy);
        return false;
    }
    const PendingMarker marker = state->live.marker;
    // The marker is used up, so a second paste needs a new one.
    state->live.marker = {};
    Actor* target = marker.actor;
    // Example: bars taken at frame 10 and a marker at 25 give an offset of 15, so a bar at 10..20
    // lands on 25..35.
    const int offset = marker.start - clipboard.start;
    const int frameCount = state->live.frameCount;
    const bool sameTrack = marker.track == clipboard.track;
    BarSelection& selection = state->live.selection;
    for (int from = 0; from < TIMELINE_TRACKS; ++from) {
        int to = from;
        // On the clipboard's own track every track maps to itself. Otherwise only effect tracks
        // move, shifted by the track difference: clipboard track 5 and marker track 7 send track 5
        // to 7, and bars sent past the last effect track are dropped.
        if (!sameTrack) {
            if (!is_effect_track(from))
                continue;
            to = from + (marker.track - clipboard.track);
            if (!is_effect_track(to))
                continue;
        }
        while (Node* node = list_rem_head(&copy->bars[from])) {
            Bar* bar = reinterpret_cast<Bar*>(node);
            const int start = bar->start + offset;
            // An end past the frame count is clipped to it. A bar is dropped when it would start
            // before frame 1 or after its clipped end, when the effect check refuses it, or when
            // it overlaps a bar on the target track.
            const int end = std::min(bar->end + offset, frameCount);
            bool keep = start >= 1 && end >= start;
            if (keep && bar_type(bar) == BAR_EFFECT && effect_fits && !effect_fits(bar, target))
                keep = false;
            if (keep) {
                bar->start = uint16_t(start);
                bar->end = uint16_t(end);
                keep = insert_bar_in_order(&target->bars[to], bar);
            }
            if (!keep) {
                free_bar(bar);
                continue;
            }
            if (bar_transition_frame(bar) > bar->end)
                bar_set_transition(bar, bar->end);
            // The first pasted bar stays the focus bar, so that Properties
            // still opens it; the others join the list.
            if (!bars_selected(selection)) {
                selection.focus = bar;
                selection.track = to;
            } else {
                selection.bars.push_back(bar);
            }
            selection.actor = target;
            selection.row = marker.row;
        }
    }
    free_actor(copy);
    return true;
}

// Moves the first row shown so that row is visible.
void show_row(ActionState* state, int row, int visible_rows)
{
    // Scrolls the least amount that shows row. For example, firstRow 3 with 5 visible rows and row
    // 9 gives firstRow 5. When visible_rows is 0 or less, this only scrolls up.
    if (row < state->live.firstRow)
        state->live.firstRow = row;
    else if (visible_rows > 0 && row >= state->live.firstRow + visible_rows)
        state->live.firstRow = row - visible_rows + 1;
}

bool paste_actors(ActionState* state, const ActionClipboard& clipboard, int visible_rows)
{
    List copies;
    list_new(&copies);
    if (!copy_actor_list(&copies, const_cast<List*>(&clipboard.actors), false)) {
        error_message("Not enough memory");
        return false;
    }
    if (!take_undo_snapshot(state)) {
        free_actor_list(&copies);
        return false;
    }
    // Actors go after the current actor, or after the last actor when none is current. Row 0
    // becomes 1, so nothing lands between CAMERA and GLOBALS.
    int row = state->live.currentActor ? state->live.currentRow : list_count(&state->actors) - 1;
    if (row == 0)
        row = 1;
    Node* after = row >= 0 ? &actor_at(&state->actors, row)->node : nullptr;
    while (Node* node = list_rem_head(&copies)) {
        Actor* actor = reinterpret_cast<Actor*>(node);
        // Each copy gets a name unique in the list, follows the one before, and becomes current,
        // so the last one pasted ends current and in view.
        make_unique_actor_name(actor, &state->actors);
        list_insert(&state->actors, node, after);
        after = node;
        ++row;
        state->live.currentActor = actor;
        state->live.currentRow = row;
    }
    show_row(state, row, visible_rows);
    return true;
}

} // namespace

void clipboard_init(ActionClipboard* clipboard)
{
    list_new(&clipboard->actors);
    // Only the list and kind are set here; clipboard_clear also resets start and track.
    clipboard->kind = CLIPBOARD_EMPTY;
}

void clipboard_clear(ActionClipboard* clipboard)
{
    free_actor_list(&clipboard->actors);
    clipboard->kind = CLIPBOARD_EMPTY;
    clipboard->start = 0;
    clipboard->track = -1;
}

int actor_row(const ActionState& state, const Actor* actor)
{
    int row = 0;
    for (Node* node = state.actors.head; node->next; node = node->next, ++row)
        if (reinterpret_cast<Actor*>(node) == actor)
            return row;
    return -1;
}

void bar_free_range(const Bar* bar, int frameCount, int* lo, int* hi)
{
    // The first bar's prev is the list header, whose prev is null, and the last bar's next is the
    // tail sentinel. Those ends give 1 and frameCount. For example, neighbours ending at 20 and
    // starting at 40 give 21..39.
    const Node* prev = bar->node.prev;
    const Node* next = bar->node.next;
    *lo = prev && prev->prev ? reinterpret_cast<const Bar*>(prev)->end + 1 : 1;
    *hi = next && next->next ? reinterpret_cast<const Bar*>(next)->start - 1 : frameCount;
}

bool can_delete(const ActionState& state)
{
    // Actors in rows 0 and 1 cannot be deleted, cut or copied.
    return bars_selected(state.live.selection) ||
           (state.live.currentActor && state.live.currentRow >= MOVABLE_ROW);
}

bool can_paste(const ActionState& state, const ActionClipboard& clipboard)
{
    const ActionFields& live = state.live;
    // Actors paste unless a focus bar or a pending marker is set.
    if (clipboard.kind == CLIPBOARD_ACTORS)
        return !live.selection.focus && !live.marker.set();
    // Bars need a marker on an actor, no current actor and no selected bar. The marker's track
    // must be the clipboard's, or both must be effect tracks.
    if (clipboard.kind != CLIPBOARD_BARS || live.currentActor || bars_selected(live.selection) ||
        !live.marker.set() || !live.marker.actor)
        return false;
    if (live.marker.track != clipboard.track &&
        !(is_effect_track(live.marker.track) && is_effect_track(clipboard.track)))
        return false;
    if (clipboard.track == 0) {
        const Bar* first = first_clip_bar(clipboard);
        if (!first || !kind_bar_fits(first, live.marker.actor, live.marker.row))
            return false;
    }
    return true;
}

bool can_move_up(const ActionState& state)
{
    // Row 3 is the highest row that may move up, since row 2 may not go above GLOBALS.
    return state.live.currentActor && state.live.currentRow >= MOVABLE_ROW + 1;
}

bool can_move_down(const ActionState& state)
{
    // The next node having a next of its own means a real actor follows.
    return state.live.currentActor && state.live.currentRow >= MOVABLE_ROW &&
           state.live.currentActor->node.next->next;
}

bool delete_selection(ActionState* state)
{
    if (!can_delete(*state) || !take_undo_snapshot(state))
        return false;
    BarSelection& selection = state->live.selection;
    if (bars_selected(selection)) {
        for (Bar* bar : selected_bars(selection)) {
            list_remove(&bar->node);
            free_bar(bar);
        }
        clear_selection(&selection);
        return true;
    }
    Actor* actor = state->live.currentActor;
    // A marker on the deleted actor is dropped so that nothing is ever pasted into it.
    if (state->live.marker.actor == actor)
        state->live.marker = {};
    list_remove(&actor->node);
    free_actor(actor);
    state->live.currentActor = nullptr;
    state->live.currentRow = -1;
    lower_first_row(state);
    return true;
}

bool cut_or_copy(ActionState* state, ActionClipboard* clipboard, bool cut)
{
    // The clipboard is emptied before anything is taken, so a later failure leaves it empty.
    if (!can_delete(*state) || (cut && !take_undo_snapshot(state)))
        return false;
    clipboard_clear(clipboard);
    BarSelection& selection = state->live.selection;
    if (!bars_selected(selection)) {
        Actor* actor = state->live.currentActor;
        // Cut moves the actor node itself into the clipboard, while Copy puts a deep copy there.
        if (cut) {
            if (state->live.marker.actor == actor)
                state->live.marker = {};
            list_remove(&actor->node);
            state->live.currentActor = nullptr;
            state->live.currentRow = -1;
            lower_first_row(state);
        } else if (!(actor = copy_actor(actor))) {
            error_message("Not enough memory");
            return false;
        }
        list_add_tail(&clipboard->actors, &actor->node);
        clipboard->kind = CLIPBOARD_ACTORS;
        return true;
    }
    Actor* buffer = new_actor();
    if (!buffer) {
        error_message("Not enough memory");
        return false;
    }
    for (Bar* bar : selected_bars(selection)) {
        // Each bar keeps its track index in the buffer, and a bar not found on selection.actor is
        // skipped.
        const int track = track_of_bar(selection.actor, bar);
        if (track < 0)
            continue;
        Bar* taken = bar;
        if (cut) {
            list_remove(&bar->node);
        } else if (!(taken = copy_bar(bar))) {
            free_actor(buffer);
            error_message("Not enough memory");
            return false;
        }
        insert_bar_in_order(&buffer->bars[track], taken);
    }
    list_add_tail(&clipboard->actors, &buffer->node);
    clipboard->kind = CLIPBOARD_BARS;
    // start and track come from the same bar that first_clip_bar finds later.
    for (int track = 0; track < TIMELINE_TRACKS; ++track) {
        if (const Bar* first = bar_at(buffer->bars[track].head)) {
            clipboard->start = first->start;
            clipboard->track = track;
            if (cut)
                state->live.marker = {selection.row, selection.actor, track, first->start,
                                      first->start};
            break;
        }
    }
    // Copy keeps the selection. Cut clears it, since can_paste refuses bars while any bar is
    // selected.
    if (cut)
        clear_selection(&selection);
    return true;
}

bool paste(ActionState* state, const ActionClipboard& clipboard, const EffectFits& effect_fits,
           int visible_rows)
{
    if (!can_paste(*state, clipboard))
        return false;
    if (clipboard.kind == CLIPBOARD_BARS)
        return paste_bars(state, clipboard, effect_fits);
    return paste_actors(state, clipboard, visible_rows);
}

bool move_actor(ActionState* state, bool up, int visible_rows)
{
    if (!(up ? can_move_up(*state) : can_move_down(*state)) || !take_undo_snapshot(state))
        return false;
    Actor* actor = state->live.currentActor;
    Node* node = &actor->node;
    // Moving up reinserts after the actor two above, which puts it before the one above. Moving
    // down reinserts after the one below.
    Node* after = up ? node->prev->prev : node->next;
    list_remove(node);
    list_insert(&state->actors, node, after);
    const int row = state->live.currentRow + (up ? -1 : 1);
    state->live.currentRow = row;
    show_row(state, row, visible_rows);
    return true;
}
