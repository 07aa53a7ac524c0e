// The Detail editor in the real main window on the offscreen platform: a
// cube is loaded, picked by a click on its origin, a face of it picked by
// clicks on its corners after Mode/Pick/Faces from the menu, a point added
// in Add Points, and Undo from the menu takes the point away and a second
// Undo brings it back; Delete from its accelerator removes the cube.
#include "app/shell/main_frame.h"
#include "app/views/quad_view.h"
#include "core/files/object_file.h"
#include "editors/common/lasso_table.h"
#include "editors/common/pick_ops.h"
#include "editors/detail/detail_editor.h"
#include "platform/ui/command_center.h"
#include "platform/ui/command_ids.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/key_input.h"
#include "platform/ui/keys.h"
#include "platform/ui/resource_tables.h"
#include "tests/editors/common/drawing_test_support.h"
#include "tests/editors/detail/detail_window_fixture.h"
#include "tests/support/menu_item.h"
#include "tests/support/message_recorder.h"
#include "tests/support/program_app.h"
#include "tests/support/temp_dir.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>
#include <map>
#include <utility>

namespace {

class DetailWindow : public DetailWindowTest {
protected:
    void SetUp() override
    {
        Object* cube = make_test_cube(60);
        ASSERT_NE(cube, nullptr);
        ASSERT_EQ(save_object_file(objectPath.c_str(), cube, nullptr, 0), 1);
        free_object(cube, nullptr);
        DetailWindowTest::SetUp();
    }
    Object* Cube() const { return FirstObject(); }

