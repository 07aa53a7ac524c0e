// The Spline editor's dialogs on the offscreen platform: Extrude It
// enabling the extrusion's controls, the values coming back on OK, and the
// Font Text dialog's families and styles.
#include "editors/spline/dialogs/bevel_extrude_dlg.h"
#include "editors/spline/dialogs/bevel_extrude_rules.h"
#include "editors/spline/dialogs/font_text_dlg.h"
#include "tests/support/dialog_play.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <gtest/gtest.h>

// The callback passed to in_dialog plays the dialog while run_bevel_extrude_dialog has it open,
// and the checks after the run look at what came back in params.
TEST(BevelExtrudeDialog, ExtrudeItTogglesTheExtrusionsControlsAndValuesComeBack)
{
    BevelExtrudeParams params;
    params.extrudeIt = 0;
    // Set only inside the callback, so a dialog that never opened cannot pass this test by
    // skipping every check inside it.
    bool played = false;
    in_dialog<CBevelExtrudeDlg>([&](CBevelExtrudeDlg* d) {
        played = true;
        EXPECT_EQ(d->windowTitle(), "Bevel/Extrude Parameters");
        EXPECT_FALSE(d->extrudeDepth->isEnabled());
        EXPECT_FALSE(d->backFaces->isEnabled());
        EXPECT_FALSE(d->frontBevel[2]->isEnabled());
        EXPECT_TRUE(d->frontFaces->isEnabled());
        EXPECT_EQ(d->extrudeDepth->text(), "20");
        EXPECT_TRUE(d->frontBevel[BEVEL_FLAT]->isChecked());
        d->extrudeIt->click();
        // Control returns null for ids that have no widget, and those ids are skipped, so every
        // widget that does exist in 1040..1064 must be enabled once Extrude It is checked.
        for (int id = 1040; id <= 1064; ++id) {
            if (QWidget* w = d->Control(id)) {
                EXPECT_TRUE(w->isEnabled()) << id;
            }
        }
        type(d->extrudeDepth, "30");
        d->backBevel[BEVEL_ROUND]->click();
        // OK makes run_bevel_extrude_dialog return 1 and write the edited values into params:
        // depth 30, round back bevel, and the front bevel left flat.
        press(d, QDialogButtonBox::Ok);
    });
    ASSERT_EQ(run_bevel_extrude_dialog(&params, nullptr), 1);
    EXPECT_TRUE(played);
    EXPECT_EQ(params.extrudeIt, 1);
    EXPECT_EQ(params.extrudeDepth, 30.0);
    EXPECT_EQ(params.backBevel, BEVEL_ROUND);
    EXPECT_EQ(params.frontBevel, BEVEL_FLAT);

    // Cancel keeps the values.
    in_dialog<CBevelExtrudeDlg>([](CBevelExtrudeDlg* d) {
        // The depth is edited but then cancelled, so params must keep the 30 from the first run.
        type(d->extrudeDepth, "99");
        press(d, QDialogButtonBox::Cancel);
    });
    // Cancel returns 0, and params.extrudeDepth is unchanged.
    EXPECT_EQ(run_bevel_extrude_dialog(&params, nullptr), 0);
    EXPECT_EQ(params.extrudeDepth, 30.0);
}

TEST(FontTextDialog, FamilyChoiceListsItsStylesAndOkYieldsTheFace)
{
    // Two families: Alpha with two styles, and Beta with one style whose face index is 2. The
    // chosen style's file and index come back in choice.face.
    const std::vector<FontFamily> families = {
        {"Alpha", {{"Regular", "/a.ttf", 0}, {"Bold", "/a-bold.ttf", 0}}},
        {"Beta", {{"Book", "/b.ttc", 2}}},
    };
    FontTextChoice choice;
    // The dialog opens on the first family and its first style, so the styles list holds Alpha's
    // two. Choosing Beta refills the list with its single style and selects it.
    in_dialog<CFontTextDlg>([](CFontTextDlg* d) {
        EXPECT_EQ(d->windowTitle(), "Font Text");
        EXPECT_EQ(d->fonts->count(), 2);
        EXPECT_EQ(d->fonts->currentRow(), 0);
        EXPECT_EQ(d->styles->count(), 2);
        EXPECT_EQ(d->styles->currentRow(), 0);
        d->fonts->setCurrentRow(1);
        EXPECT_EQ(d->styles->count(), 1);
        EXPECT_EQ(d->styles->item(0)->text(), "Book");
        EXPECT_EQ(d->styles->currentRow(), 0);
        type(d->text, "Ag");
        // A non-ASCII character is inserted after the typed text, so the result must come back as
        // UTF-8 bytes, "Ag" followed by those two bytes.
        d->text->insert(QString::fromUtf8("\xc3\xa9")); // typed with a compose key
        press(d, QDialogButtonBox::Ok);
    });
    ASSERT_EQ(run_font_text_dialog(families, &choice, nullptr), 1);
    EXPECT_EQ(choice.text, "Ag\xc3\xa9");
    EXPECT_EQ(choice.family, "Beta");
    EXPECT_EQ(choice.style, "Book");
    EXPECT_EQ(choice.face.file, "/b.ttc");
    EXPECT_EQ(choice.face.index, 2);
    // chosen is 1 because a family and a style were selected when OK was pressed.
    EXPECT_EQ(choice.chosen, 1);

    // Without fonts nothing is chosen.
    const std::vector<FontFamily> none;
    FontTextChoice empty;
    // With an empty family list, OK still closes the dialog with 1, but no face can be selected.
    in_dialog<CFontTextDlg>([](CFontTextDlg* d) {
        type(d->text, "x");
        press(d, QDialogButtonBox::Ok);
    });
    ASSERT_EQ(run_font_text_dialog(none, &empty, nullptr), 1);
    // chosen stays 0, so the caller can tell that text came back without a font.
    EXPECT_EQ(empty.chosen, 0);
}
