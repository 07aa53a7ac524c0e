// The Stage editor's pick modes (Pick Groups and Edit Path), the path
// commands of Edit Path, Pick All, and saving an object of the frame to an
// object file (Snapshot, Save Path, the question after path edits).
#include "core/files/object_file.h"
#include "core/kernel/messages.h"
#include "core/kernel/prompts.h"
#include "editors/common/pick_ops.h"
#include "editors/stage/stage_editor.h"
#include "geometry/path/path_commands.h"
#include "platform/ui/cursors.h"
#include "platform/ui/file_dialog.h"

namespace {

constexpr const char* OBJECT_FILTER = "Object files (*.qob)|*.qob|All Files (*.*)|*.*||";

} // namespace

int CStageEditor::SaveObjectAs(Object* object)
{
    if (!object)
        return 0;
    FileDialogRequest request;
    request.open = false;
    request.filter = OBJECT_FILTER;
    request.default_ext = "qob";
    request.must_exist = false;
    request.overwrite_prompt = true;
    if (!RunObjectDialog(request) || request.file_name.empty())
        return 0;
    CWaitCursor wait;
    return save_object_file(request.file_name.c_str(), object, DialogParent(), 0) ? 1 : 0;
}

int CStageEditor::AskSaveObject(Object* object)
{
    if (!ask_yes_no("Do you want to save the object now ?"))
        return 0;
    return SaveObjectAs(object);
}

int CStageEditor::SetPickMode(int mode)
{
    if (mode == pick_mode)
        return 1;
    ClearHighlights();
    if (pick_mode == PICK_EDIT_PATH) {
        // Unsaved path edits live only in this frame's path object: a Yes
        // whose save does not happen keeps the editing, with the edits.
        if (pathChanged && ask_yes_no("Do you want to save the path changes now ?")) {
            if (!SaveObjectAs(current_object))
                return 0;
        }
        Drawing().ErasePathKnots();
        path_edit_end(this);
        current_object = nullptr;
        pick_mode = PICK_GROUPS;
        pathChanged = 0;
        SetDrawScheme(0);
        RedrawScene(1, 1);
    }
    if (mode != PICK_EDIT_PATH)
        return 1;
    if (list_is_empty(&picked_objects))
        return 1;
    current_object = pick_node_object(picked_objects.head);
    if (!path_edit_begin(this)) {
        error_no_memory();
        current_object = nullptr;
        return 1;
    }
    FlushWireViews();
    SetDrawScheme(STAGE_SCHEME_PATH);
    pick_mode = PICK_EDIT_PATH;
    pathChanged = 0;
    // Path editing shows the edited path alone, with its knots.
    RedrawPicks();
    return 1;
}

void CStageEditor::SavePathChanges(int newMode)
{
    SetPickMode(newMode);
}

void CStageEditor::OnPickGroups()
{
    SetPickMode(PICK_GROUPS);
}

void CStageEditor::OnEditPath()
{
    SetPickMode(PICK_EDIT_PATH);
}

void CStageEditor::OnPickAll()
{
    ClearHighlights();
    PickAll(this);
    RedrawPicks();
}

void CStageEditor::OnPathLength()
{
    show_path_length(this);
}

void CStageEditor::OnPathDeletePoint()
{
    pathChanged = 1;
    path_delete_points(this);
    RestartSolidView();
}

void CStageEditor::OnPathSplitSegment()
{
    if (path_split_segments(this))
        pathChanged = 1;
    RestartSolidView();
    RedrawPicks();
}

void CStageEditor::OnPathSave()
{
    if (SaveObjectAs(current_object))
        pathChanged = 0;
}
