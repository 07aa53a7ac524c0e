// The wire views of the Detail editor in the real main window stay true to
// the objects: after an interactive Move and a redraw, after Mesh Blobs on
// a blob hierarchy and after the Transformation dialog scales an object, the
// front, right and top panes draw the mesh as it now is, the same picture a
// full redraw gives.
#include "app/dialogs/transform_params_dlg.h"
#include "core/model/display_meshes.h"
#include "core/model/object_cache.h"
#include "editors/common/drawing.h"
#include "editors/detail/dialogs/primitive_dialogs.h"
#include "geometry/mesh/blob_field.h"
#include "platform/ui/command_ids.h"
#include "platform/ui/controls/focus_button.h"
#include "tests/editors/common/drawing_test_support.h"
#include "tests/editors/detail/detail_window_fixture.h"
#include "tests/support/drag_move.h"
#include "tests/support/prompt_script.h"

#include <QCheckBox>
#include <QLineEdit>

#include <vector>

namespace {

constexpr int kWirePanes[3] = {PANE_FRONT, PANE_RIGHT, PANE_TOP};

class DetailWireViews : public DetailWindowTest {
protected:
    int EdgePixels(int kind)
    {
        CQuadView* pane = frame->QuadPane(kind);
        return pane ? count_pixels(pane->canvas(), PLANE_EDGES) : -1;
    }
    // The pixels of the three wire panes, one after the other.
    std::vector<uint8_t> Pictures()
    {
        std::vector<uint8_t> all;
        for (int kind : kWirePanes) {
            const CDisplayBuffer& b = frame->QuadPane(kind)->canvas().buffer;
            all.insert(all.end(), b.pixels, b.pixels + b.Stride() * b.Height());
        }
        return all;
    }
    // What View/Redraw shows now.
    std::vector<uint8_t> RedrawnPictures()
    {
        Run(ID_VIEW_REDRAW);
        return Pictures();
    }
    PromptScript prompts;
};

// Pick All on a cone, Move from the toolbar, a drag in Top, Finish and
// View/Redraw: the cone's mesh is drawn where it went, as much of it as
// before the move.
TEST_F(DetailWireViews, AMovedMeshIsDrawnAfterFinishAndRedraw)
{
    prompts.answer("2"); // Cone
    in_dialog<CPrimitivePropDlg>([](CPrimitivePropDlg* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Cone Properties");
        dialog->accept();
    });
    Run(ID_NEW_PRIMITIVE);
    Object* cone = FirstObject();
    ASSERT_NE(cone, nullptr);
    ASSERT_GT(cone->edge_count, 10);
    Run(ID_PICK_ALL);
    ASSERT_EQ(editor->picked_count, 1);
    int before[3];
    for (int i = 0; i < 3; ++i)
        before[i] = EdgePixels(kWirePanes[i]);

    Run(ID_INTERACTIVE_MOVE);
    ASSERT_NE(editor->transformTool, nullptr);
    CQuadView* top = frame->QuadPane(PANE_TOP);
    const QPoint from(top->width() / 2, top->height() / 2);
    const QPoint to = from + QPoint(12, 8);
    QTimer::singleShot(0, top, [top, from, to] {
        drag_move(top, from + QPoint(4, 4));
        drag_move(top, to);
        QTest::mouseRelease(top, Qt::LeftButton, {}, to);
    });
    editor->OnLButtonDown(top, 1, 0, from.x(), from.y());
    Run(ID_INTERACTIVE_FINISH);
    ASSERT_EQ(editor->transformTool, nullptr);
    EXPECT_NE(cone->frame.origin.x, 0.0f);

    Run(ID_VIEW_REDRAW);
    for (int i = 0; i < 3; ++i)
        EXPECT_GT(EdgePixels(kWirePanes[i]), before[i] * 8 / 10) << "pane " << kWirePanes[i];
}

// Two blob spheres grouped under one another: Mesh Blobs replaces them by
// one triangle mesh, which the wire panes draw in full.
TEST_F(DetailWireViews, MeshBlobsResultIsDrawnAsAMesh)
{
    auto blob_sphere = [this](float x) {
        Object* o = new_object();
        o->type = SHAPE_SPHERE;
        o->frame = identity_frame();
        o->frame.origin = Vector{x, 0, 0};
        o->size = Vector{60, 60, 60};
        o->blob = new_blob_attributes();
        EXPECT_EQ(build_sphere_mesh(o, editor->spherePoints), 1);
        return o;
    };
    // The perspective pane's own blob meshing is not what is looked at here.
    editor->showBlobs = 0;
    Object* root = blob_sphere(-40);
    Object* child = blob_sphere(40);
    child->parent = root;
    list_add_tail(&root->children, &child->node);
    list_add_tail(&editor->objectList, &root->node);
    editor->EnsureObjectCache(root);
    editor->EnsureObjectCache(child);
    Run(ID_VIEW_REDRAW);
    Run(ID_PICK_ALL);
    ASSERT_EQ(editor->picked_count, 1);

    Run(ID_MESH_BLOBS);
    Object* result = FirstObject();
    ASSERT_NE(result, root);
    ASSERT_GT(result->edge_count, 100);
    int shown[3];
    for (int i = 0; i < 3; ++i)
        shown[i] = EdgePixels(kWirePanes[i]);
    const std::vector<uint8_t> redrawn = RedrawnPictures();
    for (int i = 0; i < 3; ++i) {
        // A mesh this size covers far more than its three axes.
        EXPECT_GT(shown[i], 400) << "pane " << kWirePanes[i];
        EXPECT_EQ(shown[i], EdgePixels(kWirePanes[i])) << "pane " << kWirePanes[i];
    }
}

// The Transformation dialog doubles a cube: the panes show the cube at its
// new size at once, the picture a redraw gives.
TEST_F(DetailWireViews, TransformationShowsTheNewSizeAtOnce)
{
    Object* cube = make_test_cube(30);
    list_add_tail(&editor->objectList, &cube->node);
    editor->EnsureObjectCache(cube);
    Run(ID_VIEW_REDRAW);
    ClickAt(cube->frame.origin);
    ASSERT_EQ(editor->picked_count, 1);
    const int before = EdgePixels(PANE_FRONT);

    in_dialog<CTransformParamsDlg>([](CTransformParamsDlg* dialog) {
        dialog->findChild<QCheckBox*>("scale")->click();
        for (const char* name : {"x", "y", "z"}) {
            auto* edit = dialog->findChild<QLineEdit*>(name);
            edit->selectAll();
            QTest::keyClicks(edit, "2");
        }
        dialog->findChild<QPushButton*>("perform")->click();
    });
    Menu({"&Object"}, ID_TRANSFORMATION);
    ASSERT_NO_FATAL_FAILURE(WakeAndSettle());
    EXPECT_NEAR(cube->size.x, 2 * 36.0f, 1e-3);
    const std::vector<uint8_t> shown = Pictures();
    EXPECT_GT(EdgePixels(PANE_FRONT), before * 3 / 2);
    EXPECT_TRUE(shown == RedrawnPictures()) << "the panes waited for a redraw";
}

} // namespace
