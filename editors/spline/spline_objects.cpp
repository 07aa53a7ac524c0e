// The Spline editor's object and knot commands: Add Axis, Add Font String,
// Add Points and Remove Points, Delete, Group and Ungroup, Join, the knot
// functions of Pick Knots and Knot Control, the picks, and Undo.
#include "core/kernel/messages.h"
#include "core/model/object_cache.h"
#include "core/model/object_names.h"
#include "editors/common/editor_host.h"
#include "editors/common/pick_ops.h"
#include "editors/spline/dialogs/bevel_extrude_dlg.h"
#include "editors/spline/dialogs/font_text_dlg.h"
#include "editors/spline/spline_editor.h"
#include "geometry/mesh/join.h"
#include "geometry/path/path_commands.h"
#include "geometry/path/spline_faces.h"
#include "geometry/path/text_outline.h"
#include "platform/fonts/font_face.h"
#include "platform/ui/command_ids.h"

namespace {

// The picked objects, and in Groups every object below them, in order.
template <typename Visit> bool for_each_target(List& picked, int pickMode, Visit visit)
{
    for (Node* n = picked.head; n->next; n = n->next) {
        Object* top = pick_node_object(n);
        // A false from visit ends the whole walk, and the result is then false.
        if (!visit(top))
            return false;
        if (pickMode != PICK_GROUPS)
            continue;
        // next_in_subtree is bounded by top, so only objects below this picked one are visited.
        for (Object* o = next_in_subtree(top, top); o; o = next_in_subtree(o, top))
            if (!visit(o))
                return false;
    }
    return true;
}

} // namespace

void CSplineEditor::OnAddAxis()
{
    Object* axis = new_object();
    if (!axis) {
        error_no_memory();
        return;
    }
    // The new axis goes through a one-entry list. It is freed whole when undo memory or the caches
    // cannot be had, and it is merged into objectList only once both succeeded.
    List added;
    list_new(&added);
    list_add_tail(&added, &axis->node);
    if (!AskUndoMemory()) {
        free_object_list(&added, Hooks());
        return;
    }
    if (!ensure_list_caches(&added, Hooks())) {
        error_no_memory();
        free_object_list(&added, Hooks());
        return;
    }
    merge_objects(&added, &objectList, &objectList, false);
    CenterViewsOnObject(this, axis, false);
    // Drawn in the scene's order: a plain axis lies under the picked
    // objects it crosses.
    RedrawScene(1, 0);
    RedrawViews(1);
    RestartSolidView();
}

void CSplineEditor::OnAddFontString()
{
    const std::vector<FontFamily> families = list_outline_fonts();
    FontTextChoice choice;
    // fontDialog, when set, replaces the dialog. The host window, if there is one, parents the
    // real dialog.
    const int ok =
        fontDialog ? fontDialog(families, &choice)
                   : run_font_text_dialog(families, &choice, Host() ? Host()->Window() : nullptr);
    // Nothing is added when the dialog is cancelled, the text is empty or no face was chosen.
    if (!ok || choice.text.empty() || !choice.chosen)
        return;
    AddFontString(choice);
}

int CSplineEditor::AddFontString(const FontTextChoice& choice)
{
    CFontFace face;
    // Returns 0 when the face cannot be opened or the outlines cannot be built, and otherwise what
    // AddObjects returns.
    if (!face.Open(choice.face.file, choice.face.index)) {
        error_message("Failed to create font");
        return 0;
    }
    List outlines;
    list_new(&outlines);
    if (!build_text_outlines(&outlines, choice.text.c_str(), face))
        return 0;
    return AddObjects(&outlines);
}

void CSplineEditor::OnAddPoints()
{
    // The dialog edits a copy, so cancelling leaves bevel as it was. The copy is stored only on
    // OK.
    BevelExtrudeParams params = bevel;
    const int ok = bevelDialog
                       ? bevelDialog(&params)
                       : run_bevel_extrude_dialog(&params, Host() ? Host()->Window() : nullptr);
    if (!ok)
        return;
    bevel = params;
    if (!AskUndoMemory())
        return;
    const SplineBuild build = spline_build_from(bevel);
    // The solid view is stopped while geometry changes and restarted after the redraw.
    StopSolidView();
    // A 0 from add_spline_points stops the walk, and the objects already built keep their points.
    for_each_target(picked_objects, pick_mode,
                    [&](Object* o) { return add_spline_points(o, build, Hooks()) != 0; });
    RedrawScene(1, 1);
    RedrawViews(1);
    RestartSolidView();
}

void CSplineEditor::OnRemovePoints()
{
    if (!AskUndoMemory())
        return;
    StopSolidView();
    for_each_target(picked_objects, pick_mode, [&](Object* o) {
        // Each target loses its geometry, and its cache is refreshed to match.
        FreeObjectGeometry(o);
        UpdateObjectCache(o);
        return true;
    });
    RedrawScene(1, 1);
    RedrawViews(1);
    RestartSolidView();
}

