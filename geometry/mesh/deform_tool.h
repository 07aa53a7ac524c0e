// The deform tool: a lattice object named "DTOOL_nx_ny_nz" whose points the
// user has moved reshapes other objects through the Bezier volume its
// points span (a free-form deformation). Points inside the tool's box
// ([0, size] on each of its own axes) are replaced by the volume's value at
// their normalised position; points outside stay.
#pragma once

#include "core/kernel/vector.h"

#include <string>
#include <vector>

struct List;
struct Object;
struct ObjectEditorHooks;

// The prefix that marks a deform tool's name.
constexpr const char* DEFORM_TOOL_PREFIX = "DTOOL_";

enum DeformToolCheck {
    DTOOL_OK = 0,
    DTOOL_NOT_A_TOOL = 1,   // the name lacks the prefix: "Not a Deformation Tool"
    DTOOL_BAD_COUNTS = 2,   // fewer than three counts, or one is 0: ignored quietly
    DTOOL_WRONG_POINTS = 3, // (nx + 1)(ny + 1)(nz + 1) is not the point count
};

// Reads the section counts from the tool's name ("DTOOL_%d_%d_%d") and
// checks them against its point count.
int check_deform_tool(const Object* tool, int counts[3]);

// What the user is told for a check result; empty when nothing is said.
std::string deform_tool_message(int check);

// The two scratch arrays of one vector per tool point: 1, or 0 after
// "Not enough memory" with nothing allocated.
int alloc_deform_tool_scratch(const Object* tool, Vector** a, Vector** b);
void free_deform_tool_scratch(const Object* tool, Vector* a, Vector* b);

// The trivariate Bezier volume of degrees counts at (u, v, w) over the
// control points (x fastest, then y, then z), by de Casteljau. The two
// scratch arrays hold one vector per control point each.
Vector bezier_volume_point(double u, double v, double w, const int counts[3], const Vector* control,
                           Vector* scratch_a, Vector* scratch_b);

// Moves the object's points (with picked_only only the picked ones) through
// the tool. The tool must have passed check_deform_tool.
void apply_deform_tool(Object* object, const int counts[3], const Object* tool, Vector* scratch_a,
                       Vector* scratch_b, int picked_only);

// The Deform Tool command on the picks once the tool has passed its check
// and the scratch arrays exist: every shaping target but the tool itself
// goes through it (in pick mode Points only picked points); display caches
// are updated. Returns the number of objects processed.
int deform_with_tool(const List* picked, int pick_mode, const Object* tool, const int counts[3],
                     Vector* scratch_a, Vector* scratch_b, const ObjectEditorHooks* hooks);
