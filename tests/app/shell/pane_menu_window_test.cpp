// The pane menu of the caption strips, and the editors' right-button menu,
// in the real main window offscreen. In every editor a right-button press
// on a pane's caption strip opens the pane menu, and the entry chosen there
// (Front, Right, Top, Persp, Quad) changes the layout, which deletes the
// pane whose press chose it. Every entry is chosen from the quad layout and
// from each single layout; no pane may be used after it is gone (the
// sanitizer build tells), and after each the panes show what View/Redraw
// shows. The editors' menu offers what a toolbar with its popup role holds,
// layouts and editor switches among it. After each layout the pane shown
// has the keyboard: the keys that start, cancel and finish the transform
// tool, end a pending mode and scroll act at once, with no click first.
#include "app/shell/frame_3d.h"
#include "app/toolbars/custom_toolbar.h"
#include "app/toolbars/toolbar_layout.h"
#include "app/toolbars/toolbar_tables.h"
#include "core/model/object_cache.h"
#include "core/model/object_names.h"
#include "editors/forms/forms_editor.h"
#include "editors/spline/spline_editor.h"
#include "editors/stage/stage_editor.h"
#include "tests/geometry/path/extrude_test_support.h"
#include "tests/support/menu_item.h"
#include "tests/support/program_window.h"

#include <QMenu>
#include <QWindow>

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace {

// The entries of the pane menu and the layout each leads to.
struct PaneEntry {
    const char* text; // as the menu shows it, without the mnemonic mark
    int quad;
    int kind; // of the single pane
};
constexpr PaneEntry kQuad{"Quad", 1, PANE_FRONT};
constexpr PaneEntry kFront{"Front", 0, PANE_FRONT};
constexpr PaneEntry kRight{"Right", 0, PANE_RIGHT};
constexpr PaneEntry kTop{"Top", 0, PANE_TOP};
constexpr PaneEntry kPersp{"Persp", 0, PANE_PERSPECTIVE};

// Entries in an order that chooses each of the five from each of the five
// layouts once (a de Bruijn sequence over the layouts, starting and ending
// in the quad layout, where the program starts).
constexpr std::array<PaneEntry, 25> kWalk = {
    kFront, kQuad,  kRight, kQuad,  kTop,   kQuad,  kPersp, kFront, kFront,
    kRight, kFront, kTop,   kFront, kPersp, kRight, kRight, kTop,   kRight,
    kPersp, kTop,   kTop,   kPersp, kPersp, kQuad,  kQuad,
};

struct EditorCase {
    const char* name;
    unsigned command; // of the Editor menu; 0: the one the program starts in
};

class PaneMenuWindow : public ProgramWindowTest {
public:
    // The pane whose caption the user presses: in the quad layout the one of
    // the kind, else the single pane.
    CQuadView* PaneToPress(int quadKind) const
    {
        return frame->QuadLayout() ? frame->QuadPane(quadKind) : frame->SinglePane();
    }
    // A right-button press at a pixel of the pane, given to the main window
    // as the window system gives it; the button goes up over the menu that
    // pops up, and the item that `isItem` tells is chosen there with a
    // click.
    void ChooseFromMenu(CQuadView* pane, QPoint at, const std::string& what,
                        const std::function<bool(QAction*)>& isItem)
    {
        ASSERT_NE(pane, nullptr);
        QWindow* window = frame->windowHandle();
        ASSERT_NE(window, nullptr);
        at = pane->mapTo(frame, at);
        bool chosen = false;
        // The waiting timers go with it, should the menu never come.
        QObject waiting;
        std::function<void(int)> choose = [&](int rounds) {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu) {
                if (rounds < 50)
                    QTimer::singleShot(0, &waiting, [&, rounds] { choose(rounds + 1); });
                else
                    ADD_FAILURE() << "no menu pops up";
                return;
            }
            QTest::mouseRelease(window, Qt::RightButton, Qt::NoModifier, at);
            QAction* item = nullptr;
            for (QAction* a : menu->actions())
                if (!a->isSeparator() && isItem(a))
                    item = a;
            if (!item || !menu->windowHandle()) {
                ADD_FAILURE() << "the menu has no " << what;
                menu->close();
                return;
            }
            chosen = true;
            const QPoint on = menu->actionGeometry(item).center();
            QTest::mouseMove(menu->windowHandle(), on);
            QTest::mouseClick(menu->windowHandle(), Qt::LeftButton, Qt::NoModifier, on);
        };
        QTimer::singleShot(0, &waiting, [&] { choose(0); });
        QApplication::setActiveWindow(frame);
        QTest::mouseMove(window, at);
        QTest::mousePress(window, Qt::RightButton, Qt::NoModifier, at);
        ASSERT_TRUE(chosen) << what;
        ASSERT_NO_FATAL_FAILURE(WakeAndSettle());
    }
    // The entry of the pane menu, chosen after a press in the middle of the
    // pane's caption strip (the rightmost pixels inside its edge).
    void ChooseFromCaptionMenu(CQuadView* pane, const PaneEntry& entry)
    {
        ASSERT_NE(pane, nullptr);
        ASSERT_GT(pane->captionWidth(), 0);
        const QPoint strip(pane->width() - pane->borderWidth() - (pane->captionWidth() + 1) / 2,
                           pane->height() / 2);
        ASSERT_NO_FATAL_FAILURE(ChooseFromMenu(pane, strip, entry.text, [&entry](QAction* a) {
            return menu_text_plain(a->text()) == entry.text;
        }));
    }
};

