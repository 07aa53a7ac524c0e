// The view commands of the 3D editors from the real main window's menus:
// zoom, grid, the perspective mode, the pane layout and the pick-mode
// indicator.
#include "app/dialogs/preferences_sheet.h"
#include "app/shell/editor_app_commands.h"
#include "app/shell/indicator_status_bar.h"
#include "app/shell/main_frame.h"
#include "app/shell/solvane_app.h"
#include "app/viewer/avi_player.h"
#include "app/views/quad_view.h"
#include "editors/common/c3d_editor.h"
#include "editors/common/view_settings.h"
#include "platform/ui/command_center.h"
#include "platform/ui/command_ids.h"
#include "platform/ui/file_dialog.h"
#include "tests/support/dialog_play.h"
#include "tests/support/message_recorder.h"
#include "tests/support/program_app.h"
#include "tests/support/prompt_script.h"
#include "tests/support/temp_dir.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The popup of the menu bar, or of a popup, whose title is this.
QMenu* popup_named(const QList<QAction*>& actions, const QString& title)
{
    for (QAction* a : actions)
        if (a->menu() && a->text() == title)
            return a->menu();
    return nullptr;
}

// Starts the program over a test profile before each test and shuts it
// down after, also when an assertion has ended the test early.
class ViewMenuTest : public ::testing::Test {
protected:
    void SetUp() override { app = start_program_app(dir / "solvane.ini"); }
    void TearDown() override
    {
        if (!app)
            return;
        stop_program_app(*app, messages);
        app.reset();
    }

    // Opens the menu (its items update as before it shows) and chooses the
    // command's item; false when the item is not in that menu or is greyed.
    bool Choose(CMainFrame* frame, QMenu* menu, unsigned id)
    {
        QAction* item = frame->Commands()->action(id);
        if (!menu || !menu->actions().contains(item))
            return false;
        frame->Commands()->update_menu(menu);
        if (!item->isEnabled())
            return false;
        item->trigger();
        return true;
    }

    TempDir dir;
    MessageRecorder messages;
    std::unique_ptr<CSolvaneApp> app;
};

TEST_F(ViewMenuTest, ZoomGridAndPerspectiveFromTheViewMenu)
{
    CMainFrame* frame = app->MainFrame();
    auto* editor = dynamic_cast<C3DEditor*>(app->CurrentEditor());
    ASSERT_NE(editor, nullptr);
    QMenu* view = popup_named(frame->menuBar()->actions(), "&View");
    ASSERT_NE(view, nullptr);

    // Zoom In doubles the views' scale, Zoom Out brings it back.
    const double zoom = frame->zoom;
    const double scale = frame->view.viewScale;
    ASSERT_TRUE(Choose(frame, view, ID_VIEW_ZOOM_IN));
    EXPECT_DOUBLE_EQ(frame->zoom, 2 * zoom);
    EXPECT_DOUBLE_EQ(frame->view.viewScale, 2 * scale);
    ASSERT_TRUE(Choose(frame, view, ID_VIEW_ZOOM_OUT));
    EXPECT_DOUBLE_EQ(frame->zoom, zoom);
    EXPECT_DOUBLE_EQ(frame->view.viewScale, scale);

    // Grid On/Off carries its check mark.
    QMenu* grid = popup_named(view->actions(), "&Grid");
    const int gridOn = editor->gridOn;
    ASSERT_TRUE(Choose(frame, grid, ID_GRID_ON_OFF));
    EXPECT_EQ(editor->gridOn, !gridOn);
    frame->Commands()->update_menu(grid);
    EXPECT_EQ(frame->Commands()->action(ID_GRID_ON_OFF)->isChecked(), !gridOn);

    // Perspective/Shaded: the mode is checked and the next editor keeps it
    // (the Spline editor; the Forms editor opens in Wireframe).
    QMenu* persp = popup_named(view->actions(), "&Perspective");
    ASSERT_TRUE(Choose(frame, persp, ID_PERSP_SHADED));
    EXPECT_EQ(editor->perspMode, PERSP_SHADED);
    frame->Commands()->update_menu(persp);
    EXPECT_TRUE(frame->Commands()->action(ID_PERSP_SHADED)->isChecked());
    EXPECT_FALSE(frame->Commands()->action(ID_PERSP_EDIT_MODE)->isChecked());
    messages.answer(ANSWER_YES);
    ASSERT_TRUE(frame->Commands()->execute(ID_SPLINE_EDITOR));
    auto* next = dynamic_cast<C3DEditor*>(app->CurrentEditor());
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->perspMode, PERSP_SHADED);
    EXPECT_EQ(next->gridOn, !gridOn);
    messages.answer(ANSWER_YES);
    ASSERT_TRUE(frame->Commands()->execute(ID_DETAIL_EDITOR));
}

