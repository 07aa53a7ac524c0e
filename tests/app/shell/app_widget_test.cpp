// The real application object on the offscreen platform: start-up in the
// Detail editor, the four editors in turn, the questions before an editor
// is left, Exit, and the window placement kept across a restart.
#include "app/shell/indicator_status_bar.h"
#include "app/shell/main_frame.h"
#include "app/shell/quad_splitter.h"
#include "app/shell/queued_render_output.h"
#include "app/shell/solvane_app.h"
#include "app/shell/splash_wnd.h"
#include "app/toolbars/custom_toolbar.h"
#include "app/toolbars/toolbar_tables.h"
#include "app/viewer/pic_frame.h"
#include "editors/common/shell_editor.h"
#include "editors/detail/detail_editor.h"
#include "editors/forms/forms_editor.h"
#include "editors/spline/spline_editor.h"
#include "editors/stage/stage_editor.h"
#include "platform/base/profile.h"
#include "platform/ui/command_center.h"
#include "platform/ui/command_ids.h"
#include "resources/menus/menu_tables.h"
#include "tests/support/message_recorder.h"
#include "tests/support/program_app.h"
#include "tests/support/temp_dir.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

class AppTest : public ::testing::Test {
protected:
    // Starts an application over the test's profile and waits until the
    // posted Detail Editor command has run.
    std::unique_ptr<CSolvaneApp> Start(const EditorClasses& editors = program_editors())
    {
        return start_program_app(profile, editors);
    }

    TempDir dir;
    std::string profile = dir / "solvane.ini";
    MessageRecorder messages;
};

const char* editor_name(CGenericEditor* editor)
{
    return editor ? editor->GetRuntimeClass()->name : "none";
}

TEST_F(AppTest, OpensInTheDetailEditorWithFourPanes)
{
    auto app = Start();
    CMainFrame* frame = app->MainFrame();
    EXPECT_STREQ(editor_name(app->CurrentEditor()), "CDetailEditor");
    EXPECT_EQ(frame->Editor(), app->CurrentEditor());
    EXPECT_EQ(frame->windowTitle(), "Solvane - Detail Editor");
    EXPECT_EQ(frame->MenuId(), unsigned(IDR_DETAIL_MENU));
    EXPECT_EQ(frame->PlainView(), nullptr);
    ASSERT_EQ(frame->ViewsReady(), 1);
    CQuadSplitter* splitter = frame->Splitter();
    ASSERT_NE(splitter, nullptr);
    for (int kind = 0; kind < 4; ++kind) {
        ASSERT_NE(frame->QuadPane(kind), nullptr);
        EXPECT_TRUE(frame->QuadPane(kind)->isVisible());
        EXPECT_GT(frame->QuadPane(kind)->width(), 50);
    }
    EXPECT_EQ(splitter->Pane(0, 0), frame->QuadPane(PANE_TOP));
    EXPECT_EQ(splitter->Pane(0, 1), frame->QuadPane(PANE_PERSPECTIVE));
    EXPECT_EQ(splitter->Pane(1, 0), frame->QuadPane(PANE_FRONT));
    EXPECT_EQ(splitter->Pane(1, 1), frame->QuadPane(PANE_RIGHT));
    // The panes share the splitter in halves.
    EXPECT_NEAR(frame->QuadPane(PANE_TOP)->width(), frame->QuadPane(PANE_PERSPECTIVE)->width(), 1);
    EXPECT_NEAR(frame->QuadPane(PANE_TOP)->height(), frame->QuadPane(PANE_FRONT)->height(), 1);
    EXPECT_GT(frame->view.viewScale, 0.0);
    // The Detail editor's status bar.
    CIndicatorStatusBar* bar = frame->GetStatusBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->PaneCount(), 8);
    EXPECT_EQ(bar->CommandToIndex(103), 5);
    EXPECT_EQ(bar->GetPaneText(0), "Ready");
    // Its own Editor menu entry is off; the others are on.
    frame->Commands()->update_action(ID_DETAIL_EDITOR);
    frame->Commands()->update_action(ID_FORMS_EDITOR);
    EXPECT_FALSE(frame->Commands()->action(ID_DETAIL_EDITOR)->isEnabled());
    EXPECT_TRUE(frame->Commands()->action(ID_FORMS_EDITOR)->isEnabled());
    for (unsigned id : {unsigned(ID_VIEW_IMAGE), unsigned(ID_APP_ABOUT)}) {
        frame->Commands()->update_action(id);
        EXPECT_TRUE(frame->Commands()->action(id)->isEnabled()) << id;
    }
    // The About box comes up modally and closes again.
    bool shown = false;
    QTimer::singleShot(0, [&shown] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            shown = box->inherits("CAboutDlg");
            box->close();
        }
    });
    EXPECT_TRUE(frame->Commands()->execute(ID_APP_ABOUT));
    EXPECT_TRUE(shown);

    // The main frame's accelerators stay out of picture viewers.
    EXPECT_EQ(CSolvaneApp::ShouldTranslate(frame->QuadPane(PANE_TOP)), 1);
    CPicFrame viewer;
    QWidget inViewer(&viewer);
    EXPECT_EQ(CSolvaneApp::ShouldTranslate(&inViewer), 0);

    messages.answer(ANSWER_YES);
    app->OnAppExit();
    EXPECT_EQ(app->CurrentEditor(), nullptr);
    app->ExitInstance();
}

