// The alignment track: plain angles (turned through by rotation), align to
// path, and track to object.
#include "animation/evaluator_messages.h"
#include "animation/stage_evaluator.h"
#include "animation/track_math.h"
#include "animation/tracks.h"
#include "core/kernel/rotation.h"
#include "core/model/actor.h"
#include "core/model/object.h"

#include <cmath>

namespace {

// Bit of an align-to-path bar's type: turn the path's axes about X so that Y stays level.
constexpr uint16_t KEEP_Y_HORIZONTAL = 0x0100;
constexpr uint16_t CONFORM_BITS = 0x0600;

// The actor's own axes at another frame, where it is built once more.
bool own_axes_at(CStageEvaluator& ev, Actor* actor, int frame, Axes* out)
{
    // Null when the actor cannot be built again at that frame, so the caller has no axes to use.
    Object* object = ev.BuildActorAgain(actor, frame);
    if (!object)
        return false;
    *out = object->frame.axes;
    ev.ReleaseBuilt(actor, object);
    return true;
}

// The axes an alignment bar stands for at its end frame.
bool bar_axes(CStageEvaluator& ev, Actor* actor, const Bar* bar, Axes* out)
{
    // An alignment bar stores its angles itself. A path or track bar's end axes depend on the
    // scene, so the actor is built again at the bar's end frame to read them.
    switch (bar_type(bar)) {
    case BAR_ALIGNMENT: {
        const Vector angles = bar_vector(bar, 0);
        angles_to_axis(out, &angles);
        return true;
    }
    case BAR_ALIGN_TO_PATH:
    case BAR_TRACK:
        return own_axes_at(ev, actor, bar->end, out);
    default:
        return false;
    }
}

// Whether two bars end on the same axes, for the loop warnings. Plain alignment bars compare their
// angles exactly, and others their axis vectors within 1e-5 each. When either bar's axes are
// unknown the answer is true.
bool same_axes(CStageEvaluator& ev, Actor* actor, const Bar* a, const Bar* b)
{
    if (bar_type(a) == BAR_ALIGNMENT && bar_type(b) == BAR_ALIGNMENT) {
        const Vector va = bar_vector(a, 0), vb = bar_vector(b, 0);
        return va.x == vb.x && va.y == vb.y && va.z == vb.z;
    }
    Axes xa, xb;
    if (!bar_axes(ev, actor, a, &xa) || !bar_axes(ev, actor, b, &xb))
        return true;
    const Vector* pa[3] = {&xa.X, &xa.Y, &xa.Z};
    const Vector* pb[3] = {&xb.X, &xb.Y, &xb.Z};
    for (int i = 0; i < 3; ++i)
        if (vdist(pa[i], pb[i]) > 1e-5)
            return false;
    return true;
}

// Axes given in the associated actor's frame as it stood at `builtAt`.
bool axes_from(CStageEvaluator& ev, Actor* associated, int builtAt, const Axes* world, Axes* local)
{
    // The associated actor is read at sub-frame 0 of that frame; false when it gives no object.
    Object* a = ev.BuildDependency(associated, builtAt, 0);
    if (!a)
        return false;
    axes_relative(local, world, &a->frame.axes);
    ev.ReleaseBuilt(associated, a);
    return true;
}

// The inverse of axes_from: the local axes are multiplied by the associated actor's present axes
// and re-orthonormalised. Out stays as it was when that actor gives no object.
void carry_axes(CStageEvaluator& ev, Actor* associated, const Axes* local, int frame, int subFrame,
                Axes* out)
{
    Object* a = ev.BuildDependency(associated, frame, subFrame);
    if (!a)
        return;
    axes_mul(out, local, &a->frame.axes);
    orthonormalize_yzx(out);
    ev.ReleaseBuilt(associated, a);
}

void align_to_path(ActorBuild& build, const Bar* bar)
{
    // Starts from the knot axes that follow_path stores in build.knot.
    Axes axes = build.knot->axes;
    if (bar->type & KEEP_Y_HORIZONTAL) {
        // Turn Y and Z about X until Y has no height.
        const double theta = std::atan2(-double(axes.Y.z), double(axes.Z.z));
        // theta makes the new Y.z (y.z c + z.z s) zero. Example: Y (0, 0.6, 0.8) and Z (0, -0.8,
        // 0.6) give theta about -53.13 degrees, c 0.6, s -0.8, so Y becomes (0, 1, 0) and Z (0, 0,
        // 1).
        const double c = std::cos(theta), s = std::sin(theta);
        const Vector y = axes.Y, z = axes.Z;
        vset(&axes.Y, y.x * c + z.x * s, y.y * c + z.y * s, y.z * c + z.z * s);
        vset(&axes.Z, z.x * c - y.x * s, z.y * c - y.y * s, z.z * c - y.z * s);
        orthonormalize_yzx(&axes);
    } else if (build.pending.present) {
        // Without the level bit the knot axes are used as they are, and the conform bits go with a
        // pending path.
        build.pending.conform = bar->type & CONFORM_BITS;
    }
    build.target->frame.axes = axes;
}

void track_to_object(CStageEvaluator& ev, ActorBuild& build, const Bar* bar, int frame,
                     int subFrame)
{
    Actor* tracked = ev.FindActor(bar->name);
    if (!tracked) {
        ev.Tell(message_with(MSG_NO_TRACK, bar->name));
        return;
    }
    Object* target = ev.BuildDependency(tracked, frame, subFrame);
    if (!target)
        return;
    Vector direction;
    // The aim runs from whatever origin the target holds at this point to the tracked actor's
    // origin.
    vsub(&direction, &target->frame.origin, &build.target->frame.origin);
    ev.ReleaseBuilt(tracked, target);

    // The roll runs linearly from the bar's second float to its third; a one-frame bar uses the
    // final roll. Example: bar 10 to 20, 0 to 90, frame 15 with no sub-frame part gives elapsed 5
    // and roll 45.
    const double initial = bar_float(bar, 1), final = bar_float(bar, 2);
    double roll = final;
    if (bar->end != bar->start) {
        const double elapsed =
            frame - int(bar->start) +
            effective_sub_frame(frame, subFrame, ev.lastFrame) / double(SUB_FRAMES);
        roll = initial + (final - initial) * elapsed / (int(bar->end) - int(bar->start));
    }
    Axes axes;
    // Aimed at its own position the actor has no direction: its axes stay.
    if (aim_axes(&axes, &direction, roll, &build.target->frame.axes))
        build.target->frame.axes = axes;
}

// Each bar's axes are taken relative to the associated actor at that bar's end. Inside the span
// the two local triads are interpolated by the plan fraction, then carried by the actor as it
// stands now.
void associated_axes(CStageEvaluator& ev, ActorBuild& build, const TrackPlan& plan,
                     Actor* associated, int frame, int subFrame)
{
    Axes value;
    bar_axes(ev, build.actor, plan.bar, &value);
    Axes local;
    if (!axes_from(ev, associated, plan.bar->end, &value, &local))
        return;
    Axes previous, previousLocal;
    if (!plan.atEnd && plan.previous && bar_axes(ev, build.actor, plan.previous, &previous) &&
        axes_from(ev, associated, plan.previous->end, &previous, &previousLocal))
        axes_interpolate(&local, &previousLocal, &local, plan_fraction(plan));
    carry_axes(ev, associated, &local, frame, subFrame, &build.target->frame.axes);
}

// The held bar's axes are used as world axes, except that a plain alignment bar with an associated
// actor is carried by that actor.
void held_axes(CStageEvaluator& ev, ActorBuild& build, const Bar* held, Actor* associated,
               int frame, int subFrame)
{
    Axes value;
    if (!bar_axes(ev, build.actor, held, &value))
        return;
    Axes local;
    if (!associated || bar_type(held) != BAR_ALIGNMENT)
        build.target->frame.axes = value;
    else if (axes_from(ev, associated, held->end, &value, &local))
        carry_axes(ev, associated, &local, frame, subFrame, &build.target->frame.axes);
}

} // namespace

