// The transform tool's rules: modes and their axes, commands with their
// editor-kind exceptions, the offered commands, keys, status texts and the
// working transform of a drag.
#include "editors/common/transform_tool_rules.h"
#include "platform/ui/command_ids.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// The editor kind is set before the mode because transform_tool_set_mode picks the axes and the
// local flag by kind: with kind 2, Move gets XZ and local, where kind 1 gets XYZ and world.
TransformToolState state_in(int editorKind, int mode)
{
    TransformToolState s;
    s.editorKind = editorKind;
    transform_tool_set_mode(&s, mode);
    return s;
}

// Renders the three axis flags as letters in X, Y, Z order, giving an empty string when none is
// set, so that a case can compare its axes as one string.
std::string axes(const TransformToolState& s)
{
    return std::string(s.axis[0] ? "X" : "") + (s.axis[1] ? "Y" : "") + (s.axis[2] ? "Z" : "");
}

TEST(TransformToolRules, SetModeAxesAndFlags)
{
    struct Case {
        int editorKind, mode;
        const char* axes;
        int local, uses3D, deformation;
    };
    // Each row gives the editor kind, the mode, the axes it should leave, and the expected local,
    // uses3DPoint and deformation flags. For example, kind 2 in Rotate keeps Y alone and is local,
    // and it uses no 3D point.
    const Case cases[] = {
        {1, TT_MOVE, "XYZ", 0, 1, 0}, {2, TT_MOVE, "XZ", 1, 1, 0},   {1, TT_ROTATE, "Z", 0, 0, 0},
        {2, TT_ROTATE, "Y", 1, 0, 0}, {1, TT_SCALE, "XYZ", 0, 0, 0}, {1, TT_TWIST, "XYZ", 0, 0, 1},
        {1, TT_BEND, "XYZ", 0, 1, 1}, {1, TT_SHEAR, "XYZ", 0, 1, 1},
    };
    for (const Case& c : cases) {
        TransformToolState s = state_in(c.editorKind, c.mode);
        EXPECT_EQ(axes(s), c.axes) << c.editorKind << "/" << c.mode;
        EXPECT_EQ(s.local, c.local) << c.editorKind << "/" << c.mode;
        EXPECT_EQ(s.uses3DPoint, c.uses3D);
        EXPECT_EQ(s.deformation, c.deformation);
    }
    // Two flags are checked outside the table. The state is reset in between so that axesOnly from
    // the first check cannot carry over into the groupMode check.
    TransformToolState s;
    s.axesOnly = 1;
    transform_tool_set_mode(&s, TT_SCALE);
    EXPECT_EQ(s.local, 1);
    s = TransformToolState{};
    s.groupMode = 1;
    transform_tool_set_mode(&s, TT_ROTATE);
    EXPECT_EQ(s.groupRotate, 1);
}

TEST(TransformToolRules, AxisCommands)
{
    struct Case {
        int editorKind, mode, shift;
        unsigned command;
        const char* before;
        const char* after;
    };
    const Case cases[] = {
        {1, TT_MOVE, 0, ID_INTERACTIVE_X, "XYZ", "YZ"}, // toggles
        {1, TT_MOVE, 0, ID_INTERACTIVE_X, "YZ", "XYZ"},
        {1, TT_MOVE, 1, ID_INTERACTIVE_Y, "XYZ", "Y"},  // Shift: the only one
        {1, TT_ROTATE, 0, ID_INTERACTIVE_X, "Z", "X"},  // rotate: always one axis
        {1, TT_TWIST, 0, ID_INTERACTIVE_Y, "XYZ", "Y"}, // deformation: one axis
        {2, TT_MOVE, 0, ID_INTERACTIVE_Y, "XZ", "XZ"},  // Spline ignores Y in move
        {2, TT_ROTATE, 0, ID_INTERACTIVE_X, "Y", "Y"},  // and X, Z in rotate
        {2, TT_ROTATE, 0, ID_INTERACTIVE_Z, "Y", "Y"},
    };
    for (const Case& c : cases) {
        TransformToolState s = state_in(c.editorKind, c.mode);
        // The axes are seeded from the row's before string, overriding what set_mode chose. For
        // example, "YZ" clears axis 0 before the command runs.
        for (int k = 0; k < 3; ++k)
            s.axis[k] = std::string(c.before).find(char('X' + k)) != std::string::npos;
        // A nonzero amount shows that each axis command resets it to zero. This includes the
        // commands the Spline editor otherwise ignores, whose rows leave the axes unchanged.
        s.amount = 50;
        transform_tool_command(&s, c.command, c.shift);
        EXPECT_EQ(axes(s), c.after) << c.editorKind << "/" << c.mode << " " << c.command;
        EXPECT_EQ(s.amount, 0.0); // axis commands clear the amounts
    }
}