TEST_F(AppTest, EditorMenuSwitchesBetweenTheFourEditors)
{
    auto app = Start();
    CMainFrame* frame = app->MainFrame();
    struct Step {
        unsigned command;
        const char* question; // asked of the editor being left
        const char* editor;
        const char* title;
        unsigned menu;
        int panes; // status-bar panes
    };
    const Step steps[] = {
        // An empty Detail editor is left without a question.
        {ID_FORMS_EDITOR, nullptr, "CFormsEditor", "Solvane - Forms Editor", IDR_FORMS_MENU, 6},
        // A Forms editor without unsaved changes is left without one too.
        {ID_SPLINE_EDITOR, nullptr, "CSplineEditor", "Solvane - Spline Editor", IDR_SPLINE_MENU, 8},
        // An empty Spline editor too.
        {ID_STAGE_EDITOR, nullptr, "CStageEditor", "Solvane - Stage Editor", IDR_STAGE_MENU, 9},
        {ID_DETAIL_EDITOR, nullptr, "CDetailEditor", "Solvane - Detail Editor", IDR_DETAIL_MENU, 8},
    };
    for (const Step& step : steps) {
        messages.clear();
        if (step.question)
            messages.answer(ANSWER_YES);
        ASSERT_TRUE(frame->Commands()->execute(step.command)) << step.editor;
        if (step.question) {
            ASSERT_EQ(messages.count(), 1u);
            EXPECT_EQ(messages.last_text(), step.question);
            EXPECT_EQ(messages.messages()[0].buttons, MESSAGE_YES_NO);
        } else {
            EXPECT_EQ(messages.count(), 0u);
        }
        EXPECT_STREQ(editor_name(app->CurrentEditor()), step.editor);
        EXPECT_EQ(frame->Editor(), app->CurrentEditor());
        EXPECT_EQ(frame->windowTitle(), step.title);
        EXPECT_EQ(frame->MenuId(), step.menu);
        EXPECT_EQ(frame->GetStatusBar()->PaneCount(), step.panes);
        EXPECT_EQ(app->CurrentEditor()->ExcludesPerspective(),
                  std::string(step.editor) == "CFormsEditor" ? 1 : 0);
        ASSERT_EQ(frame->ViewsReady(), 1);
        for (int kind = 0; kind < 4; ++kind)
            EXPECT_NE(frame->QuadPane(kind), nullptr);
        // Idle time passes; the Stage editor's first-idle action runs once.
        EXPECT_TRUE(
            QTest::qWaitFor([&app] { return app->CurrentEditor()->pendingFirstIdle == 0; }, 5000));
    }

    // A refusal keeps the editor, its menu and its panes (the Detail editor
    // asks when it holds objects).
    CGenericEditor* detail = app->CurrentEditor();
    Object* object = new_object();
    ASSERT_NE(object, nullptr);
    list_add_tail(&dynamic_cast<CDetailEditor*>(detail)->objectList, &object->node);
    messages.clear();
    messages.answer(ANSWER_NO);
    frame->Commands()->execute(ID_STAGE_EDITOR);
    EXPECT_EQ(app->CurrentEditor(), detail);
    EXPECT_EQ(frame->windowTitle(), "Solvane - Detail Editor");
    EXPECT_EQ(frame->ViewsReady(), 1);

    messages.answer(ANSWER_YES);
    app->OnAppExit();
    app->ExitInstance();
}