    std::string objectPath = dir / "cube.qob";
};

TEST_F(DetailWindow, PickAFaceAddAPointUndoAndRedo)
{
    editor->fileDialog = [this](FileDialogRequest& request) {
        set_chosen_file(request, objectPath);
        return true;
    };
    Menu({"&Object"}, ID_OBJECT_LOAD);
    ASSERT_NE(Cube(), nullptr);
    QTest::qWait(50);

    // The cube by its origin; a second click keeps it picked.
    ClickAt(Vector{0, 0, 0});
    ASSERT_EQ(editor->picked_count, 1);
    ClickAt(Vector{0, 0, 0});
    ASSERT_EQ(editor->picked_count, 1);
    Menu({"&Mode", "&Pick"}, ID_PICK_FACES);
    ASSERT_EQ(editor->pick_mode, PICK_FACES);
    ASSERT_EQ(editor->current_object, Cube());
    // The corners of face 0: points 0, 4 and 6.
    Object* cube = Cube();
    const Vector corners[3] = {cube->points[0], cube->points[4], cube->points[6]};
    for (const Vector& p : corners)
        ClickAt(p);
    ASSERT_EQ(editor->picks.faces.count, 1);
    EXPECT_EQ(editor->picks.faces.items[0], 0);
    EXPECT_TRUE(cube->face_marks[0] & ELEMENT_PICKED);

    Menu({"&Mode", "&Add"}, ID_ADD_POINTS_MODE);
    ASSERT_EQ(editor->pick_mode, PICK_ADD_POINTS);
    ClickAt(Vector{100, 0, 100});
    ASSERT_EQ(Cube()->point_count, 9);
    EXPECT_NEAR(Cube()->points[8].x, 100, 2);
    EXPECT_EQ(Cube()->points[8].y, 0); // the front pane's depth: the origin's
    EXPECT_NEAR(Cube()->points[8].z, 100, 2);

    Menu({"&Editor"}, ID_EDIT_UNDO);
    ASSERT_NE(Cube(), nullptr);
    EXPECT_EQ(Cube()->point_count, 8);
    Menu({"&Editor"}, ID_EDIT_UNDO);
    ASSERT_NE(Cube(), nullptr);
    EXPECT_EQ(Cube()->point_count, 9);
    EXPECT_EQ(messages.count(), 0u);
}

// The menu bar's popups and items carry their own mnemonics: Functions by
// its F, the Add modes by letters of their own beside the Pick modes.
TEST_F(DetailWindow, MenuMnemonics)
{
    struct Row {
        std::initializer_list<const char*> path;
        unsigned id;
        const char* text;
    };
    const Row rows[] = {
        {{"&Functions"}, ID_ATTRIBUTES, "&Attributes"},
        {{"&Mode", "&Pick"}, ID_PICK_EDGES, "&Edges"},
        {{"&Mode", "&Pick"}, ID_PICK_POINTS, "&Points"},
        {{"&Mode", "&Add"}, ID_ADD_FACES, "F&aces"},
        {{"&Mode", "&Add"}, ID_ADD_EDGES, "E&dges"},
        {{"&Mode", "&Add"}, ID_ADD_POINTS_MODE, "Po&ints"},
        {{"&Mode", "&Add"}, ID_ADD_LINES, "&Lines"},
    };
    for (const Row& row : rows) {
        QAction* item = menu_item(frame, row.path, row.id);
        ASSERT_NE(item, nullptr) << row.text;
        // The menu text, without the accelerator shown after a tab.
        EXPECT_EQ(item->text().section('\t', 0, 0).toStdString(), row.text);
    }
    for (QAction* a : frame->menuBar()->actions())
        EXPECT_NE(a->text().toStdString(), "F&unctions");
}

// The Interactive toolbar's buttons tell in the status bar which of the
// tool's commands they are; the tool tips say the same.
TEST_F(DetailWindow, InteractiveToolbarStatusTexts)
{
    const std::pair<unsigned, const char*> rows[] = {
        {ID_INTERACTIVE_AXES_ONLY, "Interactive:Axes Only"},
        {ID_INTERACTIVE_BEND, "Interactive:Bend"},
        {ID_INTERACTIVE_CANCEL, "Interactive:Cancel"},
        {ID_INTERACTIVE_LOCAL, "Interactive:Local Coords"},
        {ID_INTERACTIVE_MOVE, "Interactive:Move"},
        {ID_INTERACTIVE_FINISH, "Interactive:Finish"},
        {ID_INTERACTIVE_PINCH, "Interactive:Pinch"},
        {ID_INTERACTIVE_ROTATE, "Interactive:Rotate"},
        {ID_INTERACTIVE_SCALE, "Interactive:Scale"},
        {ID_INTERACTIVE_TAPER, "Interactive:Taper"},
        {ID_INTERACTIVE_TWIST, "Interactive:Twist"},
        {ID_INTERACTIVE_SHEAR, "Interactive:Shear"},
        {ID_INTERACTIVE_SMOOTH, "Interactive:Smooth"},
        {ID_INTERACTIVE_STRETCH, "Interactive:Stretch"},
        {ID_INTERACTIVE_WORLD, "Interactive:World Coords"},
        {ID_INTERACTIVE_X, "Interactive:X Axis"},
        {ID_INTERACTIVE_Y, "Interactive:Y Axis"},
        {ID_INTERACTIVE_Z, "Interactive:Z Axis"},
    };
    // The toolbars' buttons by their command.
    std::map<unsigned, std::pair<QToolBar*, QAction*>> buttons;
    for (QToolBar* bar : frame->findChildren<QToolBar*>())
        for (QAction* a : bar->actions())
            if (a->data().isValid())
                buttons[a->data().toUInt()] = {bar, a};
    for (const auto& [id, text] : rows) {
        ASSERT_TRUE(buttons.count(id)) << text;
        QAction* action = buttons[id].second;
        EXPECT_EQ(action->statusTip().toStdString(), text) << id;
        EXPECT_EQ(action->toolTip().toStdString(), text) << id;
    }
    // Pointing at the Move button shows its text in the status bar.
    const auto [bar, move] = buttons[ID_INTERACTIVE_MOVE];
    QWidget* button = bar->widgetForAction(move);
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isVisible());
    QTest::mouseMove(button);
    EXPECT_EQ(frame->statusBar()->currentMessage().toStdString(), "Interactive:Move");
}

