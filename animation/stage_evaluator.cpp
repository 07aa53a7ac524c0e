/*
 * Builds one frame's objects from the actor list. EvaluateFrame frees the previous frame, resets
 * the scene's globals and calls BuildAllActors, which builds each wanted actor through BuildActor.
 * BuildActor guards against cycles with a busy flag, picks the kind in BuildKind and positions the
 * result in Place through tracks, effects and path bending. Builds for the frame under evaluation
 * are stored on the actor and joined to the output list, while builds at other times are kept as
 * copies until the pass ends; warnings are collected once each.
 */
#include "animation/stage_evaluator.h"

#include "animation/bar_lookup.h"
#include "animation/evaluator_messages.h"
#include "animation/frame_globals.h"
#include "animation/frame_map.h"
#include "animation/tracks.h"
#include "core/files/object_file.h"
#include "core/kernel/memory.h"
#include "core/kernel/message_sink.h"
#include "core/model/actor.h"
#include "core/model/object.h"
#include "core/model/object_copy.h"
#include "core/model/scene.h"
#include "render/driver/render_output.h"
#include "render/modules/fx_host.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

constexpr const char* MSG_UNREADABLE_OBJECT = "Can't open object file - %s";
constexpr const char* MSG_EFFECT_SIZE = "Error: Incorrect data block size in FX: ";
constexpr uint16_t TYPE_RULE_EDGES = OBJ_QUICK_EDGES; // 0x0040
constexpr uint16_t MODE_BITS = OBJ_QUICK_EDGES | OBJ_BOX_DISPLAY;

Actor* node_actor(Node* node)
{
    return reinterpret_cast<Actor*>(node);
}

bool named(const Actor* actor, const char* name)
{
    // At most NAME_SIZE characters are compared, so a name that fills its field needs no
    // terminator.
    return std::strncmp(actor->name, name, NAME_SIZE) == 0;
}

bool is_special(const Actor* actor)
{
    return named(actor, CAMERA_ACTOR_NAME) || named(actor, GLOBALS_ACTOR_NAME);
}

Actor* find_named(List* list, const char* name)
{
    for (Node* n = list->head; n->next; n = n->next)
        if (named(node_actor(n), name))
            return node_actor(n);
    return nullptr;
}

void move_to_head(List* list, Actor* actor)
{
    if (!actor)
        return;
    list_remove(&actor->node);
    list_add_head(list, &actor->node);
}

// Grounds always show their edges quickly; perfect spheres never do. Lights
// and the camera carry their kind in the type word's high bits and are no
// spheres.
uint16_t type_rule(const Object* object, uint16_t flags)
{
    const uint16_t shape = object_shape(object);
    if (shape == SHAPE_GROUND)
        return flags | TYPE_RULE_EDGES;
    if (shape == SHAPE_SPHERE)
        return flags & uint16_t(~TYPE_RULE_EDGES);
    return flags;
}

// The actor's display mode on its object and every object below it.
void apply_display_mode(const Actor* actor, Object* object)
{
    uint16_t flags = object->flags;
    // The mode ends as 0, as 1 for box display or as 2 for quick edges; with both actor flags set,
    // both bits are on and the mode is 2.
    uint8_t mode = 0;
    if (actor->flags & ACTOR_DISPLAY_1) {
        flags |= OBJ_BOX_DISPLAY;
        mode = 1;
    } else {
        flags &= uint16_t(~OBJ_BOX_DISPLAY);
    }
    if (actor->flags & ACTOR_DISPLAY_2) {
        flags |= OBJ_QUICK_EDGES;
        mode = 2;
    } else {
        flags &= uint16_t(~OBJ_QUICK_EDGES);
    }
    // Only the two mode bits pass down: each descendant keeps its other flags, then gets the
    // ground or sphere rule of its own shape.
    const uint16_t inherited = flags & MODE_BITS;
    object->properties[PROPERTY_QUICKDRAW] = mode;
    object->flags = type_rule(object, flags);
    for (Object* d = next_in_subtree(object, object); d; d = next_in_subtree(d, object)) {
        d->properties[PROPERTY_QUICKDRAW] = mode;
        d->flags = type_rule(d, uint16_t((d->flags & ~MODE_BITS) | inherited));
    }
}

