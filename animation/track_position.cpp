// The position track: plain positions (world coordinates, or offsets carried
// by an associated actor) and follow path.
#include "animation/evaluator_messages.h"
#include "animation/follow_path.h"
#include "animation/stage_evaluator.h"
#include "animation/track_math.h"
#include "animation/tracks.h"
#include "core/model/actor.h"
#include "core/model/object.h"

namespace {

// The end of the path a follow-path bar follows, built at the bar's end
// frame: the last knot, or the first of a closed path.
bool path_end_position(CStageEvaluator& ev, const Bar* bar, Vector* out)
{
    // Builds the path at the bar's end frame, sub-frame 0, and reads the frame at its full length;
    // a path with no knots gives false.
    Actor* pathActor = ev.FindActor(bar->name);
    if (!pathActor)
        return false;
    Object* path = ev.BuildDependency(pathActor, bar->end, 0);
    if (!path)
        return false;
    const bool ok = path->knots && path->knot_count > 0;
    if (ok) {
        AxisFrame end;
        path_frame(&end, path, path_length(path));
        *out = end.origin;
    }
    ev.ReleaseBuilt(pathActor, path);
    return ok;
}

// The world position a bar of the track stands for at its end frame.
bool bar_position(CStageEvaluator& ev, const Bar* bar, Vector* out)
{
    if (bar_type(bar) == BAR_POSITION) {
        *out = bar_vector(bar, 0);
        return true;
    }
    if (bar_type(bar) == BAR_FOLLOW_PATH)
        return path_end_position(ev, bar, out);
    return false;
}

// Positions are compared exactly. If either bar's position cannot be found the answer is true, so
// no loop warning is given.
bool same_position(CStageEvaluator& ev, const Bar* a, const Bar* b)
{
    Vector va, vb;
    if (!bar_position(ev, a, &va) || !bar_position(ev, b, &vb))
        return true; // nothing to compare
    return va.x == vb.x && va.y == vb.y && va.z == vb.z;
}

void follow_path(CStageEvaluator& ev, ActorBuild& build, const Bar* bar, int frame, int subFrame,
                 bool holding)
{
    Actor* pathActor = ev.FindActor(bar->name);
    if (!pathActor) {
        ev.Tell(message_with(MSG_NO_PATH, bar->name));
        return;
    }
    // A held bar freezes the path as it stood at the bar's end and puts the actor at its full
    // length. A running bar uses the current frame.
    const int at = holding ? bar->end : frame;
    const int atSub = holding ? 0 : subFrame;
    Object* path = ev.BuildDependency(pathActor, at, atSub);
    if (!path)
        return;
    if (!path->knots || path->knot_count == 0) {
        ev.Tell(message_with(MSG_NOT_A_PATH, bar->name));
        ev.ReleaseBuilt(pathActor, path);
        return;
    }
    const double length = path_length(path);
    // A running one-frame bar stays at the path's start.
    double s = 0.0;
    if (holding) {
        s = length;
    } else if (bar->start != bar->end) {
        // tau counts frames from the bar's start (the start frame counts as 1) plus the sub-frame
        // fraction; path_distance turns it into a distance by the bar's motion. Example: start 10,
        // frame 12, no sub-frame part gives tau 3.
        const double tau = frame - int(bar->start) + 1 +
                           effective_sub_frame(frame, subFrame, ev.lastFrame) / double(SUB_FRAMES);
        s = path_distance(path_motion(bar), length, tau);
    }
    // The pending path records the path actor, frame, distance and length for the later bend.
    // Conform starts at 0, and align_to_path may set it.
    build.pending = PendingPath{true, 0, at, atSub, pathActor, float(s), float(length)};
    AxisFrame along;
    // The whole frame goes to build.knot, where align_to_path reads its axes; only the origin goes
    // on the object.
    path_frame(&along, path, s);
    *build.knot = along;
    build.target->frame.origin = along.origin;
    ev.ReleaseBuilt(pathActor, path);
}

// A position given relative to the associated actor as it stood at
// `builtAt`, in that actor's frame; false when the actor yields no object.
bool offset_from(CStageEvaluator& ev, Actor* associated, int builtAt, const Vector* world,
                 Vector* local)
{
    Object* a = ev.BuildDependency(associated, builtAt, 0);
    if (!a)
        return false;
    world_to_local(local, &a->frame, world);
    ev.ReleaseBuilt(associated, a);
    return true;
}

// An offset carried by the associated actor as it stands now.
void carry_offset(CStageEvaluator& ev, Actor* associated, const Vector* local, int frame,
                  int subFrame, Vector* out)
{
    // Out stays as it was when the associated actor gives no object.
    Object* a = ev.BuildDependency(associated, frame, subFrame);
    if (!a)
        return;
    local_to_world(out, local, &a->frame);
    ev.ReleaseBuilt(associated, a);
}

// The bar's offset, and inside the span the previous bar's, are each taken relative to the
// associated actor at their own end frames. They are blended by the plan fraction, then carried to
// where that actor stands now.
void associated_position(CStageEvaluator& ev, const TrackPlan& plan, Actor* associated, int frame,
                         int subFrame, Vector* origin)
{
    const Vector value = bar_vector(plan.bar, 0);
    Vector local;
    if (!offset_from(ev, associated, plan.bar->end, &value, &local))
        return;
    Vector previous, previousLocal;
    if (!plan.atEnd && plan.previous && bar_position(ev, plan.previous, &previous) &&
        offset_from(ev, associated, plan.previous->end, &previous, &previousLocal))
        blend_offset(&local, &previousLocal, &local, plan_fraction(plan));
    carry_offset(ev, associated, &local, frame, subFrame, origin);
}

} // namespace

