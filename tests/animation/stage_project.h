// Test helper: a project built in code for the frame evaluator. It holds the
// actor list (CAMERA and GLOBALS made), the scene and output list the
// evaluator fills, and object "files" made in memory by factories, so that
// most tests need no disk.
#pragma once

#include "animation/stage_evaluator.h"
#include "core/kernel/list.h"
#include "core/kernel/vector.h"
#include "core/model/actor.h"
#include "core/model/bar.h"
#include "core/model/scene.h"

#include <functional>
#include <map>
#include <string>

struct Object;

class StageProject {
public:
    explicit StageProject(int frames = 10, bool looping = false);
    ~StageProject();
    StageProject(const StageProject&) = delete;
    StageProject& operator=(const StageProject&) = delete;

    // A new actor at the end of the list (flags ACTOR_LIGHT, ACTOR_AXIS ...).
    Actor* AddActor(const char* name, uint16_t flags = 0);
    Actor* Camera() { return find_actor(CAMERA_ACTOR_NAME, &actors); }
    Actor* Globals() { return find_actor(GLOBALS_ACTOR_NAME, &actors); }

    // A bar of the type on the list, frames start..end, linked at the end.
    Bar* AddBar(Actor* actor, int list, unsigned type, int start, int end,
                const char* name = nullptr);
    // Position, alignment (angles) and size bars with their value; `options`
    // replaces the high byte of the type word (0x0100 spline, 0x0200
    // discontinuous knot).
    Bar* Position(Actor* actor, int start, int end, Vector value, uint16_t options = 0);
    Bar* Alignment(Actor* actor, int start, int end, Vector angles, uint16_t options = 0);
    Bar* Size(Actor* actor, int start, int end, Vector size, uint16_t options = 0);
    // An object-file bar showing `file` (a factory name) in `state`.
    Bar* ObjectFile(Actor* actor, int start, int end, const char* file, const char* state = "",
                    uint16_t options = 0);

    // An in-memory object file: the factory makes the file's object.
    void AddFile(const std::string& name, std::function<Object*()> make);
    int Reads(const std::string& name) const;

    int Evaluate(int frame, int subFrame = 0) { return evaluator.EvaluateFrame(frame, subFrame); }
    // The object of the actor in the last evaluated frame, or null.
    Object* Built(const char* actorName);
    // The actor's object at the frame: null also when the frame could not
    // be evaluated.
    Object* At(const char* actorName, int frame, int subFrame = 0)
    {
        return Evaluate(frame, subFrame) == 1 ? Built(actorName) : nullptr;
    }

    List actors;
    CScene scene;
    List output;
    CStageEvaluator evaluator;

private:
    std::map<std::string, std::function<Object*()>> files_;
    std::map<std::string, int> reads_;
};

// A named object with an identity frame at `origin`.
Object* plain_object(const char* name, Vector origin = {0, 0, 0});
// A cube of side 2 centred on the origin (8 points, 18 edges, 12 faces).
Object* cube_object(const char* name);
// A perfect sphere of the radius.
Object* sphere_object(const char* name, float radius);
// An open path object through the points, knots in order with their Y along
// the line to the next knot and segment lengths solved.
Object* path_object(const char* name, const std::vector<Vector>& points, bool closed = false);
