// The View menu of the 3D editors (grid, recenter, reset, redraw, zoom,
// zone, coordinates) and the pane layouts, the arrow-key scrolling and the
// Recenter click, and the snapshot the view commands' rules read.
#include "editors/common/view_commands.h"

#include "core/kernel/vector.h"
#include "display/pane_canvas.h"
#include "editors/common/c3d_editor.h"
#include "editors/common/editor_host.h"
#include "editors/common/pick_ops.h"
#include "editors/common/view_values.h"
#include "platform/ui/command_ids.h"
#include "platform/ui/key_input.h"

#include <cstdio>

namespace {

// This is the viewing distance that persp_reset_camera restores.
constexpr double kPerspResetDistance = 800.0;

// Only the grid layer is cleared, in the views selected by 14, which is the same view set
// view_redraw clears. The grid is drawn back only when it is on and not suppressed, so this one
// routine serves both turning the grid on and turning it off.
void redraw_grid(C3DEditor& e)
{
    CWireDrawing& d = e.Drawing();
    d.ClearViews(14, PLANE_GRID);
    if (e.gridOn && !e.GridSuppressed())
        d.DrawGrid();
    e.RedrawViews(1);
}

} // namespace

// Flags are stored as 0 or 1. pickListCount and pickedObjects are counts rather than flags.
ViewCommandState C3DEditor::ViewState()
{
    ViewCommandState s;
    s.toolRunning = transformTool ? 1 : 0;
    s.pendingMode = HasPendingMode() ? 1 : 0;
    s.cameraView = InCameraView() ? 1 : 0;
    s.layout = layout;
    s.perspVisible = PerspPaneVisible();
    s.zonePresent = zonePresent;
    s.gridOn = gridOn;
    s.gridSnap = gridSnap;
    s.coordinatesOn = coordinatesOn;
    s.perspMode = perspMode;
    s.showLines = showLines;
    s.showBlobs = showBlobs;
    s.perspAdjustMode = perspAdjustMode;
    s.pickByBox = pickByBox;
    s.pickByLasso = pickByLasso;
    s.pickMode = pick_mode;
    s.pickedObjects = picked_count;
    s.hasItems = has_items_to_highlight(this) ? 1 : 0;
    s.hasHighlight = has_highlighted_item(this) ? 1 : 0;
    s.pickListCount = picked_item_count(this);
    // The backdrop field is 2 when the current pane kind's slot has a frame above 0, and 1 when
    // the frame is 0 or below. With no slot for that kind it keeps the ViewCommandState default.
    if (const BackdropSlot* slot = backdrop_slot(backdrops, current_pane_kind(*this)))
        s.backdrop = slot->frame > 0 ? 2 : 1;
    s.shiftDown = is_shift_down();
    return s;
}

// The result is 0 whenever the editor excludes perspective. Otherwise it is 1 only for the quad
// layout or the single perspective pane.
int C3DEditor::PerspPaneVisible() const
{
    if (ExcludesPerspective())
        return 0;
    return layout == LAYOUT_QUAD_PANES || layout == PANE_PERSPECTIVE ? 1 : 0;
}

// A single-pane layout (0-3) is the pane kind itself; layout 2 gives kind 2. In any other layout
// the host's active pane kind is used. With no host, or a kind outside 0-3, the result is
// PANE_FRONT.
int current_pane_kind(C3DEditor& e)
{
    if (e.layout >= 0 && e.layout < 4)
        return e.layout;
    EditorHost* host = e.Host();
    const int kind = host ? host->CurrentPaneKind() : PANE_FRONT;
    return kind >= 0 && kind < 4 ? kind : PANE_FRONT;
}

int pane_index_of_kind(C3DEditor& e, int kind)
{
    return pane_index_in_layout(e.layout, kind);
}