// States/UnHook on the middle of A > B > C: a new axis takes B's place
// under A, and B goes free at the top level keeping its child C.
TEST_F(DetailWindow, UnhookFreesTheObjectWithItsChildren)
{
    Object* objects[3] = {};
    const char* names[3] = {"A", "B", "C"};
    for (int i = 0; i < 3; ++i) {
        Object* o = new_named_object(names[i]);
        ASSERT_NE(o, nullptr);
        o->type = SHAPE_PLAIN;
        o->frame = identity_frame();
        o->frame.origin.x = float(20 * i);
        o->size = Vector{10, 10, 10};
        Object* parent = i ? objects[i - 1] : nullptr;
        o->parent = parent;
        list_add_tail(parent ? &parent->children : &editor->objectList, &o->node);
        editor->EnsureObjectCache(o);
        objects[i] = o;
    }
    Object *a = objects[0], *b = objects[1], *c = objects[2];
    editor->SetPickMode(PICK_OBJECT);
    ClearAllPicks(editor);
    PickObject(editor, b, true);
    Menu({"&States"}, ID_UNHOOK);
    EXPECT_EQ(b->parent, nullptr);
    EXPECT_EQ(node_object(editor->objectList.tailpred), b);
    EXPECT_EQ(c->parent, b);
    ASSERT_FALSE(list_is_empty(&a->children));
    Object* axis = node_object(a->children.head);
    EXPECT_STREQ(axis->name, "B.1");
    EXPECT_TRUE(list_is_empty(&axis->children));
    EXPECT_EQ(c->frame.origin.x, 40.0f);
}

TEST_F(DetailWindow, DeleteByItsAccelerator)
{
    ASSERT_NO_FATAL_FAILURE(LoadAndPick(objectPath, Vector{0, 0, 0}));
    QTest::keyClick(front, Qt::Key_Delete);
    QTest::qWait(10);
    EXPECT_EQ(Cube(), nullptr);
    // Undo from its menu item brings the cube back.
    Menu({"&Editor"}, ID_EDIT_UNDO);
    EXPECT_NE(Cube(), nullptr);
}

// Box and lasso picks over the whole front pane, by pick mode.
TEST_F(DetailWindow, RegionPicks)
{
    ASSERT_EQ(editor->LoadObjectFile(objectPath), 1);
    QTest::qWait(50);
    Object* cube = Cube();
    const Rect whole = front->canvas().clientRect;
    editor->PickInRegion(PANE_FRONT, &whole, nullptr);
    ASSERT_EQ(editor->picked_count, 1);
    EXPECT_FALSE(cube->flags & OBJ_HIGHLIGHTED);

    editor->SetPickMode(PICK_FACES);
    editor->PickInRegion(PANE_FRONT, &whole, nullptr);
    EXPECT_EQ(editor->picks.faces.count, 12);
    editor->SetPickMode(PICK_EDGES);
    editor->PickInRegion(PANE_FRONT, &whole, nullptr);
    EXPECT_EQ(editor->picks.edges.count, 18);
    EXPECT_EQ(editor->picks.faces.count, 0);

    // A lasso round the pane's middle: the points inside it.
    editor->SetPickMode(PICK_POINTS);
    const int w = whole.right - whole.left, h = whole.bottom - whole.top;
    const std::vector<LassoPoint> outline = {{int16_t(w / 2), 2},
                                             {int16_t(w - 3), int16_t(h / 2)},
                                             {int16_t(w / 2), int16_t(h - 3)},
                                             {2, int16_t(h / 2)}};
    LassoTable lasso;
    bool outOfMemory = false;
    ASSERT_EQ(lasso_build_table(&lasso, outline, 0, h, &outOfMemory), 1);
    int inside = 0;
    for (int i = 0; i < cube->point_count; ++i) {
        CachePoint rec{};
        rec.world = cube->points[i];
        PanePoint pixel;
        ASSERT_EQ(ProjectPoint(front->canvas().proj, &rec, &pixel), 0);
        inside += lasso_contains(lasso, pixel.x, pixel.y);
    }
    ASSERT_GT(inside, 0);
    editor->PickInRegion(PANE_FRONT, nullptr, &lasso);
    EXPECT_EQ(editor->picks.points.count, inside);

    // Hide Points hides what the box holds, and Undo shows it again.
    editor->SetPickMode(PICK_HIDE_POINTS);
    editor->PickInRegion(PANE_FRONT, &whole, nullptr);
    for (int f = 0; f < cube->face_count; ++f)
        EXPECT_EQ(cube->face_marks[f] & ELEMENT_VIEWS, 0) << f;
    editor->OnCmdMsg(ID_EDIT_UNDO, CN_COMMAND, nullptr, nullptr);
    ASSERT_NE(Cube(), nullptr);
    EXPECT_EQ(Cube()->point_marks[0] & ELEMENT_VIEWS, ELEMENT_VIEWS);
}