TEST_F(ViewMenuTest, LayoutCommandsAndThePickIndicator)
{
    CMainFrame* frame = app->MainFrame();
    auto* editor = dynamic_cast<C3DEditor*>(app->CurrentEditor());
    ASSERT_NE(editor, nullptr);

    // The Top pane alone, then the four panes again; the current layout's
    // own command is greyed.
    frame->Commands()->update_action(ID_VIEW_QUAD);
    EXPECT_FALSE(frame->Commands()->action(ID_VIEW_QUAD)->isEnabled());
    ASSERT_TRUE(frame->Commands()->execute(ID_VIEW_TOP));
    EXPECT_EQ(frame->QuadLayout(), 0);
    EXPECT_EQ(frame->ShownKind(), PANE_TOP);
    EXPECT_EQ(editor->layout, PANE_TOP);
    frame->Commands()->update_action(ID_VIEW_TOP);
    EXPECT_FALSE(frame->Commands()->action(ID_VIEW_TOP)->isEnabled());
    // QuickRender needs the perspective pane.
    frame->Commands()->update_action(ID_QUICK_RENDER);
    EXPECT_FALSE(frame->Commands()->action(ID_QUICK_RENDER)->isEnabled());
    ASSERT_TRUE(frame->Commands()->execute(ID_VIEW_QUAD));
    EXPECT_EQ(frame->QuadLayout(), 1);
    EXPECT_EQ(editor->layout, LAYOUT_QUAD_PANES);
    frame->Commands()->update_action(ID_QUICK_RENDER);
    EXPECT_TRUE(frame->Commands()->action(ID_QUICK_RENDER)->isEnabled());

    // The idle update writes the pick mode into its status pane.
    frame->OnIdleUpdateCmdUI();
    CIndicatorStatusBar* bar = frame->GetStatusBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetPaneText(bar->CommandToIndex(ID_INDICATOR_PICK)), "Pick Group : 0");
}

TEST_F(ViewMenuTest, RecenterClickAndArrowKeysMoveTheViewCentre)
{
    CMainFrame* frame = app->MainFrame();
    auto* editor = dynamic_cast<C3DEditor*>(app->CurrentEditor());
    ASSERT_NE(editor, nullptr);
    QMenu* view = popup_named(frame->menuBar()->actions(), "&View");
    CQuadView* front = frame->QuadPane(PANE_FRONT);
    ASSERT_NE(front, nullptr);
    const Rect r = front->canvas().clientRect;
    const int w = r.right - r.left;
    const int h = r.bottom - r.top;
    ASSERT_GT(w, 40);
    const PaneViewSetup& v = frame->view;

    // View/Recenter waits for a click; a click a quarter across the front
    // pane makes that point the centre.
    ASSERT_TRUE(Choose(frame, view, ID_VIEW_RECENTER));
    EXPECT_EQ(editor->recenterPending, 1);
    const int edge = front->borderWidth();
    QTest::mouseClick(front, Qt::LeftButton, {}, QPoint(edge + w / 4, edge + h / 2));
    EXPECT_EQ(editor->recenterPending, 0);
    EXPECT_NEAR(v.centre.x, -(w / 2 - w / 4) / v.viewScale, 1.5 / v.viewScale);
    EXPECT_NEAR(v.centre.z, 0.0, 1.5 / v.verticalViewScale);
    // The perspective camera looks at the new centre.
    EXPECT_FLOAT_EQ(v.camera.origin.x, v.centre.x);

    // The left arrow in the front pane moves the centre by the scroll
    // fraction of the pane's width.
    const double x0 = v.centre.x;
    QTest::keyClick(front, Qt::Key_Left);
    EXPECT_NEAR(v.centre.x, x0 - w / v.viewScale * editor->scrollFraction, 1e-3);
}

std::string test_avi()
{
    const char* root = std::getenv("SOLVANE_TEST_DATA");
    return root ? std::string(root) + "/avi/raw24.avi" : std::string();
}

