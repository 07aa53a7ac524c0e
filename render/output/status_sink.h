// What a render tells the window that shows it: a rectangle of the image has
// changed, and the status text (the window shows it as its title). The
// output window implements it; tests record the calls.
#pragma once

#include "core/kernel/rect.h"

class CRenderStatusSink {
public:
    virtual ~CRenderStatusSink() = default;
    // Rows count from the top of the image.
    virtual void RefreshRect(const Rect& rect) = 0;
    virtual void SetStatusText(const char* text) = 0;
};
