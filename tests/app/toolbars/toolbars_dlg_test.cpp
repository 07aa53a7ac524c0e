/*
 * Drives CToolbarsDlg over a shown EditorWindow whose bars come from an empty profile. The tests
 * check the listing, New and Delete creating and removing both a toolbar and its layout, popup
 * roles settling when the selection moves or the dialog closes, and icon clicks toggling a
 * toolbar. They also check that renaming reaches only the toolbar and its layout, and that
 * Customize accepts the dialog before naming its toolbar. Open must run first in each test, since
 * Item and Select read the dialog it creates.
 */
#include "app/toolbars/toolbar_tables.h"
#include "app/toolbars/toolbars_dlg.h"
#include "toolbar_fixture.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

struct ToolbarsDialog : ::testing::Test {
    void Open(int kind)
    {
        // set must be loaded before EditorWindow builds its toolbars from set.layouts.
        load_toolbar_layouts(profile, kind, set);
        window = std::make_unique<EditorWindow>(kind, set, target, strings);
        // The dialog works on the window's toolbars vector and on set.layouts, so the tests read
        // New and Delete back from both.
        dialog = std::make_unique<CToolbarsDlg>(kind, &window->frame, window->toolbars, set.layouts,
                                                window->context);
        dialog->show();
    }
    QTreeWidgetItem* Item(int row) { return dialog->Tree()->topLevelItem(row); }
    void Select(int row) { dialog->Tree()->setCurrentItem(Item(row)); }

    Profile profile;
    ToolBarSet set;
    CountingTarget target;
    ResourceTables strings = test_strings();
    std::unique_ptr<EditorWindow> window;
    std::unique_ptr<CToolbarsDlg> dialog;
};

TEST_F(ToolbarsDialog, ListsTheToolbarsAndFollowsTheSelection)
{
    Open(EDITOR_DETAIL);
    ASSERT_EQ(dialog->Tree()->topLevelItemCount(), 3);
    EXPECT_EQ(Item(0)->text(0), "Detail");
    EXPECT_EQ(Item(2)->text(0), "Interactive");
    // With no current item, Delete and Customize are both disabled.
    EXPECT_FALSE(dialog->DeleteButton()->isEnabled()); // nothing selected
    EXPECT_FALSE(dialog->CustomizeButton()->isEnabled());
    for (int row = 0; row < 3; ++row) {
        Select(row);
        // Predefined bars cannot be deleted.
        EXPECT_FALSE(dialog->DeleteButton()->isEnabled()) << row;
        EXPECT_TRUE(dialog->CustomizeButton()->isEnabled());
        EXPECT_TRUE(dialog->ObjectModesBox()->isEnabled());
        EXPECT_TRUE(dialog->OtherModesBox()->isEnabled());
    }
}

TEST_F(ToolbarsDialog, FormsEditorHasNoObjectModesPopup)
{
    Open(EDITOR_FORMS);
    ASSERT_EQ(dialog->Tree()->topLevelItemCount(), 2);
    Select(1);
    EXPECT_FALSE(dialog->ObjectModesBox()->isEnabled());
    EXPECT_TRUE(dialog->OtherModesBox()->isEnabled());
}

TEST_F(ToolbarsDialog, NewToolbarsTakeFreshIdsAndCanBeDeleted)
{
    Open(EDITOR_STAGE);
    dialog->NewButton()->click();
    dialog->NewButton()->click();
    // Stage starts with three bars, so two clicks make five.
    ASSERT_EQ(window->toolbars.size(), 5u);
    ASSERT_EQ(set.layouts.size(), 5u);
    EXPECT_EQ(window->toolbars[3]->Id(), 59440);
    EXPECT_EQ(window->toolbars[4]->Id(), 59441);
    EXPECT_EQ(window->toolbars[4]->windowTitle(), "Toolbar");
    EXPECT_EQ(set.layouts[4]->buttons, (std::vector<uint16_t>{ID_VIEW_TOOLBAR}));
    EXPECT_EQ(window->frame.toolBarArea(window->toolbars[4]), Qt::TopToolBarArea);
    // The new bar becomes the current row, and being a user bar it can be deleted.
    EXPECT_EQ(dialog->Tree()->currentItem(), Item(4));
    EXPECT_TRUE(dialog->DeleteButton()->isEnabled());

    Select(3);
    dialog->DeleteButton()->click();
    ASSERT_EQ(window->toolbars.size(), 4u);
    ASSERT_EQ(set.layouts.size(), 4u);
    // Deleting row 3 removes bar 59440, and 59441 moves up to index 3.
    EXPECT_EQ(window->toolbars[3]->Id(), 59441);
    EXPECT_EQ(dialog->Tree()->topLevelItemCount(), 4);
    // The freed id is the next one given.
    dialog->NewButton()->click();
    EXPECT_EQ(window->toolbars.back()->Id(), 59440);
}

