// Object/Save and Object/DXF/Save of the Detail editor.
#include "editors/detail/detail_files.h"

#include "core/files/dxf_writer.h"
#include "core/files/object_file.h"
#include "core/files/object_writer.h"
#include "core/files/range_check.h"
#include "editors/common/editor_host.h"
#include "editors/detail/detail_editor.h"
#include "platform/ui/command_ids.h"
#include "platform/ui/cursors.h"

// Open requests need an existing file and save requests ask before overwriting; for example
// object_file_request(false, true) gives a DXF save dialog whose default extension is dxf.
FileDialogRequest object_file_request(bool open, bool dxf)
{
    FileDialogRequest request;
    request.open = open;
    request.filter = dxf ? "DXF files (*.dxf)|*.dxf|All Files (*.*)|*.*||"
                         : "Object files (*.qob)|*.qob|All Files (*.*)|*.*||";
    request.default_ext = dxf ? "dxf" : "qob";
    request.must_exist = open;
    request.overwrite_prompt = !open;
    return request;
}

// A dialog callback set on the editor comes first, then the host's dialog, and last the platform
// dialog with no parent window.
bool CDetailEditor::RunObjectFileDialog(FileDialogRequest& request)
{
    if (fileDialog)
        return fileDialog(request);
    if (Host())
        return Host()->RunObjectFileDialog(request);
    return run_file_dialog(nullptr, request);
}

void CDetailEditor::OnObjectSave()
{
    SaveObjects(RunningCommand() == ID_DXF_SAVE);
}

void CDetailEditor::SaveObjects(bool dxf)
{
    void* window = Host() ? Host()->Window() : nullptr;
    // Each picked object gets its own save dialog; the node that has no next is not an object and
    // ends the loop.
    for (Node* n = picked_objects.head; n->next; n = n->next) {
        Object* object = pick_node_object(n);
        // The check warns; the save goes on whatever the answer, and the
        // writer keeps values outside the file's range at its limits.
        if (pick_mode == PICK_GROUPS)
            check_tree_values(object, window);
        else
            check_object_values(object, window);
        FileDialogRequest request = object_file_request(false, dxf);
        // Cancelling any dialog ends the whole command, and the objects after that one are not
        // saved.
        if (!RunObjectFileDialog(request) || request.file_name.empty())
            return;
        // Outside Groups only the object itself is written.
        List children;
        // Outside Groups the children go to a side list for the write and are given back to the
        // object after it.
        list_new(&children);
        if (pick_mode != PICK_GROUPS)
            list_append_all(&children, &object->children);
        if (dxf) {
            // A negative result means the host did not write the file, and it is then written with
            // the default DXF options.
            int written = Host() ? Host()->WriteDxf(request.file_name.c_str(), object) : -1;
            if (written < 0)
                write_dxf(request.file_name.c_str(), object, DxfSaveOptions{});
        } else {
            // The wait cursor is shown only while the object file is written.
            CWaitCursor wait;
            save_object_file(request.file_name.c_str(), object, window, OBJWRITE_NO_KEY_CELLS);
        }
        list_append_all(&object->children, &children);
    }
}
