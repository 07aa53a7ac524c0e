// A main window with an editor's toolbars made from its layouts, a command
// target whose commands count their runs, and a string table, as an editor
// sets them up at activation.
#pragma once

#include "app/toolbars/custom_toolbar.h"
#include "app/toolbars/dock_placement.h"
#include "app/toolbars/toolbar_layout.h"
#include "platform/base/profile.h"
#include "platform/ui/command_center.h"
#include "platform/ui/resource_tables.h"

#include <QMainWindow>

#include <map>
#include <memory>

class CountingTarget : public CCmdTarget {
public:
    CountingTarget()
    {
        for (unsigned id : {32786u, 32789u, 32982u, 59392u}) {
            on_command(id, [this, id] { ++runs[id]; });
            on_update(id, [this, id](CCmdUI& ui) { ui.Enable(!disabled.count(id)); });
        }
    }
    std::map<unsigned, int> runs;
    std::map<unsigned, bool> disabled;
};

struct EditorWindow {
    explicit EditorWindow(int kind, ToolBarSet& set, CountingTarget& target,
                          const ResourceTables& strings)
        : commands([&target] {
              CommandRoute route;
              route.application = &target;
              return route;
          }),
          editorKind(kind), toolbarSet(set)
    {
        context.commands = &commands;
        context.strings = &strings;
        for (auto& layout : set.layouts) {
            if (!layout->CreateToolBar(&frame, context, toolbars))
                break;
        }
        apply_dock_state(&frame, toolbars, set.dockState.get());
        frame.resize(800, 600);
        frame.show();
    }

    // What an editor does when it is left: keep the docking state and read
    // each toolbar back into its layout.
    void Leave()
    {
        toolbarSet.dockState = std::make_unique<DockState>(capture_dock_state(&frame, toolbars));
        for (CCustomToolBar* toolbar : toolbars) {
            if (toolbar->Layout())
                toolbar->Layout()->ReadFrom(*toolbar);
        }
    }

    CCustomToolBar* Find(const std::string& title) const
    {
        for (CCustomToolBar* toolbar : toolbars)
            if (toolbar->windowTitle().toStdString() == title)
                return toolbar;
        return nullptr;
    }

    QMainWindow frame;
    CommandCenter commands;
    ToolBarContext context;
    int editorKind;
    ToolBarSet& toolbarSet;
    std::vector<CCustomToolBar*> toolbars;
};

inline ResourceTables test_strings()
{
    ResourceTables tables;
    tables.strings[32786] = "Renders the objects quickly\nQuick Render";
    tables.strings[32789] = "Undoes the last change\nUndo";
    tables.strings[32982] = "Centres the views\nRecenter";
    tables.strings[59392] = "Toggles the tool bars on and off\nToolbars";
    return tables;
}
