// The Toolbars button of a toolbar the user made, in the real main window
// offscreen: its click opens the Toolbars dialog, in which the user may
// delete that very toolbar (or customise its buttons away); the button whose
// click opened the dialog must not be used after it is gone (the sanitizer
// build tells).
#include "app/toolbars/custom_toolbar.h"
#include "app/toolbars/toolbar_layout.h"
#include "app/toolbars/toolbars_dlg.h"
#include "tests/support/dialog_play.h"
#include "tests/support/program_window.h"

#include <QPushButton>
#include <QTreeWidget>
#include <QWindow>

#include <functional>

namespace {

// Plays the Toolbars dialog once it shows, waiting for it one event round
// at a time (the click that opens it lets events run before it).
void when_toolbars_dialog_shows(QObject* context, std::function<void(CToolbarsDlg*)> play,
                                int rounds = 0)
{
    QTimer::singleShot(0, context, [context, play, rounds] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<CToolbarsDlg*>(w); dialog && dialog->isVisible()) {
                play(dialog);
                return;
            }
        if (rounds < 200)
            when_toolbars_dialog_shows(context, play, rounds + 1);
        else
            ADD_FAILURE() << "no Toolbars dialog shows";
    });
}

using ToolbarsButtonWindow = ProgramWindowTest;

TEST_F(ToolbarsButtonWindow, TheDialogItsButtonOpensDeletesTheToolbar)
{
    // Toolbars dialog, New: a toolbar of the user's with the Toolbars button.
    const QList<CCustomToolBar*> before = frame->findChildren<CCustomToolBar*>();
    in_window<CToolbarsDlg>([](CToolbarsDlg* dialog) {
        dialog->NewButton()->click();
        dialog->accept();
    });
    ASSERT_TRUE(frame->Commands()->execute(ID_VIEW_TOOLBAR));
    ASSERT_NO_FATAL_FAILURE(WakeAndSettle());
    CCustomToolBar* made = nullptr;
    for (CCustomToolBar* bar : frame->findChildren<CCustomToolBar*>())
        if (!before.contains(bar))
            made = bar;
    ASSERT_NE(made, nullptr);
    ASSERT_EQ(made->Buttons(), std::vector<uint16_t>{ID_VIEW_TOOLBAR});
    QWidget* button = made->widgetForAction(made->ButtonAction(0));
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([button] { return button->isEnabled(); }, 5000));

    // Its button, clicked through the window: in the dialog it opens, the
    // toolbar is deleted.
    const int id = made->Id();
    bool deleted = false;
    QObject waiting; // its timers go with it
    when_toolbars_dialog_shows(&waiting, [made, &deleted](CToolbarsDlg* dialog) {
        QTreeWidgetItem* item = dialog->ItemOf(made);
        ASSERT_NE(item, nullptr);
        dialog->Tree()->setCurrentItem(item);
        ASSERT_TRUE(dialog->DeleteButton()->isEnabled());
        dialog->DeleteButton()->click();
        deleted = true;
        dialog->accept();
    });
    QWindow* window = frame->windowHandle();
    ASSERT_NE(window, nullptr);
    const QPoint at = button->mapTo(frame, button->rect().center());
    QTest::mouseMove(window, at);
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, at);
    ASSERT_NO_FATAL_FAILURE(WakeAndSettle());
    EXPECT_TRUE(deleted);
    for (CCustomToolBar* bar : frame->findChildren<CCustomToolBar*>())
        EXPECT_NE(bar->Id(), id) << "the toolbar is still there";
}

} // namespace
