// The 3D frame, its quad splitter and the main frame on the offscreen
// platform, with a fake editor.
#include "app/preferences/preferences.h"
#include "app/shell/indicator_status_bar.h"
#include "app/shell/main_frame.h"
#include "app/shell/quad_splitter.h"
#include "app/shell/splash_wnd.h"
#include "app/toolbars/custom_toolbar.h"
#include "app/toolbars/toolbar_layout.h"
#include "fake_editor.h"
#include "platform/base/profile.h"
#include "platform/ui/command_center.h"
#include "platform/ui/command_ids.h"
#include "platform/ui/resource_tables.h"
#include "resources/menus/menu_tables.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Records the pane-menu commands that reach the end of the route.
class PaneCommandSink : public CCmdTarget {
public:
    // Every command from ID_VIEW_QUAD to ID_VIEW_PERSP that reaches this target is appended to ids
    // in arrival order; other ids are not handled here.
    PaneCommandSink()
    {
        on_command_range(ID_VIEW_QUAD, ID_VIEW_PERSP, [this](unsigned id) { ids.push_back(id); });
    }
    std::vector<unsigned> ids;
};

// Members are built in declaration order: the script before the editor that refers to it, and the
// sink and placement before the frame that is given their addresses. They are destroyed in
// reverse, so the frame goes first.
class FrameTest : public ::testing::Test {
protected:
    // The route is set before OnCreate, and the editor is attached only after the frame exists.
    // The frame is then sized and shown so that pane geometry is real on the offscreen platform.
    FrameTest()
        : editor(script, "fake"), frame(&program_tables(), nullptr, &placement, 1.0, 800.0, 1.0)
    {
        frame.SetCommandRoute(nullptr, &sink);
        frame.OnCreate();
        frame.SetEditor(&editor);
        frame.resize(900, 700);
        frame.show();
    }
    // Detaching the editor first means the frame never reaches it while members are destroyed. A
    // splash screen left open is hidden so it cannot carry into the next test.
    ~FrameTest() override
    {
        frame.SetEditor(nullptr);
        if (CSplashWnd* splash = CSplashWnd::Instance())
            splash->HideSplashScreen();
    }

    FakeEditorScript script;
    FakeEditor editor;
    PaneCommandSink sink;
    WindowPlacement placement;
    CMainFrame frame;
};

// Gives the pane's geometry relative to its parent widget, which is the splitter in the quad
// layout.
QRect geometry_in_splitter(QWidget* pane)
{
    return pane->geometry();
}

TEST_F(FrameTest, QuadLayoutPlacesTheFourPanes)
{
    // RecalcViews builds the panes; every test that uses the splitter or panes calls it first and
    // requires 1.
    ASSERT_EQ(frame.RecalcViews(), 1);
    EXPECT_EQ(frame.ViewsReady(), 1);
    CQuadSplitter* splitter = frame.Splitter();
    ASSERT_NE(splitter, nullptr);
    // Top and perspective above, front and right below.
    EXPECT_EQ(splitter->Pane(0, 0), frame.QuadPane(PANE_TOP));
    EXPECT_EQ(splitter->Pane(0, 1), frame.QuadPane(PANE_PERSPECTIVE));
    EXPECT_EQ(splitter->Pane(1, 0), frame.QuadPane(PANE_FRONT));
    EXPECT_EQ(splitter->Pane(1, 1), frame.QuadPane(PANE_RIGHT));
    QRect top = geometry_in_splitter(frame.QuadPane(PANE_TOP));
    QRect right = geometry_in_splitter(frame.QuadPane(PANE_RIGHT));
    EXPECT_EQ(top.topLeft(), QPoint(0, 0));
    EXPECT_GT(right.left(), top.right());
    EXPECT_GT(right.top(), top.bottom());
    // Child ids follow row and column: the top pane at row 0, column 0 gets AFX_IDW_PANE_FIRST,
    // and the right pane at row 1, column 1 gets 16 + 1 more.
    EXPECT_EQ(frame.QuadPane(PANE_TOP)->childId(), AFX_IDW_PANE_FIRST);
    EXPECT_EQ(frame.QuadPane(PANE_RIGHT)->childId(), AFX_IDW_PANE_FIRST + 17);
    // The front pane is active; the editor was told of all four panes.
    EXPECT_EQ(frame.ActivePane(), frame.QuadPane(PANE_FRONT));
    // The mask 15 has all four pane bits set.
    EXPECT_NE(std::find(script.log.begin(), script.log.end(), "fake.Layout4/15"), script.log.end());
}