void setup_actor_alignment(CStageEvaluator& ev, ActorBuild& build, Actor* associated, int frame,
                           int subFrame)
{
    Actor* actor = build.actor;
    const TrackPlan plan = plan_track(&actor->bars[BARS_ALIGNMENT], frame, subFrame, ev.lastFrame,
                                      ev.looping != 0, TRACK_CURVE_BITS);
    if (!plan.bar) {
        if (plan.held)
            held_axes(ev, build, plan.held, associated, frame, subFrame);
        return;
    }
    switch (bar_type(plan.bar)) {
    case BAR_ALIGN_TO_PATH:
        align_to_path(build, plan.bar);
        return;
    case BAR_TRACK:
        track_to_object(ev, build, plan.bar, frame, subFrame);
        return;
    case BAR_ALIGNMENT:
        break;
    default:
        return;
    }

    // When looping, the bars either side of the wrap should end on the same axes; each mismatch is
    // told.
    if (plan.loopLast && !same_axes(ev, actor, plan.loopLast, plan.previous))
        ev.Tell(message_with(MSG_LOOP_ALIGNMENTS, actor_name(actor).c_str()));
    if (plan.loopFirst && !same_axes(ev, actor, plan.loopFirst, plan.bar))
        ev.Tell(message_with(MSG_LOOP_ALIGNMENTS, actor_name(actor).c_str()));

    if (associated) {
        associated_axes(ev, build, plan, associated, frame, subFrame);
        return;
    }
    Axes value;
    bar_axes(ev, actor, plan.bar, &value);
    Axes previous;
    // At the bar's end, with no previous bar, or with unknown previous axes, the actor takes the
    // bar's axes directly.
    if (plan.atEnd || !plan.previous || !bar_axes(ev, actor, plan.previous, &previous)) {
        build.target->frame.axes = value;
        return;
    }
    // The turn from P's axes to B's, run from no turn to the whole turn.
    Vector turn, prevDelta, nextDelta;
    rotation_between(&turn, &previous, &value);
    const Vector* pd = nullptr;
    const Vector* nd = nullptr;
    Axes to, from, next;
    // The tangent in comes from the previous bar pair's turn and the one out from the turn to the
    // next bar. Either stays null when its bars or their axes are missing.
    if (plan.prevTo && bar_axes(ev, actor, plan.prevTo, &to) &&
        bar_axes(ev, actor, plan.prevFrom, &from)) {
        rotation_between(&prevDelta, &from, &to);
        pd = &prevDelta;
    }
    if (plan.next && bar_axes(ev, actor, plan.next, &next)) {
        rotation_between(&nextDelta, &value, &next);
        nd = &nextDelta;
    }
    const Vector none{0.0f, 0.0f, 0.0f};
    Vector rotation;
    cubic_interpolate(&rotation, &none, &turn, pd, nd, span_of(plan));
    rotate_axes(&build.target->frame.axes, &previous, &rotation);
}
