// Spline files of the Spline editor: Load, Save (the knots, a spline file)
// and Save Points (the extruded mesh, an object file), and the adding of
// read or built objects to the editor.
#include "core/files/object_file.h"
#include "core/files/range_check.h"
#include "core/kernel/messages.h"
#include "core/model/object_cache.h"
#include "core/model/object_names.h"
#include "editors/common/editor_host.h"
#include "editors/common/object_file_read.h"
#include "editors/common/pick_ops.h"
#include "editors/spline/spline_editor.h"
#include "platform/ui/command_ids.h"
#include "platform/ui/cursors.h"
#include "platform/ui/file_dialog.h"

namespace {

// Save Points gets .qob object files and the rest get .qsp spline files. Opening requires an
// existing file; saving asks before overwriting.
FileDialogRequest spline_file_request(bool open, bool points)
{
    FileDialogRequest request;
    request.open = open;
    request.filter = points ? "Object files (*.qob)|*.qob|All Files (*.*)|*.*||"
                            : "Spline editor files (*.qsp)|*.qsp|All Files (*.*)|*.*||";
    request.default_ext = points ? "qob" : "qsp";
    request.must_exist = open;
    request.overwrite_prompt = !open;
    return request;
}

} // namespace

bool CSplineEditor::RunFileDialog(FileDialogRequest& request, bool spline)
{
    // A test-supplied dialog wins, then the host's dialog of the matching kind, then the platform
    // dialog with no parent.
    if (fileDialog)
        return fileDialog(request);
    if (EditorHost* host = Host())
        return spline ? host->RunSplineFileDialog(request) : host->RunObjectFileDialog(request);
    return run_file_dialog(nullptr, request);
}

void CSplineEditor::OnLoad()
{
    FileDialogRequest request = spline_file_request(true, false);
    // Cancel or an empty name leaves the editor unchanged.
    if (!RunFileDialog(request, true) || request.file_name.empty())
        return;
    LoadSplineFile(request.file_name);
}

int CSplineEditor::LoadSplineFile(const std::string& path)
{
    List loaded;
    list_new(&loaded);
    void* window = Host() ? Host()->Window() : nullptr;
    if (!read_editor_object_file(path, window, &loaded))
        return 0;
    for (Object* o = first_object(&loaded); o; o = next_object(o, &loaded)) {
        // One object of a kind the editor cannot hold rejects the whole file: the list is freed
        // and nothing is added.
        if (!is_spline_editor_object(o)) {
            error_message("File contains improper object types");
            free_object_list(&loaded, Hooks());
            return 0;
        }
    }
    return AddObjects(&loaded);
}

int CSplineEditor::AddObjects(List* list)
{
    // An empty list returns 0 without being freed, unlike the refusals below, which free it before
    // returning 0.
    if (list_is_empty(list))
        return 0;
    if (!ensure_list_caches(list, Hooks())) {
        error_no_memory();
        free_object_list(list, Hooks());
        return 0;
    }
    if (!AskUndoMemory()) {
        free_object_list(list, Hooks());
        return 0;
    }
    // Pick flags read from the file are masked off, so added objects arrive unpicked.
    for (Object* o = first_object(list); o; o = next_object(o, list))
        o->flags &= OBJ_UNPICK_MASK;
    // The first object is taken before the merge so the views can centre on it afterwards.
    Object* first = node_object(list->head);
    merge_objects(list, &objectList, &objectList, false);
    CenterViewsOnObject(this, first, true);
    RedrawScene(1, 1);
    RedrawViews(1);
    RestartSolidView();
    return 1;
}

void CSplineEditor::OnSave()
{
    // Save and Save Points share this handler; the running command id decides which kind of file
    // is written.
    SaveObjects(RunningCommand() == ID_OBJECT_SAVE_POINTS);
}

void CSplineEditor::SaveObjects(bool points)
{
    void* window = Host() ? Host()->Window() : nullptr;
    // One range check, dialog and file per picked object; the walk stops at the node with no
    // successor, which is not processed.
    for (Node* n = picked_objects.head; n->next; n = n->next) {
        Object* object = pick_node_object(n);
        // Cancel in a range message ends the save before anything is
        // written; OK lets the writer keep the value at the file's limit.
        const int checked = pick_mode == PICK_GROUPS ? check_tree_values(object, window)
                                                     : check_object_values(object, window);
        if (checked == 2)
            return;
        FileDialogRequest request = spline_file_request(false, points);
        if (!RunFileDialog(request, !points) || request.file_name.empty())
            return;
        // Outside Groups only the object itself is written.
        List children;
        list_new(&children);
        if (pick_mode != PICK_GROUPS)
            list_append_all(&children, &object->children);
        {
            CWaitCursor wait;
            // Both kinds omit key cells; spline saves also restrict the output to paths.
            save_object_file(request.file_name.c_str(), object, window,
                             points ? OBJWRITE_NO_KEY_CELLS
                                    : OBJWRITE_NO_KEY_CELLS | OBJWRITE_PATHS_ONLY);
        }
        // Children set aside before writing are given back; in Groups the list is empty and
        // nothing is appended.
        list_append_all(&object->children, &children);
    }
}
