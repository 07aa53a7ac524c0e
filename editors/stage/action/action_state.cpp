/*
 * Keeps the Action editor's edit state and its one-step undo. The snapshot is a deep copy of the
 * actors list plus the live fields, with each actor and bar pointer remapped into that copy.
 * undo_swap exchanges fields and lists, so one call restores the earlier state and a second call
 * brings the later one back. A bar selection is a focus bar or a list of bars on one actor.
 * set_frame_count trims bars past a new frame count, asking first when any bar would change.
 */
#include "editors/stage/action/action_state.h"

#include "core/kernel/message_sink.h"
#include "editors/stage/action/timeline.h"

#include <algorithm>

namespace {

Bar* bar_of(Node* node)
{
    return node && node->next ? reinterpret_cast<Bar*>(node) : nullptr;
}

// True only when the button answered equals accept.
bool ask_question(const char* text, MessageButtons buttons, int accept)
{
    MessageRequest request;
    request.text = text;
    request.buttons = buttons;
    request.icon = ICON_QUESTION;
    return show_message(request) == accept;
}

// The copy of bar among copy's bars, found at the same place in the same
// track; null when bar is not one of actor's bars.
Bar* mapped_bar(const Actor* actor, const Actor* copy, const Bar* bar)
{
    for (int track = 0; track < TIMELINE_TRACKS; ++track) {
        // Walks the track of both actors in step, so it depends on copy holding the same bars in
        // the same order.
        Node* theirs = copy->bars[track].head;
        for (Node* ours = actor->bars[track].head; ours->next && theirs->next;
             ours = ours->next, theirs = theirs->next)
            if (reinterpret_cast<Bar*>(ours) == bar)
                return reinterpret_cast<Bar*>(theirs);
    }
    return nullptr;
}

// The fields of live with every actor and bar pointer mapped into copies,
// the actors of the snapshot list walked side by side with the edit list.
ActionFields mapped_fields(const ActionFields& live, const List* actors, const List* copies)
{
    // Pointers are cleared first and set only where the walk finds their actor, so none keeps
    // pointing into the live list. Selection row and track are plain values and are kept. A focus
    // bar that cannot be mapped stays null.
    ActionFields saved = live;
    saved.currentActor = nullptr;
    saved.selection = {};
    saved.selection.row = live.selection.row;
    saved.selection.track = live.selection.track;
    saved.marker.actor = nullptr;
    Node* theirs = copies->head;
    for (Node* ours = actors->head; ours->next && theirs->next;
         ours = ours->next, theirs = theirs->next) {
        Actor* actor = reinterpret_cast<Actor*>(ours);
        Actor* copy = reinterpret_cast<Actor*>(theirs);
        if (actor == live.currentActor)
            saved.currentActor = copy;
        if (actor == live.marker.actor)
            saved.marker.actor = copy;
        if (actor == live.selection.actor) {
            saved.selection.actor = copy;
            if (live.selection.focus)
                saved.selection.focus = mapped_bar(actor, copy, live.selection.focus);
            for (Bar* bar : live.selection.bars)
                if (Bar* mapped = mapped_bar(actor, copy, bar))
                    saved.selection.bars.push_back(mapped);
        }
    }
    // A marker whose actor is gone cannot stay: a later paste would write
    // into it. The "<new>" row keeps its null actor.
    if (live.marker.actor && !saved.marker.actor)
        saved.marker = {};
    return saved;
}

void swap_lists(List* a, List* b)
{
    // Nodes are moved one by one because the end nodes link to their list's own header, so
    // swapping headers by value would leave them pointing at the wrong list.
    List temp;
    list_new(&temp);
    while (Node* node = list_rem_head(a))
        list_add_tail(&temp, node);
    while (Node* node = list_rem_head(b))
        list_add_tail(a, node);
    while (Node* node = list_rem_head(&temp))
        list_add_tail(b, node);
}

// Takes bar out of the selection, focus or list.
void deselect_bar(BarSelection* selection, const Bar* bar)
{
    if (selection->focus == bar) {
        selection->focus = nullptr;
        // Dropping the focus clears its track. Once no bar is left, the actor and row are cleared
        // too.
        selection->track = -1;
    }
    std::erase(selection->bars, bar);
    if (!selection->focus && selection->bars.empty()) {
        selection->actor = nullptr;
        selection->row = -1;
    }
}

} // namespace

void action_state_init(ActionState* state)
{
    list_new(&state->actors);
    list_new(&state->undoActors);
}

void action_state_free(ActionState* state)
{
    clear_undo(state);
    free_actor_list(&state->actors);
    // Pointers into the freed actors are cleared so that none dangles.
    state->live.currentActor = nullptr;
    state->live.selection = {};
    state->live.marker = {};
}

