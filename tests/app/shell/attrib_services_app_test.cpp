// The program's services for the attribute sheet: the remembered folders
// are the preferences' own, and the Transformation Parameters dialog moves
// map axes only when the user performs a transformation.
#include "app/shell/attrib_services_app.h"

#include "app/dialogs/transform_params_dlg.h"
#include "app/preferences/preferences.h"
#include "app/viewer/view_image.h"
#include "platform/ui/controls/num_edit.h"
#include "tests/support/dialog_play.h"

#include <QApplication>
#include <QCheckBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

TEST(AttribServicesApp, FoldersAndServicesOfTheProgram)
{
    Preferences prefs;
    ImageBrowseMemory memory;
    AttribServices services = make_attrib_services(prefs, memory);
    EXPECT_EQ(services.objectDirectory, &prefs.directories[DIR_OBJECT]);
    EXPECT_EQ(services.textureDirectory, &prefs.directories[DIR_TEXTURE]);
    EXPECT_EQ(services.fxDirectory, &prefs.directories[DIR_FX]);
    EXPECT_TRUE(services.browseImage);
    EXPECT_TRUE(services.showImage);
    EXPECT_TRUE(services.chooseSubgroup);
    EXPECT_TRUE(services.chooseState);
    EXPECT_TRUE(services.transformAxes);
}

TEST(AttribServicesApp, TransformDialogMovesTheAxesOnlyWhenPerformed)
{
    AxisFrame frame = identity_frame();
    frame.origin = Vector{1, 2, 3};
    Vector size{4, 5, 6};

    in_window<CTransformParamsDlg>([](CTransformParamsDlg* dialog) { dialog->reject(); });
    EXPECT_FALSE(transform_attrib_axes(nullptr, frame, size));
    EXPECT_FLOAT_EQ(frame.origin.x, 1.0f);

    // Translate by (10, 0, 0) in world coordinates.
    in_window<CTransformParamsDlg>([](CTransformParamsDlg* dialog) {
        dialog->operations[2]->click();
        type(dialog->edits[0], "10");
        dialog->accept();
    });
    EXPECT_TRUE(transform_attrib_axes(nullptr, frame, size));
    EXPECT_FLOAT_EQ(frame.origin.x, 11.0f);
    EXPECT_FLOAT_EQ(frame.origin.y, 2.0f);
    EXPECT_FLOAT_EQ(size.z, 6.0f);
}

} // namespace
