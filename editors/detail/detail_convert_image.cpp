// Object/Convert Image: the picture or AVI frame chosen in the Image To
// Object dialog is traced into a flat object that joins the editor's
// objects, centred in the views.
#include "core/kernel/message_sink.h"
#include "core/model/object.h"
#include "core/model/object_cache.h"
#include "core/model/object_names.h"
#include "display/offscreen_bitmap.h"
#include "editors/common/editor_host.h"
#include "editors/common/pick_ops.h"
#include "editors/detail/detail_editor.h"
#include "editors/detail/dialogs/image_to_object_dlg.h"
#include "editors/detail/image_services.h"
#include "geometry/mesh/convert_image.h"
#include "platform/ui/command_ids.h"
#include "platform/ui/cursors.h"
#include "render/pictures/render_picture.h"

namespace {

// The traced object, or null with the user told why.
Object* trace_image_file(const ImageToObjectParams& params)
{
    COffscreenBitmap bitmap;
    // Loaded quietly: the one message of a failed load is ours.
    if (!load_render_picture(&bitmap, params.fileName.c_str(), params.frame, nullptr, 0)) {
        report_message("Error loading image file.");
        return nullptr;
    }
    ImageMask mask;
    if (!image_mask_of(bitmap, &mask)) {
        report_message(bitmap.bits ? "Not enough memory" : "Error loading image file.");
        return nullptr;
    }
    return convert_image_mask(mask, params.addFaces);
}

} // namespace

void CDetailEditor::OnConvertImage()
{
    ImageToObjectParams params;
    CImageToObjectDlg dialog(&params, ShapingDialogParent());
    wire_image_services(Host() ? Host()->AttributeServices() : nullptr, &dialog, dialog.browse,
                        dialog.view);
    if (dialog.DoModal() != IDOK)
        return;
    if (params.fileName.empty())
        return;

    Object* object = nullptr;
    {
        CWaitCursor wait;
        object = trace_image_file(params);
    }
    if (!object)
        return;
    List working;
    list_new(&working);
    list_add_tail(&working, &object->node);
    if (!ensure_list_caches(&working, Hooks())) {
        report_message("Not enough memory");
        free_object_list(&working, Hooks());
        return;
    }
    // A declined undo copy ends the command; the new object goes.
    if (!AskUndoMemory()) {
        free_object_list(&working, Hooks());
        return;
    }
    object->flags &= OBJ_UNPICK_MASK;
    CenterViewsOnObject(this, object, false);
    DrawObject(object);
    merge_objects(&working, &objectList, &objectList, false);
    RestartSolidView();
}
