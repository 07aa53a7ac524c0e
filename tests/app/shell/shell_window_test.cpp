// The main window's own parts as a user meets them: the default Detail
// toolbar, the window placement kept over a first run, View/Status Bar and
// the "NUM" pane, and the splash window's place.
#include "app/preferences/preferences.h"
#include "app/shell/indicator_status_bar.h"
#include "app/toolbars/custom_toolbar.h"
#include "app/toolbars/customize_dlg.h"
#include "app/toolbars/toolbar_rules.h"
#include "platform/base/profile.h"
#include "platform/ui/command_center.h"
#include "platform/ui/command_ids.h"
#include "tests/support/program_app.h"
#include "tests/support/temp_dir.h"

#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTest>
#include <cstdint>
#include <optional>
#include <vector>

namespace {

using Buttons = std::vector<uint16_t>;

// The Detail editor's own bar as the program first shows it.
const Buttons kDetailBar = {32982, 32986, 32987, 32821, 0,     32786, 0,     32947, 32948,
                            32949, 0,     32871, 32873, 32870, 32869, 32874, 0,     32896,
                            32919, 0,     32882, 33775, 33014, 33017, 33015};

CCustomToolBar* toolbar_titled(CMainFrame* frame, const QString& title)
{
    for (CCustomToolBar* toolbar : frame->findChildren<CCustomToolBar*>())
        if (toolbar->windowTitle() == title)
            return toolbar;
    return nullptr;
}

QMenu* view_menu(CMainFrame* frame)
{
    for (QAction* a : frame->menuBar()->actions())
        if (a->menu() && a->text() == "&View")
            return a->menu();
    return nullptr;
}

TEST(ShellWindow, DetailToolbarStartsWithItsDefaultButtons)
{
    TempDir dir;
    MessageRecorder messages;
    const std::string profile = dir / "solvane.ini";
    {
        auto app = start_program_app(profile);
        CCustomToolBar* detail = toolbar_titled(app->MainFrame(), "Detail");
        ASSERT_NE(detail, nullptr);
        EXPECT_EQ(detail->Buttons(), kDetailBar);

        // Customize: a button taken off, then Reset to "Software Default".
        CCustomizeToolBarDlg dialog(detail);
        ASSERT_TRUE(dialog.RemoveButton(0));
        dialog.SetResetQuestion([] { return int(RESET_DEFAULT); });
        ASSERT_TRUE(dialog.Reset());
        EXPECT_EQ(detail->Buttons(), kDetailBar);
        dialog.close();
        stop_program_app(*app, messages);
    }
    Profile saved;
    ASSERT_TRUE(saved.open(profile));
    EXPECT_EQ(saved.get_int("Detail_ToolBar1", "Count", -1), int(kDetailBar.size()));
    EXPECT_EQ(saved.get_int("Detail_ToolBar1", "Button25", -1), 33015);
}

// A first run with an empty profile keeps the place and size the window was
// shown at, whether the user then maximises it or only moves it.
TEST(ShellWindow, FirstRunPlacementIsSavedWhenMaximisedOrMoved)
{
    for (bool maximise : {true, false}) {
        TempDir dir;
        MessageRecorder messages;
        const std::string profile = dir / "solvane.ini";
        QRect normal;
        {
            auto app = start_program_app(profile);
            CMainFrame* frame = app->MainFrame();
            ASSERT_TRUE(frame->isVisible());
            if (maximise) {
                normal = frame->geometry();
                frame->showMaximized();
                ASSERT_TRUE(QTest::qWaitFor([frame] { return frame->isMaximized(); }));
            } else {
                const QRect before = frame->geometry();
                frame->move(frame->pos() + QPoint(30, 20));
                ASSERT_TRUE(QTest::qWaitFor([&] { return frame->geometry() != before; }));
                normal = frame->geometry();
            }
            stop_program_app(*app, messages);
        }
        Profile saved;
        ASSERT_TRUE(saved.open(profile));
        EXPECT_EQ(saved.get_int(kMainWindowSection, "Width", -1), normal.width()) << maximise;
        EXPECT_EQ(saved.get_int(kMainWindowSection, "Height", -1), normal.height()) << maximise;
        EXPECT_EQ(saved.get_int(kMainWindowSection, "Left", -1), normal.left()) << maximise;
        EXPECT_EQ(saved.get_int(kMainWindowSection, "Top", -1), normal.top()) << maximise;
        EXPECT_EQ(saved.get_int(kMainWindowSection, "Maximized", 0), maximise ? 1 : 0);

        // The next start keeps what was saved instead of starting afresh.
        auto app = start_program_app(profile);
        EXPECT_EQ(app->MainFrame()->isMaximized(), maximise);
        stop_program_app(*app, messages);
    }
}

// The program started over an empty profile, ended after the test.
class ShellWindowTest : public testing::Test {
protected:
    void SetUp() override { app = start_program_app(dir / "solvane.ini"); }
    void TearDown() override
    {
        if (app)
            stop_program_app(*app, messages);
    }
    TempDir dir;
    MessageRecorder messages;
    std::unique_ptr<CSolvaneApp> app;
};

TEST_F(ShellWindowTest, StatusBarCommandShowsAndHidesTheBarInEveryEditor)
{
    CMainFrame* frame = app->MainFrame();
    for (unsigned editor : {ID_DETAIL_EDITOR, ID_FORMS_EDITOR, ID_SPLINE_EDITOR, ID_STAGE_EDITOR}) {
        messages.answer(ANSWER_YES);
        frame->Commands()->execute(editor);
        QMenu* view = view_menu(frame);
        ASSERT_NE(view, nullptr) << editor;
        QAction* item = frame->Commands()->action(ID_VIEW_STATUS_BAR);
        ASSERT_TRUE(view->actions().contains(item)) << editor;
        for (bool shown : {true, false, true}) {
            frame->Commands()->update_menu(view);
            EXPECT_TRUE(item->isEnabled()) << editor;
            EXPECT_EQ(item->isChecked(), shown) << editor;
            EXPECT_EQ(frame->statusBar()->isHidden(), !shown) << editor;
            if (item->isEnabled())
                item->trigger();
        }
        // The third choice hid it; one more brings it back.
        EXPECT_TRUE(frame->statusBar()->isHidden());
        item->trigger();
        EXPECT_FALSE(frame->statusBar()->isHidden());
    }
}

// "NUM" shows only while Num Lock is known to be on. The display's call is
// resolved once; the display is asked at the first idle update and after a
// key, not at every idle update.
TEST_F(ShellWindowTest, NumPaneFollowsNumLockAndIsEmptyWhenUnknown)
{
    CMainFrame* frame = app->MainFrame();
    CIndicatorStatusBar* bar = frame->GetStatusBar();
    const int num = bar->CommandToIndex(ID_INDICATOR_NUM);
    ASSERT_GT(num, 0);
    // The offscreen display cannot tell.
    frame->numLock = CNumLock();
    for (int i = 0; i < 3; ++i)
        frame->OnIdleUpdateCmdUI();
    EXPECT_EQ(bar->ShownText(num), "");

    int resolved = 0, reads = 0;
    std::optional<bool> display;
    frame->numLock = CNumLock([&]() -> NumLockReader {
        ++resolved;
        return [&] {
            ++reads;
            return display;
        };
    });
    const struct {
        std::optional<bool> state;
        const char* shown;
    } cases[] = {{true, "NUM"}, {false, ""}, {true, "NUM"}, {std::nullopt, ""}, {true, "NUM"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        display = c.state;
        const int before = reads;
        QTest::keyClick(frame, Qt::Key_NumLock);
        for (int i = 0; i < 20; ++i)
            frame->OnIdleUpdateCmdUI();
        EXPECT_EQ(reads, before + 1);
        EXPECT_EQ(bar->ShownText(num), c.shown);
    }
    // Without a key the display is not asked again.
    display = false;
    for (int i = 0; i < 20; ++i)
        frame->OnIdleUpdateCmdUI();
    EXPECT_EQ(bar->ShownText(num), "NUM");
    EXPECT_EQ(resolved, 1);
    frame->numLock = CNumLock();
}

// The splash window is centred on the main window at the place the profile
// gives it, away from the screen's centre.
TEST(ShellWindow, SplashIsCentredOnTheMainWindow)
{
    TempDir dir;
    MessageRecorder messages;
    const std::string profile = dir.write_file(
        "solvane.ini", "[SolvaneScreen]\r\nWidth=300\r\nHeight=200\r\nLeft=10\r\nTop=10\r\n");
    CSolvaneApp app(program_tables(), program_editors());
    ASSERT_TRUE(app.InitInstance(profile));
    CSplashWnd* splash = CSplashWnd::Instance();
    ASSERT_NE(splash, nullptr);
    const QPoint owner = app.MainFrame()->frameGeometry().center();
    const QPoint centre = splash->frameGeometry().center();
    EXPECT_LE((centre - owner).manhattanLength(), 2)
        << centre.x() << "," << centre.y() << " owner " << owner.x() << "," << owner.y();
    splash->HideSplashScreen();
    ASSERT_TRUE(QTest::qWaitFor([&app] { return app.CurrentEditor() != nullptr; }, 5000));
    stop_program_app(app, messages);
}

} // namespace
