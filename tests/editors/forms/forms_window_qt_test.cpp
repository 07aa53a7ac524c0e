// The Forms editor in the real main window on the offscreen platform, used as
// a user would: the Editor menu switches to it, Object/New makes the default
// object through the parameters dialog, a section point is dragged in the
// Top view, Object/Save writes a .frm file, the Detail editor loads that file
// with the same mesh, and QuickRender renders it. With SOLVANE_SCREENSHOT
// set, a picture of the window with the dragged object is saved there.
#include "app/shell/main_frame.h"
#include "app/viewer/pic_frame.h"
#include "app/views/quad_view.h"
#include "core/model/forms_data.h"
#include "display/offscreen_bitmap.h"
#include "display/pane_projection.h"
#include "editors/detail/detail_editor.h"
#include "editors/forms/dialogs/forms_param_dlg.h"
#include "editors/forms/forms_editor.h"
#include "platform/ui/command_ids.h"
#include "platform/ui/file_dialog.h"
#include "render/ui/quick_render_sheet.h"
#include "tests/editors/detail/detail_window_fixture.h"
#include "tests/support/dialog_play.h"
#include "tests/support/drag_move.h"
#include "tests/support/finished_viewer.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// The Detail editor's window fixture: the program with its menus, started
// in the Detail editor.
class FormsWindowTest : public DetailWindowTest {
protected:
    void TearDown() override
    {
        DetailWindowTest::TearDown();
        close_picture_viewers();
    }
    // Waits until the idle pump has redrawn the editor in full.
    void SettleEditor(C3DEditor* e)
    {
        ASSERT_TRUE(QTest::qWaitFor([e] { return !e->fullRedrawPending; }, 10000));
        QTest::qWait(20);
    }
    // The pixel of a world point in the pane of that kind.
    QPoint PixelOf(int kind, const Vector& world)
    {
        CachePoint rec{};
        rec.world = world;
        PanePoint pixel{};
        EXPECT_EQ(ProjectPoint(frame->QuadPane(kind)->canvas().proj, &rec, &pixel), 0);
        return QPoint(pixel.x, pixel.y);
    }
};

} // namespace

