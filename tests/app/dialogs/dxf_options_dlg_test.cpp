/*
 * Drives the DXF save and load option dialogs through their widgets and checks what each dialog
 * copies into its options field when accepted. In the save test, the third radio button of the
 * layer group enables the layer name controls, and the third of the colour group enables the
 * colour edit. An out-of-range colour makes accept keep the dialog open after recording one
 * message. In the load test, the new-layer box is enabled under one object mode only, and choosing
 * another mode clears it.
 */
#include "app/dialogs/dxf_options_dlg.h"

#include "platform/ui/command_ids.h"
#include "tests/support/message_recorder.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(DxfSaveOptionsDialog, EnablesFollowTheRadioButtonsAndTheColourIsChecked)
{
    CDxfSaveOptionsDlg dialog;
    dialog.show();
    EXPECT_FALSE(dialog.name_edit->isEnabled());
    EXPECT_FALSE(dialog.color_label->isEnabled());
    EXPECT_TRUE(dialog.layer_buttons[0]->isChecked());
    EXPECT_EQ(dialog.name_edit->text(), "0");
    EXPECT_EQ(dialog.color_edit->text(), "1");

    // Index 2 in each group is the choice that unlocks its edit, which matches mode 2 in
    // dxf_save_enables.
    dialog.layer_buttons[2]->click();
    dialog.color_buttons[2]->click();
    EXPECT_TRUE(dialog.name_edit->isEnabled());
    EXPECT_TRUE(dialog.name_label->isEnabled());
    EXPECT_TRUE(dialog.color_edit->isEnabled());

    // The recorder is created before the failing accept, so its count holds only the messages that
    // accept raises.
    MessageRecorder recorder;
    dialog.color_edit->setText("256");
    dialog.name_edit->setText("WALLS");
    dialog.type_buttons[1]->setChecked(true);
    dialog.accept();
    EXPECT_TRUE(dialog.isVisible()); // refused: out of range
    EXPECT_EQ(recorder.count(), 1u);
    // 256 is refused and 0 is then accepted, so the lower end 0 is inside the accepted colour
    // range and 256 is outside it.
    dialog.color_edit->setText("0");
    dialog.accept();
    EXPECT_EQ(dialog.result(), IDOK);
    EXPECT_EQ(dialog.options.layer_mode, 2);
    EXPECT_EQ(dialog.options.layer_name, "WALLS");
    EXPECT_EQ(dialog.options.color_mode, 2);
    EXPECT_EQ(dialog.options.color_number, 0);
    EXPECT_EQ(dialog.options.file_type, 1);
}

TEST(DxfLoadOptionsDialog, OnlyCustomizeOffersTheNewObjectBoxes)
{
    CDxfLoadOptionsDlg dialog;
    dialog.show();
    EXPECT_TRUE(dialog.ignore_2d->isChecked());
    EXPECT_FALSE(dialog.new_layer->isEnabled());
    dialog.mode_buttons[3]->click();
    ASSERT_TRUE(dialog.new_layer->isEnabled());
    dialog.new_layer->setChecked(true);
    // Choosing another mode unticks the box as well as disabling it, which is why new_layer_object
    // is false after accept.
    dialog.mode_buttons[1]->click();
    EXPECT_FALSE(dialog.new_layer->isEnabled());
    EXPECT_FALSE(dialog.new_layer->isChecked());
    dialog.accept();
    EXPECT_EQ(dialog.result(), IDOK);
    EXPECT_EQ(dialog.options.object_mode, DXF_PER_LAYER);
    EXPECT_FALSE(dialog.options.new_layer_object);
}

} // namespace