// Pane size and zoom both raise the scale. At 400 by 300 with zoom 2 the scale is 1.25, and at 800
// by 300 doubled to 600 with zoom 1 it is again 1.25, so doubling the pane while halving the zoom
// keeps the result.
TEST_F(FrameTest, ViewScaleFollowsThePaneSizes)
{
    ASSERT_EQ(frame.RecalcViews(), 1);
    CQuadSplitter* splitter = frame.Splitter();
    splitter->setParent(nullptr); // sized by the test, not the frame
    splitter->show();
    // Adding one bar width to twice the pane size leaves exactly 400 by 300 for each pane.
    splitter->resize(2 * 400 + CQuadSplitter::kBarSize, 2 * 300 + CQuadSplitter::kBarSize);
    EXPECT_EQ(frame.QuadPane(PANE_TOP)->size(), QSize(400, 300));
    frame.zoom = 2.0;
    frame.UpdateViewScale();
    EXPECT_DOUBLE_EQ(frame.view.viewScale, 0.625 * 2.0);
    EXPECT_DOUBLE_EQ(frame.view.verticalViewScale, frame.view.viewScale);
    // UpdateViewScale ends by asking the editor to set up its perspective camera.
    EXPECT_EQ(script.log.back(), "fake.Camera");

    // Layout 0 replaces the quad with one single pane of the given kind, and ShownKind reports
    // that kind.
    ASSERT_EQ(frame.SetViewLayout(0, PANE_RIGHT), 1);
    ASSERT_NE(frame.SinglePane(), nullptr);
    EXPECT_EQ(frame.SinglePane()->kind(), PANE_RIGHT);
    EXPECT_EQ(frame.ShownKind(), PANE_RIGHT);
    frame.SinglePane()->setParent(nullptr);
    frame.SinglePane()->resize(800, 600);
    frame.zoom = 1.0;
    frame.UpdateViewScale();
    EXPECT_DOUBLE_EQ(frame.view.viewScale, 1.25);
    // The panes were taken out of the frame, so they are handed back to DestroyPanes before the
    // fixture is torn down.
    frame.DestroyPanes();
}

// Caption commands are numbered 256 + 16 × row + column: top 256, perspective 257, front 272,
// right 273. The pane becomes active at once, but the view command reaches the sink only after the
// event loop runs.
TEST_F(FrameTest, PaneCommandsSwitchBetweenQuadAndSingle)
{
    ASSERT_EQ(frame.RecalcViews(), 1);
    // The caption of the top pane (row 0, column 0) gives command 256.
    frame.OnPaneCommand(AFX_IDW_PANE_FIRST - ID_VIEW_TOOLBAR);
    EXPECT_EQ(frame.ActivePane(), frame.QuadPane(PANE_TOP));
    // The perspective pane (row 0, column 1).
    frame.OnPaneCommand(257);
    EXPECT_EQ(frame.ActivePane(), frame.QuadPane(PANE_PERSPECTIVE));
    // Right (row 1, column 1) and front (row 1, column 0).
    frame.OnPaneCommand(273);
    frame.OnPaneCommand(272);
    QCoreApplication::processEvents();
    EXPECT_EQ(sink.ids,
              (std::vector<unsigned>{ID_VIEW_TOP, ID_VIEW_PERSP, ID_VIEW_RIGHT, ID_VIEW_FRONT}));
    sink.ids.clear();

    // An id of no pane does nothing.
    frame.OnPaneCommand(300);
    QCoreApplication::processEvents();
    EXPECT_TRUE(sink.ids.empty());

    // In a single layout the only pane's caption command leads back to the quad layout.
    ASSERT_EQ(frame.SetViewLayout(0, PANE_TOP), 1);
    frame.OnPaneCommand(256);
    QCoreApplication::processEvents();
    EXPECT_EQ(sink.ids, (std::vector<unsigned>{ID_VIEW_QUAD}));
}

