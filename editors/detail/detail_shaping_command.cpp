// The Detail editor's shaping commands: the deformations, conformations and
// the deform tool of the Functions menu, mold (Extrude, Replicate, Spin,
// Sweep), Pick/Edge Filter and States/Freeze; and the transform tool's
// deformation modes, previewed on the picked objects' boxes and kept when
// the tool commits. Each runs its dialog, asks its questions, calls its
// worker (geometry/mesh) and redraws.
#include "core/kernel/messages.h"
#include "core/model/state.h"
#include "editors/common/dialogs/extrude_pages.h"
#include "editors/common/dialogs/object_list_dlg.h"
#include "editors/common/editor_host.h"
#include "editors/common/pick_ops.h"
#include "editors/common/transform_tool.h"
#include "editors/detail/detail_editor.h"
#include "editors/detail/dialogs/conform_dialogs.h"
#include "editors/detail/dialogs/deform_dialogs.h"
#include "editors/detail/dialogs/edge_filter_dlg.h"
#include "editors/detail/dialogs/freeze_dlg.h"
#include "editors/detail/dialogs/mold_dialogs.h"
#include "editors/detail/interactive_deform.h"
#include "geometry/mesh/conform.h"
#include "geometry/mesh/deform_objects.h"
#include "geometry/mesh/deform_tool.h"
#include "geometry/mesh/edge_filter.h"
#include "geometry/mesh/mold.h"
#include "geometry/mesh/shaping_targets.h"
#include "platform/ui/command_ids.h"

#include <string>

namespace {

// State groups a mold destroys: shape and face colours.
constexpr uint16_t SHAPE_AND_COLOURS = STATE_SHAPE | STATE_FACE_COLORS;

int deform_kind_of(unsigned id)
{
    switch (id) {
    case ID_DEFORM_TWIST:
        return DEFORM_TWIST;
    case ID_DEFORM_TAPER:
        return DEFORM_TAPER;
    case ID_DEFORM_PINCH:
        return DEFORM_PINCH;
    case ID_DEFORM_BEND:
        return DEFORM_BEND;
    case ID_DEFORM_SHEAR:
        return DEFORM_SHEAR;
    default:
        return DEFORM_STRETCH;
    }
}

int conform_kind_of(unsigned id)
{
    return id == ID_CONFORM_CYLINDER ? CONFORM_CYLINDER
           : id == ID_CONFORM_PATH   ? CONFORM_PATH
                                     : CONFORM_SPHERE;
}

} // namespace

QWidget* CDetailEditor::ShapingDialogParent()
{
    return Host() ? Host()->Window() : nullptr;
}

void CDetailEditor::ShapingRedraw()
{
    RedrawScene(1, 1);
    RestartSolidView();
}

void CDetailEditor::OnDeformCommand()
{
    const int kind = deform_kind_of(RunningCommand());
    DeformParams params = deform_defaults(kind);
    if (!run_deform_dialog(kind, &params, ShapingDialogParent()))
        return;
    if (!AskUndoMemory())
        return;
    StopSolidView();
    SyncElementPickFlags(this);
    deform_objects(&picked_objects, pick_mode, params, Hooks());
    ShapingRedraw();
}

void CDetailEditor::OnConformCommand()
{
    const int kind = conform_kind_of(RunningCommand());
    ConformParams params = conform_defaults(kind);
    if (!run_conform_dialog(kind, &params, &objectList, ShapingDialogParent()))
        return;
    if (!AskUndoMemory())
        return;
    StopSolidView();
    SyncElementPickFlags(this);
    conform_objects(&objectList, &picked_objects, pick_mode, params, Hooks());
    ShapingRedraw();
}