void clear_busy(List* list)
{
    for (Node* n = list->head; n->next; n = n->next)
        node_actor(n)->flags &= uint16_t(~ACTOR_BUSY);
}

bool starts_with(const std::string& text, const char* prefix)
{
    return text.rfind(prefix, 0) == 0;
}

} // namespace

void CStageEvaluator::Tell(const std::string& text)
{
    if (messageWindow)
        report_message(text, {}, ICON_NONE, messageWindow);
    AddWarning(text);
}

void CStageEvaluator::AddWarning(const std::string& text)
{
    if (std::find(warnings.begin(), warnings.end(), text) != warnings.end())
        return;
    try {
        warnings.push_back(text);
    } catch (const std::bad_alloc&) {
        // The list only names what went wrong; without memory it stays short.
    }
}

bool CStageEvaluator::LayerShown(const Actor* actor) const
{
    if (!layerMask)
        return true;
    // Layers above 99 count as layer 0; layer 13 reads bit 5 of byte 1.
    const int layer = actor->layer > 99 ? 0 : actor->layer;
    return (layerMask[layer / 8] >> (layer % 8)) & 1;
}

void CStageEvaluator::FreeOutput()
{
    if (outputList)
        free_object_list(outputList, hooks);
    // The actors lose their object pointers too, since those objects lived in the output list that
    // was just freed.
    if (actorList)
        for (Node* n = actorList->head; n->next; n = n->next)
            node_actor(n)->object = nullptr;
}

std::size_t CStageEvaluator::BuiltAtHash::operator()(const BuiltAt& key) const
{
    const std::size_t place = std::hash<const Actor*>()(key.actor);
    // The frame, shifted 16 bits and XORed with the sub-frame, makes one time value, which is then
    // mixed with the actor pointer's hash in the usual hash-combine way.
    const std::size_t time = std::hash<long long>()(static_cast<long long>(key.frame) << 16 ^
                                                    static_cast<long long>(key.subFrame));
    return place ^ (time + 0x9e3779b97f4a7c15ull + (place << 6) + (place >> 2));
}

void CStageEvaluator::ForgetBuiltElsewhere()
{
    for (auto& [key, object] : builtElsewhere_)
        free_object(object, nullptr);
    builtElsewhere_.clear();
}

Actor* CStageEvaluator::FindActor(const char* name) const
{
    if (actorIndex_.Ready())
        return actorIndex_.Find(name);
    return actorList ? find_actor(name, actorList) : nullptr;
}

CStageEvaluator::~CStageEvaluator()
{
    ForgetBuiltElsewhere();
}

int CStageEvaluator::EvaluateFrame(int f, int sf)
{
    // Copies kept from the last pass and the last frame's output go first, and busy flags are
    // cleared so that no actor looks to be mid-build.
    ForgetBuiltElsewhere();
    FreeOutput();
    if (actorList)
        clear_busy(actorList);
    frame = uint16_t(std::clamp(f, 0, 0xffff));
    subFrame = uint16_t(effective_sub_frame(frame, sf, lastFrame));
    ResetFrameGlobals();
    const int result = BuildAllActors(1);
    if (scene && settings)
        take_frame_background(scene->globals, settings);
    return result;
}

void CStageEvaluator::ResetFrameGlobals()
{
    if (!scene)
        return;
    // The scene's own objects go; when the scene's list is the output list
    // its objects are this frame's and stay.
    List kept;
    list_new(&kept);
    if (outputList == &scene->objects)
        list_append_all(&kept, &scene->objects);
    else
        free_object_list(&scene->objects, scene->hooks);
    scene->Reset();
    list_append_all(&scene->objects, &kept);
    clear_frame_globals(&scene->globals);
    scene->globals.frame = frame;
    scene->globals.sub_frame = subFrame;
    std::fill(std::begin(scene->globals.render_words), std::end(scene->globals.render_words), 1u);
}