TEST_F(FrameTest, PaneCommandsArriveThroughTheFramesOwnTable)
{
    ASSERT_EQ(frame.RecalcViews(), 1);
    // The frame's own command table accepts the caption id directly and routes it the same way as
    // OnPaneCommand.
    EXPECT_TRUE(frame.Commands()->execute(258 + 14)); // 272: the front pane
    QCoreApplication::processEvents();
    EXPECT_EQ(sink.ids, (std::vector<unsigned>{ID_VIEW_FRONT}));
}

// With an editor that excludes perspective, a single perspective pane reports mask 0. Going back
// to the quad reports mask 14, which is 15 without the perspective bit.
TEST_F(FrameTest, PerspectiveExcludedFromTheVisibleMask)
{
    class NoPerspEditor : public FakeEditor {
    public:
        using FakeEditor::FakeEditor;
        int ExcludesPerspective() const override { return 1; }
    };
    NoPerspEditor forms(script, "forms");
    frame.SetEditor(&forms);
    ASSERT_EQ(frame.SetViewLayout(0, PANE_PERSPECTIVE), 1);
    ASSERT_EQ(frame.SetViewLayout(1, PANE_FRONT), 1);
    // The fixture editor is reattached before forms goes out of scope, so the frame never holds a
    // pointer to a destroyed local editor.
    frame.SetEditor(&editor);
    frame.DestroyPanes();
    EXPECT_NE(std::find(script.log.begin(), script.log.end(), "forms.Layout0/0"), script.log.end());
    EXPECT_NE(std::find(script.log.begin(), script.log.end(), "forms.Layout4/14"),
              script.log.end());
}

// The splitter keeps fractions, not pixels. Halving the size halves both the column and row (400
// to 200, 300 to 150), and each resize sends exactly one Resizing then one Resized.
TEST_F(FrameTest, SplitterKeepsItsFractionsAndTellsTheEditor)
{
    ASSERT_EQ(frame.RecalcViews(), 1);
    CQuadSplitter* splitter = frame.Splitter();
    splitter->setParent(nullptr);
    splitter->show();
    const int bar = CQuadSplitter::kBarSize;
    splitter->resize(800 + bar, 600 + bar);
    EXPECT_EQ(splitter->ColumnWidth(), 400);
    EXPECT_EQ(splitter->RowHeight(), 300);
    script.log.clear();
    splitter->resize(400 + bar, 300 + bar);
    EXPECT_EQ(splitter->ColumnWidth(), 200);
    EXPECT_EQ(splitter->RowHeight(), 150);
    EXPECT_EQ(script.log, (std::vector<std::string>{"fake.Resizing", "fake.Resized"}));

    // A drag of the vertical arm to a quarter of the width.
    script.log.clear();
    // The press lands in the middle of the vertical bar, which starts right after the 200-pixel
    // column. Moving 100 pixels left leaves a 100-pixel column.
    QTest::mousePress(splitter, Qt::LeftButton, {}, QPoint(200 + bar / 2, 20));
    QTest::mouseMove(splitter, QPoint(100 + bar / 2, 20));
    QTest::mouseRelease(splitter, Qt::LeftButton, {}, QPoint(100 + bar / 2, 20));
    EXPECT_EQ(splitter->ColumnWidth(), 100);
    EXPECT_EQ(splitter->RowHeight(), 150);
    EXPECT_EQ(splitter->State().columnFraction, 4096);
    EXPECT_EQ(script.log, (std::vector<std::string>{"fake.Resizing", "fake.Resized"}));
    EXPECT_EQ(frame.QuadPane(PANE_TOP)->width(), 100);

    // The fraction survives a resize: the column stays a quarter (200 of 800) and the row stays
    // half (300 of 600).
    splitter->resize(800 + bar, 600 + bar);
    EXPECT_EQ(splitter->ColumnWidth(), 200);
    EXPECT_EQ(splitter->RowHeight(), 300);

    // Smaller than the bar: laid out between the two notifications.
    script.log.clear();
    splitter->resize(bar - 1, bar - 1);
    EXPECT_EQ(script.log, (std::vector<std::string>{"fake.Resizing", "fake.Resized"}));
    // The splitter was detached from the frame, so it is handed back for destruction.
    frame.DestroyPanes();
}

