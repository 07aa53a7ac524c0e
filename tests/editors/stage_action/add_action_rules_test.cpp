/*
 * Unit tests for the add-action rules: which action kind, or which labelled choice of kinds, an
 * actor and track index produce; the type word for each kind; whether an effect choice suits an
 * actor; and how requested effect frames are clamped to a free range. Actors are built through
 * ActorHolder, and every check uses the library calls directly, with no shared state between
 * tests.
 */
#include "editors/stage/action/add_action_rules.h"

#include "core/model/bar.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Owns an actor allocated by new_actor for one test's scope and releases it with free_actor, so
// each case starts from a fresh actor carrying only the given name and flags.
struct ActorHolder {
    Actor* actor = new_actor();
    ActorHolder(const char* name, uint16_t flags = 0)
    {
        std::strcpy(actor->name, name);
        actor->flags = flags;
    }
    ~ActorHolder() { free_actor(actor); }
};

// Copies the offer's first count labels into strings so the expectations compare text rather than
// pointers.
std::vector<std::string> labels(const ActionKindOffer& offer)
{
    return {offer.labels, offer.labels + offer.count};
}

TEST(AddActionRules, KindByRowAndTrack)
{
    ActorHolder box("BOX"), light("LAMP", ACTOR_LIGHT), axis("PIVOT", ACTOR_AXIS),
        globals("GLOBALS"), camera("CAMERA");
    const struct {
        const Actor* actor;
        int track;
        ActionKind kind;
    } cases[] = {
        {box.actor, 0, KIND_OBJECT},    {light.actor, 0, KIND_LIGHT},
        {axis.actor, 0, KIND_AXIS},     {globals.actor, 0, KIND_GLOBALS},
        {camera.actor, 0, KIND_CAMERA}, {globals.actor, 1, KIND_POSITION},
        {box.actor, 3, KIND_SIZE},      {box.actor, 4, KIND_ASSOCIATION},
        {box.actor, 5, KIND_EFFECT},    {box.actor, 8, KIND_EFFECT},
        {box.actor, 9, KIND_NONE},
    };
    // Each of these rows and tracks has exactly one kind, so the offer carries no labels and a
    // count of zero. Tracks 5 and 8 both yield KIND_EFFECT, while track 9 yields KIND_NONE.
    for (const auto& c : cases) {
        const ActionKindOffer offer = action_kind_offer(c.actor, c.track);
        EXPECT_EQ(offer.kind, c.kind) << c.actor->name << " " << c.track;
        EXPECT_EQ(offer.count, 0);
    }
    // A null actor on track 0, or tracks 1 and 2 of an ordinary object, offer a choice instead,
    // with labels listed in the same order as kinds.
    EXPECT_EQ(labels(action_kind_offer(nullptr, 0)),
              (std::vector<std::string>{"Normal Object", "Light Source", "Axis"}));
    EXPECT_EQ(labels(action_kind_offer(box.actor, 1)),
              (std::vector<std::string>{"Tween Position", "Follow Path"}));
    const ActionKindOffer align = action_kind_offer(box.actor, 2);
    EXPECT_EQ(labels(align),
              (std::vector<std::string>{"Tween Alignment", "Align to Path", "Track to Object"}));
    EXPECT_EQ(align.kinds[2], KIND_TRACK);
}

TEST(AddActionRules, TypeWordsMakeBarsOfTheirTrack)
{
    const struct {
        ActionKind kind;
        uint16_t word;
        unsigned type;
    } cases[] = {
        {KIND_OBJECT, 0x20, BAR_OBJECT_FILE},
        {KIND_POSITION, 1, BAR_POSITION},
        {KIND_ALIGNMENT, 2, BAR_ALIGNMENT},
        {KIND_SIZE, 3, BAR_SIZE},
        {KIND_ASSOCIATION, 0x24, BAR_ASSOCIATION},
        {KIND_EFFECT, 0x25, BAR_EFFECT},
        {KIND_LIGHT, 0x10, BAR_LIGHT},
        {KIND_FOLLOW_PATH, 0x29, BAR_FOLLOW_PATH},
        {KIND_ALIGN_TO_PATH, 10, BAR_ALIGN_TO_PATH},
        {KIND_TRACK, 0x32, BAR_TRACK},
        {KIND_GLOBALS, 0x28, BAR_GLOBALS},
        {KIND_AXIS, 0x18, BAR_AXIS},
        {KIND_CAMERA, 0x40, BAR_CAMERA},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(action_kind_type_word(c.kind), c.word) << c.kind;
        // Masking each type word with BAR_TYPE_MASK must give the bar type of that kind's track,
        // e.g. 0x20 for KIND_OBJECT masks to BAR_OBJECT_FILE.
        EXPECT_EQ(unsigned(c.word & BAR_TYPE_MASK), c.type) << c.kind;
    }
    EXPECT_EQ(action_kind_type_word(KIND_NONE), 0);
}

TEST(AddActionRules, EffectKindMustSuitTheActor)
{
    ActorHolder box("BOX"), globals("GLOBALS");
    // The flag must be true for the GLOBALS actor and false for any other actor, and a null actor
    // fails even with false.
    EXPECT_TRUE(effect_fits_actor(true, globals.actor));
    EXPECT_FALSE(effect_fits_actor(false, globals.actor));
    EXPECT_TRUE(effect_fits_actor(false, box.actor));
    EXPECT_FALSE(effect_fits_actor(true, box.actor));
    EXPECT_FALSE(effect_fits_actor(false, nullptr));
}

TEST(AddActionRules, EffectFramesKeptWithinTheFreeRange)
{
    const struct {
        int rs, re;
        bool applied;
        int start, end;
    } cases[] = {
        {12, 18, true, 12, 18}, {3, 40, true, 9, 29},
        {20, 20, true, 20, 20}, {20, 15, false, 10, 15}, // start after end: unchanged
        {50, 60, true, 29, 29},
    };
    // The free range is 9 to 29. A request of 3 to 40 becomes 9 to 29, and 50 to 60 becomes 29 to
    // 29. A start after its end returns false and leaves the initial 10 and 15.
    for (const auto& c : cases) {
        int start = 10, end = 15;
        EXPECT_EQ(clamp_effect_frames(c.rs, c.re, 9, 29, &start, &end), c.applied) << c.rs;
        EXPECT_EQ(start, c.start) << c.rs;
        EXPECT_EQ(end, c.end) << c.rs;
    }
}

} // namespace