// The point goes into three status panes, one per axis, as %.6g. For example, x = 12.5 shows "X:
// 12.5". Nothing happens while coordinates are off or there is no host.
void C3DEditor::ShowCoordinates(const Vector& point)
{
    EditorHost* host = Host();
    if (!coordinatesOn || !host)
        return;
    const unsigned panes[3] = {ID_INDICATOR_TEXT_2, ID_INDICATOR_TEXT_3, ID_INDICATOR_TEXT_4};
    const char* formats[3] = {"X: %.6g", "Y: %.6g", "Z: %.6g"};
    const float values[3] = {point.x, point.y, point.z};
    for (int i = 0; i < 3; ++i) {
        char text[48];
        std::snprintf(text, sizeof text, formats[i], double(values[i]));
        host->SetStatusText(panes[i], text);
    }
}

// Outside the camera view this puts the camera viewDistance back from the centre along its Y axis.
// For example, centre (0,0,0), distance 800 and Y (0,1,0) give origin (0,-800,0). The view scale
// is then updated, and a full redraw and backdrop refresh are marked.
void C3DEditor::OnPerspCameraMoved()
{
    EditorHost* host = Host();
    if (!host)
        return;
    // The view centre is the camera's target.
    PaneViewSetup& v = host->ViewSetup();
    if (!InCameraView())
        vaddscaled(&v.camera.origin, &v.centre, -v.viewDistance, &v.camera.axes.Y);
    host->UpdateViewScale();
    fullRedrawPending = 1;
    backdropRefreshPending = 1;
}

// The old layout and the perspective pane's visibility are read before the host switches. When the
// host fails, a quad layout is restored as (1, PANE_FRONT) and a single layout as (0, oldLayout).
void C3DEditor::SetViewLayout(int quad, int view)
{
    EditorHost* host = Host();
    if (!host)
        return;
    const int oldLayout = layout;
    const bool perspWasShown = PerspPaneVisible();
    if (!host->SetViewLayout(quad, view)) {
        // The panes of the new layout could not be made: back to the old ones.
        host->SetViewLayout(oldLayout == LAYOUT_QUAD_PANES ? 1 : 0,
                            oldLayout == LAYOUT_QUAD_PANES ? PANE_FRONT : oldLayout);
    }
    // The perspective camera is set up only when the pane has just appeared and the solid view is
    // on.
    if (!perspWasShown && PerspPaneVisible() && Drawing().solidViewOn)
        SetupPerspCamera();
    // The new panes start empty.
    fullRedrawPending = 1;
    backdropRefreshPending = 1;
}

// One step is the pane's size in world units times scrollFraction. For example, a pane 400 pixels
// wide at viewScale 2 with fraction 0.5 moves 100 units. The scale checks come first so the
// divisions never see zero or a negative scale.
void C3DEditor::ScrollView(int vk)
{
    EditorHost* host = Host();
    if (!host)
        return;
    const int kind = current_pane_kind(*this);
    const int index = pane_index_of_kind(*this, kind);
    CPaneCanvas* pane = index >= 0 ? host->PaneCanvas(index) : nullptr;
    PaneViewSetup& v = host->ViewSetup();
    if (!pane || !(v.viewScale > 0) || !(v.verticalViewScale > 0))
        return;
    const double w = pane->clientRect.right - pane->clientRect.left;
    const double h = pane->clientRect.bottom - pane->clientRect.top;
    const double stepX = w / v.viewScale * scrollFraction;
    const double stepY = h / v.verticalViewScale * scrollFraction;
    double dx = 0, dy = 0;
    switch (vk) {
    case VK_LEFT:
        dx = -stepX;
        break;
    case VK_RIGHT:
        dx = stepX;
        break;
    case VK_UP:
        // Up raises the vertical world coordinate, because screen y grows downward and world z or
        // y grows upward.
        dy = stepY;
        break;
    case VK_DOWN:
        dy = -stepY;
        break;
    default:
        return;
    }
    Vector& c = v.centre;
    switch (kind) {
    case PANE_FRONT:
        c.x = float(c.x + dx);
        c.z = float(c.z + dy);
        break;
    case PANE_RIGHT:
        c.y = float(c.y + dx);
        c.z = float(c.z + dy);
        break;
    case PANE_TOP:
        c.x = float(c.x + dx);
        c.y = float(c.y + dy);
        break;
    // In the perspective pane the centre slides along the camera's right (X) and up (Z) axes. The
    // camera view does not scroll.
    default: {
        if (InCameraView())
            return;
        // A zoom ratio of 0 or below counts as 1, so the division stays defined.
        const double zoom = v.zoomRatio > 0 ? v.zoomRatio : 1.0;
        vaddscaled(&c, &c, dx / zoom, &v.camera.axes.X);
        vaddscaled(&c, &c, dy / zoom, &v.camera.axes.Z);
        break;
    }
    }
    // The centre moved, so the camera is recomputed and the views repainted.
    OnPerspCameraMoved();
}

