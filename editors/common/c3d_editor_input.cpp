// The input all four editors share: arrow-key scrolling, Esc for the pending
// modes, the letter keys of the transform tool, the clicks that complete
// Recenter and Zone Set, the right-button popup, the interruption test of
// long work, and the idle step.
#include "editors/common/c3d_editor.h"

#include "editors/common/box_tracker.h"
#include "editors/common/c3d_editor_popup.h"
#include "editors/common/editor_host.h"
#include "editors/common/lasso_tracker.h"
#include "editors/common/transform_tool_editor.h"
#include "editors/common/view_commands.h"
#include "platform/ui/command_ids.h"
#include "platform/ui/key_input.h"
#include "platform/ui/tracking.h"

#include <QWidget>

#include <utility>

namespace {

// The transform tool's keys: the command that must be enabled, the tool's
// mode, and whether the key is a deformation (Groups and Object only).
struct ToolKey {
    int vk;
    unsigned command;
    int mode;
    bool deformation;
};

constexpr ToolKey kToolKeys[] = {
    {'M', ID_INTERACTIVE_MOVE, 1, false},   {'S', ID_INTERACTIVE_SCALE, 2, false},
    {'R', ID_INTERACTIVE_ROTATE, 3, false}, {'T', ID_INTERACTIVE_TWIST, 4, true},
    {'P', ID_INTERACTIVE_TAPER, 5, true},   {'C', ID_INTERACTIVE_PINCH, 6, true},
    {'B', ID_INTERACTIVE_BEND, 7, true},    {'E', ID_INTERACTIVE_STRETCH, 8, true},
    {'H', ID_INTERACTIVE_SHEAR, 9, true},
};

const ToolKey* tool_key(int vk)
{
    for (const ToolKey& k : kToolKeys)
        if (k.vk == vk)
            return &k;
    return nullptr;
}

} // namespace

int zone_from_rect(const Rect& r, int w, int h, double a, float out[4])
{
    if (w <= 0 || h <= 0 || r.right <= r.left || r.bottom <= r.top)
        return 0;
    out[0] = float(double(r.left) / w);
    out[1] = float(double(r.right) / w);
    out[2] = float(0.5 - (h / 2.0 - r.top) * a / w);
    out[3] = float(0.5 - (r.bottom - h / 2.0) * a / w);
    return 1;
}

// --- Keys ---------------------------------------------------------------------------

int C3DEditor::OnKeyDown(int vk, int, int)
{
    if (transformTool && transformTool->OnKey(vk))
        return 1;
    if (vk >= VK_LEFT && vk <= VK_DOWN) {
        ScrollView(vk);
        return 1;
    }
    if (vk == VK_ESCAPE && HasPendingMode()) {
        CancelPendingMode();
        return 1;
    }
    return 0;
}

int C3DEditor::TransformToolFor(int vk, int shift, TransformToolStart* out) const
{
    const ToolKey* key = tool_key(vk);
    if (!key)
        return 0;
    bool objectModes = pick_mode == PICK_GROUPS || pick_mode == PICK_OBJECT;
    if (key->deformation && !objectModes)
        return 0;
    TransformToolStart s;
    s.mode = key->mode;
    s.axesOnly = shift ? 1 : 0;
    if (editorKind == 4 && objectModes)
        s.axesOnly = 0;
    if (key->deformation || (vk == 'S' && editorKind == 4 && objectModes))
        s.local = 1;
    else
        s.local = s.axesOnly;
    s.groupMode = (vk == 'M' || vk == 'R') && editorKind == 1 && !s.axesOnly &&
                          pick_mode == PICK_OBJECT && constrain
                      ? 1
                      : 0;
    s.noDeformations = 0;
    s.askUndo = 1;
    *out = s;
    return 1;
}

int C3DEditor::StartTransformTool(int vk, int shift)
{
    TransformToolStart start;
    if (!TransformToolFor(vk, shift, &start))
        return 0;
    if (transformTool || boxTracker || lassoTracker || dragTracker || capture_widget())
        return 0;
    if (!IsCommandEnabled(tool_key(vk)->command))
        return 0;
    // A tool that cannot begin is gone again; the key still counts as taken.
    BeginTransformTool(start);
    return 1;
}

// --- Mouse --------------------------------------------------------------------------

int C3DEditor::PaneIndexOf(QWidget* window) const
{
    EditorHost* host = Host();
    return host ? host->PaneKindOf(window) : -1;
}

int C3DEditor::OnLButtonDown(QWidget* window, int fromPane, int, int x, int y)
{
    if (!fromPane)
        return 1;
    EditorHost* host = Host();
    if (zoneSetPending && PaneIndexOf(window) == PANE_PERSPECTIVE) {
        zoneSetPending = 0;
        Rect r;
        if (RunBoxTracker(window, x, y, &r)) {
            int w = window ? window->width() : 0;
            int h = window ? window->height() : 0;
            if (host) {
                // The pane's buffer is its client area.
                CPaneCanvas* pane = host->PaneCanvas(host->QuadLayout() ? PANE_PERSPECTIVE : 4);
                if (pane) {
                    w = pane->clientRect.right - pane->clientRect.left;
                    h = pane->clientRect.bottom - pane->clientRect.top;
                }
            }
            double aspect = 1.0;
            if (host && host->ViewSetup().verticalViewScale > 0)
                aspect = host->ViewSetup().viewScale / host->ViewSetup().verticalViewScale;
            if (zone_from_rect(r, w, h, aspect, zone))
                zonePresent = 1;
        }
        if (host)
            host->SetStatusMessage(nullptr, false);
        return 1;
    }
    if (recenterPending) {
        recenterPending = 0;
        Recenter(window, x, y);
        if (host)
            host->SetStatusMessage(nullptr, false);
        return 1;
    }
    if (transformTool)
        return TrackTransformTool(window, x, y);
    // A drag in the perspective pane moves the camera as the adjust mode
    // says; the click is taken even when the drag cannot start.
    if (perspAdjustMode && PaneIndexOf(window) == PANE_PERSPECTIVE) {
        DrawPendingRedraw();
        RunDragTracker(window, x, y);
        return 1;
    }
    return 0;
}

