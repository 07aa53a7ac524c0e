// The texts the evaluator tells, and how a name goes into them.
#pragma once

#include <string>

struct Actor;

// The format with its one %s replaced by the text (null counts as empty).
std::string message_with(const char* format, const char* text);

// An actor's name as text: at most 17 characters, whatever its field holds.
std::string actor_name(const Actor* actor);

// Copies a name into an 18-byte name field: at most 17 characters, always
// terminated, the rest zero-filled, whatever the source held.
void copy_name_field(char* field, const char* name);

constexpr const char* MSG_NO_MEMORY = "Not enough memory";
constexpr const char* MSG_NO_CAMERA = "No Camera";
constexpr const char* MSG_LOOP = "Error: loop in object dependencies.  Stage object \"%s\"";
constexpr const char* MSG_NO_PATH = "Warning: can't find path object %s";
constexpr const char* MSG_NOT_A_PATH = "Warning: ojbect is not a not a path ... %s";
constexpr const char* MSG_NO_TRACK = "Can't find track object %s";
constexpr const char* MSG_LOOP_POSITIONS =
    "Loop Warning: %s - 1st/last frame positions don't match";
constexpr const char* MSG_LOOPING_POSITIONS =
    "Looping Warning: %s - 1st/last frame positions don't match";
constexpr const char* MSG_LOOP_ALIGNMENTS =
    "Loop Warning: %s - 1st/last frame alignments don't match";
constexpr const char* MSG_LOOP_SIZES = "Loop Warning: %s - 1st/last frame sizes don't match";
constexpr const char* MSG_LOOP_MORPH = "Loop Warning: %s - 1st/last frame morph states don't match";
constexpr const char* MSG_GROUPS = "Warning:  Can't morph objects with different group structure";
constexpr const char* MSG_POINT_COUNTS = "Warning: Can't morph objects with different point counts";
constexpr const char* MSG_FACE_COUNTS = "Warning: Can't morph objects with different face counts";
constexpr const char* MSG_KNOT_COUNTS =
    "Warning: Can't morph objects with different path axis counts";
constexpr const char* MSG_KEY_CELLS =
    "Warning:  Can't morph cycle objects with different key cell structure";
constexpr const char* MSG_GLOBAL_EFFECT = "Global FX applied to an object: %s";
