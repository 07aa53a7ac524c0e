// The stage frame evaluator: turns a project's actor list into the world of
// one frame. Every visible actor becomes one object tree (an object file,
// a light, an axis or the camera), placed, aligned, sized, morphed between
// states and passed through its effects; the GLOBALS actor fills the frame
// globals of the scene record (sky, fog, stars, backdrop, global effects).
//
// The evaluator owns no project data: its owner (the Stage editor, the Action
// editor, a render output) sets the actor list, the output list and the scene
// record and reads the results from them. A full evaluation permanently
// reorders the actor list to CAMERA, GLOBALS, then the others.
#pragma once

#include "animation/actor_index.h"
#include "animation/object_file_cache.h"
#include "render/driver/frame_evaluator.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

struct Actor;
struct Bar;
struct Object;
struct ObjectEditorHooks;

// Actor flag bit 0: the actor is being built further up the call chain.
constexpr uint16_t ACTOR_BUSY = 0x0001;

// Bytes of a layer set: layer L (0..99) is shown when bit L mod 8 of byte
// L div 8 is set.
constexpr int LAYER_SET_BYTES = 13;

class CStageEvaluator : public CFrameEvaluator {
public:
    CStageEvaluator() = default;
    ~CStageEvaluator() override;
    CStageEvaluator(const CStageEvaluator&) = delete;
    CStageEvaluator& operator=(const CStageEvaluator&) = delete;

    // Builds every actor's object for (frame, subFrame 0..255) into the output
    // list and the frame globals into the scene. 1 when the frame has a
    // camera; 0 when the project has no CAMERA actor or its camera could not
    // be built ("No Camera").
    int EvaluateFrame(int frame, int subFrame) override;

    // Builds the actors of the current frame: all shown ones, and with
    // includeCameraAndGlobals the CAMERA and GLOBALS actors. Reorders the
    // actor list and gathers the objects into the output list in actor order.
    int BuildAllActors(int includeCameraAndGlobals);

    // The actor's object for a frame, or null. Within a full evaluation the
    // objects of the evaluator's own frame are kept (the actor's object, in
    // the output list); any other object belongs to the caller (see
    // ReleaseBuilt).
    Object* BuildActor(Actor* actor, int frame, int subFrame);

    // Empties the scene record's frame state (objects, global effects,
    // colours, fog, stars, pictures) and stores the frame.
    void ResetFrameGlobals();
    // Fills the scene record from the GLOBALS actor's bars.
    void BuildGlobals(Actor* actor, int frame, int subFrame);

    Object* BuildCamera(Actor* actor, int frame, int subFrame);
    Object* BuildLightActor(Actor* actor, int frame, int subFrame);
    Object* BuildAxisActor(Actor* actor, int frame, int subFrame);
    Object* BuildObjectActor(Actor* actor, int frame, int subFrame);

    // An actor another one depends on (followed path, tracked or associated
    // actor): built like BuildActor, except that GLOBALS gives nothing (the
    // frame globals are built once per frame).
    Object* BuildDependency(Actor* actor, int frame, int subFrame);
    // Frees an object BuildActor gave unless the evaluator kept it.
    void ReleaseBuilt(const Actor* actor, Object* object);
    // The actor that is being built, built once more at another frame (its
    // axes there shape the turn into its present bar): its busy mark is
    // lifted for the while. Null when that frame is the one being built, or
    // when the same actor is already being built again at that frame further
    // up (bars that overlap in a damaged file could otherwise send it round
    // for ever).
    Object* BuildActorAgain(Actor* actor, int frame);

    // The object loader: one object of the file appended to `into`, read once
    // per evaluator and copied for every frame; 1 or 0.
    int LoadObjectCached(const char* fileName, List* into);
    // Forgets the files read (after they changed, or to free the memory).
    void ClearObjectCache() { objectCache.Clear(); }

    // Shows a message through the message window (when there is one) and
    // adds it to the warnings.
    void Tell(const std::string& text);
    // Adds a text to the warnings (each text once) without showing it.
    void AddWarning(const std::string& text);

    // Frees the output list's objects and clears every actor's object.
    void FreeOutput();

    // The first actor of the actor list with this name, or null: found by
    // the name index during a full evaluation, by a walk of the list
    // otherwise.
    Actor* FindActor(const char* name) const;

    // Whether an actor's layer is shown (values above 99 count as layer 0).
    bool LayerShown(const Actor* actor) const;

    // --- Set by the owner before evaluating ---
    List* actorList = nullptr;
    uint16_t looping = 0;               // the last frame is followed by frame 1
    const uint8_t* layerMask = nullptr; // LAYER_SET_BYTES bytes; null: every layer shown
    // The hooks of the editor that shows the output list's objects (null for
    // renders), used whenever the evaluator frees them.
    const ObjectEditorHooks* hooks = nullptr;
    CObjectFileCache objectCache;

    // --- Set by the evaluation ---
    uint32_t memoise = 0; // 1 while a full evaluation keeps the objects it builds
    uint16_t frame = 0;
    uint16_t subFrame = 0;

private:
    // An actor built at another frame than the evaluator's during a full
    // evaluation: kept (a copy) so that actors depending on each other at
    // other frames are built once each, not once per path through them.
    struct BuiltAt {
        const Actor* actor;
        int frame;
        int subFrame;
        bool operator==(const BuiltAt&) const = default;
    };
    struct BuiltAtHash {
        std::size_t operator()(const BuiltAt& key) const;
    };
    // The objects (owned; null: the build gave none) by actor and frame.
    std::unordered_map<BuiltAt, Object*, BuiltAtHash> builtElsewhere_;
    void ForgetBuiltElsewhere();
    // The actors by name while a full evaluation runs.
    ActorNameIndex actorIndex_;
    // The actors whose build for the evaluation's own frame gave no object:
    // asked again (by every actor that tracks one), they give none again
    // without being built once more.
    std::unordered_set<const Actor*> builtNothing_;
    // The actors being built again (BuildActorAgain), with their frames.
    std::vector<std::pair<const Actor*, int>> builtAgain_;

    // The actor's object by its kind, before the tracks place it.
    Object* BuildKind(Actor* actor, int frame, int subFrame);
    // Places the object by the tracks, runs its effects and bends it along
    // its path; the object, or null (it is freed then).
    Object* Place(Actor* actor, Object* object, int frame, int subFrame);
    // One effect bar on the object: the object to go on with, or null (it is
    // freed then).
    Object* RunEffect(Object* object, Bar* effect, int frame, int subFrame);
};
