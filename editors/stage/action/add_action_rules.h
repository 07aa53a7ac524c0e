// Which kind of action a new range on the timeline makes, the type word of
// each kind, and the checks on what an effect module hands back or may be
// laid on. The window asks the user when a track offers several kinds.
#pragma once

#include "core/model/actor.h"

#include <cstdint>

enum ActionKind {
    KIND_NONE = 0,
    KIND_OBJECT = 1,
    KIND_POSITION = 2,
    KIND_ALIGNMENT = 3,
    KIND_SIZE = 4,
    KIND_ASSOCIATION = 5,
    KIND_EFFECT = 6,
    KIND_LIGHT = 7,
    KIND_FOLLOW_PATH = 8,
    KIND_ALIGN_TO_PATH = 9,
    KIND_TRACK = 10,
    KIND_GLOBALS = 11,
    KIND_AXIS = 12,
    KIND_CAMERA = 13,
};

// Either one kind, or a choice "Specify Type" among count offered kinds.
struct ActionKindOffer {
    ActionKind kind = KIND_NONE;
    int count = 0;
    const char* const* labels = nullptr;
    const ActionKind* kinds = nullptr;
};

// The kind for track of actor; a null actor is the "<new>" row.
ActionKindOffer action_kind_offer(const Actor* actor, int track);

// The bar type word a kind makes (0x20 marks a bar that carries a name).
uint16_t action_kind_type_word(ActionKind kind);

// Global effects only on the GLOBALS actor, object effects on the others.
bool effect_fits_actor(bool global_effect, const Actor* actor);

// Start and end frames handed back by an effect module's edit call, kept
// within lo..hi; false (and start and end untouched) when the start lies
// after the end.
bool clamp_effect_frames(int returned_start, int returned_end, int lo, int hi, int* start,
                         int* end);
