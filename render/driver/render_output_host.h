// What a render output needs of the program around it: its output window
// (the picture viewer), the application's list of outputs, the end beep and
// the picture writer. The application implements it on Qt; tests record it.
#pragma once

class COffscreenBitmap;
class CRenderOutput;
class CRenderStatusSink;

// The output window as the render sees it.
class CRenderOutputWindow {
public:
    virtual ~CRenderOutputWindow() = default;
    // Refreshes and status texts (the title) go here.
    virtual CRenderStatusSink* StatusSink() = 0;
    // The window that owns message boxes of the render.
    virtual void* MessageWindow() = 0;
    virtual void MarkRenderStarted() = 0;
    // The render ended: the window keeps the image (a copy of its own),
    // forgets the output and marks the render ended.
    virtual void KeepImage(const COffscreenBitmap& image) = 0;
    // The output goes away while the window still links to it: a window
    // whose Cancel command ended the render keeps the image, any other is
    // destroyed.
    virtual void OutputGone(const COffscreenBitmap& image) = 0;
};

class CRenderOutputHost {
public:
    virtual ~CRenderOutputHost() = default;
    // A new output window titled `title` showing `image` (which the output
    // owns until KeepImage); null when it cannot be made.
    virtual CRenderOutputWindow* CreateOutputWindow(CRenderOutput* output, const char* title,
                                                    const COffscreenBitmap* image) = 0;
    // The application's list of outputs in progress: 0 when it cannot grow.
    virtual int AddOutput(CRenderOutput* output) = 0;
    // Forgets and deletes the output (no effect when it is not listed).
    virtual void EndOutput(CRenderOutput* output) = 0;
    // The standard beep at the end of a render.
    virtual void Beep() = 0;
    // The end of a quiet render, told without a box ("Finished" or why it
    // failed).
    virtual void EndNotice(const char* text) { (void)text; }
    // Writes the image as a picture file; 0 when it failed (told through
    // the window when given).
    virtual int SavePicture(const COffscreenBitmap& image, const char* fileName,
                            void* messageWindow, int format, int bitsPerPixel, int quality) = 0;
};
