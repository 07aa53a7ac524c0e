/*
 * Exercises the two-page preferences sheet against a FakeEditor. One page edits colours through a
 * list of items, four swatches and a palette grid. The other page edits numeric settings. The
 * fixture fills both pages from the editor and from a default Preferences, then shows and
 * activates the sheet, because palette clicks act on whichever swatch has keyboard focus. The
 * tests cover how palette clicks change the working table and the modified flag, how Apply pushes
 * changes to the editor, how Cancel restores the stored values only after an Apply, and how the
 * ground size steps and is clamped.
 */
#include "app/dialogs/preferences_sheet.h"

#include "platform/ui/controls/num_edit.h"
#include "platform/ui/controls/spin_button_ctrl.h"
#include "app/preferences/preferences.h"
#include "tests/app/dialogs/dialog_fixtures.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

struct PreferencesSheet : ::testing::Test {
    PreferencesSheet()
    {
        // The colour page edits a copy of the editor's table; preferences.colors is the table that
        // Cancel puts back after an Apply.
        sheet.colors.table = editor.colors();
        sheet.colors.editor = &editor;
        sheet.colors.preferences = &preferences.colors;
        sheet.settings.editor = &editor;
        sheet.settings.settings = prefs_settings_of(editor);
        // Besides the scroll value 50, these are the default sphere points, ground points and
        // ground size, which the Cancel test expects the editor to get back.
        sheet.settings.preferences = PrefsSettings{
            50, preferences.sphere_points, preferences.ground_points, preferences.ground_size};
        sheet.AddPage(&sheet.colors);
        sheet.AddPage(&sheet.settings);
        sheet.show();
        // The window must be active so that setFocus on a swatch takes effect; the focus-driven
        // tests rely on this.
        QApplication::setActiveWindow(&sheet);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&sheet));
    }

    // A click in the palette area's cell of that row and column.
    void ClickCell(int row, int column)
    {
        // palette_cell gives bounds relative to the contents rectangle, so the click point is the
        // cell centre shifted by the rectangle's top-left corner.
        const QRect area = sheet.colors.palette->contentsRect();
        const CellRect cell = palette_cell(area.width(), area.height(), row, column);
        QTest::mouseClick(sheet.colors.palette, Qt::LeftButton, {},
                          area.topLeft() +
                              QPoint((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2));
    }

    FakeEditor editor;
    Preferences preferences;
    CPreferencesSheet sheet{"Editor Preferences"};
};

TEST_F(PreferencesSheet, BackgroundHasOneState)
{
    CPrefsPage0& page = sheet.colors;
    ASSERT_EQ(page.items->count(), 8);
    EXPECT_EQ(page.items->currentRow(), 0);
    EXPECT_TRUE(page.swatches[1]->isEnabled());
    // Row 6 is Background; because it has a single state, swatches 1 to 3 are disabled and show
    // black.
    page.items->setCurrentRow(6);
    for (int use = 1; use < 4; use++) {
        EXPECT_FALSE(page.swatches[use]->isEnabled());
        EXPECT_FALSE(page.labels[use]->isEnabled());
        EXPECT_EQ(page.swatches[use]->GetColor(), make_colorref(0, 0, 0));
    }
    // The one live swatch shows base[COLOR_NORMAL], the entry that prefs_item_color maps item 6
    // to.
    EXPECT_EQ(page.swatches[0]->GetColor(), colorref_of(editor.table.base[COLOR_NORMAL]));
}