void C3DEditor::Recenter(QWidget* window, int x, int y)
{
    EditorHost* host = Host();
    if (!host)
        return;
    // The value from PaneIndexOf is used as a pane kind, the same way ScrollView uses
    // current_pane_kind.
    const int kind = PaneIndexOf(window);
    const int index = pane_index_of_kind(*this, kind);
    CPaneCanvas* pane = index >= 0 ? host->PaneCanvas(index) : nullptr;
    if (!pane)
        return;
    CachePoint rec{};
    Vector world{};
    // The click is turned into a world point through the pane. Orthographic panes then take only
    // the two coordinates of their plane.
    pane->ScreenToWorld(&world, &rec, x, y, 1);
    PaneViewSetup& v = host->ViewSetup();
    Vector& c = v.centre;
    switch (kind) {
    case PANE_FRONT:
        c.x = world.x;
        c.z = world.z;
        break;
    case PANE_RIGHT:
        c.y = world.y;
        c.z = world.z;
        break;
    case PANE_TOP:
        c.x = world.x;
        c.y = world.y;
        break;
    default: {
        if (InCameraView())
            return;
        // The camera stays where it is and turns to the point, its up axis
        // kept in the vertical plane; its target stays at the viewing
        // distance.
        Vector dir;
        vsub(&dir, &world, &v.camera.origin);
        // A click at the camera origin gives a zero direction, so nothing changes.
        if (!(vnormalize(&dir) > 0))
            return;
        const Vector vertical{0, 0, 1};
        Vector right;
        // right = dir × vertical. When dir is vertical, this cross product nearly vanishes, so the
        // current X axis, with its part along dir removed, is used instead.
        vcross(&right, &dir, &vertical);
        if (!(vnormalize(&right) > 1e-6)) {
            right = v.camera.axes.X;
            vaddscaled(&right, &right, -vdot(&right, &dir), &dir);
            if (!(vnormalize(&right) > 1e-6))
                return;
        }
        Vector up;
        // up = right × dir completes the frame. Axes are stored as X right, Y viewing direction, Z
        // up, which matches OnPerspCameraMoved's use of Y.
        vcross(&up, &right, &dir);
        v.camera.axes = Axes{right, dir, up};
        // The centre is placed viewDistance along dir, so OnPerspCameraMoved computes origin =
        // centre − d·dir. That is exactly the old origin, so the camera does not move.
        vaddscaled(&c, &v.camera.origin, v.viewDistance, &dir);
        break;
    }
    }
    OnPerspCameraMoved();
}

// --- The View menu ---------------------------------------------------------------------

void view_grid_on_off(C3DEditor& e)
{
    // The grid layer is redrawn in both directions, so turning the grid off also clears it.
    e.SetGridOn(!e.gridOn);
    redraw_grid(e);
}

void view_grid_size(C3DEditor& e)
{
    double size = e.gridSize;
    // On Cancel the grid size stays as it was.
    if (!ask_positive_value("Grid Size", &size))
        return;
    e.SetGridSize(size);
    if (e.gridOn && !e.GridSuppressed())
        redraw_grid(e);
}

