// Taking and applying the docking state of an editor's toolbars in its frame:
// which bars are shown, on which side each is docked or where it floats, and
// the window system's record of rows and order.
#pragma once

#include "app/toolbars/dock_state.h"

#include <Qt>
#include <vector>

class CCustomToolBar;
class QMainWindow;

// The frame side of a dock bar id, and back.
Qt::ToolBarArea dock_area_for(int dockBarId);
int dock_bar_for_area(Qt::ToolBarArea area);

// The state of the toolbars in `frame` now.
DockState capture_dock_state(QMainWindow* frame, const std::vector<CCustomToolBar*>& toolbars);

// Puts the toolbars where `state` has them; a bar the state does not know is
// docked on its layout's side. Returns whether a state was applied.
bool apply_dock_state(QMainWindow* frame, const std::vector<CCustomToolBar*>& toolbars,
                      const DockState* state);

// Docks a toolbar on its layout's side (the top for a bar without layout).
void dock_toolbar(QMainWindow* frame, CCustomToolBar* toolbar);