// Records the mouse messages the splitter hands on; a right press may
// change the layout, which deletes the splitter under its own handler.
class MouseEditor : public FakeEditor {
public:
    using FakeEditor::FakeEditor;
    // Every handler returns 1 through Log. The third argument is ignored, and the pane index is
    // logged as given.
    int OnLButtonDown(QWidget* w, int fromPane, int, int x, int y) override
    {
        return Log("LDown", w, fromPane, x, y);
    }
    int OnLButtonDblClk(QWidget* w, int fromPane, int, int x, int y) override
    {
        return Log("LDbl", w, fromPane, x, y);
    }
    int OnLButtonUp(QWidget* w, int fromPane, int, int x, int y) override
    {
        return Log("LUp", w, fromPane, x, y);
    }
    // The press is logged before the layout change, because SetViewLayout deletes the splitter
    // that is delivering this message. After that the widget pointer is not used.
    int OnRButtonDown(QWidget* w, int fromPane, int, int x, int y) override
    {
        Log("RDown", w, fromPane, x, y);
        if (frameToSingle)
            frameToSingle->SetViewLayout(0, PANE_TOP);
        return 1;
    }
    int OnRButtonDblClk(QWidget* w, int fromPane, int, int x, int y) override
    {
        return Log("RDbl", w, fromPane, x, y);
    }
    int OnRButtonUp(QWidget* w, int fromPane, int, int x, int y) override
    {
        return Log("RUp", w, fromPane, x, y);
    }
    int OnMouseMove(QWidget* w, int fromPane, int, int x, int y) override
    {
        return Log("Move", w, fromPane, x, y);
    }
    // Builds entries such as "LDown splitter 0 410,20". The widget is only compared with the
    // stored splitter pointer, never dereferenced.
    int Log(const char* what, QWidget* w, int fromPane, int x, int y)
    {
        messages.push_back(std::string(what) + (w == splitter ? " splitter " : " other ") +
                           std::to_string(fromPane) + " " + std::to_string(x) + "," +
                           std::to_string(y));
        return 1;
    }
    // Set by the test after the panes exist; while it is null every entry reads " other ".
    QWidget* splitter = nullptr;
    C3DFrame* frameToSingle = nullptr;
    std::vector<std::string> messages;
};

