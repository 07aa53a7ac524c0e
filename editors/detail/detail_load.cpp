// Object/Load and Object/DXF/Load of the Detail editor.
#include "core/files/dxf_reader.h"
#include "core/kernel/message_sink.h"
#include "core/model/object_cache.h"
#include "core/model/object_names.h"
#include "editors/common/editor_host.h"
#include "editors/common/object_file_read.h"
#include "editors/common/pick_ops.h"
#include "editors/detail/detail_editor.h"
#include "editors/detail/detail_files.h"
#include "geometry/path/knot.h"
#include "platform/ui/command_ids.h"
#include "platform/ui/file_dialog.h"

// Stops at the first failure; objects already prepared keep their meshes, and the caller frees the
// whole list.
int prepare_loaded_objects(List* list, const DisplayMeshSettings& settings, int* blobs_pending)
{
    for (Object* o = first_object(list); o; o = next_object(o, list)) {
        reset_element_marks(o);
        switch (build_display_mesh(o, settings, false)) {
        case DISPLAY_MESH_NO_MEMORY:
            report_message("Not enough memory");
            return 0;
        case DISPLAY_MESH_BLOB_PENDING:
            // blobs_pending may be null when the caller does not need it.
            if (blobs_pending)
                *blobs_pending = 1;
            break;
        case DISPLAY_MESH_BUILT:
            break;
        case DISPLAY_MESH_NONE:
            // An object without a display mesh is refused only when its first knot is a spline; an
            // object without knots passes.
            if (o->knots && o->knot_count > 0 && knot_is_spline(&o->knots[0])) {
                report_message("File contains spline objects");
                return 0;
            }
            break;
        }
    }
    return 1;
}

void CDetailEditor::LoadObjects(bool dxf)
{
    FileDialogRequest request = object_file_request(true, dxf);
    if (!RunObjectFileDialog(request) || request.file_name.empty())
        return;
    LoadObjectFile(request.file_name, dxf);
}

void CDetailEditor::OnObjectLoad()
{
    LoadObjects(RunningCommand() == ID_DXF_LOAD);
}

int CDetailEditor::LoadObjectFile(const std::string& path, bool dxf)
{
    // The loaded objects stay in this local list until they are merged, and every failure below
    // frees it.
    List loaded;
    list_new(&loaded);
    void* window = Host() ? Host()->Window() : nullptr;
    if (dxf) {
        // The frame runs the DXF options first; without a frame the file is
        // read with the default options.
        int read = Host() ? Host()->ReadDxf(path.c_str(), &loaded) : -1;
        // A negative result means the host did not read the file.
        if (read < 0)
            read = read_dxf(path.c_str(), &loaded, DxfLoadOptions{});
        if (!read) {
            free_object_list(&loaded, Hooks());
            return 0;
        }
    } else if (!read_editor_object_file(path, window, &loaded)) {
        return 0;
    }
    // Spheres and grounds are meshed with the editor's current settings, so loaded ones match
    // newly made ones.
    DisplayMeshSettings settings{spherePoints, groundPoints, groundSize, showBlobs != 0};
    int blobsPending = 0;
    if (!prepare_loaded_objects(&loaded, settings, &blobsPending)) {
        free_object_list(&loaded, Hooks());
        return 0;
    }
    if (!ensure_list_caches(&loaded, Hooks())) {
        report_message("Not enough memory");
        free_object_list(&loaded, Hooks());
        return 0;
    }
    // An empty file counts as a failure and nothing in the editor changes.
    if (list_is_empty(&loaded))
        return 0;
    // The undo copy is taken only once the file has been read, prepared and cached.
    if (!AskUndoMemory()) {
        free_object_list(&loaded, Hooks());
        return 0;
    }
    // The display's meshes-current flag: the solid view meshes the new blobs.
    if (blobsPending)
        blobsDirty = 0;
    // Loaded objects always arrive unpicked.
    for (Object* o = first_object(&loaded); o; o = next_object(o, &loaded))
        o->flags &= OBJ_UNPICK_MASK;
    // The first loaded object is noted before the merge, and the views centre on it afterwards.
    Object* first = node_object(loaded.head);
    merge_objects(&loaded, &objectList, &objectList, false);
    CenterViewsOnObject(this, first, true);
    RedrawScene(1, 1);
    RedrawViews(1);
    RestartSolidView();
    return 1;
}