// The titles of the toolbars the frame shows now.
std::vector<std::string> toolbar_titles(CMainFrame* frame)
{
    std::vector<std::string> titles;
    for (CCustomToolBar* toolbar : frame->findChildren<CCustomToolBar*>())
        titles.push_back(toolbar->Layout() ? toolbar->Layout()->title : std::string());
    std::sort(titles.begin(), titles.end());
    return titles;
}

std::vector<std::string> layout_titles(const ToolBarSet& set)
{
    std::vector<std::string> titles;
    for (const auto& layout : set.layouts)
        titles.push_back(layout->title);
    std::sort(titles.begin(), titles.end());
    return titles;
}

TEST_F(AppTest, EachEditorShowsItsOwnToolbars)
{
    auto app = Start();
    CMainFrame* frame = app->MainFrame();
    const ToolBarSet& detail = app->toolbars[EDITOR_DETAIL - 1];
    const ToolBarSet& forms = app->toolbars[EDITOR_FORMS - 1];
    ASSERT_FALSE(detail.layouts.empty());
    EXPECT_EQ(toolbar_titles(frame), layout_titles(detail));
    frame->Commands()->update_action(ID_VIEW_TOOLBAR);
    EXPECT_TRUE(frame->Commands()->action(ID_VIEW_TOOLBAR)->isEnabled());
    EXPECT_EQ(detail.dockState, nullptr);

    messages.answer(ANSWER_YES);
    ASSERT_TRUE(frame->Commands()->execute(ID_FORMS_EDITOR));
    EXPECT_EQ(toolbar_titles(frame), layout_titles(forms));
    // The Detail editor's docking state waits for its next activation.
    EXPECT_NE(detail.dockState, nullptr);

    messages.answer(ANSWER_YES);
    ASSERT_TRUE(frame->Commands()->execute(ID_DETAIL_EDITOR));
    EXPECT_EQ(toolbar_titles(frame), layout_titles(detail));

    messages.answer(ANSWER_YES);
    app->OnAppExit();
    app->ExitInstance();
    Profile saved;
    ASSERT_TRUE(saved.open(profile));
    EXPECT_NE(saved.get_int("Detail_DockState-Summary", "Bars", 0), 0);
}