TEST_F(FrameTest, MouseMessagesOnTheSplitterBarsReachTheEditor)
{
    MouseEditor mouse(script, "mouse");
    frame.SetEditor(&mouse);
    ASSERT_EQ(frame.RecalcViews(), 1);
    CQuadSplitter* splitter = frame.Splitter();
    mouse.splitter = splitter;
    const int bar = CQuadSplitter::kBarSize;
    // This is the middle of the vertical bar in splitter coordinates, the same point the drag test
    // presses.
    const int x = splitter->ColumnWidth() + bar / 2;
    const QPoint onBar(x, 20);
    QTest::mousePress(splitter, Qt::LeftButton, {}, onBar);
    QTest::mouseMove(splitter, QPoint(x - 40, 20));
    QTest::mouseRelease(splitter, Qt::LeftButton, {}, QPoint(x - 40, 20));
    // The drag is still the splitter's own.
    EXPECT_EQ(splitter->ColumnWidth() + bar / 2, x - 40);
    // A double click and its release; a right release.
    QTest::mouseEvent(QTest::MouseDClick, splitter, Qt::LeftButton, {}, QPoint(x - 40, 20));
    QTest::mouseRelease(splitter, Qt::LeftButton, {}, QPoint(x - 40, 20));
    // Only a right release is sent here, so the log gets RUp and no RDown.
    QTest::mouseRelease(splitter, Qt::RightButton, {}, QPoint(x - 40, 21));
    const std::string at = std::to_string(x) + ",20";
    const std::string moved = std::to_string(x - 40) + ",20";
    const std::vector<std::string> expected = {
        "LDown splitter 0 " + at,  "Move splitter 0 " + moved,
        "LUp splitter 0 " + moved, "LDbl splitter 0 " + moved,
        "LUp splitter 0 " + moved, "RUp splitter 0 " + std::to_string(x - 40) + ",21",
    };
    EXPECT_EQ(mouse.messages, expected);

    // A right press whose handler replaces the layout deletes the splitter
    // while it is handing the press on.
    mouse.frameToSingle = &frame;
    // The splitter pointer is dangling after this press, and the test reads state only through the
    // frame.
    QTest::mousePress(splitter, Qt::RightButton, {}, QPoint(x - 40, 20));
    EXPECT_EQ(frame.Splitter(), nullptr);
    ASSERT_NE(frame.SinglePane(), nullptr);
    frame.DestroyPanes();
    // The fixture editor is restored before the local mouse editor goes out of scope.
    frame.SetEditor(&editor);
}

TEST_F(FrameTest, StatusTextSizesItsPane)
{
    // Pane indices follow this array, so 104 lands at index 1. An id not in it gets index -1.
    const unsigned ids[] = {0, 104, 105, ID_INDICATOR_NUM};
    ASSERT_TRUE(frame.SetIndicators(ids, 4));
    CIndicatorStatusBar* bar = frame.GetStatusBar();
    int index = bar->CommandToIndex(104);
    ASSERT_EQ(index, 1);
    // SetStatusText fits the pane to the text width and clears the no-border and disabled styles.
    // A null text shrinks the pane to 0 and sets both styles again.
    frame.SetStatusText(104, "X: 12");
    unsigned id, style;
    int width;
    bar->GetPaneInfo(index, id, style, width);
    EXPECT_EQ(width, bar->TextWidth("X: 12"));
    EXPECT_EQ(style & (SBPS_NOBORDERS | SBPS_DISABLED), 0u);
    EXPECT_EQ(bar->GetPaneText(index), "X: 12");
    frame.SetStatusText(104, "X: 34");
    EXPECT_EQ(bar->GetPaneText(index), "X: 34");
    frame.SetStatusText(104, nullptr);
    bar->GetPaneInfo(index, id, style, width);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(style & (SBPS_NOBORDERS | SBPS_DISABLED), SBPS_NOBORDERS | SBPS_DISABLED);
    // An id the bar does not have does nothing.
    frame.SetStatusText(999, "none");
    EXPECT_EQ(bar->CommandToIndex(999), -1);
}

