// The perspective camera's place.
#include "editors/common/transform_camera.h"

#include "core/model/object.h"

void setup_persp_camera(PaneViewSetup* view, const PerspCameraSource& source)
{
    const Object* camera = source.camera;
    if (!camera) {
        vaddscaled(&view->camera.origin, &view->centre, -view->viewDistance, &view->camera.axes.Y);
        return;
    }
    view->camera = camera->frame;
    // The camera object looks along its Y axis; its Y size is how far it
    // sees and its Z size the half height of what it shows there.
    if (camera->size.y > 0.0f)
        view->viewDistance = camera->size.y;
    if (camera->size.z > 0.0f && view->viewScale > 0.0) {
        double zoom = source.paneHeight / view->viewScale / camera->size.z;
        view->zoomRatio = source.chosenActor ? 2.0 * zoom : zoom;
    }
}