// A button of the editor's own toolbar that switches editors or exits takes
// that toolbar down while the button is still handling its click.
TEST_F(AppTest, ToolbarButtonsMaySwitchTheEditorAndExit)
{
    auto app = Start();
    CMainFrame* frame = app->MainFrame();
    ToolBarSet& detail = app->toolbars[EDITOR_DETAIL - 1];
    ASSERT_FALSE(detail.layouts.empty());
    ToolBarSet& forms = app->toolbars[EDITOR_FORMS - 1];
    ASSERT_FALSE(forms.layouts.empty());
    forms.layouts.front()->buttons.push_back(ID_APP_EXIT);
    // The Detail editor again, with the new button (its layout is read back
    // from its bars when it leaves, so it changes while another is current).
    messages.answer(ANSWER_YES);
    ASSERT_TRUE(frame->Commands()->execute(ID_SPLINE_EDITOR));
    detail.layouts.front()->buttons.push_back(ID_FORMS_EDITOR);
    messages.answer(ANSWER_YES);
    ASSERT_TRUE(frame->Commands()->execute(ID_DETAIL_EDITOR));

    auto click = [frame](unsigned command) {
        for (CCustomToolBar* toolbar : frame->findChildren<CCustomToolBar*>()) {
            for (QAction* action : toolbar->QWidget::actions()) {
                if (action->data().toUInt() != command)
                    continue;
                QWidget* button = toolbar->widgetForAction(action);
                if (!button || !button->isEnabled())
                    return false;
                QTest::mouseClick(button, Qt::LeftButton);
                QCoreApplication::processEvents();
                return true;
            }
        }
        return false;
    };
    frame->OnIdleUpdateCmdUI();
    messages.answer(ANSWER_YES);
    ASSERT_TRUE(click(ID_FORMS_EDITOR));
    EXPECT_STREQ(editor_name(app->CurrentEditor()), "CFormsEditor");
    frame->OnIdleUpdateCmdUI();
    messages.answer(ANSWER_YES);
    ASSERT_TRUE(click(ID_APP_EXIT));
    EXPECT_EQ(app->CurrentEditor(), nullptr);
    app->ExitInstance();
}

TEST_F(AppTest, AnEditorComesBackWithTheToolbarDockingItLeft)
{
    auto app = Start();
    CMainFrame* frame = app->MainFrame();
    auto toolbar_with_id = [frame](int id) -> CCustomToolBar* {
        for (CCustomToolBar* toolbar : frame->findChildren<CCustomToolBar*>())
            if (toolbar->Id() == id)
                return toolbar;
        return nullptr;
    };
    // The Detail editor's own bar moves to the bottom, its Common bar is
    // hidden.
    CCustomToolBar* own = toolbar_with_id(59424);
    CCustomToolBar* common = toolbar_with_id(59425);
    ASSERT_NE(own, nullptr);
    ASSERT_NE(common, nullptr);
    frame->addToolBar(Qt::BottomToolBarArea, own);
    common->hide();
    QCoreApplication::processEvents();

    // The editor's own bar and its Common bar after a switch.
    auto bars_after = [&](unsigned command) {
        messages.answer(ANSWER_YES);
        EXPECT_TRUE(frame->Commands()->execute(command));
        QCoreApplication::processEvents();
        return std::make_pair(toolbar_with_id(59424), toolbar_with_id(59425));
    };
    // Away to the Forms editor, whose bars carry the same ids, and back.
    std::tie(own, common) = bars_after(ID_FORMS_EDITOR);
    ASSERT_NE(own, nullptr);
    ASSERT_NE(common, nullptr);
    EXPECT_EQ(frame->toolBarArea(own), Qt::TopToolBarArea);
    EXPECT_FALSE(common->isHidden());
    std::tie(own, common) = bars_after(ID_DETAIL_EDITOR);
    ASSERT_NE(own, nullptr);
    ASSERT_NE(common, nullptr);
    EXPECT_EQ(frame->toolBarArea(own), Qt::BottomToolBarArea);
    EXPECT_TRUE(common->isHidden());
    EXPECT_EQ(frame->findChildren<CCustomToolBar*>().size(),
              app->toolbars[EDITOR_DETAIL - 1].layouts.size());

    messages.answer(ANSWER_YES);
    app->OnAppExit();
    app->ExitInstance();
}