TEST(TransformToolRules, ModeCommands)
{
    TransformToolState s = state_in(1, TT_MOVE);
    // Y is cleared first so the switch to Rotate is seen to replace the Move axes rather than keep
    // them. Rotate still ends with Z alone, and the switch to Scale brings back all three axes.
    s.axis[1] = 0;
    transform_tool_command(&s, ID_INTERACTIVE_ROTATE, 0);
    EXPECT_EQ(s.mode, TT_ROTATE);
    EXPECT_EQ(axes(s), "Z");
    transform_tool_command(&s, ID_INTERACTIVE_SCALE, 0);
    EXPECT_EQ(axes(s), "XYZ");
    EXPECT_EQ(s.local, 0);

    // With the Stage editor kind, a switch to Scale makes the state local, where kind 1 left it at
    // world.
    s = state_in(TT_EDITOR_STAGE, TT_MOVE);
    transform_tool_command(&s, ID_INTERACTIVE_SCALE, 0);
    EXPECT_EQ(s.local, 1); // Stage, pick mode 0-1: scale is local

    s = state_in(1, TT_MOVE);
    // In group mode the mode commands swap the group flags. Rotate sets groupRotate, and the later
    // Move sets groupMove and clears groupRotate, so at most one of the two is seen set here.
    s.groupMode = 1;
    transform_tool_command(&s, ID_INTERACTIVE_ROTATE, 0);
    EXPECT_EQ(s.groupRotate, 1);
    transform_tool_command(&s, ID_INTERACTIVE_MOVE, 0);
    EXPECT_EQ(s.groupMove, 1);
    EXPECT_EQ(s.groupRotate, 0);

    s = state_in(2, TT_MOVE);
    // World is ignored for a Spline editor in Move, so local stays at the 1 that set_mode gave it.
    transform_tool_command(&s, ID_INTERACTIVE_WORLD, 0);
    EXPECT_EQ(s.local, 1); // Spline move keeps local coordinates
}

TEST(TransformToolRules, AfterADeformationChangedSomethingOnlyTheEndIsLeft)
{
    TransformToolState s = state_in(1, TT_TWIST);
    // Once changed is set in a deformation mode, every mode command is ignored and reported
    // disabled. Only Finish and Cancel stay enabled, and the Finish command returns
    // TT_ACTION_FINISH for the caller to act on.
    s.changed = 1;
    for (unsigned id : {ID_INTERACTIVE_MOVE, ID_INTERACTIVE_ROTATE, ID_INTERACTIVE_SCALE,
                        ID_INTERACTIVE_TAPER, ID_INTERACTIVE_BEND}) {
        transform_tool_command(&s, id, 0);
        EXPECT_EQ(s.mode, TT_TWIST) << id;
        EXPECT_EQ(transform_tool_update(s, id).enabled, 0) << id;
    }
    EXPECT_EQ(transform_tool_update(s, ID_INTERACTIVE_FINISH).enabled, 1);
    EXPECT_EQ(transform_tool_update(s, ID_INTERACTIVE_CANCEL).enabled, 1);
    EXPECT_EQ(transform_tool_command(&s, ID_INTERACTIVE_FINISH, 0), TT_ACTION_FINISH);
}

