// The actors that need no object file: the camera, light sources and axes.
// Each makes a fresh object from its bars of list 0; the tracks then place
// it like any other object.
#include "animation/bar_lookup.h"
#include "animation/evaluator_messages.h"
#include "animation/stage_evaluator.h"
#include "core/model/actor.h"
#include "core/model/object.h"

namespace {

constexpr uint16_t CAMERA_TYPE = 0x0800;
constexpr uint16_t CAMERA_LAMP = 100;
constexpr Vector CAMERA_VECTOR{1.0f, 0.0f, 0.25f};

// Light bar options in the type word.
constexpr uint16_t LIGHT_POINT = 0x0100;
constexpr uint16_t LIGHT_ROUND = 0x0400;
constexpr uint16_t LIGHT_RECTANGLE = 0x0800;
constexpr uint16_t LIGHT_SHADOWS = 0x1000;
constexpr uint16_t LIGHT_NO_FLARE = 0x8000;
constexpr uint16_t LIGHT_LAMP_BITS = 0x6F00;

// The share of the new bar's values over a transition from the previous bar:
// 1 when there is none.
double transition_share(const Bar* bar, const Bar* previous, int frame, int subFrame)
{
    if (!previous || previous->end != bar->start - 1)
        return 1.0;
    const long transition = bar_transition_frames(bar);
    if (!(bar->start + transition > frame))
        return 1.0;
    return (frame + 1 - int(bar->start) + subFrame / double(SUB_FRAMES)) / double(transition + 1);
}

Vector blend(const Vector& from, const Vector& to, double t)
{
    Vector out;
    vset(&out, t * to.x + (1 - t) * from.x, t * to.y + (1 - t) * from.y,
         t * to.z + (1 - t) * from.z);
    return out;
}

// The bar's vector, blended over its transition from the previous bar's.
Vector transition_vector(const Bar* bar, int frame, int subFrame)
{
    const Vector value = bar_vector(bar, 0);
    const Bar* previous = prev_bar(bar);
    if (!previous || bar_type(previous) != bar_type(bar))
        return value;
    const double t = transition_share(bar, previous, frame, subFrame);
    return t < 1.0 ? blend(bar_vector(previous, 0), value, t) : value;
}

// A new object named after the actor; null after "Not enough memory".
Object* new_actor_object(CStageEvaluator& ev, const Actor* actor)
{
    Object* object = new_object();
    if (!object) {
        ev.Tell(MSG_NO_MEMORY);
        return nullptr;
    }
    copy_name_field(object->name, actor->name);
    return object;
}

} // namespace

Object* CStageEvaluator::BuildCamera(Actor* actor, int f, int sf)
{
    sf = effective_sub_frame(f, sf, lastFrame);
    Object* camera = new_actor_object(*this, actor);
    if (!camera)
        return nullptr;
    camera->type = CAMERA_TYPE;
    camera->intensity = CAMERA_VECTOR;
    camera->lamp = CAMERA_LAMP;
    // A camera exists in every frame: without bars the defaults stand.
    Bar* held = nullptr;
    Bar* bar = find_covering_bar(&actor->bars[BARS_KIND], lookup_frame(f, sf, lastFrame), &held);
    if (!bar)
        bar = held;
    if (!bar || bar_type(bar) != BAR_CAMERA)
        return camera;
    // At the bar's own end frame there is no blend.
    camera->intensity = bar->end > f ? transition_vector(bar, f, sf) : bar_vector(bar, 0);
    camera->lamp = uint16_t((bar->type & 0x3F00) >> 6);
    return camera;
}

Object* CStageEvaluator::BuildLightActor(Actor* actor, int f, int sf)
{
    sf = effective_sub_frame(f, sf, lastFrame);
    Bar* bar = find_covering_bar(&actor->bars[BARS_KIND], lookup_frame(f, sf, lastFrame));
    if (!bar || bar_type(bar) != BAR_LIGHT)
        return nullptr;
    Object* light = new_actor_object(*this, actor);
    if (!light)
        return nullptr;
    const uint16_t options = bar->type;
    light->intensity = transition_vector(bar, f, sf);
    uint16_t type = (options & LIGHT_POINT) ? 0x0100 : 0x0500;
    if (options & LIGHT_ROUND)
        type += 0x0100;
    else if (options & LIGHT_RECTANGLE)
        type += 0x0200;
    light->type = type;
    uint16_t lamp = uint16_t((options & LIGHT_LAMP_BITS) >> 8);
    if (options & LIGHT_SHADOWS)
        lamp |= 0x80;
    if (options & LIGHT_NO_FLARE)
        lamp |= 0x10;
    light->lamp = lamp;
    return light;
}

Object* CStageEvaluator::BuildAxisActor(Actor* actor, int f, int sf)
{
    Bar* bar = find_covering_bar(&actor->bars[BARS_KIND], lookup_frame(f, sf, lastFrame));
    if (!bar || bar_type(bar) != BAR_AXIS)
        return nullptr;
    Object* axis = new_actor_object(*this, actor);
    if (!axis)
        return nullptr;
    return axis;
}
