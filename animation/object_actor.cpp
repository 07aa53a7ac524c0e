// Object actors: the object file of the bar that covers the frame, in the
// bar's state, with its picture sequences and videos advanced, morphed from
// the previous bar's object and its cycle stepped.
#include "animation/bar_lookup.h"
#include "animation/evaluator_messages.h"
#include "animation/frame_copy.h"
#include "animation/morph.h"
#include "animation/picture_sequence.h"
#include "animation/stage_evaluator.h"
#include "animation/track_math.h"
#include "core/model/actor.h"
#include "core/model/object.h"
#include "core/model/object_attachments.h"
#include "core/model/state.h"
#include "core/model/state_restore.h"
#include "geometry/mesh/bones.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Offset of the state name in an object-file bar, and its field size.
constexpr int STATE_NAME_OFFSET = 36;
constexpr uint16_t REVERSE_CYCLE = 0x0100;

void bar_state_name(char* out, const Bar* bar)
{
    read_bar_name(out, NAME_SIZE, bar, STATE_NAME_OFFSET, NAME_SIZE);
}

// The object of one object-file bar, in the bar's state.
struct LoadedObject {
    Object* object = nullptr;
    bool hasState = false; // the bar names a state the object has
    bool stateShape = false;
    char state[NAME_SIZE] = {};
};

void free_loaded(LoadedObject& loaded)
{
    free_object(loaded.object, nullptr);
    loaded.object = nullptr;
}

bool bar_objects_match(const Bar* a, const Bar* b)
{
    char sa[NAME_SIZE], sb[NAME_SIZE];
    bar_state_name(sa, a);
    bar_state_name(sb, b);
    return std::strcmp(a->name ? a->name : "", b->name ? b->name : "") == 0 &&
           std::strcmp(sa, sb) == 0;
}

bool has_key_cells(const Object* top)
{
    for (const Object* o = top; o; o = next_in_subtree(o, top))
        if (!list_is_empty(&o->key_cells))
            return true;
    return false;
}

void drop_key_cells(Object* top)
{
    for (Object* o = top; o; o = next_in_subtree(o, top))
        free_key_cells(&o->key_cells);
}

LoadedObject load_bar_object(CStageEvaluator& ev, const Bar* bar)
{
    LoadedObject loaded;
    List read;
    list_new(&read);
    if (!ev.LoadObjectCached(bar->name ? bar->name : "", &read))
        return loaded;
    Node* first = list_rem_head(&read);
    free_object_list(&read, nullptr);
    if (!first)
        return loaded;
    loaded.object = node_object(first);
    bar_state_name(loaded.state, bar);
    if (loaded.state[0] && find_state(loaded.object, loaded.state)) {
        loaded.hasState = true;
        loaded.stateShape = state_has_shape(loaded.object, loaded.state) != 0;
        state_restore_tree(loaded.object, loaded.state, STATE_ALL, 1.0);
    }
    return loaded;
}

// A neighbour of the morph: loaded and in its state, or dropped (the morph
// goes on without it) when it fails or is grouped otherwise than B.
bool load_neighbour(CStageEvaluator& ev, const Bar* bar, const Object* b, LoadedObject* out,
                    bool* groupsDiffer)
{
    if (!bar || bar_type(bar) != BAR_OBJECT_FILE)
        return false;
    *out = load_bar_object(ev, bar);
    if (!out->object)
        return false;
    if (!check_same_groups(b, out->object)) {
        *groupsDiffer = true;
        free_loaded(*out);
        return false;
    }
    return true;
}

// The cycle of a cycle object stepped to the bar's phase; its key cells are
// dropped afterwards. False when memory ran out.
bool step_cycle(CStageEvaluator& ev, Object* object, const Bar* bar, int frame, int subFrame)
{
    const double count = bar_float(bar, 1);
    const double offset = bar_float(bar, 2);
    if (count == 0.0 && offset == 0.0) {
        drop_key_cells(object);
        return true;
    }
    if (!save_frame_copy_tree(object)) {
        free_frame_transform_tree(object);
        ev.Tell(MSG_NO_MEMORY);
        return false;
    }
    double phase =
        (frame - int(bar->start) + subFrame / double(SUB_FRAMES)) * count / bar_frames(bar);
    if (bar->type & REVERSE_CYCLE)
        phase = -phase;
    step_cycle_object(object, phase + offset);
    free_frame_transform_tree(object);
    drop_key_cells(object);
    return true;
}

} // namespace

