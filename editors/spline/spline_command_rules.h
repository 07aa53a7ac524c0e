// When the Spline editor's commands are enabled and checked: the rules as
// plain functions of the editor's pick state, so that every rule is tested
// without a window. The command table (spline_command_table.h) names one
// rule and one check for each command.
#pragma once

#include "core/kernel/list.h"
#include "core/model/object.h"

// What the rules read of the editor.
struct SplineRuleState {
    int pickMode = 0;
    int toolRunning = 0;   // the interactive transform tool runs
    int undoAvailable = 0; // the base keeps an undo copy
    List* objects = nullptr;
    List* picked = nullptr; // picked objects, linked by their pick nodes
    int pickedCount = 0;
    Object* current = nullptr; // the object of the knot modes
    int pickedKnots = 0;
    int controlledKnot = 0; // Knot Control holds a knot
};

// The enabling rules. Unless a rule is marked as holding while the transform
// tool runs (spline_rule_ignores_tool), it also needs the tool stopped.
enum SplineRule : int {
    SPLINE_RULE_NEVER,         // never while the Spline editor is current
    SPLINE_RULE_ALWAYS,        // always
    SPLINE_RULE_UNDO,          // an undo copy
    SPLINE_RULE_OBJECT_MODES,  // Pick Group or Pick Object
    SPLINE_RULE_PICKED,        // object modes, a picked object
    SPLINE_RULE_TWO_PICKED,    // object modes, two or more picked objects
    SPLINE_RULE_DELETE,        // object modes with picks, or Pick Knots with picked knots
    SPLINE_RULE_ADD_POINTS,    // object modes, a picked object (Groups: or one below) has knots
    SPLINE_RULE_REMOVE_POINTS, // as Add Points, with knots and points
    SPLINE_RULE_SPLINE_PICKED, // the first picked object is a spline object
    SPLINE_RULE_ADD_KNOTS,     // the first picked is a spline object or an empty axis
    SPLINE_RULE_PICKED_KNOTS,  // Pick Knots with picked knots
    SPLINE_RULE_CONTINUITY,    // Knot Control with a knot (tool aside), or picked knots
    SPLINE_RULE_PICK_ALL,      // object modes with objects, Pick Knots with knots
    SPLINE_RULE_COUNT
};

enum SplineCheck : int {
    SPLINE_CHECK_NONE, // no check mark
    SPLINE_CHECK_MODE, // the command's pick mode is the current one
};

bool spline_rule_enabled(SplineRule rule, const SplineRuleState& s);
// The check mark (0 or 1); mode is the pick mode of a Mode command.
int spline_check(SplineCheck check, const SplineRuleState& s, int mode);

// --- Objects of the Spline editor ----------------------------------------------

// A spline object: the path bit, shape 2 (the closed bit aside), and knot 0 a
// spline knot.
bool is_spline_object(const Object* object);
// A plain axis: shape 2 without knots, points, edges or faces.
bool is_plain_axis(const Object* object);
// Whether the editor accepts the object from a file: a plain axis or a
// spline object, without key cells or Forms data.
bool is_spline_editor_object(const Object* object);
