/*
 * Tests the toolbar layer: the button image strip, toolbars built for an editor from layouts
 * loaded out of a `Profile`, the guard on button clicks, the right-button menu, the Customize and
 * Reset To dialogs, saving and reloading layouts, and the message status bar. The `ToolbarTest`
 * fixture loads the Detail editor's layouts into `set` once per test. Each test then builds an
 * `EditorWindow` over that set, a `CountingTarget` and the test strings. The target counts the
 * runs of each command id and holds a per-id `disabled` flag. Dialog edits show up at once in the
 * toolbar's `Buttons()`, and `save_toolbar_layouts` writes back into the same profile that
 * `load_toolbar_layouts` reads.
 */
#include "app/toolbars/button_images.h"
#include "app/toolbars/customize_dlg.h"
#include "app/toolbars/message_status_bar.h"
#include "app/toolbars/reset_to_dlg.h"
#include "app/toolbars/toolbar_rules.h"
#include "app/toolbars/toolbar_tables.h"
#include "resources/commands/command_table.h"
#include "toolbar_fixture.h"

#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// `load_toolbar_layouts` runs in the constructor body, after the members have been built, and
// fills `set` for the Detail editor only. A test that needs another kind loads its own set.
struct ToolbarTest : ::testing::Test {
    ToolbarTest() { load_toolbar_layouts(profile, EDITOR_DETAIL, set); }
    Profile profile;
    ToolBarSet set;
    CountingTarget target;
    ResourceTables strings = test_strings();
};

// The strip holds 259 pictures side by side, each 16 pixels wide and 15 tall. Alpha is masked off
// before the corner pixel is compared with the palette's Button colour. `button_icon` returns a
// valid icon for indexes 0 to 258 and a null icon outside that range, as shown at 259 and -1.
TEST(ButtonImages, StripHas259ImagesInTheSchemeColours)
{
    QPalette palette;
    palette.setColor(QPalette::Button, QColor(10, 20, 30));
    const QImage strip = build_button_bitmap(palette);
    ASSERT_FALSE(strip.isNull());
    EXPECT_EQ(strip.width(), 259 * 16);
    EXPECT_EQ(strip.height(), 15);
    // The corner of every picture is button face.
    EXPECT_EQ(strip.pixel(0, 0) & 0xffffff, qRgb(10, 20, 30) & 0xffffffu);
    EXPECT_FALSE(button_icon(strip, 258).isNull());
    EXPECT_TRUE(button_icon(strip, 259).isNull());
    EXPECT_TRUE(button_icon(strip, -1).isNull());
    EXPECT_FALSE(toolbar_state_icon(0).isNull());
    EXPECT_FALSE(toolbar_state_icon(1).isNull());
}

TEST_F(ToolbarTest, ToolbarsAreMadeFromTheirLayouts)
{
    // The Detail layouts give three bars, docked top, right and left. The Detail bar has 25
    // entries. The first entry's text and status tip come from the strings, and the entry at index
    // 4 is a separator, so `ButtonAction` returns null for it.
    EditorWindow window(EDITOR_DETAIL, set, target, strings);
    ASSERT_EQ(window.toolbars.size(), 3u);
    CCustomToolBar* detail = window.Find("Detail");
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->Id(), ID_TOOLBAR_EDITOR);
    EXPECT_EQ(detail->Buttons().size(), 25u);
    EXPECT_EQ(window.frame.toolBarArea(window.Find("Common")), Qt::RightToolBarArea);
    EXPECT_EQ(window.frame.toolBarArea(window.Find("Interactive")), Qt::LeftToolBarArea);
    EXPECT_EQ(window.frame.toolBarArea(detail), Qt::TopToolBarArea);
    QAction* recenter = detail->ButtonAction(0);
    ASSERT_NE(recenter, nullptr);
    EXPECT_EQ(recenter->text(), "Recenter");
    EXPECT_EQ(recenter->statusTip(), "Centres the views");
    EXPECT_FALSE(recenter->icon().isNull());
    EXPECT_EQ(detail->ButtonAction(4), nullptr); // a separator

    // A command without an image is shown as a separator.
    detail->SetButtons({32982, 12345, 32786});
    EXPECT_EQ(detail->Buttons(), (std::vector<uint16_t>{32982, 0, 32786}));
}

