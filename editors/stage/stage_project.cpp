// The project's life cycle: New, Open, Close, Save and Save As of the staging
// file, the question before unsaved work is dropped, the window title, the
// remembered last project and the offer to reopen it.
#include "core/files/staging_file.h"
#include "core/kernel/message_sink.h"
#include "core/kernel/messages.h"
#include "core/kernel/prompts.h"
#include "core/kernel/rotation.h"
#include "core/model/actor.h"
#include "core/model/object_cache.h"
#include "editors/common/dialogs/frame_number_dlg.h"
#include "editors/common/editor_host.h"
#include "editors/common/pick_ops.h"
#include "editors/stage/dialogs/frame_count_dlg.h"
#include "editors/stage/stage_editor.h"
#include "platform/ui/command_ids.h"
#include "platform/ui/cursors.h"
#include "platform/ui/file_dialog.h"

#include <bit>
#include <cstdio>
#include <strings.h>

namespace {

constexpr const char* STAGING_FILTER = "Staging files (*.qst)|*.qst|All Files (*.*)|*.*||";

// The camera of a new project stands at (160, -320, 160) and looks at the
// origin: its angles (stored to the bit) and its lens sizes.
constexpr Vector NEW_CAMERA_ORIGIN{160.0f, -320.0f, 160.0f};
const Vector NEW_CAMERA_ANGLES{std::bit_cast<float>(0xC1C0C227u), 0.0f,
                               std::bit_cast<float>(0x41D48553u)};
const Vector NEW_CAMERA_SIZE{320.0f, 640.0f, std::bit_cast<float>(0x43695555u)};
// The lens values a new camera bar carries: distance multiplier, aperture
// and eye separation.
constexpr Vector NEW_CAMERA_LENS{1.0f, 0.0f, 0.25f};
constexpr uint16_t CAMERA_TYPE = 0x0800;
constexpr uint16_t CAMERA_LAMP = 100;

// Opening needs an existing file and saving asks before overwriting one; the name fills in the
// dialog, so Save As offers the current project name.
FileDialogRequest staging_request(bool open, const std::string& name)
{
    FileDialogRequest request;
    request.open = open;
    request.filter = STAGING_FILTER;
    request.default_ext = "qst";
    request.file_name = name;
    request.must_exist = open;
    request.overwrite_prompt = !open;
    return request;
}

} // namespace

// A set `fileDialog` callback replaces the platform dialog outright: no staging folder is handed
// over and no panes are updated. Otherwise the host's staging directory, when there is a host,
// goes to the dialog, and panes are updated only after a confirmed choice.
bool CStageEditor::RunStagingDialog(FileDialogRequest& request)
{
    if (fileDialog)
        return fileDialog(request);
    EditorHost* host = Host();
    std::string* folder = host ? host->StageProfile().stagingDirectory : nullptr;
    if (!run_file_dialog_in(DialogParent(), request, folder))
        return false;
    if (host)
        host->UpdateAllPanes();
    return true;
}

// --- The question before unsaved work goes ------------------------------------------

int CStageEditor::SaveModified()
{
    // Results: STAGE_CANCELLED for Cancel or a refused name prompt, ANSWER_NO for any other
    // non-Yes answer, else whatever WriteProject returns. Callers test only for STAGE_CANCELLED,
    // so No and a write failure answered with Ignore both let the unsaved work be dropped.
    MessageRequest request;
    if (projectName.empty())
        request.text = "Save Changes?";
    else
        request.text = "Save Changes To \"" + projectName + "\" ?";
    request.buttons = MESSAGE_YES_NO_CANCEL;
    request.icon = ICON_QUESTION;
    const int answer = show_message(request);
    if (answer == ANSWER_CANCEL)
        return STAGE_CANCELLED;
    if (answer != ANSWER_YES)
        return ANSWER_NO;
    // An unnamed project needs a file name before it can be written; closing that dialog cancels
    // the whole operation.
    if (projectName.empty() && !PromptProjectName())
        return STAGE_CANCELLED;
    return WriteProject();
}

// SetPickMode returns 0 only when the user answers Yes to saving path edits and that save does not
// happen, which also stops the close here.
int CStageEditor::CanClose()
{
    // Path edits live only in the frame's path object: leaving loses them.
    if (pick_mode == PICK_EDIT_PATH && pathChanged && !SetPickMode(PICK_GROUPS))
        return 0;
    if (modified && SaveModified() == STAGE_CANCELLED)
        return 0;
    return C3DEditor::CanClose();
}

// --- Writing ------------------------------------------------------------------------------

int CStageEditor::PromptProjectName()
{
    FileDialogRequest request = staging_request(false, projectName);
    if (!RunStagingDialog(request) || request.file_name.empty())
        return 0;
    projectName = request.file_name;
    UpdateTitle();
    return 1;
}

