// A render output: one render request that renders frame by frame into a
// picture viewer and/or files, one small step per idle pass. The renderer
// fills in the concrete outputs; the application only steps them in turn and
// deletes those still running at exit.
// The picture viewer knows an output only as a CViewerRenderOutput.
#pragma once

#include "app/viewer/render_output_link.h"

class CRenderOutput : public CViewerRenderOutput {
public:
    // Advances the render job by one step.
    virtual void Step() = 0;
};