TEST_F(ToolbarsDialog, PopupRolesBelongToOneToolbar)
{
    Open(EDITOR_DETAIL);
    Select(0);
    dialog->ObjectModesBox()->click();
    Select(1);
    dialog->ObjectModesBox()->click();
    dialog->OtherModesBox()->click();
    EXPECT_EQ(set.layouts[0]->rmb, RMB_OBJECT_MODES); // until the selection moves
    Select(2);
    EXPECT_EQ(set.layouts[0]->rmb, 0);
    EXPECT_EQ(set.layouts[1]->rmb, RMB_OBJECT_MODES | RMB_OTHER_MODES);
    // This click, on row 2, takes the other-modes role; the accept applies it, leaving bar 1 with
    // only the object role.
    dialog->OtherModesBox()->click();
    dialog->accept(); // closing settles it too
    EXPECT_EQ(set.layouts[1]->rmb, RMB_OBJECT_MODES);
    EXPECT_EQ(set.layouts[2]->rmb, RMB_OTHER_MODES);
    Select(1);
    // Reselecting row 1 shows its boxes from the settled roles.
    EXPECT_TRUE(dialog->ObjectModesBox()->isChecked());
    EXPECT_FALSE(dialog->OtherModesBox()->isChecked());
}

TEST_F(ToolbarsDialog, ClickOnTheIconShowsAndHides)
{
    Open(EDITOR_DETAIL);
    CCustomToolBar* interactive = window->toolbars[2];
    // Hidden first, so the first icon click shows it.
    interactive->hide();
    const QRect row = dialog->Tree()->visualItemRect(Item(2));
    // Eight pixels in from the row's left edge hits the icon; sixty pixels in hits the name.
    const QPoint icon(row.left() + 8, row.center().y());
    // Comparing cache keys shows that the icon was replaced when visibility changed.
    const qint64 hiddenIcon = Item(2)->icon(0).cacheKey();
    QTest::mouseClick(dialog->Tree()->viewport(), Qt::LeftButton, {}, icon);
    EXPECT_FALSE(interactive->isHidden());
    EXPECT_NE(Item(2)->icon(0).cacheKey(), hiddenIcon);
    QTest::mouseClick(dialog->Tree()->viewport(), Qt::LeftButton, {}, icon);
    EXPECT_TRUE(interactive->isHidden());
    // A click on the name only selects.
    QTest::mouseClick(dialog->Tree()->viewport(), Qt::LeftButton, {},
                      QPoint(row.left() + 60, row.center().y()));
    EXPECT_TRUE(interactive->isHidden());
}

// Renaming changes the toolbar's title and its layout's; a floating
// toolbar's window is its own, and the main window keeps its title.
TEST_F(ToolbarsDialog, RenameChangesOnlyTheToolbar)
{
    Open(EDITOR_DETAIL);
    window->frame.setWindowTitle("Detail Editor");
    CCustomToolBar* common = window->toolbars[1];
    // As a Qt::Tool window the toolbar has a title of its own, as a floating bar does.
    common->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint); // floating
    // Setting the item's text directly runs the rename without opening an editor.
    Item(1)->setText(0, "Tools");
    EXPECT_EQ(common->windowTitle(), "Tools");
    EXPECT_EQ(set.layouts[1]->title, "Tools");
    EXPECT_EQ(window->frame.windowTitle(), "Detail Editor");
    EXPECT_TRUE(Item(1)->flags() & Qt::ItemIsEditable);
}

TEST_F(ToolbarsDialog, CustomizeEndsTheDialogFirst)
{
    Open(EDITOR_SPLINE);
    Select(1);
    dialog->CustomizeButton()->click();
    // The dialog is accepted, and the toolbar of the selected row 1 is the one left for
    // customizing.
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(dialog->CustomizeRequested(), window->toolbars[1]);
}

} // namespace