// The title joins the main title and the editor's title string. An unknown menu id returns 0 and
// leaves the current menu and title in place.
TEST_F(FrameTest, EditorMenuTitleAndKeyNames)
{
    ASSERT_EQ(frame.SetEditorMenu(IDR_DETAIL_MENU, IDS_DETAIL_TITLE), 1);
    EXPECT_EQ(frame.windowTitle(), "Solvane - Detail Editor");
    EXPECT_EQ(frame.MenuId(), unsigned(IDR_DETAIL_MENU));
    // A missing menu keeps the current one.
    EXPECT_EQ(frame.SetEditorMenu(999, IDS_DETAIL_TITLE), 0);
    EXPECT_EQ(frame.MenuId(), unsigned(IDR_DETAIL_MENU));

    QMenu* pick = nullptr;
    for (QAction* a : frame.menuBar()->actions())
        if (a->text() == "&Pick")
            pick = a->menu();
    ASSERT_NE(pick, nullptr);
    // Showing the menu three times checks that key names are added once and not appended again on
    // each show. Items without an accelerator keep their text, and an unhandled command is greyed.
    for (int round = 0; round < 3; ++round) {
        emit pick->aboutToShow();
        EXPECT_EQ(frame.Commands()->action(32938)->text(), "&Highlight First\tCtrl+Z");
        EXPECT_EQ(frame.Commands()->action(32939)->text(), "P&ick Highlighted\tF1");
        // No accelerator: the text stays; nothing handles it yet: greyed.
        EXPECT_EQ(frame.Commands()->action(32935)->text(), "&Find");
        EXPECT_FALSE(frame.Commands()->action(32935)->isEnabled());
    }
    // The editor's right-button menu gets no key names.
    frame.Commands()->action(32938)->setText("Highlight First");
    // While a popup is registered as tracked, showing it adds no key names, so the text set just
    // before stays as it is.
    frame.SetTrackedPopup(pick);
    emit pick->aboutToShow();
    EXPECT_EQ(frame.Commands()->action(32938)->text(), "Highlight First");
    frame.SetTrackedPopup(nullptr);

    // Removing the editor menu empties the menu bar and drops the accelerators. SetEditorMenu(0,
    // 0) brings back the main frame's menu and the bare title.
    frame.RemoveEditorMenu();
    EXPECT_EQ(frame.menuBar()->actions().size(), 0);
    EXPECT_EQ(frame.Accelerators(), nullptr);
    ASSERT_EQ(frame.SetEditorMenu(0, 0), 1);
    EXPECT_EQ(frame.windowTitle(), "Solvane");
    EXPECT_EQ(frame.MenuId(), unsigned(IDR_MAINFRAME));
}

