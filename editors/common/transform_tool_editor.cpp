// The 3D editor's side of the interactive transform tool.
#include "editors/common/transform_tool_editor.h"

#include "core/model/object_cache.h"
#include "display/pane_canvas.h"
#include "editors/common/c3d_editor.h"
#include "editors/common/editor_host.h"
#include "editors/common/pick_ops.h"
#include "platform/ui/command.h"

#include <QGuiApplication>

namespace {

// The status pane of the tool's amount.
constexpr unsigned STATUS_PANE_AMOUNT = 107;

} // namespace

int CEditorTransformHost::ToolEditorKind()
{
    return editor.EditorKind();
}

int CEditorTransformHost::ToolPickMode()
{
    return editor.pick_mode;
}

List* CEditorTransformHost::ToolPickedObjects()
{
    return &editor.picked_objects;
}

Object* CEditorTransformHost::ToolCurrentObject()
{
    return editor.current_object;
}

const ObjectEditorHooks* CEditorTransformHost::ToolHooks()
{
    return editor.Hooks();
}

void CEditorTransformHost::ToolPickedKnots(std::vector<uint16_t>* knots,
                                           std::vector<uint16_t>* segments,
                                           std::vector<uint8_t>* segmentFlags)
{
    const PathEditArrays& path = editor.path;
    knots->assign(path.picked_knots,
                  path.picked_knots + (path.picked_knots ? path.picked_knot_count : 0));
    segments->assign(path.picked_segments,
                     path.picked_segments + (path.picked_segments ? path.picked_segment_count : 0));
    segmentFlags->assign(path.segment_marks,
                         path.segment_marks + (path.segment_marks ? path.knot_count : 0));
}

void CEditorTransformHost::ToolSetRunning(CTransformTool* tool)
{
    editor.transformTool = tool;
}

int CEditorTransformHost::ToolCommandEnabled(unsigned id)
{
    // The tool's own rules first: the editor's command map does not know
    // whether a deformation has already changed something.
    if (editor.transformTool) {
        CQueryCmdUI ui(id);
        editor.transformTool->OnUpdateCommand(&ui);
        if (!ui.enabled)
            return 0;
    }
    return editor.IsCommandEnabled(id);
}

int CEditorTransformHost::ToolShiftDown()
{
    return (QGuiApplication::keyboardModifiers() & Qt::ShiftModifier) ? 1 : 0;
}

int CEditorTransformHost::ToolAskUndo()
{
    return editor.AskUndoMemory();
}

void CEditorTransformHost::ToolStatusText(const std::string& text)
{
    if (EditorHost* host = editor.Host())
        host->SetPaneText(STATUS_PANE_AMOUNT, text.c_str());
}

void CEditorTransformHost::ToolScreenToWorld(int pane, int x, int y, Vector* world)
{
    *world = Vector{0, 0, 0};
    CPaneCanvas* canvas = editor.Drawing().WidePane(pane);
    if (!canvas)
        return;
    CachePoint rec{};
    canvas->ScreenToWorld(world, &rec, x, y, 1);
    if (editor.gridSnap)
        snap_to_grid(world, editor.GridSize());
}

void CEditorTransformHost::ToolShowCoordinates(const Vector* world)
{
    if (world)
        editor.ShowCoordinates(*world);
}

int CEditorTransformHost::ToolSolidViewOn()
{
    return editor.solidView.solidOn;
}

void CEditorTransformHost::ToolCameraScreenAxes(Vector* right, Vector* up)
{
    *right = Vector{1, 0, 0};
    *up = Vector{0, 0, 1};
    if (EditorHost* host = editor.Host()) {
        *right = host->ViewSetup().camera.axes.X;
        *up = host->ViewSetup().camera.axes.Z;
    }
}

void CEditorTransformHost::ToolRedrawViews()
{
    editor.RedrawViews(0);
}

void CEditorTransformHost::ToolSetDrawScheme(int scheme)
{
    editor.SetDrawScheme(scheme);
}

void CEditorTransformHost::ToolEraseOverlay(int target)
{
    CWireDrawing& drawing = editor.Drawing();
    switch (target) {
    case TT_TARGET_KNOTS:
        // The overlay plane goes back to what the scene drew there: other
        // picked objects keep their outlines where the knots crossed them.
        drawing.RestoreOverlayRects();
        break;
    case TT_TARGET_GROUP:
        drawing.ClearGroupOverlay();
        break;
    case TT_TARGET_POINTS:
        if (!pointsLifted_) {
            // The edges of the picked points move with them. Picked, they
            // and the points leave their plain drawing with the rest of the
            // pick overlay; from now on they show in the overlay alone.
            pointsLifted_ = true;
            PickEdgesOfPickedPoints(&editor);
            drawing.EraseDirtyRects();
        } else {
            // The moved drawing is in the overlay bit alone: putting the
            // bit back as the scene left it takes the drawing away and
            // leaves what it crossed, other picked objects' outlines too.
            drawing.RestoreOverlayRects();
        }
        break;
    default:
        drawing.ClearPickedOverlay();
        break;
    }
}

