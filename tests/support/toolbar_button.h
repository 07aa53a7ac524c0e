// Finding a command's button on the real main window's toolbars, for tests
// that click it as a user would.
#pragma once

#include "app/toolbars/custom_toolbar.h"

#include <QToolButton>
#include <QWidget>

#include <vector>

// The button of the command on one of the shown toolbars; null when none
// shows it.
inline QToolButton* toolbar_button(QWidget* frame, unsigned id)
{
    for (CCustomToolBar* bar : frame->findChildren<CCustomToolBar*>()) {
        if (!bar->isVisible())
            continue;
        const std::vector<uint16_t> ids = bar->Buttons();
        for (size_t i = 0; i < ids.size(); ++i)
            if (ids[i] == id)
                return qobject_cast<QToolButton*>(bar->widgetForAction(bar->ButtonAction(int(i))));
    }
    return nullptr;
}