// A click on a button whose command is greyed does nothing, even before the
// idle update has greyed the button.
TEST_F(ToolbarTest, CommandGuardSwallowsDisabledCommands)
{
    // The guard asks the target at click time. After `disabled` is set, the action still reports
    // enabled because no update has run, yet the run count stays at 1. Only `UpdateButtons` greys
    // the action.
    EditorWindow window(EDITOR_DETAIL, set, target, strings);
    CCustomToolBar* detail = window.Find("Detail");
    QAction* render = detail->ButtonAction(5);
    ASSERT_NE(render, nullptr);
    ASSERT_EQ(render->data().toInt(), 32786);

    QToolButton* button = qobject_cast<QToolButton*>(detail->widgetForAction(render));
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(target.runs[32786], 1);

    target.disabled[32786] = true;
    EXPECT_TRUE(render->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(target.runs[32786], 1);

    detail->UpdateButtons();
    EXPECT_FALSE(render->isEnabled());
}

// The right button offers the Toolbars dialog (through the frame's command,
// once the menu has closed), hiding and customising.
TEST_F(ToolbarTest, RightButtonMenu)
{
    // The timer must be queued before `sendEvent`, because the popup runs its own event loop
    // inside that call. The timer fires inside that loop, picks the item whose text matches
    // exactly, '&' included, and presses Return. If no item matches, it records a failure and
    // closes the menu so that `sendEvent` can return.
    EditorWindow window(EDITOR_DETAIL, set, target, strings);
    CCustomToolBar* common = window.Find("Common");
    auto choose = [common](const QString& text) {
        QTimer::singleShot(0, [text] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            for (QAction* action : menu->actions()) {
                if (action->text() == text) {
                    menu->setActiveAction(action);
                    QTest::keyClick(menu, Qt::Key_Return);
                    return;
                }
            }
            ADD_FAILURE() << text.toStdString();
            menu->close();
        });
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                                common->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(common, &event);
    };
    choose("&Toolbars ...");
    // The Toolbars command is queued rather than run from inside the menu, so the count reads 0
    // until `processEvents` delivers it.
    EXPECT_EQ(target.runs[ID_VIEW_TOOLBAR], 0);
    QApplication::processEvents();
    EXPECT_EQ(target.runs[ID_VIEW_TOOLBAR], 1);

    choose("&Hide");
    EXPECT_TRUE(common->isHidden());
}

