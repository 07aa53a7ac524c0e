/*
 * Decides which kind of action a new timeline range makes for an actor's track, maps each kind to
 * its bar type word, and checks where an effect may go and the frames an effect module hands back.
 * action_kind_offer returns either a single kind or a choice built from the parallel label and
 * kind arrays; the window shows the choice and passes the picked kind to action_kind_type_word.
 * The functions share no state.
 */
#include "editors/stage/action/add_action_rules.h"

#include <algorithm>
#include <cstring>

namespace {

// Each label array pairs index for index with the kinds array below it; choice() makes both have
// the same length N at compile time.
constexpr const char* kNewActorLabels[] = {"Normal Object", "Light Source", "Axis"};
constexpr ActionKind kNewActorKinds[] = {KIND_OBJECT, KIND_LIGHT, KIND_AXIS};
constexpr const char* kPositionLabels[] = {"Tween Position", "Follow Path"};
constexpr ActionKind kPositionKinds[] = {KIND_POSITION, KIND_FOLLOW_PATH};
constexpr const char* kAlignmentLabels[] = {"Tween Alignment", "Align to Path", "Track to Object"};
constexpr ActionKind kAlignmentKinds[] = {KIND_ALIGNMENT, KIND_ALIGN_TO_PATH, KIND_TRACK};

template <std::size_t N>
ActionKindOffer choice(const char* const (&labels)[N], const ActionKind (&kinds)[N])
{
    // kind stays KIND_NONE to mark a choice; the pointers refer to these static arrays, so the
    // offer stays valid after the call.
    return {KIND_NONE, int(N), labels, kinds};
}

// Expects actor->name to be NUL-terminated.
bool named(const Actor* actor, const char* name)
{
    return std::strcmp(actor->name, name) == 0;
}

} // namespace

ActionKindOffer action_kind_offer(const Actor* actor, int track)
{
    if (!actor)
        return choice(kNewActorLabels, kNewActorKinds);
    // Track 0 is the actor itself, 1 position, 2 alignment, 3 size, 4 association and 5 to 8
    // effects; any other track gets an empty offer (KIND_NONE, count 0).
    switch (track) {
    case 0:
        // Order matters: the light flag wins over the axis flag, and both win over the reserved
        // names.
        if (actor->flags & ACTOR_LIGHT)
            return {KIND_LIGHT};
        if (actor->flags & ACTOR_AXIS)
            return {KIND_AXIS};
        if (named(actor, GLOBALS_ACTOR_NAME))
            return {KIND_GLOBALS};
        if (named(actor, CAMERA_ACTOR_NAME))
            return {KIND_CAMERA};
        return {KIND_OBJECT};
    case 1:
        // The GLOBALS actor gets only the tween position, without the Follow Path choice.
        if (named(actor, GLOBALS_ACTOR_NAME))
            return {KIND_POSITION};
        return choice(kPositionLabels, kPositionKinds);
    case 2:
        return choice(kAlignmentLabels, kAlignmentKinds);
    case 3:
        return {KIND_SIZE};
    case 4:
        return {KIND_ASSOCIATION};
    case 5:
    case 6:
    case 7:
    case 8:
        return {KIND_EFFECT};
    default:
        return {};
    }
}

uint16_t action_kind_type_word(ActionKind kind)
{
    switch (kind) {
    case KIND_OBJECT:
        return 0x20;
    case KIND_POSITION:
        return 1;
    case KIND_ALIGNMENT:
        return 2;
    case KIND_SIZE:
        return 3;
    case KIND_ASSOCIATION:
        return 0x24;
    case KIND_EFFECT:
        return 0x25;
    case KIND_LIGHT:
        return 0x10;
    case KIND_FOLLOW_PATH:
        return 0x29;
    case KIND_ALIGN_TO_PATH:
        return 10;
    case KIND_TRACK:
        return 0x32;
    case KIND_GLOBALS:
        return 0x28;
    case KIND_AXIS:
        return 0x18;
    case KIND_CAMERA:
        return 0x40;
    default:
        return 0;
    }
}

bool effect_fits_actor(bool global_effect, const Actor* actor)
{
    // A null actor fits nothing; a global effect fits only the GLOBALS actor, an object effect
    // every other actor.
    return actor && global_effect == named(actor, GLOBALS_ACTOR_NAME);
}

// std::max(lo, hi) keeps the clamp range valid when hi < lo, and both frames then become lo; e.g.
// returned 5..20 with lo 1, hi 10 gives start 5, end 10.
bool clamp_effect_frames(int returned_start, int returned_end, int lo, int hi, int* start, int* end)
{
    if (returned_start > returned_end)
        return false;
    *start = std::clamp(returned_start, lo, std::max(lo, hi));
    *end = std::clamp(returned_end, lo, std::max(lo, hi));
    return true;
}