bool select_bar(BarSelection* selection, Bar* bar, Actor* actor, int row, int track, bool shift)
{
    // A plain click, or a shift-click on another actor's bar, starts a new selection.
    if (!shift || (selection->actor && selection->actor != actor))
        clear_selection(selection);
    if (!selection->focus && selection->bars.empty()) {
        selection->focus = bar;
        selection->actor = actor;
        selection->row = row;
        selection->track = track;
        return true;
    }
    // An already selected bar returns false and leaves the selection unchanged.
    if (is_bar_selected(*selection, bar))
        return false;
    // Adding a second bar moves the focus into the list and leaves no focus: A and then shift-B
    // give bars [A, B] with no focus.
    if (selection->focus)
        selection->bars.push_back(selection->focus);
    selection->focus = nullptr;
    selection->track = -1;
    selection->bars.push_back(bar);
    return true;
}

void clear_selection(BarSelection* selection)
{
    selection->focus = nullptr;
    selection->bars.clear();
    selection->actor = nullptr;
    selection->row = -1;
    selection->track = -1;
}

bool is_bar_selected(const BarSelection& selection, const Bar* bar)
{
    return bar && (selection.focus == bar || std::find(selection.bars.begin(), selection.bars.end(),
                                                       bar) != selection.bars.end());
}

void clear_undo(ActionState* state)
{
    state->undoAvailable = false;
    free_actor_list(&state->undoActors);
    state->saved.currentActor = nullptr;
    state->saved.selection = {};
    state->saved.marker = {};
}

bool take_undo_snapshot(ActionState* state)
{
    clear_undo(state);
    // When the copy fails, the partial copy is freed and the user may go on without undo. The
    // change then proceeds with undoAvailable false.
    if (!copy_actor_list(&state->undoActors, &state->actors, false)) {
        clear_undo(state);
        if (!ask_question("Not enough RAM for Undo.  Proceed ?", MESSAGE_YES_NO, ANSWER_YES))
            return false;
        state->live.modified = true;
        return true;
    }
    state->saved = mapped_fields(state->live, &state->actors, &state->undoActors);
    state->live.modified = true;
    state->undoAvailable = true;
    return true;
}

void undo_swap(ActionState* state)
{
    if (!state->undoAvailable)
        return;
    // The saved pointers refer to undoActors nodes, which this same swap moves into the edit list.
    std::swap(state->live, state->saved);
    swap_lists(&state->actors, &state->undoActors);
}

bool set_frame_count(ActionState* state, int count)
{
    if (count < 1) {
        report_message("Frame count too small");
        return false;
    }
    if (count > ACTION_MAX_FRAMES) {
        report_message("Frame count too large");
        return false;
    }
    bool changes = false;
    // Stops at the first bar ending past count, so the question is asked only when some bar will
    // change.
    for (Node* a = state->actors.head; a->next && !changes; a = a->next)
        for (const List& track : reinterpret_cast<Actor*>(a)->bars)
            for (Node* b = track.head; b->next; b = b->next)
                if (reinterpret_cast<Bar*>(b)->end > count)
                    changes = true;
    if (changes && !ask_question("This action will cause action bars to be shortened or removed "
                                 "entirely.  Do you wish to proceed ?",
                                 MESSAGE_OK_CANCEL, ANSWER_OK))
        return false;
    if (!take_undo_snapshot(state))
        return false;
    for (Node* a = state->actors.head; a->next; a = a->next) {
        for (List& track : reinterpret_cast<Actor*>(a)->bars) {
            Node* b = track.head;
            while (Bar* bar = bar_of(b)) {
                // The next node is read before bar may be freed.
                b = b->next;
                // With count 50, a bar at 40..80 becomes 40..50, and a bar at 60..70 is removed
                // and taken out of the selection.
                if (bar->start > count) {
                    deselect_bar(&state->live.selection, bar);
                    list_remove(&bar->node);
                    free_bar(bar);
                } else if (bar->end > count) {
                    bar->end = uint16_t(count);
                    if (bar_transition_frame(bar) > count)
                        bar_set_transition(bar, count);
                }
            }
        }
    }
    // A marker ending past the new count is dropped.
    if (state->live.marker.set() && state->live.marker.end > count)
        state->live.marker = {};
    state->live.frameCount = count;
    state->live.firstFrame = std::min(state->live.firstFrame, count);
    return true;
}

int set_looping(ActionState* state, int looping)
{
    // A snapshot is taken only for a real change. If it is refused the old value stays, and the
    // value in force is returned.
    if (looping != state->live.looping && take_undo_snapshot(state))
        state->live.looping = looping;
    return state->live.looping;
}