// A double click is two single clicks; the Interactive toolbar starts the
// transform tool and, while it runs, keys become its commands.
TEST_F(DetailWindow, DoubleClickAndTheTransformToolsKeys)
{
    ASSERT_NO_FATAL_FAILURE(LoadAndPick(objectPath, Vector{0, 0, 0}));
    Menu({"&Mode", "&Pick"}, ID_PICK_POINTS);
    // Nothing picked: Move is off; no deformations in Points.
    EXPECT_FALSE(frame->Commands()->execute(ID_INTERACTIVE_MOVE));
    Object* cube = Cube();
    CachePoint rec{};
    rec.world = cube->points[5];
    PanePoint pixel;
    ASSERT_EQ(ProjectPoint(front->canvas().proj, &rec, &pixel), 0);
    QTest::mouseDClick(front, Qt::LeftButton, {}, QPoint(pixel.x, pixel.y));
    QTest::qWait(10);
    ASSERT_EQ(editor->picks.points.count, 1);
    EXPECT_EQ(editor->picks.points.items[0], 5);
    EXPECT_FALSE(frame->Commands()->execute(ID_INTERACTIVE_TWIST));

    ASSERT_TRUE(frame->Commands()->execute(ID_INTERACTIVE_MOVE));
    ASSERT_NE(editor->transformTool, nullptr);
    // While it runs every other command but the marked ones is off.
    EXPECT_EQ(editor->IsCommandEnabled(ID_PICK_OBJECT), 0);
    EXPECT_EQ(editor->IsCommandEnabled(ID_UNHIDE_ALL), 1); // marked: stays on
    EXPECT_EQ(editor->IsCommandEnabled(ID_MAGNETISM_ON_OFF), 1);
    EXPECT_EQ(editor->OnKeyDown('Q', 1, 0), 1); // no command: taken, nothing happens
    ASSERT_NE(editor->transformTool, nullptr);
    EXPECT_EQ(editor->OnKeyDown(VK_RETURN, 1, 0), 1);
    EXPECT_EQ(editor->transformTool, nullptr);
    // The letter keys start it again; Esc cancels it.
    EXPECT_EQ(editor->OnKeyDown('S', 1, 0), 1);
    ASSERT_NE(editor->transformTool, nullptr);
    EXPECT_EQ(editor->OnKeyDown(VK_ESCAPE, 1, 0), 1);
    EXPECT_EQ(editor->transformTool, nullptr);
}

// Accelerator table 131, loaded with the Detail editor's menu.
TEST(DetailAccelerators, Table131)
{
    const AccelTable* table = program_tables().find_accelerators(IDR_DETAIL_MENU);
    ASSERT_NE(table, nullptr);
    std::vector<std::pair<std::string, unsigned>> keys;
    for (const AccelEntry& entry : table->entries)
        keys.push_back({accelerator_sequence(entry).toString().toStdString(), entry.id});
    const std::vector<std::pair<std::string, unsigned>> expected = {
        {"Ctrl+B", ID_HIGHLIGHT_PREV},  {"Ctrl+C", ID_EDIT_COPY},
        {"Ctrl+I", ID_VIEW_ZOOM_IN},    {"Ctrl+N", ID_HIGHLIGHT_NEXT},
        {"Ctrl+O", ID_VIEW_ZOOM_OUT},   {"Ctrl+R", ID_VIEW_REDRAW},
        {"Ctrl+V", ID_EDIT_PASTE},      {"Ctrl+X", ID_EDIT_CUT},
        {"Ctrl+Z", ID_HIGHLIGHT_FIRST}, {"Del", ID_EDIT_DELETE},
        {"F1", ID_PICK_HIGHLIGHTED},    {"Shift+F1", ID_PICK_HIGHLIGHTED},
        {"F6", ID_PICK_CLICK},          {"F7", ID_ATTRIBUTES},
        {"F8", ID_PICK_DRAG_BOX},       {"F9", ID_PICK_LASSO},
    };
    EXPECT_EQ(keys, expected);
}

} // namespace
