// Bringing back, between the commands of a sweep, every view setting that
// the view commands change: what is enabled and drawn depends on them.
#pragma once

#include "app/shell/main_frame.h"
#include "editors/common/backdrop_slots.h"
#include "editors/common/c3d_editor.h"
#include "editors/common/view_commands.h"
#include "platform/ui/command_center.h"
#include "platform/ui/command_ids.h"

#include <QAction>

// The two layouts every state is swept in: the four panes, and the front
// pane alone.
struct SweepLayout {
    const char* name;
    int quad;
};
inline constexpr SweepLayout kSweepLayouts[] = {{"quad", 1}, {"front alone", 0}};

// The view a sweep starts each command from.
struct SweepView {
    int quad = 1;        // 0: the front pane alone
    int perspMode = 0;   // the perspective pane's display mode
    double gridSize = 0; // the grid's spacing
};

// Grid on at its spacing, no snap, no coordinates, no zone (nor one being
// set), no adjust mode, lines and blobs shown, picks by click, the
// perspective mode, no backdrops, the status bar shown, the layout with the
// front pane active, and the views reset.
inline void reset_sweep_view(C3DEditor& e, CMainFrame* frame, const SweepView& view)
{
    // Each setter draws anew: only what differs is set.
    if (!e.gridOn)
        e.SetGridOn(1);
    if (e.gridSize != view.gridSize)
        e.SetGridSize(view.gridSize);
    e.gridSnap = 0;
    if (e.coordinatesOn)
        view_coordinates(e);
    if (e.zonePresent)
        view_zone_clear(e);
    e.zoneSetPending = 0;
    e.perspAdjustMode = 0;
    if (!e.showLines)
        e.SetShowLines(1);
    e.showBlobs = 1;
    pick_method(e, 0, 0);
    if (e.perspMode != view.perspMode)
        e.SetPerspViewMode(view.perspMode);
    for (int pane = 0; pane < 4; ++pane)
        if (backdrop_slot(e.backdrops, pane))
            e.ClearBackdrop(pane);
    frame->Commands()->update_action(ID_VIEW_STATUS_BAR);
    if (!frame->Commands()->action(ID_VIEW_STATUS_BAR)->isChecked())
        frame->Commands()->action(ID_VIEW_STATUS_BAR)->trigger();
    if ((e.layout == LAYOUT_QUAD_PANES) != (view.quad == 1) ||
        (!view.quad && e.layout != PANE_FRONT))
        e.SetViewLayout(view.quad, PANE_FRONT);
    frame->SetActivePane(view.quad ? frame->QuadPane(PANE_FRONT) : frame->SinglePane());
    view_reset(e);
}