int CStageEvaluator::BuildAllActors(int includeCameraAndGlobals)
{
    if (!actorList)
        return 0;
    // While memoise is on, builds at this frame land on their actors and in the output list, and
    // builds at other times are kept as copies.
    memoise = 1;
    builtNothing_.clear();
    // The list keeps its actors and names while they are built.
    actorIndex_.Build(actorList);
    for (Node* n = actorList->head; n->next; n = n->next) {
        Actor* actor = node_actor(n);
        if (actor->object)
            continue; // built already, for an actor that depends on it
        // Camera and globals are built only when asked for, and other actors only on a shown
        // layer; a hidden actor can still be built as a dependency.
        const bool wanted = is_special(actor) ? includeCameraAndGlobals != 0 : LayerShown(actor);
        if (wanted)
            BuildActor(actor, frame, subFrame);
    }
    actorIndex_.Clear();
    builtNothing_.clear();
    // Every object gets its actor's display mode, also those built early for
    // another actor.
    for (Node* n = actorList->head; n->next; n = n->next)
        if (node_actor(n)->object)
            apply_display_mode(node_actor(n), node_actor(n)->object);

    // Globals then camera move to the head, so the camera ends first and globals second.
    move_to_head(actorList, find_named(actorList, GLOBALS_ACTOR_NAME));
    Actor* camera = find_named(actorList, CAMERA_ACTOR_NAME);
    move_to_head(actorList, camera);
    // From here on, BuildActor neither stores objects on actors nor keeps copies.
    memoise = 0;
    ForgetBuiltElsewhere();

    int result = 0;
    // Output is gathered only when a camera actor exists and, if camera and globals were wanted,
    // the camera built an object; otherwise the result is 0.
    if (camera && (camera->object || !includeCameraAndGlobals)) {
        for (Node* n = actorList->head; n->next; n = n->next) {
            Actor* actor = node_actor(n);
            Object* object = actor->object;
            if (!object)
                continue;
            // Each object is unlinked and re-added, so the output follows actor order with the
            // camera first instead of build order.
            list_remove(&object->node);
            if (!is_special(actor) && !LayerShown(actor)) {
                // Built only because a shown actor depends on it.
                actor->object = nullptr;
                object->actor = nullptr;
                free_object(object, hooks);
                continue;
            }
            list_add_tail(outputList, &object->node);
        }
        result = 1;
    } else {
        Tell(MSG_NO_CAMERA);
    }
    clear_busy(actorList);
    return result;
}

Object* CStageEvaluator::BuildDependency(Actor* actor, int f, int sf)
{
    if (!actor || named(actor, GLOBALS_ACTOR_NAME))
        return nullptr;
    return BuildActor(actor, f, sf);
}

