/*
 * Maps dock bar ids to Qt toolbar areas and back, and moves toolbars between a QMainWindow and a
 * DockState. capture_dock_state records each bar and the frame's saveState record as hex.
 * apply_dock_state places each bar by its entry, or on its layout's side, then hands the saved
 * record to restoreState. restoreState matches bars by objectName, so the names set in
 * CCustomToolBar's constructor must stay stable.
 */
#include "app/toolbars/dock_placement.h"

#include "app/toolbars/custom_toolbar.h"
#include "app/toolbars/toolbar_tables.h"

#include <QMainWindow>

Qt::ToolBarArea dock_area_for(int dockBarId)
{
    switch (dockBarId) {
    case ID_DOCKBAR_LEFT:
        return Qt::LeftToolBarArea;
    case ID_DOCKBAR_RIGHT:
        return Qt::RightToolBarArea;
    case ID_DOCKBAR_BOTTOM:
        return Qt::BottomToolBarArea;
    default:
        // Any unknown id maps to the top, so a damaged profile value still docks the bar.
        return Qt::TopToolBarArea;
    }
}

int dock_bar_for_area(Qt::ToolBarArea area)
{
    switch (area) {
    case Qt::LeftToolBarArea:
        return ID_DOCKBAR_LEFT;
    case Qt::RightToolBarArea:
        return ID_DOCKBAR_RIGHT;
    case Qt::BottomToolBarArea:
        return ID_DOCKBAR_BOTTOM;
    default:
        // NoToolBarArea, as for a bar not in the frame, is recorded as the top.
        return ID_DOCKBAR_TOP;
    }
}

void dock_toolbar(QMainWindow* frame, CCustomToolBar* toolbar)
{
    const int side = toolbar->Layout() ? toolbar->Layout()->dockBarId : ID_DOCKBAR_TOP;
    frame->addToolBar(dock_area_for(side), toolbar);
}

DockState capture_dock_state(QMainWindow* frame, const std::vector<CCustomToolBar*>& toolbars)
{
    DockState state;
    for (CCustomToolBar* toolbar : toolbars) {
        DockBarState bar;
        bar.barId = toolbar->Id();
        bar.visible = !toolbar->isHidden();
        bar.dockBarId = dock_bar_for_area(frame->toolBarArea(toolbar));
        bar.floating = toolbar->isFloating();
        bar.x = toolbar->pos().x();
        bar.y = toolbar->pos().y();
        // Only whether a break precedes the bar is kept, as 0 or 1.
        bar.line = frame->toolBarBreak(toolbar) ? 1 : 0;
        state.bars.push_back(bar);
    }
    state.layout = frame->saveState().toHex().toStdString();
    return state;
}

bool apply_dock_state(QMainWindow* frame, const std::vector<CCustomToolBar*>& toolbars,
                      const DockState* state)
{
    for (CCustomToolBar* toolbar : toolbars) {
        const DockBarState* known = nullptr;
        if (state) {
            // Without a break, the last entry with the toolbar's id wins when ids repeat.
            for (const DockBarState& bar : state->bars) {
                if (bar.barId == toolbar->Id())
                    known = &bar;
            }
        }
        if (!known) {
            dock_toolbar(frame, toolbar);
            continue;
        }
        if (known->line)
            frame->addToolBarBreak(dock_area_for(known->dockBarId));
        frame->addToolBar(dock_area_for(known->dockBarId), toolbar);
        toolbar->setVisible(known->visible);
    }
    // Without a state every bar has still been docked on its default side; false only says nothing
    // was restored.
    if (!state)
        return false;
    // The window system's record restores rows, order and floating frames;
    // a damaged record is refused by it and the sides above stay.
    if (!state->layout.empty())
        frame->restoreState(QByteArray::fromHex(QByteArray::fromStdString(state->layout)));
    return true;
}
