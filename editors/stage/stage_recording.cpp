#include "editors/stage/stage_recording.h"

#include "animation/bar_lookup.h"
#include "core/kernel/rotation.h"
#include "core/model/actor.h"
#include "core/model/object.h"

#include <cmath>

namespace {

constexpr double DEGREES_PER_RADIAN = 57.29577951308232;

// The bar that speaks for the frame: the first that starts after it or ends
// at or after it (it covers the frame when it starts at or before it), or
// null when every bar ended before.
Bar* stop_bar(const List* track, int frame)
{
    for (Node* n = track->head; n->next; n = n->next) {
        Bar* bar = reinterpret_cast<Bar*>(n);
        if (bar->start > frame || bar->end >= frame)
            return bar;
    }
    return nullptr;
}

bool covers(const Bar* bar, int frame)
{
    return bar && bar->start <= frame;
}

// A new bar of the type ending at the frame, linked into the track: it takes
// over the start of a bar that runs through the frame (which then starts
// after it), or follows the bar before. Null when memory ran out.
Bar* insert_bar_at(List* track, unsigned type, Bar* found, int frame)
{
    Bar* bar = new_bar(type, nullptr);
    if (!bar)
        return nullptr;
    bar->end = uint16_t(frame);
    Bar* before = found ? prev_bar(found) : last_bar(track);
    if (covers(found, frame)) {
        bar->start = found->start;
        found->start = uint16_t(frame + 1);
    } else {
        bar->start = uint16_t(before ? before->end + 1 : 1);
    }
    list_insert(track, &bar->node, before ? &before->node : nullptr);
    return bar;
}

// Position and size: a bar ending at the frame takes the value; with the
// mask bit a bar is made there. A covering bar of another type (follow path)
// blocks the track. 0 when memory ran out.
int record_vector(List* track, unsigned type, const Vector& value, bool force, int frame)
{
    Bar* found = stop_bar(track, frame);
    if (covers(found, frame) && bar_type(found) != type)
        return 1;
    Bar* target = nullptr;
    if (covers(found, frame) && found->end == frame)
        target = found;
    else if (force && !(target = insert_bar_at(track, type, found, frame)))
        return 0;
    if (target)
        bar_set_vector(target, 0, &value);
    return 1;
}

bool axes_differ(const Axes& a, const Axes& b)
{
    const Vector* pa[3] = {&a.X, &a.Y, &a.Z};
    const Vector* pb[3] = {&b.X, &b.Y, &b.Z};
    for (int i = 0; i < 3; ++i)
        if (pa[i]->x != pb[i]->x || pa[i]->y != pb[i]->y || pa[i]->z != pb[i]->z)
            return true;
    return false;
}

int record_alignment(List* track, const Axes& axes, bool force, int frame)
{
    Bar* found = stop_bar(track, frame);
    const bool covering = covers(found, frame);
    if (covering && bar_type(found) == BAR_TRACK) {
        // The object's roll about its aim is what a track bar keeps.
        if (!force && (frame == found->start || frame == found->end)) {
            const float roll = float(-std::atan2(axes.X.z, axes.Z.z) * DEGREES_PER_RADIAN);
            if (frame == found->start)
                bar_set_float(found, 1, roll);
            if (frame == found->end)
                bar_set_float(found, 2, roll);
        }
        return 1;
    }
    if (covering && bar_type(found) != BAR_ALIGNMENT)
        return 1;
    const bool endsHere = covering && found->end == frame;
    Vector angles;
    axis_to_angles(&angles, &axes);
    if (force) {
        Bar* target = endsHere ? found : insert_bar_at(track, BAR_ALIGNMENT, found, frame);
        if (!target)
            return 0;
        bar_set_vector(target, 0, &angles);
        return 1;
    }
    if (endsHere) {
        // Angles that describe the object's axes already (to the last bit)
        // are kept, so an unchanged alignment leaves the bar as it was.
        const Vector stored = bar_vector(found, 0);
        Axes described;
        angles_to_axis(&described, &stored);
        if (axes_differ(described, axes))
            bar_set_vector(found, 0, &angles);
    }
    return 1;
}

} // namespace

int record_actor_frame(Actor* actor, const Object* object, int mask, int frame)
{
    if (!actor || !object || actor->object != object)
        return 1;
    if (!record_vector(&actor->bars[BARS_POSITION], BAR_POSITION, object->frame.origin,
                       mask & RECORD_POSITION, frame))
        return 0;
    if (!record_alignment(&actor->bars[BARS_ALIGNMENT], object->frame.axes, mask & RECORD_ALIGNMENT,
                          frame))
        return 0;
    return record_vector(&actor->bars[BARS_SIZE], BAR_SIZE, object->size, mask & RECORD_SIZE,
                         frame);
}

int record_picked_actors(List* picked, int mask, int frame)
{
    for (Node* n = picked->head; n->next; n = n->next) {
        Object* top = pick_node_object(n);
        if (!record_actor_frame(top->actor, top, mask, frame))
            return 0;
        for (Object* o = next_in_subtree(top, top); o; o = next_in_subtree(o, top))
            if (o->actor && !record_actor_frame(o->actor, o, mask, frame))
                return 0;
    }
    return 1;
}