void view_grid_snap(C3DEditor& e)
{
    // Only the flag changes; nothing is redrawn.
    e.gridSnap = e.gridSnap ? 0 : 1;
}

void view_recenter(C3DEditor& e)
{
    // The flag waits for a click in a pane; the status line says how to cancel.
    e.recenterPending = 1;
    if (EditorHost* host = e.Host())
        host->SetStatusMessage("Click the mouse at the new center point ... ESC to cancel", false);
}

void persp_reset_camera(PaneViewSetup* v)
{
    v->viewDistance = kPerspResetDistance;
    v->zoomRatio = 1.0;
    v->camera.axes = Axes{Vector{1, 0, 0}, Vector{0, 1, 0}, Vector{0, 0, 1}};
}

// Zoom goes back to 1 and the centre to the origin. The camera axes, distance and zoom ratio are
// reset only outside the camera view.
void view_reset(C3DEditor& e)
{
    EditorHost* host = e.Host();
    if (!host)
        return;
    host->SetZoomFactor(1.0);
    PaneViewSetup& v = host->ViewSetup();
    v.centre = Vector{0, 0, 0};
    if (!e.InCameraView())
        persp_reset_camera(&v);
    e.OnPerspCameraMoved();
}

// All layers (0xFF) are cleared in the views selected by 14. View set 1 is cleared only while the
// perspective pane is shown.
void view_redraw(C3DEditor& e)
{
    CWireDrawing& d = e.Drawing();
    d.ClearViews(14, 0xFF);
    if (e.PerspPaneVisible())
        d.ClearViews(1, 0xFF);
    e.RedrawViews(0);
    e.fullRedrawPending = 1;
}

// Zoom In turns factor 2 into 4. In the camera view, zoom_step halves the perspective zoom ratio
// instead and leaves the factor unchanged.
void view_zoom(C3DEditor& e, bool in)
{
    EditorHost* host = e.Host();
    if (!host)
        return;
    double zoom = host->ZoomFactor();
    zoom_step(&zoom, &host->ViewSetup().zoomRatio, e.InCameraView() != 0, in);
    host->SetZoomFactor(zoom);
    e.OnPerspCameraMoved();
}

void view_set_zoom(C3DEditor& e)
{
    EditorHost* host = e.Host();
    if (!host)
        return;
    // The prompt starts from the current factor. On Cancel nothing changes.
    double entry = host->ZoomFactor();
    if (!ask_positive_value("Zoom Factor", &entry))
        return;
    // The factor is read again as the old value, because zoom_set needs it to scale the ratio in
    // the camera view.
    double zoom = host->ZoomFactor();
    zoom_set(&zoom, &host->ViewSetup().zoomRatio, e.InCameraView() != 0, entry);
    host->SetZoomFactor(zoom);
    e.OnPerspCameraMoved();
}

void view_zone_set(C3DEditor& e)
{
    // Only the pending flag and the status message are set here; the rectangle comes from a later
    // drag.
    e.zoneSetPending = 1;
    if (EditorHost* host = e.Host())
        host->SetStatusMessage(
            "Drag a \"zone\" rectangle in the perspective view ... ESC to cancel", false);
}

void view_zone_clear(C3DEditor& e)
{
    // Clearing a zone only drops the flag.
    e.zonePresent = 0;
}

// Turning coordinates off blanks the three panes ShowCoordinates fills. Turning them on leaves
// those panes until the next ShowCoordinates.
void view_coordinates(C3DEditor& e)
{
    e.coordinatesOn = e.coordinatesOn ? 0 : 1;
    EditorHost* host = e.Host();
    if (e.coordinatesOn || !host)
        return;
    for (unsigned id : {ID_INDICATOR_TEXT_2, ID_INDICATOR_TEXT_3, ID_INDICATOR_TEXT_4})
        host->SetStatusText(id, "");
}