TEST_F(ToolbarTest, CustomizeInsertsRemovesAndMoves)
{
    // The counts trace the bar's length. Inserting 32982 at index 0 moves it off the offered list
    // and raises the bar to 15, so the bar started with 14. Removing it leaves 14. A move to -1, a
    // removal at 99 and an insert from offered index -1 are each refused with false.
    EditorWindow window(EDITOR_DETAIL, set, target, strings);
    CCustomToolBar* common = window.Find("Common");
    CCustomizeToolBarDlg dialog(common);
    EXPECT_EQ(dialog.Available().front(), 0); // the separator is always offered
    EXPECT_EQ(std::count(dialog.Available().begin(), dialog.Available().end(), 32899), 0);

    const auto available = dialog.Available();
    const auto it = std::find(available.begin(), available.end(), 32982);
    ASSERT_NE(it, available.end());
    ASSERT_TRUE(dialog.InsertButton(static_cast<int>(it - available.begin()), 0));
    EXPECT_EQ(common->Buttons().front(), 32982);
    EXPECT_EQ(std::count(dialog.Available().begin(), dialog.Available().end(), 32982), 0);
    EXPECT_EQ(dialog.CurrentList()->count(), 15);

    ASSERT_TRUE(dialog.MoveButton(0, 1));
    EXPECT_EQ(common->Buttons()[1], 32982);
    EXPECT_FALSE(dialog.MoveButton(0, -1));
    ASSERT_TRUE(dialog.RemoveButton(1));
    EXPECT_EQ(common->Buttons().size(), 14u);
    EXPECT_FALSE(dialog.RemoveButton(99));
    EXPECT_FALSE(dialog.InsertButton(-1, 0));

    // A predefined bar asks how to reset: Cancel keeps, Initial returns to
    // the opening state, Default to the program's list.
    dialog.RemoveButton(0);
    dialog.SetResetQuestion([] { return int(RESET_CANCEL); });
    EXPECT_FALSE(dialog.Reset());
    EXPECT_EQ(common->Buttons().size(), 13u);
    dialog.SetResetQuestion([] { return int(RESET_INITIAL); });
    EXPECT_TRUE(dialog.Reset());
    EXPECT_EQ(common->Buttons().size(), 14u);
    dialog.RemoveButton(0);
    dialog.SetResetQuestion([] { return int(RESET_DEFAULT); });
    EXPECT_TRUE(dialog.Reset());
    const auto defaults = default_buttons(EDITOR_DETAIL, ID_TOOLBAR_COMMON);
    EXPECT_EQ(common->Buttons(), std::vector<uint16_t>(defaults.begin(), defaults.end()));
}

// Every button the dialog lists is named by the command table, with no
// mnemonic marks; its own labels show theirs as mnemonics, not as '&'.
TEST_F(ToolbarTest, CustomizeNamesEveryButtonFromTheCommandTable)
{
    // Both list views must show, row for row, the `command_label` of the ids they hold, with no
    // '&'; a separator row needs only some text. Each label is checked by comparing its width hint
    // with a plain-text twin in the same font.
    for (int kind = EDITOR_DETAIL; kind <= EDITOR_STAGE; ++kind) {
        ToolBarSet kindSet;
        load_toolbar_layouts(profile, kind, kindSet);
        EditorWindow window(kind, kindSet, target, strings);
        CCustomizeToolBarDlg dialog(window.Find("Common"));
        const auto expect_named = [](QListWidget* list, const std::vector<uint16_t>& commands) {
            ASSERT_EQ(list->count(), static_cast<int>(commands.size()));
            for (int row = 0; row < list->count(); ++row) {
                const QString text = list->item(row)->text();
                EXPECT_FALSE(text.isEmpty()) << commands[row];
                EXPECT_FALSE(text.contains('&')) << text.toStdString();
                if (commands[row] != SEPARATOR) {
                    EXPECT_EQ(text.toStdString(), command_label(commands[row]));
                }
            }
        };
        expect_named(dialog.AvailableList(), dialog.Available());
        std::vector<uint16_t> current = window.Find("Common")->Buttons();
        expect_named(dialog.CurrentList(), current);
        for (QLabel* label : dialog.findChildren<QLabel*>()) {
            // A label whose '&' were drawn would be wider than its plain text.
            QLabel plain(QString::fromStdString(plain_menu_text(label->text().toStdString())));
            plain.setFont(label->font());
            EXPECT_EQ(label->sizeHint().width(), plain.sizeHint().width())
                << label->text().toStdString();
        }
    }
}

TEST_F(ToolbarTest, UserToolbarResetsWithoutAsking)
{
    // The user layout appears under the name "Toolbar". Resetting it never calls the question, and
    // the bar returns to the two buttons it was given.
    auto user = make_user_layout(EDITOR_DETAIL, 59440);
    user->buttons = {32786, 32789};
    set.layouts.push_back(std::move(user));
    EditorWindow window(EDITOR_DETAIL, set, target, strings);
    CCustomToolBar* toolbar = window.Find("Toolbar");
    CCustomizeToolBarDlg dialog(toolbar);
    dialog.RemoveButton(0);
    dialog.SetResetQuestion([] {
        ADD_FAILURE() << "a user toolbar is not asked";
        return int(RESET_CANCEL);
    });
    EXPECT_TRUE(dialog.Reset());
    EXPECT_EQ(toolbar->Buttons(), (std::vector<uint16_t>{32786, 32789}));
}

