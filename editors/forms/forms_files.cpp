// Object/New, Load and Save of the Forms editor. Forms editor files (.frm)
// are object files holding the forms object with its forms block.
#include "core/files/object_file.h"
#include "core/files/range_check.h"
#include "core/kernel/messages.h"
#include "core/kernel/prompts.h"
#include "core/model/forms_data.h"
#include "core/model/object_cache.h"
#include "editors/common/editor_host.h"
#include "editors/forms/dialogs/forms_param_dlg.h"
#include "editors/forms/forms_editor.h"
#include "platform/ui/cursors.h"
#include "platform/ui/file_dialog.h"

namespace {

// Prompt shown by New and Load when the editor holds changes; answering no leaves the editor as it
// was.
const char* const kUnsaved = "Last changes unsaved.  Proceed ?";

// The open and save requests differ only in the filter text, in whether the file must already
// exist, and in whether an overwrite prompt is shown.
FileDialogRequest forms_file_request(bool open)
{
    FileDialogRequest request;
    request.open = open;
    request.filter = open ? "Object files (*.qob)|*.qob|Forms Object files (*.frm)|*.frm|"
                            "All Files (*.*)|*.*||"
                          : "Object files (*.qob)|*.qob|Forms editor files (*.frm)|*.frm|"
                            "All Files (*.*)|*.*||";
    request.filter_index = 2;
    request.default_ext = "frm";
    request.must_exist = open;
    request.overwrite_prompt = !open;
    return request;
}

} // namespace

// Returns whether the dialog was accepted, with the chosen name in request.file_name. An injected
// fileDialog callback is tried first, then the host's dialog, and last the platform dialog with no
// parent window.
bool CFormsEditor::RunObjectFileDialog(FileDialogRequest& request)
{
    if (fileDialog)
        return fileDialog(request);
    if (Host())
        return Host()->RunObjectFileDialog(request);
    return run_file_dialog(nullptr, request);
}

// --- New ------------------------------------------------------------------------------

void CFormsEditor::OnNew()
{
    // A pending section pick is ended first, so its key highlights and status prompt do not
    // outlive the old object.
    if (sectionPick)
        CancelSectionPick();
    if (modified && !ask_yes_no(kUnsaved))
        return;
    // The old object's counts go to the dialog so it can refuse keep options that cannot fit.
    // lastKeySlice is the last entry of key_slices, or 0 when there is no block or no keys.
    const int hasObject = formsObject != nullptr;
    FormsParams params = forms_params_of(forms, hasObject);
    FormsParamsContext old;
    old.hasObject = hasObject;
    if (hasObject) {
        old.type = forms.type;
        old.P = forms.P;
        old.S = forms.S;
        old.K = forms.K;
        const FormsData* f = formsObject->forms;
        old.lastKeySlice = f && f->key_slices && f->key_count ? f->key_slices[f->key_count - 1] : 0;
    }
    // A paramsDialog callback, when set, replaces the platform dialog; returning false cancels New
    // with nothing changed.
    const bool chosen =
        paramsDialog ? paramsDialog(params, old)
                     : run_forms_param_dialog(&params, old, Host() ? Host()->Window() : nullptr);
    if (chosen)
        NewWithParams(params);
}

// Returns 1 when the new pair of objects is built. The keep flags only count when an object
// exists, since there is nothing to keep otherwise.
int CFormsEditor::NewWithParams(const FormsParams& params)
{
    const int keepSections = params.keepSections && formsObject;
    const int keepFormers = params.keepFormers && formsObject;
    if (formsObject) {
        UnpickAll();
        ClearHighlights();
        ResetSolidView();
    }
    // The solid view was reset above, so a refused undo restarts it and leaves the old object in
    // place.
    if (!AskUndoMemory()) {
        RestartSolidView();
        return 0;
    }
    // K comes from the old layout when its sections are kept, otherwise one key section.
    forms = forms_params_layout(params, keepSections ? forms.K : 1);
    if (!keepSections)
        currentKey = 0;
    // On failure NewFormsObject has already freed the objects, so the redraw shows an empty scene.
    if (!NewFormsObject(keepSections, keepFormers)) {
        RefreshScene(1);
        return 0;
    }
    // Default shapes fill only the parts that were not kept. CommitEditPoints then copies the edit
    // points into the block and builds the mesh from them.
    SetDefaultShapes(keepSections, keepFormers);
    CommitEditPoints();
    UpdateObjectCache(formsObject);
    // A fresh object counts as unchanged, so New followed by Load asks nothing.
    modified = 0;
    RefreshScene(1);
    return 1;
}