// The main frame as the editors see it.
TEST_F(FrameTest, ServesTheEditorsThroughTheirHostInterface)
{
    EditorHost& host = frame;
    EXPECT_EQ(host.Editor(), &editor);

    // Panes and layout: the quad panes' drawing sides, then the single one.
    ASSERT_EQ(host.RecalcViews(), 1);
    EXPECT_EQ(host.ViewsReady(), 1);
    EXPECT_EQ(host.QuadLayout(), 1);
    // Quad pane kinds 0 to 3 each give their own canvas. Kind 4 means the single pane, so it is
    // null in the quad layout, and -1 is null too.
    for (int kind = 0; kind < 4; ++kind)
        EXPECT_EQ(host.PaneCanvas(kind), &frame.QuadPane(kind)->canvas()) << kind;
    EXPECT_EQ(host.PaneCanvas(4), nullptr);
    EXPECT_EQ(host.PaneCanvas(-1), nullptr);
    EXPECT_EQ(&host.ViewSetup(), &frame.view);
    ASSERT_EQ(host.SetViewLayout(0, PANE_TOP), 1);
    EXPECT_EQ(host.QuadLayout(), 0);
    ASSERT_NE(host.PaneCanvas(4), nullptr);
    EXPECT_EQ(host.PaneCanvas(4), &frame.SinglePane()->canvas());
    // After switching to a single layout the quad kinds give no canvas, and only kind 4 does.
    EXPECT_EQ(host.PaneCanvas(PANE_TOP), nullptr);
    const Rect area{1, 2, 10, 12};
    host.InvalidatePane(4, &area);
    host.InvalidatePane(4, nullptr);
    host.InvalidatePane(PANE_TOP, &area); // no such pane now: nothing
    ASSERT_EQ(host.SetViewLayout(1, PANE_FRONT), 1);

    // A pane's text keeps the pane's size.
    const unsigned ids[] = {0, 104, ID_INDICATOR_NUM};
    ASSERT_TRUE(host.SetIndicators(ids, 3));
    CIndicatorStatusBar* bar = frame.GetStatusBar();
    unsigned id, style;
    int before, after;
    bar->GetPaneInfo(1, id, style, before);
    host.SetPaneText(104, "Pick");
    bar->GetPaneInfo(1, id, style, after);
    EXPECT_EQ(bar->GetPaneText(1), "Pick");
    EXPECT_EQ(after, before);
    host.SetPaneText(999, "none");
    host.SetStatusMessage("Working", false);
    EXPECT_EQ(bar->GetPaneText(0), "Working");
    // A null message puts back "Ready" in pane 0.
    host.SetStatusMessage(nullptr, false);
    EXPECT_EQ(bar->GetPaneText(0), "Ready");

    // Toolbars: one kind's bars at a time; the bars taken down keep their
    // docking for their kind.
    Profile empty;
    // The sets are indexed by editor kind minus one and filled from an empty profile for the two
    // kinds used here.
    std::array<ToolBarSet, 4> sets;
    for (int kind : {EDITOR_DETAIL, EDITOR_FORMS})
        load_toolbar_layouts(empty, kind, sets[kind - 1]);
    // With no sets given, ShowToolBars still returns 1 but creates no bars.
    EXPECT_EQ(host.ShowToolBars(EDITOR_DETAIL), 1);
    EXPECT_FALSE(host.HasToolBars()); // no sets given: none
    frame.SetToolBarSets(&sets);
    EXPECT_EQ(host.ShowToolBars(EDITOR_DETAIL), 1);
    EXPECT_TRUE(host.HasToolBars());
    EXPECT_EQ(frame.ToolBarKind(), EDITOR_DETAIL);
    EXPECT_EQ(frame.findChildren<CCustomToolBar*>().size(), sets[EDITOR_DETAIL - 1].layouts.size());
    QPointer<CCustomToolBar> detailBar = frame.findChildren<CCustomToolBar*>().value(0);
    ASSERT_TRUE(detailBar);
    // Switching kinds saves the old bars' dock state in their own set and creates one bar per
    // layout of the new kind.
    EXPECT_EQ(host.ShowToolBars(EDITOR_FORMS), 1);
    // A bar taken down leaves the frame at once but is deleted only back in
    // the event loop: its own button may be what took it down.
    ASSERT_TRUE(detailBar);
    EXPECT_TRUE(detailBar->isHidden());
    EXPECT_FALSE(frame.isAncestorOf(detailBar));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(detailBar);
    EXPECT_EQ(frame.ToolBarKind(), EDITOR_FORMS);
    EXPECT_NE(sets[EDITOR_DETAIL - 1].dockState, nullptr);
    EXPECT_EQ(frame.findChildren<CCustomToolBar*>().size(), sets[EDITOR_FORMS - 1].layouts.size());

    // Another editor leaving takes nothing; the shown one leaving takes its
    // toolbars, panes, menu and accelerators.
    ASSERT_EQ(host.SetEditorMenu(IDR_FORMS_MENU, IDS_FORMS_TITLE), 1);
    FakeEditorScript otherScript;
    FakeEditor other(otherScript, "other");
    // Removing an editor that is not attached changes nothing.
    host.RemoveEditor(&other);
    EXPECT_TRUE(host.HasToolBars());
    EXPECT_EQ(host.ViewsReady(), 1);
    EXPECT_EQ(frame.MenuId(), unsigned(IDR_FORMS_MENU));
    // Removing the attached editor tears down its bars, panes, menu and accelerators, and still
    // saves the dock state of the kind it showed.
    host.RemoveEditor(&editor);
    EXPECT_FALSE(host.HasToolBars());
    EXPECT_TRUE(frame.findChildren<CCustomToolBar*>().isEmpty());
    EXPECT_EQ(host.ViewsReady(), 0);
    EXPECT_EQ(frame.menuBar()->actions().size(), 0);
    EXPECT_EQ(frame.Accelerators(), nullptr);
    EXPECT_EQ(host.Editor(), nullptr);
    EXPECT_NE(sets[EDITOR_FORMS - 1].dockState, nullptr);
    // The frame holds a pointer to the local sets, so it is cleared before they go out of scope.
    frame.SetToolBarSets(nullptr);
}