TEST_F(PreferencesSheet, PaletteClicksEditTheFocusedSwatchOnly)
{
    CPrefsPage0& page = sheet.colors;
    page.items->setCurrentRow(3);
    page.items->setFocus();
    const EditorColors before = page.table;
    // Cell (17, 11) holds palette index 0, which is black. A click made while the list has focus
    // finds no focused swatch and leaves the table unchanged.
    ClickCell(17, 11); // black, with the list focused: nothing
    EXPECT_EQ(page.table, before);
    EXPECT_FALSE(page.modified);

    page.swatches[1]->setFocus();
    ASSERT_EQ(page.focused_swatch(), 1);
    ClickCell(17, 11);
    // Only colour 1 of set 3 changes, because item 3 with swatch 1 selects exactly that entry.
    EXPECT_EQ(page.table.sets[3].colors[1], rgb_quad(0, 0, 0));
    EXPECT_EQ(page.table.sets[3].colors[0], before.sets[3].colors[0]);
    EXPECT_EQ(page.swatches[1]->GetColor(), make_colorref(0, 0, 0));
    EXPECT_EQ(page.marked, make_colorref(0, 0, 0));
    EXPECT_TRUE(page.modified);
    EXPECT_TRUE(sheet.apply_button()->isEnabled());
}

TEST_F(PreferencesSheet, ClickingTheColourASwatchHasChangesNothing)
{
    CPrefsPage0& page = sheet.colors;
    page.items->setCurrentRow(0);
    page.swatches[0]->setFocus();
    // The palette is laid out in reverse order, so cube index i sits at grid position 215 - i.
    // That position is split into a row and a column by PALETTE_COLUMNS.
    const int index = cube_index_of(colorref_of(page.table.sets[0].colors[0]));
    ASSERT_GE(index, 0);
    const int n = 215 - index;
    EXPECT_EQ(page.marked, cube_color(index)); // focus marks the swatch's colour
    ClickCell(n / PALETTE_COLUMNS, n % PALETTE_COLUMNS);
    EXPECT_FALSE(page.modified);
    EXPECT_FALSE(page.IsModified());
}

TEST_F(PreferencesSheet, CancelAfterApplyRestoresColoursAndSettings)
{
    CPrefsPage0& page = sheet.colors;
    page.items->setCurrentRow(6);
    page.swatches[0]->setFocus();
    // Cell (0, 0) is index 215, which is white, so Apply writes white into the background.
    ClickCell(0, 0);
    ASSERT_TRUE(sheet.Apply());
    EXPECT_EQ(editor.table.base[COLOR_NORMAL], rgb_quad(255, 255, 255));

    sheet.tabs()->setCurrentIndex(1);
    sheet.settings.sphere->setText("12");
    // Commit moves the edit's text into its value; without it, Apply would see the old number.
    sheet.settings.sphere->Commit();
    ASSERT_TRUE(sheet.Apply());
    EXPECT_EQ(editor.spheres, 12);

    // After an Apply, reject puts back both the saved colour table and the saved sphere points.
    sheet.reject();
    EXPECT_EQ(editor.table, preferences.colors);
    EXPECT_EQ(editor.spheres, preferences.sphere_points);
}

TEST_F(PreferencesSheet, CancelWithoutApplyLeavesTheColours)
{
    CPrefsPage0& page = sheet.colors;
    page.swatches[0]->setFocus();
    ClickCell(0, 0);
    // Clearing the call log first means that only calls made by reject are counted. No "colors"
    // call shows that Cancel leaves the editor alone when nothing was applied.
    editor.calls.clear();
    sheet.reject();
    EXPECT_TRUE(std::find(editor.calls.begin(), editor.calls.end(), "colors") ==
                editor.calls.end());
}

TEST_F(PreferencesSheet, GroundSizeStepsByHundredsFromHundredTen)
{
    sheet.tabs()->setCurrentIndex(1);
    CPrefsPage1& page = sheet.settings;
    page.ground_size->setText("50");
    page.ground_size->Commit();
    // 50 is clamped up to the minimum of 110.
    EXPECT_EQ(page.ground_size->GetValue(), 110.0);
    page.ground_size_slider->setValue(5);
    // Slider position 5 gives 110 + 5 × 100 = 510.
    EXPECT_EQ(page.ground_size->GetValue(), 510.0);
}

} // namespace