// Each editor once: the walk of the caption menu's entries through every
// layout, with the panes compared with a redraw after each choice.
TEST_F(PaneMenuWindow, EveryEntryFromEveryLayoutInEveryEditor)
{
    const EditorCase editors[] = {
        {"Detail", 0},
        {"Forms", ID_FORMS_EDITOR},
        {"Spline", ID_SPLINE_EDITOR},
        {"Stage", ID_STAGE_EDITOR},
    };
    for (const EditorCase& e : editors) {
        SCOPED_TRACE(e.name);
        if (e.command)
            ASSERT_NO_FATAL_FAILURE(Menu({"Editor"}, e.command));
        ASSERT_NE(Editor(), nullptr);
        ASSERT_EQ(frame->QuadLayout(), 1) << "each editor starts in the quad layout";
        std::string from = "Quad";
        for (std::size_t step = 0; step < kWalk.size(); ++step) {
            const PaneEntry& entry = kWalk[step];
            // In the quad layout each pane's caption in turn.
            const int quadKind = kQuadPanes[step % kQuadPanes.size()];
            const std::string label = std::string(e.name) + " " + entry.text + " from " + from;
            SCOPED_TRACE(label);
            ASSERT_NO_FATAL_FAILURE(ChooseFromCaptionMenu(PaneToPress(quadKind), entry));
            ASSERT_EQ(frame->QuadLayout(), entry.quad);
            if (!entry.quad) {
                ASSERT_NE(frame->SinglePane(), nullptr);
                ASSERT_EQ(frame->SinglePane()->kind(), entry.kind);
            }
            ASSERT_NO_FATAL_FAILURE(ExpectAsRedrawn(label));
            from = entry.text;
        }
        ASSERT_EQ(frame->QuadLayout(), 1);
    }
}

// The keys as the window system gives them: to the main window, which
// hands them to the widget that has the keyboard.
void press_key(QWidget* window, Qt::Key key)
{
    QApplication::setActiveWindow(window);
    QTest::keyClick(window->windowHandle(), key);
}

// Something for the transform tool to move, all of it picked: an open path
// in the Detail editor, a square outline in the Spline editor, the camera of
// the Stage editor's project.
void detail_open_path(PaneMenuWindow& t)
{
    ASSERT_NO_FATAL_FAILURE(t.Menu({"Object", "New"}, ID_NEW_OPEN_PATH));
}