TEST_F(AppTest, ToolbarsStayShownThroughEditorSwitches)
{
    // The editors' bars share ids and names (the Detail and Forms bars
    // 59424 and 59425): switching back and forth keeps every bar of the
    // current editor shown, now and after a restart.
    auto all_shown = [](CMainFrame* frame) {
        int shown = 0;
        for (CCustomToolBar* toolbar : frame->findChildren<CCustomToolBar*>())
            shown += toolbar->isHidden() ? 0 : 1;
        return shown;
    };
    {
        auto app = Start();
        CMainFrame* frame = app->MainFrame();
        QCoreApplication::processEvents(); // the new bars show
        for (unsigned command :
             {ID_FORMS_EDITOR, ID_DETAIL_EDITOR, ID_STAGE_EDITOR, ID_SPLINE_EDITOR,
              ID_DETAIL_EDITOR, ID_FORMS_EDITOR, ID_DETAIL_EDITOR}) {
            messages.answer(ANSWER_YES);
            ASSERT_TRUE(frame->Commands()->execute(command));
            QCoreApplication::processEvents();
            auto* editor = static_cast<CShellEditor*>(app->CurrentEditor());
            const ToolBarSet& set = app->toolbars[editor->editorKind - 1];
            SCOPED_TRACE(editor_name(app->CurrentEditor()));
            EXPECT_EQ(toolbar_titles(frame), layout_titles(set));
            EXPECT_EQ(all_shown(frame), static_cast<int>(set.layouts.size()));
        }
        messages.answer(ANSWER_YES);
        app->OnAppExit();
        app->ExitInstance();
    }
    auto app = Start();
    EXPECT_EQ(all_shown(app->MainFrame()),
              static_cast<int>(app->toolbars[EDITOR_DETAIL - 1].layouts.size()));
    messages.answer(ANSWER_YES);
    app->OnAppExit();
    app->ExitInstance();
}

TEST_F(AppTest, CustomisedButtonsSurviveASwitchAndARestart)
{
    auto own_bar = [](CMainFrame* frame) -> CCustomToolBar* {
        for (CCustomToolBar* toolbar : frame->findChildren<CCustomToolBar*>())
            if (toolbar->Id() == 59424)
                return toolbar;
        return nullptr;
    };
    std::vector<uint16_t> customised;
    {
        auto app = Start();
        CMainFrame* frame = app->MainFrame();
        CCustomToolBar* own = own_bar(frame);
        ASSERT_NE(own, nullptr);
        // What the customisation dialog does: a button added at the front.
        customised = own->Buttons();
        customised.insert(customised.begin(), static_cast<uint16_t>(ID_FORMS_EDITOR));
        own->SetButtons(customised);
        messages.answer(ANSWER_YES);
        ASSERT_TRUE(frame->Commands()->execute(ID_SPLINE_EDITOR));
        messages.answer(ANSWER_YES);
        ASSERT_TRUE(frame->Commands()->execute(ID_DETAIL_EDITOR));
        own = own_bar(frame);
        ASSERT_NE(own, nullptr);
        EXPECT_EQ(own->Buttons(), customised);
        messages.answer(ANSWER_YES);
        app->OnAppExit();
        app->ExitInstance();
    }
    auto app = Start();
    CCustomToolBar* own = own_bar(app->MainFrame());
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->Buttons(), customised);
    messages.answer(ANSWER_YES);
    app->OnAppExit();
    app->ExitInstance();
}

TEST_F(AppTest, ToolbarLayoutsAreWrittenDetailStageSplineForms)
{
    auto app = Start();
    messages.answer(ANSWER_YES);
    app->OnAppExit();
    app->ExitInstance();
    Profile saved;
    ASSERT_TRUE(saved.open(profile));
    // The editor of each toolbar section, in file order, each named once.
    std::vector<std::string> kinds;
    for (const std::string& section : saved.sections()) {
        std::size_t at = section.find("_ToolBar");
        if (at == std::string::npos)
            continue;
        std::string kind = section.substr(0, at);
        if (kinds.empty() || kinds.back() != kind)
            kinds.push_back(kind);
    }
    EXPECT_EQ(kinds, (std::vector<std::string>{"Detail", "Stage", "Spline", "Forms"}));
}