TEST(TransformToolRules, OfferedCommands)
{
    struct Case {
        int editorKind, mode, changed, groupMode, noDeformations, tracking;
        unsigned id;
        int enabled, check;
    };
    // Axes Only is offered only to kind 1 in a plain mode before anything changed. Twist is
    // checked in Twist mode and disabled by groupMode or noDeformations. Move stays enabled and
    // checked after a change. A Spline in Move shows Local checked but disabled, while in Scale it
    // is enabled and unchecked.
    const Case cases[] = {
        {1, TT_MOVE, 0, 0, 0, 0, ID_INTERACTIVE_AXES_ONLY, 1, 0},
        {4, TT_MOVE, 0, 0, 0, 0, ID_INTERACTIVE_AXES_ONLY, 0, 0},
        {1, TT_MOVE, 1, 0, 0, 0, ID_INTERACTIVE_AXES_ONLY, 0, 0},
        {1, TT_TWIST, 0, 0, 0, 0, ID_INTERACTIVE_AXES_ONLY, 0, 0},
        {1, TT_MOVE, 0, 0, 0, 0, ID_INTERACTIVE_TWIST, 1, 0},
        {1, TT_TWIST, 0, 0, 0, 0, ID_INTERACTIVE_TWIST, 1, 1},
        {1, TT_MOVE, 0, 1, 0, 0, ID_INTERACTIVE_TWIST, 0, 0},
        {1, TT_MOVE, 0, 0, 1, 0, ID_INTERACTIVE_TWIST, 0, 0},
        {1, TT_MOVE, 1, 0, 0, 0, ID_INTERACTIVE_MOVE, 1, 1},
        {2, TT_MOVE, 0, 0, 0, 0, ID_INTERACTIVE_LOCAL, 0, 1},
        {2, TT_SCALE, 0, 0, 0, 0, ID_INTERACTIVE_LOCAL, 1, 0},
        {1, TT_MOVE, 0, 0, 0, 1, ID_INTERACTIVE_FINISH, 0, 0}, // nothing while tracking
    };
    for (const Case& c : cases) {
        TransformToolState s = state_in(c.editorKind, c.mode);
        s.changed = c.changed;
        s.groupMode = c.groupMode;
        s.noDeformations = c.noDeformations;
        s.tracking = c.tracking;
        TransformToolUpdate u = transform_tool_update(s, c.id);
        EXPECT_EQ(u.enabled, c.enabled) << c.id << " row editor " << c.editorKind;
        EXPECT_EQ(u.check, c.check) << c.id;
    }
}

TEST(TransformToolRules, Keys)
{
    // Codes 13, 32 and 27 are the ASCII Enter, Space and Escape. A result of 0 means the key maps
    // to no command. Only the uppercase letters map, so lowercase 'm' yields 0 just as 'T' and 'B'
    // do.
    const std::pair<int, unsigned> cases[] = {
        {13, ID_INTERACTIVE_FINISH},
        {32, ID_INTERACTIVE_FINISH},
        {27, ID_INTERACTIVE_CANCEL},
        {'M', ID_INTERACTIVE_MOVE},
        {'R', ID_INTERACTIVE_ROTATE},
        {'S', ID_INTERACTIVE_SCALE},
        {'L', ID_INTERACTIVE_LOCAL},
        {'W', ID_INTERACTIVE_WORLD},
        {'O', ID_INTERACTIVE_SMOOTH},
        {'X', ID_INTERACTIVE_X},
        {'Y', ID_INTERACTIVE_Y},
        {'Z', ID_INTERACTIVE_Z},
        {'T', 0u},
        {'B', 0u},
        {'m', 0u}, // deformations only start
    };
    for (auto [key, id] : cases)
        EXPECT_EQ(transform_tool_key_command(key), id) << key;
}

TEST(TransformToolRules, StatusTexts)
{
    struct Case {
        int mode;
        double amount;
        int drag, tracking;
        const char* text;
    };
    // Scale shows e raised to the pixels over 160, so 160 gives 2.72 and 0 gives 1.00. Angles run
    // 150 pixels to 90 degrees. While tracking, amount and drag are summed: 100 plus 50 gives 150,
    // which is 90 degrees. When not tracking, only the amount counts, so 100 gives 60 degrees and
    // the drag is ignored. Move shows no text.
    const Case cases[] = {
        {TT_SCALE, 0, 160, 1, "Scale = 2.72"},    {TT_SCALE, 160, 0, 0, "Scale = 2.72"},
        {TT_ROTATE, 0, 150, 1, "Angle = 90.00"},  {TT_ROTATE, 100, 50, 1, "Angle = 90.00"},
        {TT_ROTATE, 100, 50, 0, "Angle = 60.00"}, {TT_TWIST, 0, -150, 1, "Angle = -90.00"},
        {TT_TAPER, 0, 0, 1, "Scale = 1.00"},      {TT_MOVE, 10, 10, 1, ""},
    };
    for (const Case& c : cases) {
        TransformToolState s = state_in(1, c.mode);
        s.amount = c.amount;
        s.drag = c.drag;
        s.tracking = c.tracking;
        EXPECT_EQ(transform_tool_status_text(s), c.text);
    }
}

