// Where the perspective camera stands: behind the view centre along its
// viewing axis at the viewing distance, or, in the Stage editor's camera
// view, at the camera object with its axes, a viewing distance from its size
// and a zoom that shows what the camera sees. Headless; the editor then
// restarts the solid view, refreshes the backdrop and sets the pane's
// projection up again.
#pragma once

#include "display/pane_projection.h"

struct Object;

struct PerspCameraSource {
    const Object* camera = nullptr; // in the camera view: the camera object
    int chosenActor = 0;            // the camera is the chosen camera actor's object
    double paneHeight = 0.0;        // of the perspective pane, in pixels
};

// Sets the camera of the view set-up. Without a camera object the camera
// keeps its axes and stands viewDistance behind the view centre along its
// forward (Y) row. A camera object of zero size leaves distance and zoom as
// they were.
void setup_persp_camera(PaneViewSetup* view, const PerspCameraSource& source);