TEST_F(AppTest, ExitAsksTheEditorAndClosingTheWindowToo)
{
    auto app = Start();
    CMainFrame* frame = app->MainFrame();
    CGenericEditor* detail = app->CurrentEditor();
    // The Detail editor asks only when it holds objects.
    auto* edited = dynamic_cast<CDetailEditor*>(detail);
    ASSERT_NE(edited, nullptr);
    Object* object = new_object();
    ASSERT_NE(object, nullptr);
    list_add_tail(&edited->objectList, &object->node);

    messages.answer(ANSWER_NO);
    ASSERT_TRUE(frame->Commands()->execute(ID_APP_EXIT));
    EXPECT_EQ(messages.last_text(), "OK to quit Detail Editor ?");
    EXPECT_EQ(app->CurrentEditor(), detail);
    EXPECT_TRUE(frame->isVisible());

    // Closing the window asks through the document.
    messages.answer(ANSWER_NO);
    EXPECT_FALSE(frame->close());
    EXPECT_EQ(app->CurrentEditor(), detail);
    EXPECT_EQ(messages.count(), 2u);

    messages.answer(ANSWER_YES);
    EXPECT_TRUE(frame->close());
    EXPECT_EQ(app->CurrentEditor(), nullptr);
    EXPECT_FALSE(frame->isVisible());
    app->ExitInstance();
}

TEST_F(AppTest, WindowPlacementSurvivesARestart)
{
    // Normal, then maximised: maximising keeps the normal placement, and the
    // next start opens maximised over it.
    for (bool maximized : {false, true}) {
        SCOPED_TRACE(maximized ? "maximised" : "normal");
        {
            auto app = Start();
            CMainFrame* frame = app->MainFrame();
            frame->setGeometry(40, 50, 700, 520);
            QCoreApplication::processEvents();
            if (maximized) {
                frame->showMaximized();
                QCoreApplication::processEvents();
                ASSERT_TRUE(frame->isMaximized());
            }
            messages.answer(ANSWER_YES);
            app->OnAppExit();
            app->ExitInstance();
        }
        Profile saved;
        ASSERT_TRUE(saved.open(profile));
        EXPECT_EQ(saved.get_int("SolvaneScreen", "Width", -1), 700);
        EXPECT_EQ(saved.get_int("SolvaneScreen", "Height", -1), 520);
        EXPECT_EQ(saved.get_int("SolvaneScreen", "Left", -1), 40);
        EXPECT_EQ(saved.get_int("SolvaneScreen", "Top", -1), 50);
        EXPECT_EQ(saved.get_int("SolvaneScreen", "Maximized", 0), maximized ? 1 : 0);

        auto app = Start();
        EXPECT_EQ(app->MainFrame()->isMaximized(), maximized);
        EXPECT_EQ(app->MainFrame()->normalGeometry(), QRect(40, 50, 700, 520));
        messages.answer(ANSWER_YES);
        app->OnAppExit();
        app->ExitInstance();
    }
}

TEST_F(AppTest, PlacementFromADamagedProfileOpensOnTheScreen)
{
    // Sizes far beyond the screen and positions off it, as a damaged profile
    // or one from a larger screen holds: the window opens inside the screen.
    struct Case {
        const char* what;
        int width, height, left, top;
    };
    const Case cases[] = {
        {"huge and far off", 30000, 30000, 50000, 50000},
        {"integer ends", 2147483647, 2147483647, 2147483647, -2147483647 - 1},
        {"off the top left", 300, 200, -5000, -5000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            Profile written;
            written.open(profile);
            written.write_int("SolvaneScreen", "Width", c.width);
            written.write_int("SolvaneScreen", "Height", c.height);
            written.write_int("SolvaneScreen", "Left", c.left);
            written.write_int("SolvaneScreen", "Top", c.top);
            ASSERT_TRUE(written.save());
        }
        auto app = Start();
        CMainFrame* frame = app->MainFrame();
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        // The window system may still shift the window by its frame's margins.
        const QRect placed = frame->geometry();
        EXPECT_LE(placed.width(), screen.width());
        EXPECT_LE(placed.height(), screen.height());
        EXPECT_TRUE(screen.contains(placed.topLeft()))
            << placed.x() << "," << placed.y() << " " << placed.width() << "x" << placed.height();
        messages.answer(ANSWER_YES);
        app->OnAppExit();
        app->ExitInstance();
    }
}