TEST(TransformToolCompute, ScaleAndRotateByPixels)
{
    // The reference frame sits at (10, 0, 0) with unit size, so the results below show that
    // scaling and rotation happen about that origin, not about the world origin.
    TransformDragInput in;
    in.reference = FrameSize{identity_frame(), {1, 1, 1}};
    in.reference.frame.origin = {10, 0, 0};
    Transform committed, working;

    TransformToolState s = state_in(1, TT_SCALE);
    s.drag = 160;
    transform_tool_compute(s, in, &committed, &working);
    // A point one unit out along X from the reference origin lands e units out after a 160-pixel
    // scale, so its x is 10 + e. The test checks the product of scale[0] and scale[3] rather than
    // either value alone.
    Vector p{11, 0, 0};
    transform_point(&working, &p, &p);
    EXPECT_NEAR(p.x, 10 + std::exp(1.0), 1e-4); // about the reference origin
    EXPECT_NEAR(working.scale[0] * working.scale[3], std::exp(1.0), 1e-9);

    // 150 pixels is 90 degrees about Z, turning the offset (1, 0, 0) from the reference origin
    // into (0, 1, 0). The point (11, 0, 0) therefore ends at (10, 1, 0).
    s = state_in(1, TT_ROTATE); // about Z
    s.drag = 150;
    transform_tool_compute(s, in, &committed, &working);
    p = {11, 0, 0};
    transform_point(&working, &p, &p);
    EXPECT_NEAR(p.x, 10, 1e-4);
    EXPECT_NEAR(p.y, 1, 1e-4);

    // The committed transform comes first.
    Vector shift{0, 0, 5};
    // The committed transform shifts by (0, 0, 5), and a drag of 0 scales by e to the 0, which is
    // 1. The working transform then reduces to that shift, so the world origin lands at z = 5.
    AxisFrame from = identity_frame(), to = identity_frame();
    to.origin = shift;
    transform_from_frames(&committed, &from, &to);
    s = state_in(1, TT_SCALE);
    s.drag = 0;
    transform_tool_compute(s, in, &committed, &working);
    p = {0, 0, 0};
    transform_point(&working, &p, &p);
    EXPECT_NEAR(p.z, 5, 1e-6);
}

TEST(TransformToolCompute, ConstrainedMove)
{
    struct Case {
        int local, pane;
        const char* axes;
        Vector delta;
        Vector expected;
    };
    // The reference is turned 90 degrees about Z: local X is world Y.
    const Case cases[] = {
        {0, 1, "XYZ", {3, 4, 5}, {3, 4, 5}}, {0, 1, "X", {3, 4, 5}, {3, 0, 0}},
        {1, 3, "X", {3, 4, 0}, {0, 4, 0}},  // top pane: along local X only
        {1, 3, "XY", {3, 4, 0}, {3, 4, 0}}, // two axes solve the whole delta
        {1, 1, "X", {3, 4, 5}, {0, 0, 0}},  // local X is edge-on in the front pane
        {1, 1, "XZ", {3, 0, 5}, {0, 0, 5}}, // ... so only Z is followed
    };
    for (const Case& c : cases) {
        TransformToolState s = state_in(1, TT_MOVE);
        s.local = c.local;
        for (int k = 0; k < 3; ++k)
            s.axis[k] = std::string(c.axes).find(char('X' + k)) != std::string::npos;
        TransformDragInput in;
        in.reference = FrameSize{identity_frame(), {1, 1, 1}};
        // Local Y is world minus X, which completes the 90-degree turn. Local Z stays world Z,
        // which is why it is the axis followed in the front pane's XZ row.
        vset(&in.reference.frame.axes.X, 0, 1, 0);
        vset(&in.reference.frame.axes.Y, -1, 0, 0);
        in.pane = c.pane;
        in.delta = c.delta;
        Vector move;
        transform_tool_constrained_move(s, in, &move);
        EXPECT_NEAR(move.x, c.expected.x, 1e-5) << c.axes << " pane " << c.pane;
        EXPECT_NEAR(move.y, c.expected.y, 1e-5) << c.axes << " pane " << c.pane;
        EXPECT_NEAR(move.z, c.expected.z, 1e-5) << c.axes << " pane " << c.pane;
    }
}

} // namespace
