// Functions/Apply Stage F/X: the module file chosen, its settings edited
// (those of the last run of the same file are offered again), the frame
// chosen, and the effect run on a copy of the first picked object, which
// then takes the picked object's place.
#include "editors/detail/detail_stage_fx.h"
#include "core/kernel/messages.h"
#include "core/model/bar.h"
#include "core/model/object.h"
#include "core/model/object_cache.h"
#include "core/model/object_copy.h"
#include "editors/common/dialogs/fx_frame_dlg.h"
#include "editors/common/editor_host.h"
#include "editors/detail/detail_editor.h"
#include "editors/detail/dialogs/subgroup_dialogs.h"
#include "geometry/mesh/effect_reconcile.h"
#include "geometry/mesh/shaping_targets.h"
#include "platform/ui/command_ids.h"
#include "platform/ui/cursors.h"
#include "render/modules/fx_host.h"
#include "render/ui/attrib_services.h"

#include <cstring>

namespace {

// The filter lists pairs of a description and a pattern separated by bars, and ends with a double
// bar.
constexpr const char* kFxFilter = "F/X Modules (*.qfx)|*.qfx|All Files (*.*)|*.*||";

} // namespace

// This is the subgroup chooser handed to the F/X host, with the editor as its argument. It returns
// null when there is no editor, no picked object or no choice. Otherwise the name is copied into
// the editor's chosenSubgroup buffer and cut to NAME_SIZE - 1 characters, so the returned pointer
// stays valid until the next choice.
const char* detail_fx_pick_subgroup(void* editor)
{
    auto* detail = static_cast<CDetailEditor*>(editor);
    Object* object = detail ? first_picked_object(&detail->picked_objects) : nullptr;
    if (!object)
        return nullptr;
    const Subgroup* chosen = detail->ChooseSubgroup(object);
    if (!chosen)
        return nullptr;
    std::memcpy(detail->chosenSubgroup, chosen->name, NAME_SIZE);
    detail->chosenSubgroup[NAME_SIZE - 1] = 0;
    return detail->chosenSubgroup;
}

// The fileDialog hook comes first, then the services' file dialog, and the starting directory is
// the services' F/X directory. The result is true only when a file was chosen and its name is not
// empty.
bool CDetailEditor::RunFxFileDialog(FileDialogRequest& request)
{
    const AttribServices* services = Host() ? Host()->AttributeServices() : nullptr;
    std::string* directory = services ? services->fxDirectory : nullptr;
    FileDialogRunner run;
    if (fileDialog)
        run = [this](QWidget*, FileDialogRequest& r) { return fileDialog(r); };
    else if (services)
        run = services->fileDialog;
    const bool chosen = run_file_dialog_in(ShapingDialogParent(), request, directory, run);
    return chosen && !request.file_name.empty();
}

int CDetailEditor::RunFxFrameDialog(FxFrameRequest& request)
{
    // The fxFrameDialog hook, when set, replaces the dialog.
    if (fxFrameDialog)
        return fxFrameDialog(request);
    CFxFrameDlg dialog(ShapingDialogParent());
    dialog.lowest = request.lowest;
    dialog.highest = request.highest;
    dialog.frame = request.frame;
    // On cancel the request's frame is left unchanged and 0 is returned.
    if (dialog.DoModal() != int(IDOK))
        return 0;
    request.frame = dialog.frame;
    return 1;
}