// Loops until the file is written or the user picks Abort or Ignore. Only a successful write
// clears `modified` and remembers the name, so after Ignore the project still counts as modified.
// An unnamed project returns STAGE_CANCELLED without writing.
int CStageEditor::WriteProject()
{
    if (projectName.empty())
        return STAGE_CANCELLED;
    for (;;) {
        int written;
        {
            // The wait cursor lives only in this block, so it is gone before any error message box
            // appears.
            CWaitCursor wait;
            written = write_staging_file(projectName.c_str(), &actors, frameCount, looping);
        }
        if (written) {
            RememberLastProject();
            modified = 0;
            return STAGE_WRITTEN;
        }
        MessageRequest request;
        request.text = "Error writing output file.";
        request.buttons = MESSAGE_ABORT_RETRY_IGNORE;
        request.icon = ICON_ERROR;
        const int answer = show_message(request);
        if (answer == ANSWER_RETRY)
            continue;
        return answer == ANSWER_IGNORE ? STAGE_IGNORED : STAGE_CANCELLED;
    }
}

// An unnamed project does nothing here, since WriteProject cancels without a name; Save As is the
// way to name it.
void CStageEditor::OnProjectSave()
{
    WriteProject();
}

void CStageEditor::OnProjectSaveAs()
{
    // When the name dialog is cancelled, the project keeps its old name and nothing is written.
    if (PromptProjectName())
        WriteProject();
}

// --- Reading ------------------------------------------------------------------------------

void CStageEditor::LoadProject()
{
    // Expects `projectName` to be set and the project already reset by the caller. Reading into a
    // separate list means a failed read frees only that list, then clears the name and title. A
    // successful read is appended to `actors`.
    List read;
    list_new(&read);
    uint16_t frames = 1;
    uint16_t loop = 0;
    int ok;
    {
        CWaitCursor wait;
        ok = read_staging_file(projectName.c_str(), &read, &frames, &loop, 0);
    }
    if (!ok) {
        free_actor_list(&read);
        projectName.clear();
        UpdateTitle();
        return;
    }
    RememberLastProject();
    UpdateTitle();
    RedrawViews(1);
    list_append_all(&actors, &read);
    frameCount = frames;
    looping = loop;
    SyncEvaluator();
    modified = 0;
    int start = 1;
    // The start frame is asked for only when there is more than one frame; cancelling that dialog
    // starts at frame 1.
    if (frameCount > 1 && !ask_frame_number_dialog(1, frameCount, &start, DialogParent()))
        start = 1;
    SetupFrame(start, 0);
    fullRedrawPending = 1;
}

// Cancelling the file dialog returns before ResetProject, but a confirmed empty name still resets
// and leaves an empty project.
void CStageEditor::OnProjectOpen()
{
    if (modified && SaveModified() == STAGE_CANCELLED)
        return;
    // The open project stays as it is until a file is chosen.
    FileDialogRequest request = staging_request(true, std::string());
    if (!RunStagingDialog(request))
        return;
    ResetProject();
    if (request.file_name.empty())
        return;
    projectName = request.file_name;
    LoadProject();
}

// The comparison ignores case, so a stored name that differs from `projectName` only in letter
// case is left as it is.
void CStageEditor::RememberLastProject()
{
    EditorHost* host = Host();
    std::string* last = host ? host->StageProfile().lastProject : nullptr;
    if (last && strcasecmp(last->c_str(), projectName.c_str()) != 0)
        *last = projectName;
}

// Offers to reopen only when no project is named or loaded, the remembered path is non-empty and
// within STAGE_PATH_LIMIT, and that file opens for reading. Every path returns 0.
int CStageEditor::OnFirstIdle()
{
    EditorHost* host = Host();
    const std::string* last = host ? host->StageProfile().lastProject : nullptr;
    if (!last || last->empty() || last->size() > STAGE_PATH_LIMIT || !projectName.empty() ||
        !list_is_empty(&actors))
        return 0;
    // The file is opened only to check that it can be read, then closed again at once.
    std::FILE* file = std::fopen(last->c_str(), "rb");
    if (!file)
        return 0;
    std::fclose(file);
    const std::string path = *last;
    if (!ask_yes_no(("Open Project \"" + path + "\" ?").c_str()))
        return 0;
    host->UpdateAllPanes();
    projectName = path;
    LoadProject();
    return 0;
}

// --- New, Close and the reset between projects -------------------------------------

