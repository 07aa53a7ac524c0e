// The three tracks that place an actor's object while it is built: position
// (bar list 1: plain positions and follow path), alignment (list 2: plain
// angles, align to path, track to object) and size (list 3), run in that
// order. Each writes the object's target frame (its frame_size_copy block);
// follow path also writes the knot frame (the frame_copy block, which effect
// modules know as the transform block) and leaves a pending path deformation
// that apply_path_deform carries out at the end of the build.
#pragma once

#include <cstdint>

class CStageEvaluator;
struct Actor;
struct AxisFrame;
struct FrameSize;
struct Object;

// A deformation of the object along the path it follows, left by follow path
// and conformed by align to path.
struct PendingPath {
    bool present = false;
    uint16_t conform = 0; // 0x0200 the group, 0x0400 the object alone
    int frame = 0;        // where the path was built
    int subFrame = 0;
    Actor* path = nullptr;
    float distance = 0.0f; // along the path
    float length = 0.0f;   // of the path as it was then
};

// One actor being built: its object and the working blocks the tracks fill.
struct ActorBuild {
    Actor* actor = nullptr;
    Object* object = nullptr;
    FrameSize* target = nullptr; // the object's new placement
    AxisFrame* knot = nullptr;   // the frame along a followed path
    PendingPath pending;
};

void setup_actor_position(CStageEvaluator& evaluator, ActorBuild& build, Actor* associated,
                          int frame, int subFrame);
void setup_actor_alignment(CStageEvaluator& evaluator, ActorBuild& build, Actor* associated,
                           int frame, int subFrame);
void setup_actor_size(CStageEvaluator& evaluator, ActorBuild& build, int frame, int subFrame);

// Bends the object (and with Conform Group its descendants) along the path:
// each point keeps its sideways offsets and is carried along the path by its
// offset along the object's Y axis.
void apply_path_deform(CStageEvaluator& evaluator, Object* object, const PendingPath& pending);