TEST(ResetToDlg, ButtonsGiveTheirAnswers)
{
    // The timer is queued before `exec`, so it runs inside the dialog's loop. A click on either
    // button makes `exec` return that button's answer, while a reject makes it return 0.
    const struct {
        int which;
        int answer;
    } cases[] = {{0, RESET_INITIAL}, {1, RESET_DEFAULT}, {2, RESET_CANCEL}};
    for (const auto& c : cases) {
        CResetToDlg dialog;
        QTimer::singleShot(0, [&dialog, &c] {
            if (c.which == 0)
                dialog.InitialButton()->click();
            else if (c.which == 1)
                dialog.DefaultButton()->click();
            else
                dialog.reject();
        });
        const int answer = dialog.exec();
        EXPECT_EQ(answer, c.which == 2 ? 0 : c.answer);
    }
}

// A customised toolbar, with its place and visibility, comes back when the
// main window is made again from the profile.
TEST_F(ToolbarTest, CustomisedToolbarSurvivesARestart)
{
    {
        // The first window lives only in this scope, so the reload below builds its window from
        // the saved profile alone. `Leave` is called before `save_toolbar_layouts`, and the reload
        // then finds `dockState` set.
        EditorWindow window(EDITOR_DETAIL, set, target, strings);
        CCustomToolBar* common = window.Find("Common");
        CCustomizeToolBarDlg dialog(common);
        dialog.RemoveButton(0);
        dialog.RemoveButton(0);
        window.Find("Interactive")->hide();
        window.frame.addToolBar(Qt::BottomToolBarArea, window.Find("Detail"));
        window.Leave();
        save_toolbar_layouts(profile, EDITOR_DETAIL, set);
    }
    // Two removals from the bar's 14 buttons leave the 12 checked below, with a separator first
    // and 32789 second.
    const Profile stored = profile;

    ToolBarSet again;
    load_toolbar_layouts(stored, EDITOR_DETAIL, again);
    ASSERT_TRUE(again.dockState);
    EditorWindow window(EDITOR_DETAIL, again, target, strings);
    CCustomToolBar* common = window.Find("Common");
    ASSERT_NE(common, nullptr);
    EXPECT_EQ(common->Buttons().size(), 12u);
    EXPECT_EQ(common->Buttons()[0], 0);
    EXPECT_EQ(common->Buttons()[1], 32789);
    EXPECT_TRUE(window.Find("Interactive")->isHidden());
    EXPECT_FALSE(common->isHidden());
    EXPECT_EQ(window.frame.toolBarArea(window.Find("Detail")), Qt::BottomToolBarArea);
}

TEST(MessageStatusBar, MessageStandsForTheIdleText)
{
    // A message stands in for the idle text "Ready". When `SetText("Ready")` runs, the message
    // shows instead, but any other text shows as given. An empty message brings "Ready" back.
    // `showMessage` hides the pane and `clearMessage` shows it again.
    CMessageStatusBar bar;
    EXPECT_EQ(bar.PaneText(), "Ready");
    bar.SetMessage("Pick a face");
    EXPECT_EQ(bar.PaneText(), "Pick a face");
    bar.SetText("Loading");
    EXPECT_EQ(bar.PaneText(), "Loading");
    bar.SetText("Ready");
    EXPECT_EQ(bar.PaneText(), "Pick a face");
    bar.SetMessage({});
    EXPECT_EQ(bar.PaneText(), "Ready");
    bar.showMessage("Fly-by prompt");
    EXPECT_EQ(bar.currentMessage(), "Fly-by prompt");
    EXPECT_TRUE(bar.Pane()->isHidden());
    bar.clearMessage();
    EXPECT_FALSE(bar.Pane()->isHidden());
}

} // namespace