int CStageEditor::BuildNewProject(int frames, int loop)
{
    // Everything is allocated before anything is linked in, so a failure frees all the parts and
    // leaves `actors` and `objectList` untouched. The globals actor gets a globals bar and a size
    // bar at frame 1; the camera actor wraps a new camera object.
    Actor* globals = new_actor();
    Bar* globalsBar = new_bar(BAR_GLOBALS | BAR_NAMED, nullptr);
    Bar* globalsSize = new_bar(BAR_SIZE, nullptr);
    Object* camera = new_named_object(CAMERA_ACTOR_NAME);
    Actor* cameraActor = nullptr;
    if (camera) {
        camera->type = CAMERA_TYPE;
        camera->intensity = NEW_CAMERA_LENS;
        camera->lamp = CAMERA_LAMP;
        camera->frame.origin = NEW_CAMERA_ORIGIN;
        angles_to_axis(&camera->frame.axes, &NEW_CAMERA_ANGLES);
        camera->size = NEW_CAMERA_SIZE;
        cameraActor = new_actor_for_object(camera, nullptr, 1, 1, -1, nullptr);
    }
    if (!globals || !globalsBar || !globalsSize || !camera || !cameraActor ||
        !EnsureObjectCache(camera)) {
        free_actor(globals);
        free_bar(globalsBar);
        free_bar(globalsSize);
        free_actor(cameraActor);
        FreeObject(camera);
        error_no_memory();
        return 0;
    }
    set_name_field(globals->name, GLOBALS_ACTOR_NAME);
    globalsBar->start = globalsBar->end = 1;
    list_add_tail(&globals->bars[BARS_KIND], &globalsBar->node);
    globalsSize->start = globalsSize->end = 1;
    globalsSize->type &= uint16_t(~0x0100);
    list_add_tail(&globals->bars[BARS_SIZE], &globalsSize->node);
    // The camera actor is added to the head after the globals actor, so it ends up first in
    // `actors`; RetrackObject takes that head to be the camera.
    list_add_head(&actors, &globals->node);
    list_add_tail(&objectList, &camera->node);
    set_name_field(cameraActor->name, CAMERA_ACTOR_NAME);
    list_add_head(&actors, &cameraActor->node);

    frameCount = uint16_t(frames);
    looping = loop ? 1 : 0;
    currentFrame = 1;
    SyncEvaluator();
    RefreshSceneGlobals();
    modified = 1;
    return 1;
}

// Cancelling the frame-count dialog leaves the open project alone. OK resets it and clears the
// remembered last project, so the next start does not offer the previous one. If BuildNewProject
// fails, the empty reset project remains.
void CStageEditor::OnProjectNew()
{
    if (modified && SaveModified() == STAGE_CANCELLED)
        return;
    // The open project stays as it is until the frame count is accepted.
    CFrameCountDlg dialog(DialogParent());
    if (dialog.DoModal() != int(IDOK))
        return;
    ResetProject();
    if (EditorHost* host = Host(); host && host->StageProfile().lastProject)
        host->StageProfile().lastProject->clear();
    BuildNewProject(dialog.frameCount, dialog.looping);
    ShowFrameNumber();
    RedrawScene(1, 1);
    UpdateTitle();
}

void CStageEditor::OnProjectClose()
{
    if (modified && SaveModified() == STAGE_CANCELLED)
        return;
    ResetProject();
}

// Ends path editing without asking about path edits, so any save question has to come from callers
// beforehand. `hadObjects` is read before the lists are freed, so the scene and panes are redrawn
// only when something had been shown. Zero frames marks that no project is loaded.
void CStageEditor::ResetProject()
{
    const bool hadObjects = !list_is_empty(&objectList);
    projectName.clear();
    if (pick_mode == PICK_EDIT_PATH) {
        path_edit_end(this);
        pick_mode = PICK_GROUPS;
        SetDrawScheme(0);
    }
    if (picked_count)
        ClearAllPicks(this);
    ClearHighlights();
    DiscardUndo();
    ResetSolidView();
    if (viewFrom || !viewFromName.empty()) {
        viewFrom = nullptr;
        viewFromName.clear();
        SetCameraView(0);
    }
    ClearSceneBars();
    FreeObjectList(&objectList);
    free_actor_list(&actors);
    evaluator.ClearObjectCache();
    layers = all_layers();
    frameCount = 0;
    currentFrame = 0;
    looping = 0;
    SyncEvaluator();
    pathChanged = 0;
    modified = 0;
    undo.available = 0;
    ShowFrameNumber();
    if (hadObjects) {
        RedrawScene(1, 1);
        if (EditorHost* host = Host())
            host->UpdateAllPanes();
    }
    UpdateTitle();
    RedrawViews(1);
}

// Untitled covers an unnamed project that has actors, such as one just built by New; with no name
// and no actors the title is empty.
void CStageEditor::UpdateTitle()
{
    EditorHost* host = Host();
    if (!host)
        return;
    if (!projectName.empty())
        host->SetDocumentTitle(projectName);
    else if (!list_is_empty(&actors))
        host->SetDocumentTitle("Untitled");
    else
        host->SetDocumentTitle(std::string());
}