// Chooses the module and its settings; the new settings bar replaces the
// remembered one and the frame is chosen. False when the command ends.
bool CDetailEditor::ChooseFxSettings(int* frame)
{
    FxHost host;
    fx_init_services(host);
    host.window = Host() ? Host()->Window() : nullptr;
    // The chooser must be set before the module's edit runs, because the edit may call it to pick
    // a subgroup.
    host.chooser = detail_fx_pick_subgroup;
    host.chooser_arg = this;

    FileDialogRequest request;
    request.open = true;
    request.filter = kFxFilter;
    request.must_exist = true;
    if (!RunFxFileDialog(request))
        return false;

    FxModule module;
    if (!fx_load_module(module, request.file_name.c_str())) {
        error_message("Error loading F/X module");
        return false;
    }
    // Global modules are refused. From the load onward, every path out of this method unloads the
    // module.
    if (module.kind == FX_KIND_GLOBAL) {
        fx_unload_module(module);
        error_message("Improper F/X type (Globals F/X)");
        return false;
    }
    int offered = FX_DEFAULT_FRAME;
    // The remembered settings and frame are passed in so that this file can be offered the last
    // run's values. The frame to offer comes back in offered.
    Bar* settings =
        fx_offered_settings(module, request.file_name.c_str(), fxSettings, fxFrame, &offered);
    if (!settings) {
        fx_unload_module(module);
        error_no_memory();
        return false;
    }
    // The fxEditDialog hook, when set, edits the request instead. Otherwise the module's own edit
    // runs with the host services.
    const auto edit = [&](FxEditRequest& r) {
        r.services = &host.services;
        if (fxEditDialog)
            return fxEditDialog(r);
        // A module without a dialog has nothing to ask.
        if (!module.edit)
            return 1;
        return int(module.edit(&host.services, r.fields, &r.flags, &r.start, &r.end, 1, 9999));
    };
    // When the edit is cancelled, only the new bar is freed, and the remembered settings remain
    // for a later run.
    if (!fx_edit_entry(settings, module, edit)) {
        free_bar(settings);
        fx_unload_module(module);
        return false;
    }
    // The remembered bar is freed and replaced only after the edit is accepted. The module is then
    // unloaded, because choosing the frame no longer needs it.
    free_bar(fxSettings);
    fxSettings = settings;
    fx_unload_module(module);

    FxFrameRequest choice;
    choice.lowest = settings->start;
    choice.highest = settings->end;
    // The frame dialog spans the bar's start and end, and it starts from the offered frame after
    // fx_clamp_frame has been applied to that range.
    choice.frame = fx_clamp_frame(offered, settings->start, settings->end);
    if (!RunFxFrameDialog(choice))
        return false;
    // The frame is remembered only after the frame dialog confirms it, so a cancel keeps the
    // earlier frame.
    fxFrame = choice.frame;
    *frame = choice.frame;
    return true;
}

void CDetailEditor::OnApplyStageFx()
{
    int frame = 1;
    if (list_is_empty(&picked_objects) || !ChooseFxSettings(&frame))
        return;
    if (!AskUndoMemory())
        return;
    ClearHighlights();
    FlushWireViews();

    // The effect runs on a copy of the head of the picked list. The picked object itself is
    // untouched until the splice at the end.
    Object* target = pick_node_object(picked_objects.head);
    CWaitCursor wait;
    Object* copy = fx_target_copy(target, pick_mode);
    if (!copy) {
        error_no_memory();
        return;
    }
    FxRunFailure failure = FX_RUN_OK;
    Object* result =
        fx_run_effect(Host() ? Host()->Window() : nullptr, copy, fxSettings, frame, &failure);
    // The failure code chooses the message. Any code other than out of memory or not loaded
    // reports a general failure.
    if (!result) {
        if (failure == FX_RUN_NO_MEMORY)
            error_no_memory();
        else if (failure == FX_RUN_NOT_LOADED)
            error_message("Error loading F/X module");
        else
            error_message("The F/X failed");
        return;
    }
    // The result is placed alone in a temporary list so that the list routines can build its
    // caches, clear its pick flags and, on failure, free it.
    List working;
    list_new(&working);
    list_add_tail(&working, &result->node);
    const DisplayMeshSettings meshes{spherePoints, groundPoints, groundSize, showBlobs != 0};
    if (!fx_build_display_meshes(result, meshes, &blobsDirty)) {
        free_object_list(&working, nullptr);
        error_no_memory();
        return;
    }
    reconcile_rebuilt_object(result);
    if (!ensure_list_caches(&working, nullptr)) {
        free_object_list(&working, nullptr);
        error_no_memory();
        return;
    }
    clear_pick_flags(&working);
    // The result leaves the temporary list before the splice puts it into objectList in place of
    // the target.
    list_remove(&result->node);
    fx_splice_result(&objectList, target, result, &picked_objects, &picked_count, pick_mode,
                     Hooks());
    RestartSolidView();
    RedrawAllObjects();
}