void CSplineEditor::OnDelete()
{
    // Delete does nothing while the transform tool is active.
    if (transformTool)
        return;
    // In Pick Knots the current object's picked knots are deleted instead of objects. The scene is
    // redrawn only when the routine reports a deletion.
    if (pick_mode == PICK_EDIT_PATH) {
        // The knot routine takes the undo copy itself.
        if (path_delete_points(this)) {
            UpdateObjectCache(current_object);
            RedrawScene(1, 1);
            RestartSolidView();
        }
        return;
    }
    if (!AskUndoMemory())
        return;
    DeletePickedObjects();
    StopSolidView();
    RedrawScene(1, 1);
    RestartSolidView();
}

void CSplineEditor::OnGroupingCommand()
{
    // The running command id goes to OnEditCommand, and the scene is redrawn after it.
    OnEditCommand(RunningCommand());
    RedrawScene(1, 1);
    RestartSolidView();
}

void CSplineEditor::OnJoin()
{
    StopSolidView();
    // The scene is redrawn only when the join succeeded, and the solid view restarts either way.
    if (join_objects(this, &objectList, 0, Hooks()))
        RedrawScene(1, 1);
    RestartSolidView();
}

// --- The knot functions ---------------------------------------------------------------

void CSplineEditor::OnFracture()
{
    // The cache and scene are refreshed only when the split reports success.
    if (path_split_segments(this)) {
        UpdateObjectCache(current_object);
        RedrawScene(1, 1);
        RestartSolidView();
    }
}

void CSplineEditor::OnBreak()
{
    // Break, Make Line and Make Continuous ask for undo memory before they change the current
    // object's knots, then refresh its cache.
    if (!AskUndoMemory())
        return;
    path_break_segments(this);
    UpdateObjectCache(current_object);
    RedrawScene(1, 1);
    RestartSolidView();
}

void CSplineEditor::OnMakeLine()
{
    if (!AskUndoMemory())
        return;
    make_knots_line(*this);
    UpdateObjectCache(current_object);
    RedrawScene(1, 1);
    RestartSolidView();
}

void CSplineEditor::OnMakeContinuous()
{
    // In Knot Control the command goes to the tool as an event rather than to the picked knots.
    if (pick_mode == PICK_KNOT_CONTROL) {
        knot_control_event(*this, knotControl, NO_KNOT, KNOT_MAKE_CONTINUOUS, Vector{0, 0, 0});
        return;
    }
    if (!AskUndoMemory())
        return;
    make_knots_continuous(*this);
    UpdateObjectCache(current_object);
    RedrawScene(1, 1);
    RestartSolidView();
}

void CSplineEditor::OnMakeDiscontinuous()
{
    if (pick_mode == PICK_KNOT_CONTROL) {
        knot_control_event(*this, knotControl, NO_KNOT, KNOT_MAKE_DISCONTINUOUS, Vector{0, 0, 0});
        return;
    }
    if (!AskUndoMemory())
        return;
    make_knots_discontinuous(*this);
}

void CSplineEditor::OnPickAll()
{
    ClearHighlights();
    PickAll(this);
    RedrawScene(1, 0);
    RedrawViews(1);
}

void CSplineEditor::OnPickAlong()
{
    const unsigned id = RunningCommand();
    // Pick More passes 3, Pick Forward 2 and any other command 1 to pick_knots_along.
    const int directions = id == ID_SPLINE_PICK_MORE ? 3 : id == ID_PICK_FORWARD ? 2 : 1;
    pick_knots_along(*this, directions);
    // Knots and segments drawn one by one lie over their coinciding
    // neighbours where the outline is seen edge-on: drawn again in the
    // scene's order, as Pick All does.
    RedrawScene(1, 0);
    RedrawViews(1);
}

void CSplineEditor::OnUndo()
{
    // A tool action in progress is ended first at its last point, so its state does not outlive
    // the data that the undo replaces.
    if (pick_mode == PICK_ADD_KNOT)
        add_knots_event(*this, addKnots, NO_KNOT, KNOT_CANCEL, addKnots.lastPoint);
    else if (pick_mode == PICK_KNOT_CONTROL)
        knot_control_event(*this, knotControl, NO_KNOT, KNOT_LEAVE, knotControl.lastPoint);
    StopSolidView();
    // When nothing is restored, the solid view restarts and the tools stay cancelled.
    if (!RestoreUndo()) {
        RestartSolidView();
        return;
    }
    // After a restore both tools start over, and the draw scheme is set again to match the current
    // mode.
    add_knots_reset(&addKnots);
    knot_control_reset(&knotControl);
    workingDrawing = 0;
    SetDrawScheme(pick_mode >= PICK_EDIT_PATH ? SPLINE_SCHEME_KNOTS : SPLINE_SCHEME_OBJECTS);
    RedrawScene(1, 1);
    RedrawViews(1);
}