// --- Load -----------------------------------------------------------------------------

void CFormsEditor::OnLoad()
{
    // The unsaved-changes prompt comes before the file dialog, so declining it opens nothing.
    if (modified && !ask_yes_no(kUnsaved))
        return;
    FileDialogRequest request = forms_file_request(true);
    if (!RunObjectFileDialog(request) || request.file_name.empty())
        return;
    LoadFormsFile(request.file_name);
}

int CFormsEditor::LoadFormsFile(const std::string& path)
{
    RedrawViews(1);
    if (sectionPick)
        CancelSectionPick();
    UnpickAll();
    ClearHighlights();
    // The file is read first: a file that cannot be used leaves the editor
    // as it was.
    List read;
    list_new(&read);
    void* window = Host() ? Host()->Window() : nullptr;
    {
        CWaitCursor wait;
        // A failed read frees whatever was read. The old object stays, although its picks and
        // highlights are already cleared.
        if (!load_object_file(path.c_str(), &read, window, 0)) {
            free_object_list(&read, nullptr);
            return 0;
        }
    }
    // Only the first object read is used. It is unlinked before the list is freed, and its
    // children are freed, so just the bare object survives.
    Object* object = first_object(&read);
    if (object) {
        list_remove(&object->node);
        free_object_list(&object->children, nullptr);
    }
    free_object_list(&read, nullptr);
    if (!object)
        return 0;
    // A first object without a forms block is refused and freed; the editor keeps its old object.
    if (!object->forms) {
        error_message("Not a \"forms\" object");
        free_object(object, nullptr);
        return 0;
    }
    ResetSolidView();
    if (!AskUndoMemory()) {
        free_object(object, nullptr);
        RestartSolidView();
        return 0;
    }
    // The old objects are freed only after every check on the file has passed.
    FreeFormsObjects();
    modified = 0;
    currentKey = 0;
    formsObject = object;
    // The forms object goes at the head; BuildEditObject appends the edit object at the tail.
    // AdoptObjects relies on this order.
    list_add_head(&objectList, &object->node);
    if (!BuildEditObject()) {
        FreeFormsObjects();
        RefreshScene(1);
        return 0;
    }
    // Both caches must exist before they are updated. A failure frees both objects, not just the
    // one that failed.
    if (!EnsureObjectCache(formsObject) || !EnsureObjectCache(editObject)) {
        FreeFormsObjects();
        error_no_memory();
        RefreshScene(1);
        return 0;
    }
    UpdateObjectCache(formsObject);
    UpdateObjectCache(editObject);
    RefreshScene(1);
    return 1;
}

// --- Save -----------------------------------------------------------------------------

void CFormsEditor::OnSave()
{
    // With no object there is nothing to check or write.
    if (!formsObject)
        return;
    void* window = Host() ? Host()->Window() : nullptr;
    // Cancel in "Value Out of Range" writes nothing.
    if (check_object_values(formsObject, window) == 2)
        return;
    // Any result of the range check other than 2 goes on to the save dialog.
    FileDialogRequest request = forms_file_request(false);
    if (!RunObjectFileDialog(request) || request.file_name.empty())
        return;
    SaveFormsFile(request.file_name);
}

// Returns 1 on a successful write. The modified flag is cleared only then, so a failed save still
// prompts before New or Load.
int CFormsEditor::SaveFormsFile(const std::string& path)
{
    if (!formsObject)
        return 0;
    void* window = Host() ? Host()->Window() : nullptr;
    CWaitCursor wait;
    // The forms object alone: the edit object is the editor's.
    if (!save_object_file(path.c_str(), formsObject, window, 0))
        return 0;
    modified = 0;
    return 1;
}