void spline_square(PaneMenuWindow& t)
{
    auto* spline = dynamic_cast<CSplineEditor*>(t.Editor());
    ASSERT_NE(spline, nullptr);
    Object* square = square_outline(30, 20, 10);
    List added;
    list_new(&added);
    list_add_tail(&added, &square->node);
    ASSERT_EQ(ensure_list_caches(&added, spline->Hooks()), 1);
    merge_objects(&added, &spline->objectList, &spline->objectList, false);
    ASSERT_NO_FATAL_FAILURE(t.Menu({"View"}, ID_VIEW_REDRAW));
}

void stage_project(PaneMenuWindow& t)
{
    auto* stage = dynamic_cast<CStageEditor*>(t.Editor());
    ASSERT_NE(stage, nullptr);
    ASSERT_EQ(stage->BuildNewProject(10, 0), 1);
    ASSERT_NO_FATAL_FAILURE(t.WakeAndSettle());
}

struct KeysCase {
    const char* name;
    unsigned command;               // of the Editor menu; 0: the one the program starts in
    void (*scene)(PaneMenuWindow&); // something to move; null: the editor has no tool
};

// From each layout that the caption menu offers, reached through the menu
// of the pane shown, the keys reach the editor at once. In the editors with
// the transform tool: M starts Move after a layout chosen without the tool,
// and after a layout chosen while it runs Esc cancels it or Enter finishes
// it. In the Forms editor, which has no tool: an arrow key scrolls, and Esc
// ends View/Recenter's wait for a click across a layout change. Each layout
// is chosen once with the tool (or the wait) and once without.
TEST_F(PaneMenuWindow, ThePaneShownAfterALayoutChangeTakesTheKeys)
{
    const KeysCase editors[] = {
        {"Detail", 0, detail_open_path},
        {"Forms", ID_FORMS_EDITOR, nullptr},
        {"Spline", ID_SPLINE_EDITOR, spline_square},
        {"Stage", ID_STAGE_EDITOR, stage_project},
    };
    const PaneEntry walk[] = {kFront, kRight, kTop, kPersp, kQuad,
                              kFront, kRight, kTop, kPersp, kQuad};
    for (const KeysCase& e : editors) {
        SCOPED_TRACE(e.name);
        if (e.command)
            ASSERT_NO_FATAL_FAILURE(Menu({"Editor"}, e.command));
        C3DEditor* editor = Editor();
        ASSERT_NE(editor, nullptr);
        if (e.scene) {
            ASSERT_NO_FATAL_FAILURE(e.scene(*this));
            ASSERT_NO_FATAL_FAILURE(Menu({"Pick"}, ID_PICK_ALL));
            ASSERT_GT(editor->picked_count, 0);
        }
        // The quad layout's panes in turn carry the menu.
        int quadPress = 0;
        bool finish = false;
        std::string from = "Quad";
        for (const PaneEntry& entry : walk) {
            const bool running =
                e.scene ? editor->transformTool != nullptr : editor->HasPendingMode() != 0;
            const std::string label =
                std::string(entry.text) + " from " + from +
                (running ? (e.scene ? ", the tool running" : ", waiting") : "");
            SCOPED_TRACE(label);
            ASSERT_NO_FATAL_FAILURE(ChooseFromCaptionMenu(
                PaneToPress(kQuadPanes[quadPress++ % kQuadPanes.size()]), entry));
            ASSERT_EQ(frame->QuadLayout(), entry.quad);
            from = entry.text;
            if (e.scene && !running) {
                press_key(frame, Qt::Key_M);
                ASSERT_NE(editor->transformTool, nullptr) << "M starts no Move";
            } else if (e.scene) {
                ASSERT_NE(editor->transformTool, nullptr) << "the layout change ended the tool";
                press_key(frame, finish ? Qt::Key_Return : Qt::Key_Escape);
                EXPECT_EQ(editor->transformTool, nullptr)
                    << (finish ? "Enter" : "Esc") << " leaves the tool running";
                finish = !finish;
            } else if (!running) {
                const PaneViewSetup before = frame->view;
                press_key(frame, Qt::Key_Right);
                const PaneViewSetup& after = frame->view;
                EXPECT_TRUE(before.centre.x != after.centre.x ||
                            before.centre.y != after.centre.y ||
                            before.camera.origin.x != after.camera.origin.x ||
                            before.camera.origin.y != after.camera.origin.y ||
                            before.camera.origin.z != after.camera.origin.z)
                    << "the arrow key does not scroll";
                ASSERT_NO_FATAL_FAILURE(Menu({"View"}, ID_VIEW_RECENTER));
                ASSERT_NE(editor->HasPendingMode(), 0);
            } else {
                ASSERT_NE(editor->HasPendingMode(), 0) << "the layout change ended the wait";
                press_key(frame, Qt::Key_Escape);
                EXPECT_EQ(editor->HasPendingMode(), 0) << "Esc leaves View/Recenter waiting";
            }
            ASSERT_NO_FATAL_FAILURE(WakeAndSettle());
            if (HasFailure())
                return;
        }
        ASSERT_EQ(frame->QuadLayout(), 1);
        ASSERT_EQ(editor->transformTool, nullptr);
        // The project's changes are dropped unasked.
        if (auto* stage = dynamic_cast<CStageEditor*>(editor))
            stage->ResetProject();
    }
}

