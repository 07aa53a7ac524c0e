// When the view, layout, pick-method, highlight and QuickRender commands are
// enabled and checked, and the pick-mode indicator's text.
#include "editors/common/view_command_rules.h"
#include "editors/common/view_command_table.h"

#include "core/model/pick_modes.h"
#include "editors/common/editor_ids.h"
#include "platform/ui/command_ids.h"

#include <gtest/gtest.h>
#include <set>

namespace {

// A state changed by one field from the quiet editor: quad layout, Edit
// mode, object pick mode, nothing picked, nothing pending.
template <typename F> ViewCommandState with(F change)
{
    // Starts from a default state with only the pick mode set to objects; the caller's lambda then
    // changes the fields that one case tests.
    ViewCommandState s;
    s.pickMode = PICK_OBJECT;
    change(s);
    return s;
}

TEST(ViewCommandRules, EnableTable)
{
    // Each named state below differs from quiet only in the fields its lambda sets, so each case
    // isolates a single condition.
    const ViewCommandState quiet = with([](ViewCommandState&) {});
    const auto tool = with([](ViewCommandState& s) { s.toolRunning = 1; });
    const auto pending = with([](ViewCommandState& s) { s.pendingMode = 1; });
    const auto camera = with([](ViewCommandState& s) { s.cameraView = 1; });
    const auto cameraAlone = with([](ViewCommandState& s) {
        s.cameraView = 1;
        s.layout = 0;
    });
    const auto frontAlone = with([](ViewCommandState& s) {
        s.layout = 1;
        s.perspVisible = 0;
    });
    const auto zone = with([](ViewCommandState& s) { s.zonePresent = 1; });
    const auto picture = with([](ViewCommandState& s) { s.backdrop = 1; });
    const auto avi = with([](ViewCommandState& s) { s.backdrop = 2; });
    const auto picked = with([](ViewCommandState& s) { s.pickedObjects = 2; });
    const auto points = with([](ViewCommandState& s) {
        s.pickMode = PICK_POINTS;
        s.pickedObjects = 2;
    });
    const auto items = with([](ViewCommandState& s) { s.hasItems = 1; });
    const auto highlight = with([](ViewCommandState& s) { s.hasHighlight = 1; });
    const auto listed = with([](ViewCommandState& s) { s.pickListCount = 1; });
    // An item in the pick list with a tool running: Unpick Last refuses it while Pick Sort allows
    // it.
    const auto listedTool = with([](ViewCommandState& s) {
        s.pickListCount = 1;
        s.toolRunning = 1;
    });
    const auto shift = with([](ViewCommandState& s) { s.shiftDown = 1; });

    struct Case {
        unsigned id;
        ViewCommandState s;
        bool enabled;
    };
    // Each row is one command, the state it is asked about, and whether it must come out enabled.
    const Case cases[] = {
        // Backdrops: Load always, Frame for an AVI frame, Clear for any.
        {ID_BACKDROP_LOAD, tool, true},
        {ID_BACKDROP_FRAME, picture, false},
        {ID_BACKDROP_FRAME, avi, true},
        {ID_BACKDROP_CLEAR, quiet, false},
        {ID_BACKDROP_CLEAR, picture, true},
        {ID_GRID_SIZE, tool, true},
        {ID_VIEW_RECENTER, quiet, true},
        {ID_VIEW_RECENTER, pending, false},
        {ID_VIEW_RESET, cameraAlone, true},
        {ID_VIEW_REDRAW, pending, true},
        // Zoom: not in the camera view alone in the perspective pane.
        {ID_VIEW_ZOOM_IN, camera, true},
        {ID_VIEW_ZOOM_IN, cameraAlone, false},
        {ID_VIEW_ZOOM_OUT, cameraAlone, false},
        {ID_VIEW_SET_ZOOM, cameraAlone, false},
        // Zone: needs the perspective pane, no tool and nothing pending.
        {ID_ZONE_SET, quiet, true},
        {ID_ZONE_SET, pending, false},
        {ID_ZONE_SET, tool, false},
        {ID_ZONE_SET, frontAlone, false},
        {ID_ZONE_CLEAR, quiet, false},
        {ID_ZONE_CLEAR, zone, true},
        // Layouts: every one but the current.
        {ID_VIEW_QUAD, quiet, false},
        {ID_VIEW_PERSP, quiet, true},
        {ID_VIEW_QUAD, frontAlone, true},
        {ID_VIEW_FRONT, frontAlone, false},
        {ID_VIEW_RIGHT, frontAlone, true},
        {ID_VIEW_TOP, frontAlone, true},
        {ID_VIEW_PERSP, cameraAlone, false},
        // The perspective camera's values are the camera's own in its view.
        {ID_PERSP_RESET, camera, false},
        {ID_PERSP_VIEW_DISTANCE, camera, false},
        {ID_PERSP_ZOOM_RATIO, camera, false},
        {ID_PERSP_ZOOM_RATIO, quiet, true},
        {ID_PERSP_BLOB_DENSITY, tool, false},
        {ID_PERSP_BLOB_DENSITY, quiet, true},
        {ID_PERSP_SOLID, tool, true},
        // Quickdraw: whole objects, no tool; Toggle needs a pick.
        {ID_QUICKDRAW_ALL, quiet, true},
        {ID_QUICKDRAW_NONE, tool, false},
        {ID_QUICKDRAW_ALL, points, false},
        {ID_QUICKDRAW_TOGGLE, quiet, false},
        {ID_QUICKDRAW_TOGGLE, picked, true},
        // The Pick menu's highlight commands.
        {ID_HIGHLIGHT_FIRST, quiet, false},
        {ID_HIGHLIGHT_NEXT, items, true},
        {ID_HIGHLIGHT_PREV, items, true},
        {ID_PICK_HIGHLIGHTED, items, false},
        {ID_PICK_HIGHLIGHTED, highlight, true},
        {ID_UNPICK_HIGHLIGHTED, highlight, true},
        {ID_UNPICK_LAST, listed, true},
        {ID_UNPICK_LAST, listedTool, false},
        {ID_PICK_SORT, quiet, false},
        {ID_PICK_SORT, listedTool, true},
        // QuickRender needs the perspective pane and no tool.
        {ID_QUICK_RENDER, quiet, true},
        {ID_QUICK_RENDER, tool, false},
        {ID_QUICK_RENDER, frontAlone, false},
        {ID_PLAY_AVI, tool, true},
        {ID_PREFERENCES, tool, true},
        // The MULTI indicator shows while Shift is held.
        {ID_INDICATOR_MULTI, quiet, false},
        {ID_INDICATOR_MULTI, shift, true},
        {ID_INDICATOR_PICK, tool, true},
    };
    // view_command_ui must claim every listed command by returning true before its enabled flag is
    // compared.
    for (const Case& k : cases) {
        CommandUiState ui;
        ASSERT_TRUE(view_command_ui(k.id, k.s, &ui)) << k.id;
        EXPECT_EQ(ui.enabled, k.enabled) << k.id;
    }
}

TEST(ViewCommandRules, CheckTable)
{
    struct Case {
        unsigned id;
        // The lambdas capture nothing, so a plain function pointer can hold each one.
        void (*set)(ViewCommandState&);
        // 1 means checked, 0 unchecked, and -1 that the rule leaves the mark alone.
        int check;
    };
    const Case cases[] = {
        {ID_GRID_ON_OFF, [](ViewCommandState& s) { s.gridOn = 1; }, 1},
        {ID_GRID_ON_OFF, [](ViewCommandState&) {}, 0},
        {ID_GRID_SNAP, [](ViewCommandState& s) { s.gridSnap = 1; }, 1},
        {ID_VIEW_COORDINATES, [](ViewCommandState& s) { s.coordinatesOn = 1; }, 1},
        {ID_ZONE_SET, [](ViewCommandState& s) { s.zonePresent = 1; }, 1},
        {ID_ZONE_SET, [](ViewCommandState&) {}, 0},
        {ID_PERSP_EDIT_MODE, [](ViewCommandState&) {}, 1},
        {ID_PERSP_SHADED, [](ViewCommandState& s) { s.perspMode = 3; }, 1},
        {ID_PERSP_SOLID, [](ViewCommandState& s) { s.perspMode = 3; }, 0},
        {ID_PERSP_COLOR, [](ViewCommandState& s) { s.perspMode = 4; }, 1},
        {ID_PERSP_WIREFRAME, [](ViewCommandState& s) { s.perspMode = 1; }, 1},
        {ID_PERSP_SHOW_LINES, [](ViewCommandState& s) { s.showLines = 1; }, 1},
        {ID_PERSP_SHOW_BLOBS, [](ViewCommandState&) {}, 0},
        // Angle is checked for both of its drag states.
        {ID_PERSP_ANGLE, [](ViewCommandState& s) { s.perspAdjustMode = 1; }, 1},
        {ID_PERSP_ANGLE, [](ViewCommandState& s) { s.perspAdjustMode = 2; }, 1},
        {ID_PERSP_ANGLE, [](ViewCommandState& s) { s.perspAdjustMode = 3; }, 0},
        {ID_PERSP_ZOOM, [](ViewCommandState& s) { s.perspAdjustMode = 3; }, 1},
        {ID_PERSP_PERSP, [](ViewCommandState& s) { s.perspAdjustMode = 4; }, 1},
        {ID_PERSP_PERSP, [](ViewCommandState& s) { s.perspAdjustMode = 1; }, 0},
        {ID_PICK_CLICK, [](ViewCommandState&) {}, 1},
        {ID_PICK_CLICK, [](ViewCommandState& s) { s.pickByBox = 1; }, 0},
        {ID_PICK_DRAG_BOX, [](ViewCommandState& s) { s.pickByBox = 1; }, 1},
        {ID_PICK_LASSO, [](ViewCommandState& s) { s.pickByLasso = 1; }, 1},
        {ID_PICK_LASSO, [](ViewCommandState& s) { s.pickByBox = 1; }, 0},
        // Commands without a mark leave it alone.
        {ID_VIEW_ZOOM_IN, [](ViewCommandState&) {}, -1},
        {ID_BACKDROP_LOAD, [](ViewCommandState&) {}, -1},
    };
    for (const Case& k : cases) {
        // A default state is used here rather than with(), so only the lambda's field differs from
        // the defaults.
        ViewCommandState s;
        k.set(s);
        CommandUiState ui;
        ASSERT_TRUE(view_command_ui(k.id, s, &ui)) << k.id;
        EXPECT_EQ(ui.check, k.check) << k.id;
    }
}

TEST(ViewCommandRules, OtherCommandsAreNotRuledHere)
{
    CommandUiState ui;
    // Presetting false means the test would catch an unclaimed command that still turned itself
    // on.
    ui.enabled = false;
    EXPECT_FALSE(view_command_ui(ID_EDIT_CUT, ViewCommandState{}, &ui));
    EXPECT_FALSE(view_command_ui(ID_VIEW_TOOLBAR, ViewCommandState{}, &ui));
    EXPECT_FALSE(ui.enabled);
}

TEST(ViewCommandRules, TableShape)
{
    std::set<unsigned> ids;
    std::set<int> rules, checks;
    // Each row's id may appear once, and find_view_command must return that very row, not a copy
    // or a later duplicate.
    for (const ViewCommand& row : view_command_table()) {
        EXPECT_TRUE(ids.insert(row.id).second) << "twice: " << row.id;
        EXPECT_EQ(find_view_command(row.id), &row);
        // Every row in the table must be marked as built.
        EXPECT_EQ(row.built, int(BUILT)) << row.id;
        rules.insert(row.rule);
        checks.insert(row.check);
    }
    // Every rule and mark is some command's.
    EXPECT_EQ(rules.size(), size_t(VIEW_RULE_COUNT));
    EXPECT_EQ(checks.size(), size_t(VIEW_CHECK_COUNT));
    // What the application runs or the status bar draws has no handler here.
    const std::set<unsigned> ruledOnly = {ID_QUICK_RENDER, ID_PLAY_AVI, ID_PREFERENCES,
                                          ID_INDICATOR_MULTI, ID_INDICATOR_PICK};
    // A row has no handler exactly when its id is one of these five; every other row must have
    // one.
    for (const ViewCommand& row : view_command_table())
        EXPECT_EQ(row.handler == nullptr, ruledOnly.count(row.id) == 1) << row.id;
}

// Pick modes add " : " and the count. The add modes ignore the count and, once a point is placed,
// show how many are still to place: Add Face shows 2 after one and 1 after two, and Add Edge shows
// 1 after one. Edit Path reads Pick Knot in the spline editor.
TEST(PickIndicator, TextOfEachMode)
{
    struct Case {
        int mode, kind, count, placed;
        const char* text;
    };
    const Case cases[] = {
        {PICK_GROUPS, EDITOR_DETAIL, 3, 0, "Pick Group : 3"},
        {PICK_OBJECT, EDITOR_STAGE, 0, 0, "Pick Object : 0"},
        {PICK_FACES, EDITOR_DETAIL, 12, 0, "Pick Face : 12"},
        {PICK_EDGES, EDITOR_DETAIL, 1, 0, "Pick Edge : 1"},
        {PICK_POINTS, EDITOR_DETAIL, 7, 0, "Pick Point : 7"},
        {PICK_DRAG_POINTS, EDITOR_FORMS, 2, 0, "Drag Point : 2"},
        // The points still to place, once one is placed.
        {PICK_ADD_FACES, EDITOR_DETAIL, 0, 0, "Add Face"},
        {PICK_ADD_FACES, EDITOR_DETAIL, 0, 1, "Add Face : 2"},
        {PICK_ADD_FACES, EDITOR_DETAIL, 0, 2, "Add Face : 1"},
        {PICK_ADD_EDGES, EDITOR_DETAIL, 0, 0, "Add Edge"},
        {PICK_ADD_EDGES, EDITOR_DETAIL, 0, 1, "Add Edge : 1"},
        {PICK_ADD_POINTS, EDITOR_DETAIL, 5, 0, "Add Point"},
        {PICK_ADD_LINES, EDITOR_DETAIL, 5, 0, "Add Line"},
        {PICK_HIDE_POINTS, EDITOR_DETAIL, 5, 0, "Hide Point"},
        {PICK_EDIT_PATH, EDITOR_SPLINE, 4, 0, "Pick Knot : 4"},
        {PICK_EDIT_PATH, EDITOR_DETAIL, 4, 0, "Edit Path : 4"},
        {PICK_ADD_KNOT, EDITOR_SPLINE, 4, 0, "Add Knot"},
        {PICK_KNOT_CONTROL, EDITOR_SPLINE, 4, 0, "Knot Control"},
    };
    // The arguments are the mode, the editor kind, the pick count and the points placed so far.
    for (const Case& k : cases)
        EXPECT_EQ(pick_indicator_text(k.mode, k.kind, k.count, k.placed), k.text) << k.mode;
}

} // namespace
