// Finding the picture viewer a finished render shows in, for tests that
// drive QuickRender on the real main window.
#pragma once

#include "app/viewer/pic_frame.h"

#include <QApplication>

// The visible viewer titled "Finished", or null while there is none.
inline CPicFrame* finished_viewer()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* frame = qobject_cast<CPicFrame*>(w);
            frame && frame->windowTitle() == "Finished" && frame->isVisible())
            return frame;
    return nullptr;
}
