// Functions/Applique: the dialog, and the brush's displacement of the object.
#include "editors/detail/detail_applique.h"

#include "core/kernel/message_sink.h"
#include "core/model/object.h"
#include "editors/common/editor_host.h"
#include "editors/detail/applique_brush.h"
#include "editors/detail/detail_editor.h"
#include "editors/detail/dialogs/applique_dlg.h"
#include "editors/detail/image_services.h"
#include "geometry/mesh/shaping_targets.h"
#include "platform/ui/command_ids.h"
#include "platform/ui/cursors.h"
#include "render/brushes/brush_image.h"

#include <memory>
#include <new>

// Nothing happens without a picked object, or while an axes-edit session is still set on the
// editor.
void CDetailEditor::OnApplique()
{
    // One Applique at a time: a dialog waiting for its axes is still running.
    Object* object = first_picked_object(&picked_objects);
    if (!object || applique)
        return;
    applique_start(*this, object);
}

void applique_start(CDetailEditor& editor, Object* object)
{
    // On allocation failure, nothrow new returns null and the failure is reported.
    auto* dialog = new (std::nothrow) CAppliqueDlg(object, editor.ShapingDialogParent());
    if (!dialog) {
        report_message("Not enough memory");
        return;
    }
    EditorHost* host = editor.Host();
    // Without a host the image services are wired with null.
    wire_image_services(host ? host->AttributeServices() : nullptr, dialog, dialog->browse,
                        dialog->view);
    // The dialog's Transform Axes runs applique_transform_axes on this editor and object. The
    // closure captures the editor by reference.
    dialog->transformAxes = [&editor, object](FrameSize& axes) {
        return applique_transform_axes(editor, object, axes);
    };
    applique_run(editor, dialog);
}

// OK with Edit Axes tries to start the axes edit. On success the dialog is left to the session and
// this loop returns without deleting it. On failure the dialog is shown again.
void applique_run(CDetailEditor& editor, CAppliqueDlg* dialog)
{
    for (;;) {
        const int result = dialog->DoModal();
        if (result == int(IDOK) && dialog->editAxesRequest) {
            // The dialog waits for the tool; the step shows it again.
            if (applique_begin_axes_edit(editor, dialog))
                return;
            continue;
        }
        // A plain OK displaces the object before the dialog is deleted. Any other result deletes
        // it without changes.
        if (result == int(IDOK))
            applique_deform(editor, dialog->object, dialog->brush);
        delete dialog;
        return;
    }
}

int applique_deform(CDetailEditor& editor, Object* object, const AppliqueBrush& brush)
{
    // The result is 0 for a null object, a failed image load or a declined undo copy. Nothing in
    // the object changes in any of these cases.
    if (!object)
        return 0;
    // Loaded quietly and on its own (not shared with a render): the one
    // message of a failed load is ours.
    std::unique_ptr<BrushImage> image(load_brush_image(nullptr, nullptr, brush.fileName.c_str(),
                                                       brush.usage, brush.flags, brush.value,
                                                       NO_GENLOCK, brush.frame));
    if (!image) {
        report_message("Error loading brush");
        return 0;
    }
    if (!editor.AskUndoMemory())
        return 0;
    CWaitCursor wait;
    FrameSize world{};
    // The brush axes are stored in the object's coordinates and are turned into world coordinates
    // here, for both the displacement and the sampler.
    frame_to_world(&world.frame, &brush.axes.frame, &object->frame);
    world.size = brush.axes.size;
    // The dirty rectangles are erased before the points move.
    editor.EraseDirtyRects();
    // The wrap method and the inverse flag come out of the brush flags. The sampler borrows the
    // image, which the unique_ptr frees only after this call returns.
    applique_deform_points(object, world, brush.flags & APPLIQUE_WRAP_BITS,
                           (brush.flags & APPLIQUE_INVERSE) != 0,
                           applique_brush_sampler(image.get(), world, brush.flags, brush.value));
    // After the points move, the object cache is refreshed, the objects are redrawn and the solid
    // view is restarted.
    editor.UpdateObjectCache(object);
    editor.RedrawAllObjects();
    editor.RestartSolidView();
    return 1;
}
