// Finding a command's item in the real main window's menus as a user would
// reach it, for tests that drive the program.
#pragma once

#include "app/shell/main_frame.h"
#include "platform/ui/command_center.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QString>

#include <initializer_list>

// A menu text without its mnemonic marks, which may move from one letter to
// another.
inline QString menu_text_plain(QString text)
{
    return text.remove('&');
}

// The menu item of a command under the path of menu texts (compared without
// their '&'), each menu opened on the way; null when the command is not
// there.
inline QAction* menu_item(CMainFrame* frame, std::initializer_list<const char*> path, unsigned id)
{
    QList<QAction*> actions = frame->menuBar()->actions();
    for (const char* text : path) {
        QMenu* menu = nullptr;
        for (QAction* a : actions)
            if (a->menu() && menu_text_plain(a->text()) == menu_text_plain(text))
                menu = a->menu();
        if (!menu)
            return nullptr;
        emit menu->aboutToShow();
        actions = menu->actions();
    }
    QAction* item = frame->Commands()->action(id);
    return actions.contains(item) ? item : nullptr;
}