void CEditorTransformHost::ToolDrawOverlay(int target, int camera)
{
    CWireDrawing& drawing = editor.Drawing();
    switch (target) {
    case TT_TARGET_KNOTS:
        drawing.DrawPickedKnotsOverlay();
        break;
    case TT_TARGET_GROUP:
        drawing.DrawGroupOverlay();
        break;
    case TT_TARGET_POINTS:
        drawing.DrawSelection(editor.picks.edges.items, editor.picks.edges.count,
                              editor.picks.points.items, editor.picks.points.count);
        break;
    default:
        drawing.DrawPickedOverlay();
        if (camera)
            drawing.DrawPerspPreview();
        break;
    }
}

void CEditorTransformHost::ToolCommitOverlay(int target)
{
    // The overlay ends with the tool: its pixels are kept as drawn, and the
    // objects lose their overlay mark so that redraws show them in full.
    CWireDrawing& drawing = editor.Drawing();
    switch (target) {
    case TT_TARGET_GROUP:
        drawing.ClearGroupOverlay();
        break;
    case TT_TARGET_KNOTS:
    case TT_TARGET_POINTS:
        drawing.CommitOverlayRects();
        break;
    default:
        drawing.ClearPickedOverlay();
        break;
    }
}

void CEditorTransformHost::ToolDrawOverScene(CTransformTool* tool)
{
    CWireDrawing& drawing = editor.Drawing();
    if (!tool) {
        drawing.beforeScene = nullptr;
        drawing.afterScene = nullptr;
        return;
    }
    drawing.beforeScene = [tool] { tool->BeforeSceneRedraw(); };
    drawing.afterScene = [tool] { tool->AfterSceneRedraw(); };
}

void CEditorTransformHost::ToolLiftPicks(int on)
{
    CWireDrawing& drawing = editor.Drawing();
    drawing.picksLifted = on;
    if (!on)
        drawing.ForgetOverlayPlane();
}

void CEditorTransformHost::ToolKeepSceneOverlay()
{
    editor.Drawing().KeepOverlayPlane();
}

void CEditorTransformHost::ToolRedrawResult(int target, int camera)
{
    if (target == TT_TARGET_POINTS && editor.current_object) {
        // The edges that moved with the points leave the picks.
        Object* object = editor.current_object;
        for (int i = 0; object->edge_marks && i < object->edge_count; i++)
            object->edge_marks[i] &= static_cast<uint8_t>(~OBJ_PICKED);
        editor.picks.edges.count = 0;
    }
    // Moved objects, points and knots leave their former drawing behind in
    // the panes, and erasing their overlay took pixels from what it crossed:
    // every object is drawn again on cleared panes.
    editor.RedrawScene(1, 0);
    // The camera moved: its perspective camera was set up anew, which ends
    // the drawn perspective view, so that view starts again through the
    // camera where it stands now.
    if (camera && editor.perspMode != PERSP_EDIT)
        editor.RestartSolidView();
    editor.RedrawViews(0);
}

void CEditorTransformHost::ToolRedrawScene()
{
    editor.RedrawScene(1, 0);
    editor.RedrawViews(0);
}

void CEditorTransformHost::ToolShowKnots(const Knot* knots, int count)
{
    PathEditArrays& path = editor.path;
    if (!knots) {
        path_edit_refresh(&editor, 1);
        return;
    }
    if (!path.records || count != path.knot_count)
        return;
    for (int i = 0; i < count; i++)
        path_knot_handles(&path.records[i], &knots[i]);
}

void CEditorTransformHost::ToolFinished(int applied)
{
    editor.OnTransformToolFinished(applied);
}

void CEditorTransformHost::ToolRestartSolidView()
{
    editor.RestartSolidView();
}

void CEditorTransformHost::ToolPreviewDeformation(const CTransformTool& tool)
{
    editor.PreviewDeformation(tool);
}

void CEditorTransformHost::ToolCommitDeformation(const CTransformTool& tool)
{
    editor.CommitDeformation(tool);
}

int begin_editor_transform_tool(C3DEditor& editor, const TransformToolStart& start)
{
    auto* tool = new CEditorTransformTool(editor);
    if (!tool->Begin(start.mode, start.noDeformations, start.axesOnly, start.local, start.groupMode,
                     start.askUndo)) {
        delete tool;
        return 0;
    }
    return 1;
}