TEST_F(FrameTest, FrameEventsReachTheEditorOnlyWhenThereIsOne)
{
    script.log.clear();
    // Changing the palette makes the frame invalidate the editor's views, which is the first log
    // entry.
    QPalette colours = frame.palette();
    colours.setColor(QPalette::Window, Qt::darkCyan);
    frame.setPalette(colours);
    QEvent activation(QEvent::ActivationChange);
    QCoreApplication::sendEvent(&frame, &activation);
    ASSERT_GE(script.log.size(), 3u);
    EXPECT_EQ(script.log[0], "fake.Invalidate");
    // Not the active window here: activation state 0, then the cancel mode.
    EXPECT_EQ(script.log[script.log.size() - 2], "fake.FrameActivate0");
    EXPECT_EQ(script.log.back(), "fake.CancelMode");

    // With no editor attached, the same palette and activation events reach nothing.
    frame.SetEditor(nullptr);
    script.log.clear();
    colours.setColor(QPalette::Window, Qt::darkRed);
    frame.setPalette(colours);
    QCoreApplication::sendEvent(&frame, &activation);
    EXPECT_TRUE(script.log.empty());
}

TEST_F(FrameTest, FileCommandsNeverEnabled)
{
    // The fourth recent-file entry stands in for the whole list of recent files.
    for (unsigned id : {unsigned(ID_FILE_NEW), unsigned(ID_FILE_OPEN), unsigned(ID_FILE_SAVE),
                        unsigned(ID_FILE_MRU_FIRST) + 3}) {
        frame.Commands()->update_action(id);
        EXPECT_FALSE(frame.Commands()->action(id)->isEnabled()) << id;
    }
}

// Mouse moves and key releases pass through with 0 and leave the splash open. A key press closes
// it and is swallowed with 1, and once it is gone, presses pass again.
TEST(SplashTest, KeyPressClosesAndIsSwallowed)
{
    CSplashWnd::EnableSplashScreen(1);
    CSplashWnd::ShowSplashScreen(nullptr);
    ASSERT_NE(CSplashWnd::Instance(), nullptr);
    EXPECT_EQ(CSplashWnd::Instance()->size(), splash_picture().size());
    QWidget target;
    QMouseEvent move(QEvent::MouseMove, QPointF(1, 1), QPointF(1, 1), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    EXPECT_EQ(CSplashWnd::PreTranslateAppMessage(&target, &move), 0);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier);
    EXPECT_EQ(CSplashWnd::PreTranslateAppMessage(&target, &release), 0);
    ASSERT_NE(CSplashWnd::Instance(), nullptr);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    EXPECT_EQ(CSplashWnd::PreTranslateAppMessage(&target, &press), 1);
    EXPECT_EQ(CSplashWnd::Instance(), nullptr);
    // Gone: keys pass.
    EXPECT_EQ(CSplashWnd::PreTranslateAppMessage(&target, &press), 0);
    // Posted events are run so nothing from the splash is left for the next test.
    QCoreApplication::processEvents();
}

// A second show while one is open keeps the same instance. The timer closes it within kShowTime
// plus a 2000 ms margin. When disabled, showing creates nothing.
TEST(SplashTest, ClosesByItsTimerAndShowsOnceAtATime)
{
    CSplashWnd::EnableSplashScreen(1);
    CSplashWnd::ShowSplashScreen(nullptr);
    CSplashWnd* first = CSplashWnd::Instance();
    ASSERT_NE(first, nullptr);
    CSplashWnd::ShowSplashScreen(nullptr);
    EXPECT_EQ(CSplashWnd::Instance(), first);
    QTRY_COMPARE_WITH_TIMEOUT(CSplashWnd::Instance(), static_cast<CSplashWnd*>(nullptr),
                              CSplashWnd::kShowTime + 2000);
    CSplashWnd::EnableSplashScreen(0);
    CSplashWnd::ShowSplashScreen(nullptr);
    EXPECT_EQ(CSplashWnd::Instance(), nullptr);
    QCoreApplication::processEvents();
}

} // namespace
