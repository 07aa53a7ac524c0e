// Actors: the members of the stage. An actor stands for an object loaded
// from a file, a light, an axis, the camera or the global settings, and holds
// nine lists of action bars that say what happens to it frame by frame.
#pragma once

#include "core/model/bar.h"
#include "core/kernel/list.h"
#include "core/kernel/strings.h"

#include <cstdint>

struct Object;

// Actor flags. The low byte holds run-time marks of the frame evaluator.
constexpr uint16_t ACTOR_LIGHT = 0x8000; // the kind bar is a light bar
constexpr uint16_t ACTOR_AXIS = 0x4000;
constexpr uint16_t ACTOR_DISPLAY_1 = 0x0100; // the object's property byte 5 is 1
constexpr uint16_t ACTOR_DISPLAY_2 = 0x0200; // the object's property byte 5 is 2

// The nine bar lists, each in frame order.
enum ActorBarList {
    BARS_KIND = 0,        // object file, globals, light, axis or camera
    BARS_POSITION = 1,    // position, follow path
    BARS_ALIGNMENT = 2,   // alignment, align to path, track to object
    BARS_SIZE = 3,        // size
    BARS_ASSOCIATION = 4, // association
    BARS_EFFECT = 5,      // the first of four effect tracks (5 to 8)
    ACTOR_BAR_LISTS = 9,
};

// Names of the two special actors, and of actors of unnamed objects.
constexpr const char* GLOBALS_ACTOR_NAME = "GLOBALS";
constexpr const char* CAMERA_ACTOR_NAME = "CAMERA";
constexpr const char* UNNAMED_ACTOR_NAME = "UNNAMED";

struct Actor {
    Node node;
    uint16_t flags;
    char name[NAME_SIZE];
    Object* object; // the object the actor shows now; not owning
    Actor* copy;    // while an actor list is copied for undo: this actor's copy
    uint16_t layer;
    List bars[ACTOR_BAR_LISTS]; // owned
};

// A zeroed actor with nine empty bar lists, or null.
Actor* new_actor();

// Frees every bar and the actor; null is ignored. The actor must be unlinked.
void free_actor(Actor* actor);

// Unlinks and frees every actor of the list.
void free_actor_list(List* list);

// The first actor whose name equals name exactly; an empty name, and actors
// with empty names, never match.
Actor* find_actor(const char* name, const List* list);

// A new actor with the same name, flags, layer and copies of all bars in
// order (no object or copy link), or null.
Actor* copy_actor(const Actor* actor);

// Copies every actor of source into the empty target list; with remember,
// each source actor's copy field points at its copy, so that objects copied
// at the same time can be linked to the copied actors. 1 on success; on
// failure the copies are freed, the source's copy fields cleared and 0
// returned.
int copy_actor_list(List* target, List* source, bool remember);

// Makes the actor's name unique among the other actors of the list: a
// trailing "." and digits is counted up ("%s.%ld", the base shortened to fit
// 17 characters); an empty name becomes the first free ".%ld".
void make_unique_actor_name(Actor* actor, const List* list);

// A new actor for object: named after the object, else after the last
// component of file_name, else "UNNAMED"; made unique in list when given, and
// the final name copied into the object. With kind_type other than -1 a kind
// bar of that type (named after file_name) spans frame to end_frame; position,
// alignment and size bars at frame hold the object's placement. The actor and
// the object are linked to each other. Null on failure, with the object left
// as it was.
Actor* new_actor_for_object(Object* object, const List* list, int frame, int end_frame,
                            int kind_type, const char* file_name);