void setup_actor_position(CStageEvaluator& ev, ActorBuild& build, Actor* associated, int frame,
                          int subFrame)
{
    Actor* actor = build.actor;
    // plan_track picks the running bar and its neighbours, or the held bar when none runs,
    // wrapping when the project loops.
    const TrackPlan plan = plan_track(&actor->bars[BARS_POSITION], frame, subFrame, ev.lastFrame,
                                      ev.looping != 0, TRACK_CURVE_BITS);
    Vector* origin = &build.target->frame.origin;
    if (!plan.bar) {
        const Bar* held = plan.held;
        if (!held)
            return;
        // A held follow-path bar keeps the actor at the path's end.
        if (bar_type(held) == BAR_FOLLOW_PATH) {
            follow_path(ev, build, held, frame, subFrame, true);
        } else if (bar_type(held) == BAR_POSITION) {
            const Vector value = bar_vector(held, 0);
            Vector local;
            if (!associated)
                *origin = value;
            else if (offset_from(ev, associated, held->end, &value, &local))
                carry_offset(ev, associated, &local, frame, subFrame, origin);
        }
        return;
    }
    if (bar_type(plan.bar) == BAR_FOLLOW_PATH) {
        follow_path(ev, build, plan.bar, frame, subFrame, false);
        return;
    }
    if (bar_type(plan.bar) != BAR_POSITION)
        return;

    // With looping, the bars either side of the wrap should end on the same position; each
    // mismatch is told.
    if (plan.loopLast && !same_position(ev, plan.loopLast, plan.previous))
        ev.Tell(message_with(MSG_LOOP_POSITIONS, actor_name(actor).c_str()));
    if (plan.loopFirst && !same_position(ev, plan.loopFirst, plan.bar))
        ev.Tell(message_with(MSG_LOOPING_POSITIONS, actor_name(actor).c_str()));

    if (associated) {
        associated_position(ev, plan, associated, frame, subFrame, origin);
        return;
    }
    const Vector value = bar_vector(plan.bar, 0);
    Vector previous;
    // At the bar's end, or with no usable previous position, the actor jumps to the bar's
    // position.
    if (plan.atEnd || !plan.previous || !bar_position(ev, plan.previous, &previous)) {
        *origin = value;
        return;
    }
    Vector prevDelta, nextDelta, to, from;
    const Vector* pd = nullptr;
    const Vector* nd = nullptr;
    // The tangent in is the previous bar pair's step, from prevFrom's position to prevTo's; it
    // stays null when either is unknown.
    if (plan.prevTo && bar_position(ev, plan.prevTo, &to) &&
        bar_position(ev, plan.prevFrom, &from)) {
        vsub(&prevDelta, &to, &from);
        pd = &prevDelta;
    }
    // A path bar as the next one gives no tangent.
    if (plan.next && bar_type(plan.next) == BAR_POSITION) {
        // The tangent out is the step from this bar's position to the next one.
        const Vector next = bar_vector(plan.next, 0);
        vsub(&nextDelta, &next, &value);
        nd = &nextDelta;
    }
    // A cubic from the previous bar's position to this one's, shaped by the span's lengths and
    // speed scales.
    cubic_interpolate(origin, &previous, &value, pd, nd, span_of(plan));
}