Object* CStageEvaluator::BuildActorAgain(Actor* actor, int f)
{
    // The frame under evaluation at sub-frame 0 is refused here with null.
    if (memoise && f == frame && subFrame == 0)
        return nullptr;
    // builtAgain_ is a stack of (actor, frame) pairs being rebuilt; a pair already on it returns
    // null instead of recursing without end.
    const std::pair<const Actor*, int> key{actor, f};
    if (std::find(builtAgain_.begin(), builtAgain_.end(), key) != builtAgain_.end())
        return nullptr;
    try {
        builtAgain_.push_back(key);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    // The busy flag is lifted for the nested build so that an actor can be rebuilt at another
    // frame inside its own build; the flag is restored afterwards.
    const uint16_t busy = actor->flags & ACTOR_BUSY;
    actor->flags &= uint16_t(~ACTOR_BUSY);
    Object* object = BuildActor(actor, f, 0);
    actor->flags |= busy;
    builtAgain_.pop_back();
    return object;
}

void CStageEvaluator::ReleaseBuilt(const Actor* actor, Object* object)
{
    // The object stored on the actor belongs to the output list and is not freed; any other build
    // is freed.
    if (object && actor->object != object)
        free_object(object, nullptr);
}

int CStageEvaluator::LoadObjectCached(const char* fileName, List* into)
{
    // A reader set in loadObjectFile wins; otherwise the file is read with the message window.
    const ObjectFileReader read = loadObjectFile
                                      ? ObjectFileReader(loadObjectFile)
                                      : ObjectFileReader([this](const char* name, List* list) {
                                            return load_object_file(name, list, messageWindow, 0);
                                        });
    switch (objectCache.Load(fileName, into, read)) {
    case CObjectFileCache::LOADED:
        return 1;
    case CObjectFileCache::FAILED:
        // The reader has told the user (when it tells at all); the render's
        // end message names the file once.
        AddWarning(message_with(MSG_UNREADABLE_OBJECT, fileName));
        return 0;
    // FAILED_BEFORE adds nothing, so an unreadable file is warned about once until the cache is
    // cleared.
    default:
        return 0;
    }
}

Object* CStageEvaluator::BuildKind(Actor* actor, int f, int sf)
{
    if (named(actor, CAMERA_ACTOR_NAME))
        return BuildCamera(actor, f, sf);
    if (named(actor, GLOBALS_ACTOR_NAME)) {
        BuildGlobals(actor, f, sf);
        return nullptr;
    }
    if (actor->flags & ACTOR_LIGHT)
        return BuildLightActor(actor, f, sf);
    if (actor->flags & ACTOR_AXIS)
        return BuildAxisActor(actor, f, sf);
    return BuildObjectActor(actor, f, sf);
}

Object* CStageEvaluator::RunEffect(Object* object, Bar* effect, int f, int sf)
{
    std::vector<std::string> notes;
    Object* result = fx_apply_object(messageWindow, object, effect, f, sf, &notes, nullptr);
    bool refused = false;
    bool sizeRefused = false;
    // Size-block notes are only recorded, global-effect notes are told and reject the result, and
    // any other note is recorded as a warning.
    for (const std::string& note : notes) {
        if (starts_with(note, MSG_EFFECT_SIZE)) {
            sizeRefused = true; // the host has told it
            AddWarning(note);
        } else if (starts_with(note, message_with(MSG_GLOBAL_EFFECT, "").c_str())) {
            // A global effect has no business with an object: an effect
            // failure, told like one.
            refused = true;
            Tell(note);
        } else {
            AddWarning(note);
        }
    }
    // After a size refusal with no result, the object is still this caller's, so it is freed here.
    if (!result && sizeRefused)
        free_object(object, nullptr); // the host leaves a refused object to its caller
    // A global-effect note discards even a returned object, so Place sees it as a failed effect.
    if (result && refused) {
        free_object(result, nullptr);
        result = nullptr;
    }
    return result;
}

Object* CStageEvaluator::Place(Actor* actor, Object* object, int f, int sf)
{
    // The target frame and the knot frame (the effects' transform block) hang
    // on the object while it is built; blocks it had stay aside meanwhile.
    FrameSize* const oldTarget = object->frame_size_copy;
    AxisFrame* const oldKnot = object->frame_copy;
    auto* target = static_cast<FrameSize*>(mem_alloc(sizeof(FrameSize), MEMF_CLEAR));
    auto* knot = static_cast<AxisFrame*>(mem_alloc(sizeof(AxisFrame), MEMF_CLEAR));
    // When either block fails, both are released and the object is freed, so the caller gets null
    // with nothing to clean up.
    if (!target || !knot) {
        mem_free(target, sizeof(FrameSize));
        mem_free(knot, sizeof(AxisFrame));
        free_object(object, nullptr);
        Tell(MSG_NO_MEMORY);
        return nullptr;
    }
    object->frame_size_copy = target;
    object->frame_copy = knot;
    auto refresh = [&]() {
        target->frame = object->frame;
        target->size = object->size;
        *knot = object->frame;
    };
    refresh();

    ActorBuild build;
    build.actor = actor;
    build.object = object;
    build.target = target;
    build.knot = knot;
    // One lookup frame serves both the association bar and all four effect slots.
    const int lookup = lookup_frame(f, sf, lastFrame);
    Actor* associated = nullptr;
    if (Bar* bar = find_covering_bar(&actor->bars[BARS_ASSOCIATION], lookup);
        bar && bar_type(bar) == BAR_ASSOCIATION && actorList)
        associated = FindActor(bar->name);
    // Position, alignment and size run in that order on the shared build, before any effect.
    setup_actor_position(*this, build, associated, f, sf);
    setup_actor_alignment(*this, build, associated, f, sf);
    setup_actor_size(*this, build, f, sf);

    // Up to four effect slots run in order, each on the result of the one before. The target frame
    // is applied and both blocks refreshed first, so each effect sees the current placement.
    for (int i = 0; i < 4; ++i) {
        Bar* effect = find_covering_bar(&actor->bars[BARS_EFFECT + i], lookup);
        if (!effect || bar_type(effect) != BAR_EFFECT)
            continue;
        apply_target_frame(object);
        refresh();
        object = RunEffect(object, effect, f, sf);
        if (!object) {
            // The blocks went with the object.
            mem_free(oldTarget, sizeof(FrameSize));
            mem_free(oldKnot, sizeof(AxisFrame));
            return nullptr;
        }
        build.object = object;
    }
    apply_target_frame(object);
    // The working blocks are freed and the earlier ones put back before the path bend.
    mem_free(object->frame_size_copy, sizeof(FrameSize));
    object->frame_size_copy = oldTarget;
    mem_free(object->frame_copy, sizeof(AxisFrame));
    object->frame_copy = oldKnot;
    if (build.pending.present)
        apply_path_deform(*this, object, build.pending);
    return object;
}

Object* CStageEvaluator::BuildActor(Actor* actor, int f, int sf)
{
    if (!actor)
        return nullptr;
    if (actor->flags & ACTOR_BUSY) {
        // Already being built further up: the dependencies run in a circle.
        Tell(message_with(MSG_LOOP, actor_name(actor).c_str()));
        return nullptr;
    }
    // The sub-frame is normalised before it is compared with the frame under evaluation.
    sf = effective_sub_frame(f, sf, lastFrame);
    // Example: when evaluating frame 12 at sub-frame 0, a request for (12, 0) is kept on the
    // actor, while (11, 0) or (12, 3) is built elsewhere and kept as a copy. Without an output
    // list nothing is kept.
    const bool keep = memoise && f == frame && sf == subFrame && outputList;
    if (keep && actor->object)
        return actor->object;
    // builtNothing_ remembers actors that produced no object this pass, so they are not rebuilt.
    if (keep && builtNothing_.count(actor))
        return nullptr;
    const bool elsewhere = memoise && !keep;
    if (elsewhere) {
        const auto built = builtElsewhere_.find(BuiltAt{actor, f, sf});
        if (built != builtElsewhere_.end())
            return built->second ? copy_object(built->second) : nullptr;
    }
    actor->flags |= ACTOR_BUSY;
    Object* object = BuildKind(actor, f, sf);
    if (object)
        object = Place(actor, object, f, sf);
    actor->flags &= uint16_t(~ACTOR_BUSY);
    if (elsewhere) {
        // A copy is stored and the built object is returned; when copying fails nothing is stored,
        // and the next request builds again.
        Object* kept = object ? copy_object(object) : nullptr;
        if (!object || kept) {
            try {
                // A build of the same actor and frame further down (built
                // again) was kept first and stays.
                if (!builtElsewhere_.emplace(BuiltAt{actor, f, sf}, kept).second)
                    free_object(kept, nullptr);
            } catch (const std::bad_alloc&) {
                free_object(kept, nullptr);
            }
        }
    }
    if (!object && keep) {
        try {
            builtNothing_.insert(actor);
        } catch (const std::bad_alloc&) {
            // Built again when asked again.
        }
    }
    // On the kept path the object and actor point at each other, the object takes the actor's
    // name, and it joins the output list.
    if (object && keep) {
        object->actor = actor;
        actor->object = object;
        copy_name_field(object->name, actor->name);
        list_add_tail(outputList, &object->node);
    }
    return object;
}