void CDetailEditor::OnDeformTool()
{
    Object* tool = choose_object("Select Deformation Tool", &objectList, ShapingDialogParent());
    if (!tool)
        return;
    int counts[3] = {0, 0, 0};
    const int check = check_deform_tool(tool, counts);
    if (check != DTOOL_OK) {
        const std::string message = deform_tool_message(check);
        if (!message.empty())
            error_message(message.c_str());
        return;
    }
    Vector* a = nullptr;
    Vector* b = nullptr;
    if (!alloc_deform_tool_scratch(tool, &a, &b))
        return;
    if (AskUndoMemory()) {
        StopSolidView();
        SyncElementPickFlags(this);
        deform_with_tool(&picked_objects, pick_mode, tool, counts, a, b, Hooks());
        ShapingRedraw();
    }
    free_deform_tool_scratch(tool, a, b);
}

void CDetailEditor::OnMoldCommand()
{
    const unsigned id = RunningCommand();
    Object* object =
        pick_mode >= PICK_FACES ? current_object : first_picked_object(&picked_objects);
    if (!object)
        return;
    const bool extrude = id == ID_MOLD_EXTRUDE || id == ID_MOLD_REPLICATE;
    const int replicate = id == ID_MOLD_REPLICATE;
    const int spin = id == ID_MOLD_SPIN;
    ExtrudeGeneral general;
    ExtrudeTransforms transforms;
    SpinParams spinParams;
    if (extrude ? !run_extrude_sheet(replicate, &general, &transforms, &objectList,
                                     ShapingDialogParent())
                : !run_spin_dialog(spin ? 0 : 1, &spinParams, ShapingDialogParent()))
        return;
    if (!CheckStateLoss(SHAPE_AND_COLOURS, 0, 0))
        return;
    DiscardEdgeLine();
    if (!AskUndoMemory())
        return;
    StopSolidView();
    SyncElementPickFlags(this);
    const int done = extrude ? extrude_object(&objectList, object, pick_mode, replicate, general,
                                              transforms, Hooks())
                             : spin_object(object, pick_mode, spin, spinParams, Hooks());
    if (done && pick_mode >= PICK_FACES) {
        // The elements were numbered anew and none is picked any more.
        picks.points.count = picks.edges.count = picks.faces.count = 0;
        picks.highlight_point = picks.highlight_edge = picks.highlight_face = NO_HIGHLIGHT;
    }
    ShapingRedraw();
}

void CDetailEditor::OnEdgeFilter()
{
    if (!current_object)
        return;
    EdgeFilterSettings settings;
    if (!run_edge_filter_dialog(&settings, ShapingDialogParent()))
        return;
    SyncElementPickFlags(this);
    // Each change goes through the pick of the highlighted edge; the
    // highlight is put back afterwards.
    const uint16_t highlight = picks.highlight_edge;
    for (int edge : edge_filter_edges(current_object, settings)) {
        picks.highlight_edge = static_cast<uint16_t>(edge);
        if (settings.action == 0)
            PickHighlighted(this, true); // added to the picks, not in place of them
        else
            UnpickHighlighted(this);
    }
    picks.highlight_edge = highlight;
    // Each edge was drawn over the points and axes that a redraw draws on
    // top: the scene is drawn again.
    RedrawScene(1, 0);
}

void CDetailEditor::OnFreeze()
{
    // The freeze word is kept in the object's joint word, as the files
    // store it.
    for (Node* n = picked_objects.head; n->next; n = n->next) {
        Object* object = pick_node_object(n);
        CFreezeDlg dialog(&object->joint_count, ShapingDialogParent());
        dialog.DoModal();
    }
    RedrawScene(1, 0);
}

void CDetailEditor::PreviewDeformation(const CTransformTool&)
{
    // The overlay draws each picked object's box through the deformation of
    // the running tool.
    drawing.deformToolActive = [this] {
        return transformTool && transformTool->State().deformation;
    };
    drawing.deformPoint = [this](Vector* point) {
        if (transformTool)
            deform_point(*transformTool, point);
    };
}

void CDetailEditor::CommitDeformation(const CTransformTool& tool)
{
    deform_picked_objects(tool, &picked_objects, Hooks());
}
