// The pane menu of the caption strips in the real main window offscreen, in
// every editor: a right-button press on a pane's caption strip opens the
// menu, and the entry chosen there (Front, Right, Top, Persp, Quad) changes
// the layout, which deletes the pane whose press chose it. Every entry is
// chosen from the quad layout and from each single layout; no pane may be
// used after it is gone (the sanitizer build tells), and after each the
// panes show what View/Redraw shows.
#include "app/shell/frame_3d.h"
#include "tests/support/menu_item.h"
#include "tests/support/program_window.h"

#include <QMenu>
#include <QWindow>

#include <array>
#include <functional>
#include <string>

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
    // A right-button press in the middle of the pane's caption strip (the
    // rightmost pixels inside its edge), given to the main window as the
    // window system gives it; the button goes up over the menu that pops up,
    // and the entry is chosen there with a click.
    void ChooseFromCaptionMenu(CQuadView* pane, const PaneEntry& entry)
    {
        ASSERT_NE(pane, nullptr);
        ASSERT_GT(pane->captionWidth(), 0);
        const QPoint strip(pane->width() - pane->borderWidth() - (pane->captionWidth() + 1) / 2,
                           pane->height() / 2);
        QWindow* window = frame->windowHandle();
        ASSERT_NE(window, nullptr);
        const QPoint at = pane->mapTo(frame, strip);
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
                if (!a->isSeparator() && menu_text_plain(a->text()) == entry.text)
                    item = a;
            if (!item || !menu->windowHandle()) {
                ADD_FAILURE() << "the menu has no " << entry.text;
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
        ASSERT_TRUE(chosen);
        ASSERT_NO_FATAL_FAILURE(WakeAndSettle());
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
            const std::string label =
                std::string(e.name) + " " + entry.text + " from " + from;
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

} // namespace