// The editor's right-button menu, made of the buttons of a toolbar that
// carries the popup role of the pick mode: with the pane layouts and an
// editor switch on it, a press in a pane's client area chooses a command
// that deletes that pane (and switches the editor whose handler runs).
TEST_F(PaneMenuWindow, TheEditorsMenuChangesTheLayoutAndTheEditor)
{
    CCustomToolBar* bar = nullptr;
    for (CCustomToolBar* b : frame->findChildren<CCustomToolBar*>())
        if (b->Id() == ID_TOOLBAR_EDITOR && b->Layout())
            bar = b;
    ASSERT_NE(bar, nullptr);
    const std::vector<uint16_t> buttons = {ID_VIEW_FRONT, ID_VIEW_TOP, ID_VIEW_QUAD,
                                           ID_FORMS_EDITOR};
    bar->Layout()->buttons = buttons;
    bar->Layout()->rmb = RMB_OBJECT_MODES | RMB_OTHER_MODES;
    bar->SetButtons(buttons);

    struct Step {
        const char* name;
        unsigned command; // chosen in the menu
        int quad;         // the layout that follows
        int kind;         // of the single pane
    };
    const Step steps[] = {
        {"Front from the quad layout", ID_VIEW_FRONT, 0, PANE_FRONT},
        {"Quad from the front pane", ID_VIEW_QUAD, 1, PANE_FRONT},
        {"Top from the quad layout", ID_VIEW_TOP, 0, PANE_TOP},
        // The new editor's panes keep the layout.
        {"the Forms editor from the top pane", ID_FORMS_EDITOR, 0, PANE_TOP},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        CQuadView* pane = PaneToPress(PANE_FRONT);
        ASSERT_NE(pane, nullptr);
        // A spot of the client area away from the scene's middle.
        const QPoint at(pane->width() / 4, pane->height() / 4);
        ASSERT_NO_FATAL_FAILURE(ChooseFromMenu(pane, at, step.name, [&step](QAction* a) {
            return a->data().toUInt() == step.command;
        }));
        ASSERT_EQ(frame->QuadLayout(), step.quad);
        if (!step.quad)
            ASSERT_EQ(frame->SinglePane()->kind(), step.kind);
        ASSERT_NO_FATAL_FAILURE(ExpectAsRedrawn(step.name));
    }
    EXPECT_NE(dynamic_cast<CFormsEditor*>(app->CurrentEditor()), nullptr);
}

} // namespace