TEST_F(AppTest, RenderOutputsAreDeletedAtExit)
{
    struct Output : CQueuedRenderOutput {
        explicit Output(int& steps, int& gone) : steps(steps), gone(gone) {}
        ~Output() override { ++gone; }
        void Step() override { ++steps; }
        int& steps;
        int& gone;
    };
    int steps = 0, gone = 0;
    auto app = Start();
    app->AddRenderOutput(new Output(steps, gone));
    app->AddRenderOutput(new Output(steps, gone));
    EXPECT_TRUE(QTest::qWaitFor([&] { return steps >= 4; }, 5000));
    messages.answer(ANSWER_YES);
    app->OnAppExit();
    app->ExitInstance();
    EXPECT_EQ(gone, 2);
}

// An editor that installs its menu, puts up toolbars and builds its panes,
// then refuses to become current.
class RefusingEditor : public CGenericEditor {
public:
    int Activate(EditorHost& host) override
    {
        CGenericEditor::Activate(host);
        host.SetEditor(this);
        host.SetEditorMenu(IDR_DETAIL_MENU, IDS_DETAIL_TITLE);
        host.ShowToolBars(EDITOR_DETAIL);
        host.RecalcViews();
        return 0;
    }
    static CGenericEditor* Create() { return new RefusingEditor; }
};
const EditorClass kRefusingEditor = {"RefusingEditor", RefusingEditor::Create};

TEST_F(AppTest, AFirstEditorThatRefusesLeavesTheFramesOwnMenu)
{
    EditorClasses editors = program_editors();
    editors.detail = &kRefusingEditor;
    CSolvaneApp app(program_tables(), editors);
    ASSERT_TRUE(app.InitInstance(profile));
    CMainFrame* frame = app.MainFrame();
    // The posted Detail Editor command has run once the plain view is gone.
    ASSERT_TRUE(QTest::qWaitFor([frame] { return frame->PlainView() == nullptr; }, 5000));
    EXPECT_EQ(app.CurrentEditor(), nullptr);
    EXPECT_EQ(frame->Editor(), nullptr);
    EXPECT_EQ(frame->MenuId(), unsigned(IDR_MAINFRAME));
    EXPECT_EQ(frame->windowTitle(), "Solvane");
    // No pane of the deleted editor is left to hand it input.
    EXPECT_EQ(frame->ViewsReady(), 0);
    EXPECT_EQ(frame->Splitter(), nullptr);
    EXPECT_TRUE(frame->findChildren<CQuadView*>().isEmpty());
    EXPECT_TRUE(frame->findChildren<CCustomToolBar*>().isEmpty());
    // The Editor menu still leads to a working editor.
    ASSERT_TRUE(frame->Commands()->execute(ID_FORMS_EDITOR));
    EXPECT_STREQ(editor_name(app.CurrentEditor()), "CFormsEditor");
    messages.answer(ANSWER_YES);
    app.OnAppExit();
    app.ExitInstance();
}

// A Detail editor that counts its deletions.
int g_detailEditorsGone = 0;
class CountedDetailEditor : public CDetailEditor {
public:
    ~CountedDetailEditor() override { ++g_detailEditorsGone; }
    static CGenericEditor* Create() { return new CountedDetailEditor; }
};
const EditorClass kCountedDetailEditor = {"CDetailEditor", CountedDetailEditor::Create};

