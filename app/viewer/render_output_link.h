// The render output as the picture viewer sees it. The viewer only asks the
// application to stop stepping an output and then deletes it; everything
// else of a render output belongs to the renderer. The application shell's
// render output derives from CViewerRenderOutput, and the application
// object offers its list of outputs as a CRenderOutputList.
//
// The destructor of a render output that has a viewer frame clears the
// frame's renderOutput; when the frame's cancelled flag is set it hands its
// image to the frame (ownsBitmap set) and leaves the window open, else it
// destroys the frame's window (CPicFrame::DestroyWindow, which defers the
// deletion when it runs from the frame's own handler).
#pragma once

class CViewerRenderOutput {
public:
    virtual ~CViewerRenderOutput() = default;
};

class CRenderOutputList {
public:
    virtual ~CRenderOutputList() = default;
    // Removes the output from the list, so that idle steps no longer step it.
    virtual void RemoveRenderOutput(CViewerRenderOutput* output) = 0;
};
