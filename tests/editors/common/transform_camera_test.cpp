// The perspective camera's place, with and without a camera object.
#include "core/model/object.h"
#include "editors/common/transform_camera.h"

#include <gtest/gtest.h>

namespace {

// With identity axes the camera stands viewDistance back along Y from the centre: y = 20 - 800 =
// -780, while x and z keep the centre's 10 and 30.
TEST(SetupPerspCamera, StandsBehindTheViewCentre)
{
    PaneViewSetup view;
    view.camera = identity_frame();
    view.centre = {10, 20, 30};
    view.viewDistance = 800;
    setup_persp_camera(&view, {});
    EXPECT_EQ(view.camera.origin.x, 10);
    EXPECT_EQ(view.camera.origin.y, -780);
    EXPECT_EQ(view.camera.origin.z, 30);
}

TEST(SetupPerspCamera, TakesTheCameraObject)
{
    Object* camera = new_object();
    camera->frame.origin = {1, 2, 3};
    vset(&camera->frame.axes.X, 0, 1, 0);
    vset(&camera->frame.axes.Y, -1, 0, 0);
    camera->size = {1, 100, 2};
    struct Case {
        int chosen;
        double zoom;
    };
    // The camera object's origin z, its axes and its Y size (100, the view distance) are taken in
    // both cases; only the expected zoom changes with the second field, 50 for 0 and 100 for 1,
    // with viewScale 2 and the third field 200.
    for (Case c : {Case{0, 50}, Case{1, 100}}) {
        PaneViewSetup view;
        view.viewScale = 2;
        setup_persp_camera(&view, {camera, c.chosen, 200});
        EXPECT_EQ(view.camera.origin.z, 3);
        EXPECT_EQ(view.camera.axes.Y.x, -1);
        EXPECT_EQ(view.viewDistance, 100);
        EXPECT_EQ(view.zoomRatio, c.zoom);
    }
    camera->size = {0, 0, 0}; // no size: distance and zoom stay
    PaneViewSetup view;
    setup_persp_camera(&view, {camera, 0, 200});
    EXPECT_EQ(view.viewDistance, 1.0);
    EXPECT_EQ(view.zoomRatio, 1.0);
    free_object(camera, nullptr);
}

} // namespace