TEST_F(FormsWindowTest, NewObjectDragSaveLoadInDetailAndQuickRender)
{
    ASSERT_NO_FATAL_FAILURE(Menu({"&Editor"}, ID_FORMS_EDITOR));
    auto* forms = dynamic_cast<CFormsEditor*>(app->CurrentEditor());
    ASSERT_NE(forms, nullptr);
    // The Detail editor handed over Edit Mode: the mesh shows as a wireframe.
    EXPECT_EQ(forms->perspMode, PERSP_WIREFRAME);
    ASSERT_NO_FATAL_FAILURE(SettleEditor(forms));

    // Object/New with the dialog's defaults.
    bool dialogShown = false;
    in_dialog<CFormsParamDlg>([&dialogShown](CFormsParamDlg* dialog) {
        dialogShown = true;
        EXPECT_EQ(dialog->points->text(), "16");
        EXPECT_EQ(dialog->slices->text(), "8");
        EXPECT_FALSE(dialog->keepSections->isEnabled());
        press(dialog, QDialogButtonBox::Ok);
    });
    ASSERT_NO_FATAL_FAILURE(Menu({"&Object"}, ID_FORMS_NEW));
    ASSERT_TRUE(dialogShown);
    ASSERT_NE(forms->formsObject, nullptr);
    EXPECT_EQ(forms->formsObject->point_count, 128);
    EXPECT_EQ(forms->editObject->point_count, 48);
    ASSERT_NO_FATAL_FAILURE(SettleEditor(forms));

    const std::vector<Vector> meshBefore(
        forms->formsObject->points, forms->formsObject->points + forms->formsObject->point_count);
    // Section point 4 lies at (100, 0) in the Top view; drag it outward.
    const int point = forms->forms.sectionStart + 4;
    const Vector before = forms->formsObject->forms->points[point];
    CQuadView* top = frame->QuadPane(PANE_TOP);
    ASSERT_NE(top, nullptr);
    const QPoint from = PixelOf(PANE_TOP, before);
    const QPoint to = from + QPoint(20, 0);
    QTimer::singleShot(0, top, [top, from, to] {
        drag_move(top, from + QPoint(10, 0));
        drag_move(top, to);
        QTest::mouseRelease(top, Qt::LeftButton, {}, to);
    });
    QTest::mousePress(top, Qt::LeftButton, {}, from);
    QTest::qWait(20);
    const Vector after = forms->formsObject->forms->points[point];
    EXPECT_GT(after.x, before.x + 1) << "the point moved right in the Top view";
    EXPECT_NEAR(after.y, before.y, 1.0);
    EXPECT_EQ(forms->picks.points.count, 0) << "the drag ends with nothing picked";
    EXPECT_EQ(forms->modified, 1);
    // The mesh followed: the section's other points, scaled to the formers
    // by the section's box, moved in.
    int changed = 0;
    for (int i = 0; i < forms->formsObject->point_count; ++i)
        changed += std::fabs(forms->formsObject->points[i].x - meshBefore[i].x) > 0.5f;
    EXPECT_GT(changed, 0);

    // With SOLVANE_SCREENSHOT set, a picture of the window with the dragged
    // object is saved there.
    if (const char* shot = std::getenv("SOLVANE_SCREENSHOT")) {
        for (int step = 0; step < 200 && forms->OnIdle(0); ++step)
            QTest::qWait(5);
        QTest::qWait(100);
        EXPECT_TRUE(frame->grab().save(QString::fromLocal8Bit(shot)));
    }

    // Object/Save as a .frm file.
    const std::string path = dir / "shape.frm";
    forms->fileDialog = [path](FileDialogRequest& request) {
        EXPECT_FALSE(request.open);
        EXPECT_EQ(request.default_ext, "frm");
        set_chosen_file(request, path);
        return true;
    };
    ASSERT_NO_FATAL_FAILURE(Menu({"&Object"}, ID_OBJECT_SAVE));
    EXPECT_EQ(forms->modified, 0);
    const Object* mesh = forms->formsObject;
    std::vector<Vector> points(mesh->points, mesh->points + mesh->point_count);
    std::vector<Edge> edges(mesh->edges, mesh->edges + mesh->edge_count);
    std::vector<Face> faces(mesh->faces, mesh->faces + mesh->face_count);

    // The Detail editor loads it: the same mesh. Saved, the Forms editor is
    // left without a question.
    messages.clear();
    ASSERT_NO_FATAL_FAILURE(Menu({"&Editor"}, ID_DETAIL_EDITOR));
    EXPECT_EQ(messages.count(), 0u) << messages.last_text();
    auto* detail = dynamic_cast<CDetailEditor*>(app->CurrentEditor());
    ASSERT_NE(detail, nullptr);
    ASSERT_NO_FATAL_FAILURE(SettleEditor(detail));
    messages.answer(ANSWER_NO); // no centring of the views
    ASSERT_EQ(detail->LoadObjectFile(path), 1);
    const Object* loaded = first_object(&detail->objectList);
    ASSERT_NE(loaded, nullptr);
    ASSERT_NE(loaded->forms, nullptr);
    ASSERT_EQ(loaded->point_count, points.size());
    ASSERT_EQ(loaded->edge_count, edges.size());
    ASSERT_EQ(loaded->face_count, faces.size());
    for (size_t i = 0; i < points.size(); ++i) {
        // Files keep coordinates in 16.16 fixed point.
        EXPECT_NEAR(loaded->points[i].x, points[i].x, 1e-3) << i;
        EXPECT_NEAR(loaded->points[i].y, points[i].y, 1e-3) << i;
        EXPECT_NEAR(loaded->points[i].z, points[i].z, 1e-3) << i;
    }
    for (size_t e = 0; e < edges.size(); ++e) {
        EXPECT_EQ(loaded->edges[e].p[0], edges[e].p[0]) << e;
        EXPECT_EQ(loaded->edges[e].p[1], edges[e].p[1]) << e;
    }
    for (size_t f = 0; f < faces.size(); ++f)
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(loaded->faces[f].e[k], faces[f].e[k]) << f;
    ASSERT_NO_FATAL_FAILURE(SettleEditor(detail));

    // QuickRender of the loaded object: it fills the middle of the view.
    app->quickRenderValues.valid = true;
    app->quickRenderValues.general.width = 160;
    app->quickRenderValues.general.height = 120;
    app->quickRenderValues.general.modeIndex = 1; // Scanline
    in_window<CQuickRenderSheet>([](CQuickRenderSheet* sheet) { sheet->accept(); });
    app->OnQuickRender();
    ASSERT_TRUE(QTest::qWaitFor([] { return finished_viewer() != nullptr; }, 20000));
    CPicFrame* viewer = finished_viewer();
    ASSERT_NE(viewer->bitmap, nullptr);
    const COffscreenBitmap& image = *viewer->bitmap;
    EXPECT_EQ(image.Width(), 160);
    EXPECT_EQ(image.Height(), 120);
    const uint8_t* middle = image.Row(60) + 80 * 3;
    EXPECT_GT(int(middle[0]) + middle[1] + middle[2], 0) << "the object in the middle";
    EXPECT_EQ(image.Row(0)[0], 0) << "the corner stays empty";
    delete viewer;
}

// The Forms editor opens its perspective view in Wireframe whatever the last
// editor showed, and hands Wireframe on to the next editor.
TEST_F(FormsWindowTest, PerspectiveOpensInWireframeAndIsHandedOn)
{
    auto checked = [this](unsigned id) {
        QAction* item = menu_item(frame, {"&View", "&Perspective"}, id);
        return item && item->isChecked();
    };
    ASSERT_NO_FATAL_FAILURE(Menu({"&View", "&Perspective"}, ID_PERSP_SOLID));
    ASSERT_EQ(editor->perspMode, PERSP_SOLID);
    ASSERT_TRUE(checked(ID_PERSP_SOLID));

    ASSERT_NO_FATAL_FAILURE(Menu({"&Editor"}, ID_FORMS_EDITOR));
    auto* forms = dynamic_cast<CFormsEditor*>(app->CurrentEditor());
    ASSERT_NE(forms, nullptr);
    ASSERT_NO_FATAL_FAILURE(SettleEditor(forms));
    EXPECT_EQ(forms->perspMode, PERSP_WIREFRAME);
    EXPECT_TRUE(checked(ID_PERSP_WIREFRAME));
    EXPECT_FALSE(checked(ID_PERSP_SOLID));

    ASSERT_NO_FATAL_FAILURE(Menu({"&Editor"}, ID_DETAIL_EDITOR));
    auto* detail = dynamic_cast<CDetailEditor*>(app->CurrentEditor());
    ASSERT_NE(detail, nullptr);
    ASSERT_NO_FATAL_FAILURE(SettleEditor(detail));
    EXPECT_EQ(detail->perspMode, PERSP_WIREFRAME);
    EXPECT_TRUE(checked(ID_PERSP_WIREFRAME));
}
