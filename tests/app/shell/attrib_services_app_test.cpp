// The program's services for the attribute sheet: the remembered folders
// are the preferences' own, and the Transformation Parameters dialog moves
// map axes only when the user performs a transformation.
#include "app/shell/attrib_services_app.h"

#include "app/dialogs/transform_params_dlg.h"
#include "app/preferences/preferences.h"
#include "app/viewer/view_image.h"
#include "platform/ui/controls/num_edit.h"

#include <QApplication>
#include <QCheckBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Acts on the Transformation Parameters dialog once it shows.
void answer_transform(std::function<void(CTransformParamsDlg&)> act)
{
    QTimer::singleShot(0, [act] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<CTransformParamsDlg*>(w);
                dialog && dialog->isVisible()) {
                act(*dialog);
                return;
            }
        ADD_FAILURE() << "no dialog";
    });
}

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
    EXPECT_TRUE(services.chooseState);
    EXPECT_TRUE(services.transformAxes);
    EXPECT_NE(services.blobMesher.mesh, nullptr);
}

TEST(AttribServicesApp, TransformDialogMovesTheAxesOnlyWhenPerformed)
{
    AxisFrame frame = identity_frame();
    frame.origin = Vector{1, 2, 3};
    Vector size{4, 5, 6};

    answer_transform([](CTransformParamsDlg& dialog) { dialog.reject(); });
    EXPECT_FALSE(transform_attrib_axes(nullptr, frame, size));
    EXPECT_FLOAT_EQ(frame.origin.x, 1.0f);

    // Translate by (10, 0, 0) in world coordinates.
    answer_transform([](CTransformParamsDlg& dialog) {
        dialog.choices[2]->click();
        dialog.edits[0]->selectAll();
        QTest::keyClicks(dialog.edits[0], "10");
        dialog.accept();
    });
    EXPECT_TRUE(transform_attrib_axes(nullptr, frame, size));
    EXPECT_FLOAT_EQ(frame.origin.x, 11.0f);
    EXPECT_FLOAT_EQ(frame.origin.y, 2.0f);
    EXPECT_FLOAT_EQ(size.z, 6.0f);
}

} // namespace
