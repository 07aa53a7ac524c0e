// A render output as the application's list holds it: one render request
// that renders frame by frame into a picture viewer and/or files, one small
// step per idle pass. The render driver's CRenderOutput is listed through
// CRenderOutputTask (app_render_output_host.h); the application only steps the
// entries in turn and deletes those still running at exit.
// The picture viewer knows an output only as a CViewerRenderOutput.
#pragma once

#include "app/viewer/render_output_link.h"

class CQueuedRenderOutput : public CViewerRenderOutput {
public:
    // Advances the render job by one step.
    virtual void Step() = 0;
};