int C3DEditor::OnLButtonUp(QWidget*, int, int, int, int)
{
    return 0;
}

int C3DEditor::OnRButtonUp(QWidget*, int, int, int, int)
{
    return 0;
}

int C3DEditor::OnMouseMove(QWidget*, int, int, int, int)
{
    return 0;
}

int C3DEditor::OnRButtonDown(QWidget* window, int, int, int x, int y)
{
    EditorHost* host = Host();
    if (!host)
        return 0;
    int role = popup_role_for_pick_mode(pick_mode);
    std::vector<uint16_t> buttons;
    bool found = false;
    for (int i = host->ToolBarCount() - 1; i >= 0 && !found; --i) {
        int roles = 0;
        if (host->ToolBarButtons(i, buttons, roles) && (roles & role))
            found = true;
    }
    if (!found)
        return 0;
    std::vector<PopupItem> items = build_popup_items(buttons, command_prompt);
    if (!items.empty())
        host->TrackPopupMenu(items, window, x, y);
    return 1;
}

// --- Pending modes, interruption, idle ------------------------------------------------

int C3DEditor::HasPendingMode()
{
    return recenterPending || zoneSetPending ? 1 : 0;
}

void C3DEditor::CancelPendingMode()
{
    if ((recenterPending || zoneSetPending) && Host())
        Host()->SetStatusMessage(nullptr, false);
    recenterPending = 0;
    zoneSetPending = 0;
}

int C3DEditor::CheckInterrupt()
{
    return check_interrupt();
}

int C3DEditor::OnIdle(long)
{
    EditorHost* host = Host();
    if (fullRedrawPending) {
        if (backdropRefreshPending && host) {
            backdropRefreshPending = 0;
            for (int kind = 0; kind < 4; ++kind)
                attach_pane_backdrop(*this, kind);
        }
        fullRedrawPending = 0;
        sceneRedrawPending = 0;
        ResetListCaches(&objectList);
        RedrawScene(1, 1);
        RedrawViews(1);
        return 1;
    }
    // The scene a step asked to be drawn anew goes first, under what the
    // solid view and the editors' own idle work draw.
    if (sceneRedrawPending) {
        DrawPendingRedraw();
        return 1;
    }
    if (solidView.On()) {
        // The step that ends the pass shows its drawing at once: a pane with
        // a backdrop shows only what is composed over it, and the next idle
        // call may wait behind a menu or a dialog.
        if (!SolidViewIdleStep())
            RedrawViews(1);
        return 1;
    }
    RedrawViews(1);
    return 0;
}

// --- The box tracker and the transform tool -------------------------------------------

int C3DEditor::RunBoxTracker(QWidget* pane, int x, int y, Rect* result)
{
    DrawPendingRedraw();
    CBoxTracker tracker;
    boxTracker = &tracker;
    const int accepted = tracker.Track(pane, x, y);
    boxTracker = nullptr;
    if (accepted && result)
        *result = Rect{tracker.rect[0], tracker.rect[1], tracker.rect[2], tracker.rect[3]};
    return accepted;
}

int C3DEditor::RunLassoTracker(QWidget* pane, int x, int y, LassoTable* result)
{
    DrawPendingRedraw();
    CLassoTracker tracker;
    lassoTracker = &tracker;
    const int closed = tracker.Track(pane, x, y);
    lassoTracker = nullptr;
    if (closed && result)
        *result = std::move(tracker.table);
    return closed;
}

int C3DEditor::PaneWorldPoint(QWidget* window, int x, int y, Vector* world)
{
    *world = Vector{0, 0, 0};
    const int kind = PaneIndexOf(window);
    if (kind < 0)
        return -1;
    CPaneCanvas* canvas = Drawing().WidePane(kind);
    if (!canvas)
        return -1;
    CachePoint record{};
    canvas->ScreenToWorld(world, &record, x, y, 1);
    return kind;
}

int C3DEditor::BeginTransformTool(const TransformToolStart& start)
{
    DrawPendingRedraw();
    return begin_editor_transform_tool(*this, start);
}

int C3DEditor::TrackTransformTool(QWidget* pane, int x, int y)
{
    DrawPendingRedraw();
    return transformTool ? transformTool->Track(pane, PaneIndexOf(pane), x, y) : 0;
}

void C3DEditor::FinishTransformTool()
{
    // The tool deletes itself and leaves the editor when it finishes.
    if (transformTool)
        transformTool->Finish(0);
    transformTool = nullptr;
}