Object* CStageEvaluator::BuildObjectActor(Actor* actor, int f, int sf)
{
    sf = effective_sub_frame(f, sf, lastFrame);
    const TrackPlan plan =
        plan_track(&actor->bars[BARS_KIND], f, sf, lastFrame, looping != 0, OBJECT_CURVE_BITS);
    Bar* bar = plan.bar;
    if (!bar || bar_type(bar) != BAR_OBJECT_FILE)
        return nullptr;
    LoadedObject b = load_bar_object(*this, bar);
    if (!b.object)
        return nullptr;
    advance_pictures(b.object, bar, f, sf);

    Bar* previous = plan.previous;
    if (!plan.atEnd && previous && bar_type(previous) == BAR_OBJECT_FILE) {
        const std::string name = actor_name(actor);
        if (plan.loopFirst && !bar_objects_match(plan.loopFirst, bar))
            Tell(message_with(MSG_LOOP_MORPH, name.c_str()));
        if (plan.loopLast && !bar_objects_match(plan.loopLast, previous))
            Tell(message_with(MSG_LOOP_MORPH, name.c_str()));

        bool groupsDiffer = false;
        LoadedObject p, pp, n;
        const bool haveP = load_neighbour(*this, previous, b.object, &p, &groupsDiffer);
        if (haveP) {
            load_neighbour(*this, plan.prevTo ? plan.prevFrom : nullptr, b.object, &pp,
                           &groupsDiffer);
            load_neighbour(*this, plan.next, b.object, &n, &groupsDiffer);
        }
        auto free_neighbours = [&]() {
            free_loaded(p);
            free_loaded(pp);
            free_loaded(n);
        };
        if (groupsDiffer) {
            Tell(MSG_GROUPS);
            free_neighbours();
            free_loaded(b);
            return nullptr;
        }
        if (haveP) {
            // Bones re-pose objects whose state has no shape of its own:
            // before the morph when another state brings a shape, else the
            // result afterwards.
            LoadedObject* involved[4] = {&pp, &p, &b, &n};
            bool anyShape = false, anyState = false;
            for (LoadedObject* o : involved) {
                anyShape = anyShape || (o->object && o->stateShape);
                anyState = anyState || (o->object && o->hasState);
            }
            if (anyShape)
                for (LoadedObject* o : involved)
                    if (o->object && o->hasState && !o->stateShape)
                        update_bones(o->object, 0, nullptr);
            const MorphSet set{pp.object, p.object, b.object, n.object};
            CubicSpan span = span_of(plan);
            if (!pp.object)
                span.prevLength = 0.0;
            if (!n.object)
                span.nextLength = 0.0;
            const bool morphed = morph_tree(*this, set, span) != 0;
            if (morphed && !anyShape && anyState)
                update_bones(b.object, 0, nullptr);
            if (morphed && has_key_cells(p.object)) {
                const double t =
                    (f + 1 - int(bar->start) + sf / double(SUB_FRAMES)) / bar_frames(bar);
                morph_key_cells(*this, b.object, p.object, 1.0 - t);
            }
            free_neighbours();
            if (!morphed) {
                free_loaded(b);
                return nullptr;
            }
        } else if (b.hasState && !b.stateShape) {
            update_bones(b.object, 0, nullptr);
        }
    } else if (b.hasState && !b.stateShape) {
        update_bones(b.object, 0, nullptr);
    }

    if (has_key_cells(b.object) && !step_cycle(*this, b.object, bar, f, sf)) {
        free_loaded(b);
        return nullptr;
    }
    return b.object;
}
