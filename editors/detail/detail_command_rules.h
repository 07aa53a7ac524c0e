// When the Detail editor's commands are enabled and checked: the rules as
// plain functions of the editor's pick state, so that every rule is tested
// without a window. The command table (detail_command_table.h) names one
// rule and one check for each command.
#pragma once

#include "core/kernel/list.h"
#include "core/model/object.h"

// What the rules read of the editor.
struct DetailRuleState {
    int pickMode = 0;
    int toolRunning = 0;   // the interactive transform tool runs
    int pendingMode = 0;   // a pending mode (Recenter, Zone Set, bone wait)
    int boneWait = 0;      // a bone subgroup waits for its axis click
    int undoAvailable = 0; // the base keeps an undo copy
    int quadLayout = 1;    // the four panes are shown
    int magnetismOn = 0;
    int constrain = 0;
    int edgeLine = 0; // an edge line exists
    List* objects = nullptr;
    List* picked = nullptr; // picked objects, linked by their pick nodes
    int pickedCount = 0;
    Object* current = nullptr; // the object of the element modes
    int pickedPoints = 0;
    int pickedEdges = 0;
    int pickedFaces = 0;
    int pickedKnots = 0;
};

// The enabling rules. Unless a rule is marked as holding while the transform
// tool runs (detail_rule_ignores_tool), it also needs the tool stopped.
enum DetailRule : int {
    RULE_NEVER,                // never while the Detail editor is current (holds with the tool)
    RULE_ALWAYS,               // always (holds with the tool)
    RULE_UNDO,                 // no pending mode and an undo copy
    RULE_OBJECT_MODES,         // Groups or Object
    RULE_OBJECT_PICKED,        // object modes, a picked object
    RULE_OBJECT_TWO_PICKED,    // object modes, two or more picked objects
    RULE_OBJECTS_LISTED,       // object modes, the object list is not empty
    RULE_DELETE,               // picked items of the mode
    RULE_TRANSFORMATION,       // picked objects, points (Points) or knots (Edit Path)
    RULE_JOIN,                 // two picked objects, or two picked points
    RULE_MERGE,                // a picked object, or two picked points
    RULE_SLICE,                // picked plain objects without knots (Groups: the trees)
    RULE_FRACTURE,             // objects with points, picked edges, points or knots
    RULE_SPLIT,                // picked points in Points, Edges or Faces
    RULE_MESH_BLOBS,           // Groups, every picked tree holds a sphere
    RULE_MAKE_PATH,            // two or more picked bare axes
    RULE_PICK_MODE,            // the Mode menu (the mode is the command's)
    RULE_MAGNETISM_SETUP,      // mode Drag Points (holds with the tool)
    RULE_APPLY_ATTRIBUTES,     // two picked objects, or a picked group
    RULE_FIRST_SPHERE,         // object modes, the first picked is a sphere
    RULE_FIRST_PLAIN,          // object modes, the first picked is a plain object
    RULE_PICKED_FACES,         // Faces, picked faces, no bone wait
    RULE_RANDOMIZE_COLORS,     // picked plain objects with faces, or picked faces
    RULE_PICKED_EDGES_ANYTIME, // Edges, picked edges (holds with the tool)
    RULE_MAKE_SUBGROUP,        // no pending mode, Faces, picked faces, no bone wait
    RULE_UNMAKE_SUBGROUP,      // not Edit Path, the object concerned has subgroups
    RULE_BONE_SUBGROUP,        // Faces, picked faces, the current object has children
    RULE_EXTRUDE,              // a first picked plain object, picked edges or faces
    RULE_DEFORM,               // a first picked plain object, or picked points
    RULE_LATTICIZE,            // a first picked plain object with faces, or picked faces
    RULE_SMOOTHING_TOOL,       // plain objects with points, or picked elements
    RULE_SNAP_TO_GRID,         // Points or Drag Points with picked points
    RULE_TAUT,                 // Points, three or more picked points
    RULE_EDGES_MODE,           // mode Edges
    RULE_EDGES_MODE_ANYTIME,   // mode Edges (holds with the tool)
    RULE_FILL_TO_EDGE_LINE,    // Edges, picked edges, an edge line (holds with the tool)
    RULE_THREE_EDGES_ANYTIME,  // Edges, three or more picked edges (holds with the tool)
    RULE_PICK_ALL,             // items of the mode to pick
    RULE_PICK_SUBGROUP,        // Faces to Hide Points, the current object has subgroups
    RULE_UNPICK_SUBGROUP,      // Faces to Drag Points, subgroups and picked items
    RULE_PICK_RANGE,           // elements of the mode in the current object
    RULE_UNPICK_RANGE,         // no pending mode, picked elements of the mode
    RULE_PICK_MORE,            // picked points in Faces, Edges or Points
    RULE_HIDE_UNPICKED,        // Faces, Edges or Points
    RULE_UNHIDE_ALL,           // Faces, or Edges to Hide Points (holds with the tool)
    RULE_STATES_OF_FIRST,      // object modes, a picked object whose first has states
    RULE_STATE_IMPORT,         // object modes, a picked object, two objects in the editor
    RULE_STATE_ANIMATE,        // as RULE_STATES_OF_FIRST, in the four-pane layout
    RULE_HOOK,                 // Groups, two or more picked objects
    RULE_BONE_AXIS,            // object modes, the first picked is a bone axis of a skin
    RULE_BONES_UPDATE,         // object modes, the first picked is a skin with a valid bone
    RULE_COUNT
};

// Check marks.
enum DetailCheck : int {
    CHECK_NONE,      // no check mark
    CHECK_PICK_MODE, // the command's mode is the current one
    CHECK_MAGNETISM, // magnetism is on
    CHECK_CONSTRAIN, // constrained motion is on
};

// Whether the rule holds (the transform tool included).
bool detail_rule_enabled(DetailRule rule, const DetailRuleState& s, int mode = 0);
// Whether the rule holds while the transform tool runs.
bool detail_rule_ignores_tool(DetailRule rule);
// The check mark (0 or 1).
int detail_check(DetailCheck check, const DetailRuleState& s, int mode = 0);

// The Mode menu's rule for pick mode 0-11.
bool pick_mode_enabled(int mode, const DetailRuleState& s);

// --- Object tests the rules share -------------------------------------------

// Type 2 without the path bit.
bool is_plain_object(const Object* object);
// The first object of the pick list, or null.
Object* first_picked(const DetailRuleState& s);
// A plain object without faces whose first ancestor that is not a plain
// object without faces is a plain object with faces: an axis of a skin's
// bones.
bool is_bone_axis(const Object* object);

// The Interactive toolbar (32824-32841) while the transform tool is not
// running: its nine operations by the pick state, the switches never.
bool interactive_enabled(unsigned id, const DetailRuleState& s);
