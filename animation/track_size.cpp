// The size track. Sizes grow by ratios: halfway from 1 to 4 is 2, so the
// cubic runs on logarithms of the ratios between bars.
#include "animation/evaluator_messages.h"
#include "animation/size_blend.h"
#include "animation/stage_evaluator.h"
#include "animation/track_math.h"
#include "animation/tracks.h"
#include "core/model/actor.h"
#include "core/model/object.h"

namespace {

// A null link counts as not a size bar, so each optional neighbour from the plan can be tested
// through this one call.
bool is_size_bar(const Bar* bar)
{
    return bar && bar_type(bar) == BAR_SIZE;
}

bool same_size(const Bar* a, const Bar* b)
{
    // Only the first vector of each bar is compared, exactly, component by component.
    const Vector va = bar_vector(a, 0), vb = bar_vector(b, 0);
    return va.x == vb.x && va.y == vb.y && va.z == vb.z;
}

} // namespace

void setup_actor_size(CStageEvaluator& ev, ActorBuild& build, int frame, int subFrame)
{
    Actor* actor = build.actor;
    const TrackPlan plan = plan_track(&actor->bars[BARS_SIZE], frame, subFrame, ev.lastFrame,
                                      ev.looping != 0, TRACK_CURVE_BITS);
    Vector* size = &build.target->size;
    // With no bar to move toward, a held size bar is copied as is; with none, the target size is
    // left as it was.
    if (!plan.bar) {
        if (is_size_bar(plan.held))
            *size = bar_vector(plan.held, 0);
        return;
    }
    if (!is_size_bar(plan.bar))
        return;
    // On a looping track the sizes at the loop seam should match; a mismatch only sends
    // MSG_LOOP_SIZES with the actor's name, and evaluation goes on.
    if (plan.loopLast && is_size_bar(plan.previous) && !same_size(plan.loopLast, plan.previous))
        ev.Tell(message_with(MSG_LOOP_SIZES, actor_name(actor).c_str()));
    if (plan.loopFirst && !same_size(plan.loopFirst, plan.bar))
        ev.Tell(message_with(MSG_LOOP_SIZES, actor_name(actor).c_str()));

    const Vector value = bar_vector(plan.bar, 0);
    // At the track's end, or with no size bar before this one, the bar's size is set directly with
    // no blending.
    if (plan.atEnd || !is_size_bar(plan.previous)) {
        *size = value;
        return;
    }
    const Vector previous = bar_vector(plan.previous, 0);
    Vector from, to, next;
    // The outer neighbours are optional: from and to are used only when both prevTo and prevFrom
    // are size bars, next only when it is one, and a missing one reaches blend_sizes as null.
    const bool hasPrev = is_size_bar(plan.prevTo) && is_size_bar(plan.prevFrom);
    if (hasPrev) {
        to = bar_vector(plan.prevTo, 0);
        from = bar_vector(plan.prevFrom, 0);
    }
    const bool hasNext = is_size_bar(plan.next);
    if (hasNext)
        next = bar_vector(plan.next, 0);
    blend_sizes(size, &previous, &value, hasPrev ? &from : nullptr, hasPrev ? &to : nullptr,
                hasNext ? &next : nullptr, span_of(plan));
}
