// Moving one object of a hierarchy so that the hierarchy bends at its joints
// as far as each object's freeze constraints allow, while the other picked
// objects stay where they are. The chain mirrors the picked objects' group;
// the solver turns the joints by damped least squares within the space the
// constraints leave free. Headless: the editor draws around these calls.
#pragma once

#include "core/kernel/axis_frame.h"
#include "core/kernel/list.h"
#include "core/model/object.h"
#include "editors/common/transform.h"

#include <memory>
#include <vector>

// Freeze word bits: rotation about the object's own X, Y, Z (0-2); movement
// along its own axes (3-5); rotation about world X, Y, Z (6-8); movement
// along world X, Y, Z (9-11); the joint bits 12-14 below.
constexpr uint16_t FREEZE_ROT_LOCAL = 0x0007;
constexpr uint16_t FREEZE_MOVE_LOCAL = 0x0038;
constexpr uint16_t FREEZE_ROT_WORLD = 0x01c0;
constexpr uint16_t FREEZE_MOVE_WORLD = 0x0e00;
// Bits 12-14: the joint to the parent may not turn about the object's own
// X, Y, Z axes (exchanged along the path when the chain is re-rooted).
constexpr uint16_t FREEZE_JOINT_X = 0x1000;
constexpr uint16_t FREEZE_JOINT = 0x7000;

// Node flags.
constexpr uint16_t MOTION_MOVING = 0x01;
constexpr uint16_t MOTION_FIXED = 0x02;
constexpr uint16_t MOTION_CHAIN = 0x04;
constexpr uint16_t MOTION_REROOTED = 0x08;

// Largest joint turn of one solver step, 8 degrees.
constexpr double MOTION_STEP_LIMIT = 0.13962634;
constexpr int MOTION_MAX_ITERATIONS = 25;

struct MotionNode {
    MotionNode* parent = nullptr;
    std::vector<MotionNode*> children;
    Object* object = nullptr;
    uint16_t constraint = 0;
    uint16_t flags = 0;
    int var = -1; // first of its three variables, -1 outside the chain
    AxisFrame initial{};
    AxisFrame current{};
    AxisFrame saved{};
};

// The freeze word of an object, as the editor keeps it.
using FreezeWordOf = uint16_t (*)(const Object* object, void* context);

struct MotionChain {
    std::vector<std::unique_ptr<MotionNode>> nodes; // pre-order of the tree
    MotionNode* root = nullptr;
    MotionNode* moving = nullptr;
    int move = 1;
    int rotate = 0;
    int variables = 0;
    // The largest joint turn of each goal step of the last solve (radians).
    std::vector<double> steps;
};

// Whether a freeze word freezes the object against moving.
bool freeze_word_frozen(uint16_t word);
// The constraint word a node takes from an object's freeze word: a row
// freezing all three world (local) movements makes the local (world) row
// redundant, and likewise for rotations.
uint16_t constraint_from_freeze(uint16_t word);

// The chain of the picked objects' group: every picked object must be
// movable and under one top ancestor; the first picked is the moving node,
// the others are held fixed. 1, or 0 with the message shown.
int build_axisobjlist(MotionChain* chain, const List* picked, FreezeWordOf freeze, void* context);
// Makes the first frozen node the fixed base (reversing the path from it to
// the top), or, when none is frozen, fixes the top node's position.
void reroot_chain(MotionChain* chain);
// Marks the chain nodes and numbers their variables.
void layout_chain(MotionChain* chain);
// All three; 1, or 0 with the message shown.
int begin_group_motion(MotionChain* chain, const List* picked, int move, int rotate,
                       FreezeWordOf freeze, void* context);

// Moves the moving node toward its current frame passed through tf.
void solve_group_motion(MotionChain* chain, const Transform* tf);
// From the initial frames: solve, then refresh the objects' axis caches.
void preview_group_motion(MotionChain* chain, const Transform* tf, int move, int rotate);
// From the initial frames: solve, then move every object whose frame changed
// (without its children) onto its node frame.
void apply_group_motion(MotionChain* chain, const Transform* tf, int move, int rotate,
                        const ObjectEditorHooks* hooks);
// After an accepted drag: current frames become the saved ones and total the
// transform from the moving node's initial frame to its current one.
void save_group_frames(MotionChain* chain, Transform* total);
// After a cancelled drag: back to the saved frames, axis caches rebuilt.
void restore_group_frames(MotionChain* chain);