TEST_F(ViewMenuTest, AnAviFrameAsBackdropOfTheFrontPane)
{
    CMainFrame* frame = app->MainFrame();
    auto* editor = dynamic_cast<C3DEditor*>(app->CurrentEditor());
    ASSERT_NE(editor, nullptr);
    const std::string avi = test_avi();
    ASSERT_FALSE(avi.empty());
    frame->browseImage = [avi](std::string& path) {
        path = avi;
        return 1;
    };
    ASSERT_EQ(frame->CurrentPaneKind(), PANE_FRONT);
    frame->Commands()->update_action(ID_BACKDROP_FRAME);
    EXPECT_FALSE(frame->Commands()->action(ID_BACKDROP_FRAME)->isEnabled());

    // Load asks which frame; 0 is refused and asked again.
    PromptScript prompts;
    prompts.answer("0");
    prompts.answer("2");
    ASSERT_TRUE(frame->Commands()->execute(ID_BACKDROP_LOAD));
    ASSERT_EQ(prompts.asked().size(), 2u);
    EXPECT_EQ(prompts.asked()[0].prompt, "Frame Number");
    const BackdropSlot* slot = backdrop_slot(editor->backdrops, PANE_FRONT);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->frame, 2);
    CPaneCanvas& pane = frame->QuadPane(PANE_FRONT)->canvas();
    EXPECT_EQ(pane.backdropOn, 1);
    EXPECT_NE(pane.backdropBuffer, nullptr);
    EXPECT_EQ(messages.count(), 0u);

    // Frame picks another frame of the same file.
    frame->Commands()->update_action(ID_BACKDROP_FRAME);
    EXPECT_TRUE(frame->Commands()->action(ID_BACKDROP_FRAME)->isEnabled());
    prompts.answer("1");
    ASSERT_TRUE(frame->Commands()->execute(ID_BACKDROP_FRAME));
    EXPECT_EQ(prompts.asked().back().start, "2");
    EXPECT_EQ(backdrop_slot(editor->backdrops, PANE_FRONT)->frame, 1);

    // It survives a change of layout, and Clear takes it away.
    ASSERT_TRUE(frame->Commands()->execute(ID_VIEW_FRONT));
    app->OnIdle(0);
    EXPECT_EQ(frame->SinglePane()->canvas().backdropOn, 1);
    ASSERT_TRUE(frame->Commands()->execute(ID_BACKDROP_CLEAR));
    EXPECT_EQ(backdrop_slot(editor->backdrops, PANE_FRONT), nullptr);
    EXPECT_EQ(frame->SinglePane()->canvas().backdropOn, 0);
}

TEST(PlayAvi, PlaysTheChosenFileAndRemembersItsFolder)
{
    MessageRecorder messages;
    Preferences prefs;
    const std::string avi = test_avi();
    ASSERT_FALSE(avi.empty());
    std::string filter;
    run_play_avi(prefs, nullptr, [&](FileDialogRequest& request) {
        filter = request.filter;
        set_chosen_file(request, avi);
        return true;
    });
    EXPECT_EQ(filter, "AVI Files (*.avi)|*.avi|All Files (*.*)|*.*||");
    EXPECT_EQ(prefs.directories[DIR_AVI], avi.substr(0, avi.rfind('/')));
    CAviPlayer* player = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<CAviPlayer*>(w))
            player = p;
    ASSERT_NE(player, nullptr);
    EXPECT_GT(player->FrameCount(), 0);
    delete player;
    EXPECT_EQ(messages.count(), 0u);
}

TEST_F(ViewMenuTest, PreferencesOkKeepsTheSettingsForTheNextEditor)
{
    CMainFrame* frame = app->MainFrame();
    auto* editor = dynamic_cast<C3DEditor*>(app->CurrentEditor());
    ASSERT_NE(editor, nullptr);
    editor->scrollFraction = 0.25f;
    bool shown = false;
    in_dialog<CPreferencesSheet>([&shown](CPreferencesSheet* sheet) {
        shown = sheet->windowTitle() == "Editor Preferences";
        sheet->accept();
    });
    ASSERT_TRUE(frame->Commands()->execute(ID_PREFERENCES));
    EXPECT_TRUE(shown);
    EXPECT_FLOAT_EQ(app->prefs.scroll_fraction, 0.25f);
    EXPECT_FLOAT_EQ(app->SwitchSettings().start.scrollFraction, 0.25f);
}

TEST_F(ViewMenuTest, RecenterInThePerspectivePaneTurnsTheCamera)
{
    CMainFrame* frame = app->MainFrame();
    auto* editor = dynamic_cast<C3DEditor*>(app->CurrentEditor());
    ASSERT_NE(editor, nullptr);
    CQuadView* persp = frame->QuadPane(PANE_PERSPECTIVE);
    ASSERT_NE(persp, nullptr);
    const Rect r = persp->canvas().clientRect;
    const PaneViewSetup& v = frame->view;
    const Vector eye = v.camera.origin;

    // A click right of the middle: the camera stays where it stands and
    // turns right, its target still the viewing distance away.
    ASSERT_TRUE(frame->Commands()->execute(ID_VIEW_RECENTER));
    const int x = r.left + (r.right - r.left) * 3 / 4;
    const int y = r.top + (r.bottom - r.top) / 2;
    QTest::mouseClick(persp, Qt::LeftButton, {}, QPoint(x, y));
    EXPECT_EQ(editor->recenterPending, 0);
    EXPECT_NEAR(v.camera.origin.x, eye.x, 1e-3);
    EXPECT_NEAR(v.camera.origin.y, eye.y, 1e-3);
    EXPECT_GT(v.camera.axes.Y.x, 0.05f);
    EXPECT_NEAR(v.camera.axes.Z.z, 1.0, 0.01);
    Vector toCentre;
    vsub(&toCentre, &v.centre, &v.camera.origin);
    EXPECT_NEAR(vlength(&toCentre), v.viewDistance, 1e-2 * v.viewDistance);
}

} // namespace