// A Forms editor whose activation goes all the way, toolbars and panes
// included, and then refuses.
class RefusingFormsEditor : public CFormsEditor {
public:
    int Activate(EditorHost& host) override
    {
        CFormsEditor::Activate(host);
        return 0;
    }
    static CGenericEditor* Create() { return new RefusingFormsEditor; }
};
const EditorClass kRefusingFormsEditor = {"CFormsEditor", RefusingFormsEditor::Create};

TEST_F(AppTest, ARefusedSwitchBringsTheOldEditorBackWithItsToolbars)
{
    EditorClasses editors = program_editors();
    editors.forms = &kRefusingFormsEditor;
    auto app = Start(editors);
    CMainFrame* frame = app->MainFrame();
    CGenericEditor* detail = app->CurrentEditor();
    const ToolBarSet& detailBars = app->toolbars[EDITOR_DETAIL - 1];
    QCoreApplication::processEvents();
    messages.answer(ANSWER_YES);
    frame->Commands()->execute(ID_FORMS_EDITOR);
    QCoreApplication::processEvents();
    EXPECT_EQ(app->CurrentEditor(), detail);
    EXPECT_EQ(frame->Editor(), detail);
    EXPECT_EQ(frame->windowTitle(), "Solvane - Detail Editor");
    EXPECT_EQ(frame->MenuId(), unsigned(IDR_DETAIL_MENU));
    EXPECT_EQ(frame->ViewsReady(), 1);
    EXPECT_EQ(frame->ToolBarKind(), EDITOR_DETAIL);
    EXPECT_EQ(toolbar_titles(frame), layout_titles(detailBars));
    for (CCustomToolBar* toolbar : frame->findChildren<CCustomToolBar*>())
        EXPECT_FALSE(toolbar->isHidden()) << toolbar->Id();
    messages.answer(ANSWER_YES);
    app->OnAppExit();
    app->ExitInstance();
}

TEST_F(AppTest, GoesAwayCleanlyWithAnEditorStillCurrent)
{
    EditorClasses editors = program_editors();
    editors.detail = &kCountedDetailEditor;
    g_detailEditorsGone = 0;
    auto app = Start(editors);
    ASSERT_NE(app->CurrentEditor(), nullptr);
    app->MainFrame()->QuadPane(PANE_TOP)->setFocus();
    QCoreApplication::processEvents();
    app.reset();
    // The editor went with the application, once.
    EXPECT_EQ(g_detailEditorsGone, 1);
}

// With SOLVANE_SCREENSHOT set, writes a picture of the main window there
// (a person looks at it; nothing is compared).
TEST_F(AppTest, Screenshot)
{
    const char* path = std::getenv("SOLVANE_SCREENSHOT");
    if (!path)
        GTEST_SKIP() << "SOLVANE_SCREENSHOT not set";
    auto app = Start();
    CMainFrame* frame = app->MainFrame();
    frame->setGeometry(30, 30, 1000, 720);
    QTest::qWait(300);
    QPixmap shot;
    if (QGuiApplication::platformName() == "offscreen")
        shot = frame->grab();
    else
        shot = QGuiApplication::primaryScreen()->grabWindow(0);
    EXPECT_TRUE(shot.save(QString::fromLocal8Bit(path)));
    // A second picture with the Pick menu open, its key names written in.
    if (QGuiApplication::platformName() != "offscreen") {
        for (QAction* a : frame->menuBar()->actions()) {
            if (a->text() == "&Pick" && a->menu()) {
                frame->menuBar()->setActiveAction(a);
                QTest::qWait(300);
                QString menuPath = QString::fromLocal8Bit(path);
                menuPath.replace(".png", "-menu.png");
                EXPECT_TRUE(QGuiApplication::primaryScreen()->grabWindow(0).save(menuPath));
                a->menu()->close();
            }
        }
    }
    messages.answer(ANSWER_YES);
    app->OnAppExit();
    app->ExitInstance();
}

} // namespace
