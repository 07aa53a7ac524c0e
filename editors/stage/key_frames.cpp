#include "editors/stage/key_frames.h"

#include "animation/bar_lookup.h"
#include "core/model/bar.h"

bool bar_keys_at_end(unsigned type)
{
    switch (type & BAR_TYPE_MASK) {
    case BAR_OBJECT_FILE:
    case BAR_POSITION:
    case BAR_ALIGNMENT:
    case BAR_SIZE:
    case BAR_GLOBALS:
    case BAR_LIGHT:
    case BAR_AXIS:
        return true;
    default:
        return false;
    }
}

int bar_key_frame(const Bar* bar)
{
    return bar_keys_at_end(bar->type) ? bar->end : bar->start;
}

int key_frame_search(const List* track, int current, bool forward)
{
    Bar* held = nullptr;
    Bar* found = nullptr;
    // The first bar that starts after the frame or ends at or after it.
    for (Node* n = track->head; n->next; n = n->next) {
        Bar* bar = reinterpret_cast<Bar*>(n);
        if (bar->start > current || bar->end >= current) {
            found = bar;
            break;
        }
        held = bar;
    }
    if (!found) {
        // Every bar ended before the frame: nothing lies ahead, and going
        // back finds the last bar's key.
        return forward || !held ? current : bar_key_frame(held);
    }
    const bool covers = found->start <= current;
    if (forward) {
        if (!covers)
            return bar_key_frame(found);
        if (bar_keys_at_end(found->type) && found->end > current)
            return found->end;
        const Bar* next = next_bar(found);
        return next ? bar_key_frame(next) : current;
    }
    if (covers && !bar_keys_at_end(found->type) && found->start < current)
        return found->start;
    const Bar* previous = prev_bar(found);
    return previous ? bar_key_frame(previous) : current;
}
