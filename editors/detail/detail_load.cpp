// Object/Load of the Detail editor.
#include "core/files/object_reader.h"
#include "core/kernel/message_sink.h"
#include "core/model/display_meshes.h"
#include "core/model/object_cache.h"
#include "core/model/object_names.h"
#include "editors/common/editor_host.h"
#include "editors/detail/detail_editor.h"
#include "editors/spline/path/knot.h"
#include "platform/ui/cursors.h"
#include "platform/ui/file_dialog.h"

namespace {

constexpr const char* kObjectFilter = "Object files (*.qob)|*.qob|All Files (*.*)|*.*||";

// Files keep only bits 6 and 7 of the element marks; the others are the
// run-time state: no pick, no highlight, shown in every view.
void reset_element_marks(uint8_t* marks, int count)
{
    for (int i = 0; marks && i < count; ++i)
        marks[i] = uint8_t((marks[i] & 0xc0) | MARK_ALL_VIEWS);
}

// Display meshes of spheres and grounds; 0 with the message when a spline
// object or a failed mesh stops the load.
int prepare_loaded_objects(List* list, int spherePoints, int groundPoints, double groundSize)
{
    for (Object* o = first_object(list); o; o = next_object(o, list)) {
        reset_element_marks(o->point_marks, o->point_count);
        reset_element_marks(o->edge_marks, o->edge_count);
        reset_element_marks(o->face_marks, o->face_count);
        uint16_t shape = object_shape(o);
        if (shape == SHAPE_SPHERE && !(o->type & TYPE_PATH)) {
            if (!build_sphere_mesh(o, spherePoints)) {
                report_message("Not enough memory");
                return 0;
            }
        } else if (shape == SHAPE_GROUND) {
            if (!build_ground_mesh(o, groundPoints, groundSize)) {
                report_message("Not enough memory");
                return 0;
            }
        } else if (o->knots && o->knot_count > 0 && knot_is_spline(&o->knots[0])) {
            report_message("File contains spline objects");
            return 0;
        }
    }
    return 1;
}

} // namespace

void CDetailEditor::OnObjectLoad()
{
    FileDialogRequest request;
    request.open = true;
    request.filter = kObjectFilter;
    request.default_ext = "qob";
    request.must_exist = true;
    bool chosen = fileDialog ? fileDialog(request) : run_file_dialog(nullptr, request);
    if (!chosen || request.file_name.empty())
        return;
    LoadObjectFile(request.file_name);
}

int CDetailEditor::LoadObjectFile(const std::string& path)
{
    List loaded;
    list_new(&loaded);
    {
        CWaitCursor wait;
        // With the frame as owner the reader tells the user what went wrong.
        void* window = Host() ? Host()->Window() : nullptr;
        CObjectReader reader(path.c_str(), window, 0);
        if (!reader.Read()) {
            if (!window)
                report_message(object_read_error_text(reader.Error()), {}, ICON_ERROR);
            return 0;
        }
        list_append_all(&loaded, reader.Objects());
    }
    if (!prepare_loaded_objects(&loaded, spherePoints, groundPoints, groundSize)) {
        free_object_list(&loaded, Hooks());
        return 0;
    }
    if (!ensure_list_caches(&loaded, Hooks())) {
        report_message("Not enough memory");
        free_object_list(&loaded, Hooks());
        return 0;
    }
    for (Object* o = first_object(&loaded); o; o = next_object(o, &loaded))
        o->flags &= OBJ_UNPICK_MASK;
    merge_objects(&loaded, &objectList, &objectList, false);
    RedrawScene(1, 1);
    RedrawViews(1);
    return 1;
}
