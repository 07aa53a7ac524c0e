// The perspective view's commands: its display mode, the camera's reset,
// viewing distance and zoom ratio, lines and blobs in the solid view, and
// what a drag in the perspective pane adjusts.
#include "core/model/object.h"
#include "display/pane_projection.h"
#include "editors/common/blob_display.h"
#include "editors/common/c3d_editor.h"
#include "editors/common/editor_host.h"
#include "editors/common/view_commands.h"
#include "editors/common/view_values.h"

namespace {

// Blob objects are meshed again for the perspective view.
void remesh_blobs(C3DEditor& e)
{
    const int marked = mark_blobs_for_meshing(&e.objectList);
    e.blobsDirty = 0;
    if (marked)
        e.RestartSolidView();
}

// A new camera value: the camera stands anew and the perspective view is
// drawn again (wireframe in Edit mode, else the solid view restarts).
void camera_value_changed(C3DEditor& e)
{
    e.OnPerspCameraMoved();
    if (e.perspMode != PERSP_EDIT)
        e.RestartSolidView();
}

// Asks one of the perspective camera's values until it is above zero.
void ask_camera_value(C3DEditor& e, const char* prompt, double PaneViewSetup::*field)
{
    EditorHost* host = e.Host();
    if (!host || e.InCameraView())
        return;
    double value = host->ViewSetup().*field;
    if (!ask_positive_value(prompt, &value))
        return;
    host->ViewSetup().*field = value;
    camera_value_changed(e);
}

} // namespace

void C3DEditor::SetPerspViewMode(int mode)
{
    if (mode < PERSP_EDIT || mode > PERSP_COLOR)
        return;
    SetPerspMode(mode);
    if (mode < PERSP_SOLID)
        StopSolidView();
    const bool shown = PerspPaneVisible() && Host();
    // The pane's colours follow the mode: overlay, grey ramp or colour cube.
    if (shown)
        SetViewColorTables();
    if (mode == PERSP_EDIT) {
        // The wireframe drawing takes the perspective pane back for good.
        paneMasks[0] |= 1;
        if (shown) {
            Drawing().ClearPerspView();
            fullRedrawPending = 1;
        }
    } else {
        paneMasks[0] &= ~1;
        RestartSolidView();
    }
}

void persp_reset(C3DEditor& e)
{
    EditorHost* host = e.Host();
    if (!host || e.InCameraView())
        return;
    persp_reset_camera(&host->ViewSetup());
    camera_value_changed(e);
}

void persp_view_distance(C3DEditor& e)
{
    ask_camera_value(e, "Distance", &PaneViewSetup::viewDistance);
}

void persp_zoom_ratio(C3DEditor& e)
{
    ask_camera_value(e, "Zoom Ratio", &PaneViewSetup::zoomRatio);
}

void persp_show_lines(C3DEditor& e)
{
    e.SetShowLines(!e.showLines);
    // Only the Shaded and Color views draw the lines.
    if (e.perspMode >= PERSP_SHADED)
        e.RestartSolidView();
}

void persp_show_blobs(C3DEditor& e)
{
    e.showBlobs = e.showBlobs ? 0 : 1;
    if (e.showBlobs) {
        remesh_blobs(e);
        return;
    }
    free_blob_meshes(&e.objectList, e.spherePoints, e.Hooks());
    e.blobsDirty = 1;
    e.RestartSolidView();
}

void persp_blob_density(C3DEditor& e)
{
    int density = e.blobMeshDensity;
    if (!ask_persp_blob_density(&density))
        return;
    e.blobMeshDensity = density;
    if (e.showBlobs)
        remesh_blobs(e);
}

void persp_adjust_mode(C3DEditor& e, int mode)
{
    const bool on =
        mode == 1 ? e.perspAdjustMode == 1 || e.perspAdjustMode == 2 : e.perspAdjustMode == mode;
    e.perspAdjustMode = on ? 0 : mode;
}
