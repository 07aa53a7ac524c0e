// Functions/Apply Stage F/X with particle.qfx in the real main window: the
// module's own sheet is shown, and the picked sphere flies apart.
#include "core/model/object_cache.h"
#include "core/model/pick_modes.h"
#include "editors/common/pick_ops.h"
#include "editors/detail/detail_stage_fx.h"
#include "geometry/mesh/primitives.h"
#include "platform/ui/command_ids.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/property_sheet.h"
#include "tests/editors/detail/detail_window_fixture.h"
#include "tests/modules/fx_test_mesh.h"

#include <QTabWidget>

#include <vector>

namespace {

TEST_F(DetailWindowTest, ApplyStageFxWithParticleBreaksThePickedSphere)
{
    // The sphere is added to the editor's object list and given its object cache before it is
    // picked, so that the Apply Stage F/X command finds one picked object to work on.
    Object* ball = make_sphere(20, 8, 6, false);
    ASSERT_NE(ball, nullptr);
    list_add_tail(&editor->objectList, &ball->node);
    ASSERT_EQ(ensure_object_cache(ball, nullptr), 1);
    editor->SetPickMode(PICK_OBJECT);
    PickObject(editor, ball, true);
    const int faces = ball->face_count;
    // The sphere's points are copied before the command, so that every point of the result can
    // later be compared with all of the original points.
    const std::vector<Vector> before(ball->points, ball->points + ball->point_count);

    // Both dialogs are replaced by lambdas. The file dialog answers with the particle module's
    // file. The frame dialog checks that it is offered FX_DEFAULT_FRAME, then answers frame 20 and
    // returns 1.
    editor->fileDialog = [](FileDialogRequest& request) {
        set_chosen_file(request, effect_module_file("particle"));
        return true;
    };
    editor->fxFrameDialog = [](FxFrameRequest& request) {
        EXPECT_EQ(request.frame, FX_DEFAULT_FRAME);
        request.frame = 20;
        return 1;
    };
    QString title;
    int pages = 0;
    // The property sheet is handled inside a callback, which records its title and page count and
    // presses Ok; the checks on those values run after Menu returns.
    in_dialog<CPropertySheet>([&](CPropertySheet* sheet) {
        title = sheet->windowTitle();
        pages = sheet->GetPageCount();
        press(sheet, QDialogButtonBox::Ok);
    });
    Menu({"&Functions"}, ID_APPLY_STAGE_FX);
    EXPECT_EQ(title, "Particle Controls");
    EXPECT_EQ(pages, 4);
    EXPECT_EQ(messages.count(), 0u);

    // The result must be a new object rather than the sphere, and it must be the only picked
    // object.
    Object* result = FirstObject();
    ASSERT_NE(result, nullptr);
    EXPECT_NE(result, ball);
    ASSERT_EQ(editor->picked_count, 1);
    EXPECT_EQ(pick_node_object(editor->picked_objects.head), result);
    // Every face is a free triangle now, and they have left the sphere.
    EXPECT_EQ(result->face_count, faces);
    // Once every face is a free triangle, each face owns three points and three edges of its own,
    // so both counts are three times the face count.
    EXPECT_EQ(result->point_count, 3 * faces);
    EXPECT_EQ(result->edge_count, 3 * faces);
    // A point counts as moved only if it exactly equals none of the sphere's original points.
    // Every point of the result must count.
    int moved = 0;
    for (int p = 0; p < result->point_count; ++p) {
        bool at_home = false;
        for (const Vector& q : before)
            at_home |= q.x == result->points[p].x && q.y == result->points[p].y &&
                       q.z == result->points[p].z;
        moved += !at_home;
    }
    EXPECT_EQ(moved, result->point_count);
}

} // namespace
