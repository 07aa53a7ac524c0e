// The Stage editor's companions from the Action editor: its window, which
// edits a copy of the project and gives it back on OK, and the bar dialogs
// that the object commands reuse. The Actor List dialog serves the bar
// dialogs' Browse buttons; the frame's dialogs (object files, states) come
// through the editor's host.
#include "core/kernel/strings.h"
#include "core/model/actor.h"
#include "core/model/object.h"
#include "editors/common/dialogs/subgroup_list_dlg.h"
#include "editors/common/editor_host.h"
#include "editors/stage/action/dialogs/actor_info_dlg.h"
#include "editors/stage/action/dialogs/light_camera_dlgs.h"
#include "editors/stage/action/dialogs/obj_file_info_dlg.h"
#include "editors/stage/action/window/action_wnd.h"
#include "editors/stage/dialogs/actor_list_dlg.h"
#include "editors/stage/stage_companions.h"
#include "platform/ui/command_ids.h"
#include "platform/ui/file_dialog.h"

#include <cstring>

namespace {

// The Actor List dialog over the edit list, without the bar's own actor
// and GLOBALS; the actors of the edit list carry no objects.
Actor* choose_actor(QWidget* parent, List* actors, const Actor* own, Actor* preselected)
{
    CActorListDlg dialog(parent);
    dialog.actors = actors;
    dialog.selected = preselected;
    dialog.options.listWithoutObject = true;
    dialog.options.excluded = own;
    if (dialog.DoModal() != int(IDOK))
        return nullptr;
    return dialog.selected;
}

// The Subgroup List dialog on the object; the chosen subgroup's name.
bool choose_subgroup(QWidget* parent, Object* object, std::string& name)
{
    CSubgroupListDlg dialog(parent);
    dialog.object = object;
    if (dialog.DoModal() != int(IDOK) || !dialog.chosen)
        return false;
    name.assign(dialog.chosen->name, strnlen(dialog.chosen->name, NAME_SIZE));
    return true;
}

bool open_file(QWidget* parent, EditorHost* host, std::string* directory, const char* filter,
               const char* extension, std::string& path)
{
    FileDialogRequest request;
    request.filter = filter;
    request.default_ext = extension;
    request.file_name = path;
    const bool chosen = host && !directory ? host->RunObjectFileDialog(request)
                                           : run_file_dialog_in(parent, request, directory);
    if (chosen)
        path = request.file_name;
    return chosen;
}

class CActionCompanions : public StageCompanions {
public:
    bool HasActionEditor() const override { return true; }

    int RunActionEditor(ActionHandOver& handOver, EditorHost* host, QWidget* parent) override
    {
        CActionWnd window(parent);
        window.dialogServices.chooseActor = choose_actor;
        window.dialogServices.host = host;
        window.services.chooseSubgroup = choose_subgroup;
        window.services.openObjectFile = [host](QWidget* p, std::string& path) {
            return open_file(p, host, nullptr, "Object files (*.qob)|*.qob|All Files (*.*)|*.*||",
                             "qob", path);
        };
        const StageMemory memory = host ? host->StageProfile() : StageMemory{};
        std::string* effectDirectory =
            memory.effectDirectory ? memory.effectDirectory : &effectDirectory_;
        window.services.openEffectModule = [host, effectDirectory](QWidget* p, std::string& path) {
            return open_file(p, host, effectDirectory,
                             "F/X Modules (*.qfx)|*.qfx|All Files (*.*)|*.*||", "qfx", path);
        };
        // The place is kept in the preferences when there are any, else for
        // the program's run.
        int* const* kept = memory.actionPlacement;
        if (kept[0])
            placement_ = {*kept[0], *kept[1], *kept[2], *kept[3], *kept[4]};
        window.services.placement = &placement_;
        list_append_all(window.EditList(), &handOver.actors);
        window.SetProject(handOver.frameCount, handOver.looping);
        if (host)
            host->SetCompanionWindow(&window);
        const int result = window.DoModal();
        if (host)
            host->SetCompanionWindow(nullptr);
        if (kept[0]) {
            const int values[5] = {placement_.left, placement_.top, placement_.width,
                                   placement_.height, placement_.maximized};
            for (int i = 0; i < 5; ++i)
                *kept[i] = values[i];
        }
        if (result != int(IDOK))
            return 0;
        list_append_all(&handOver.actors, window.EditList());
        handOver.frameCount = uint16_t(window.frameCount());
        handOver.looping = uint16_t(window.looping());
        return 1;
    }

    int EditActorInfo(char* name, uint16_t* layer, const List* actors, const Actor* self,
                      QWidget* parent) override
    {
        const auto taken = [actors, self](const std::string& n) {
            return actor_name_in_use(n, actors, self);
        };
        return edit_actor_info(name, layer, false, taken, parent);
    }

    int EditLightBar(Bar* bar, int lowest, int highest, QWidget* parent) override
    {
        return CLightInfoDlg(parent).EditBar(bar, lowest, highest) == int(IDOK) ? 1 : 0;
    }

    int EditObjectFileBar(Bar* bar, int lowest, int highest, Object* object, EditorHost* host,
                          QWidget* parent) override
    {
        CObjFileInfoDlg dialog(parent);
        dialog.services.host = host;
        dialog.fileFixed = true;
        dialog.givenObject = object;
        return dialog.EditBar(bar, lowest, highest) == int(IDOK) ? 1 : 0;
    }

private:
    // Without preferences: where the effect module dialog starts, and the
    // window's place between runs.
    std::string effectDirectory_;
    ActionPlacement placement_;
};

} // namespace

std::unique_ptr<StageCompanions> make_stage_companions()
{
    return std::make_unique<CActionCompanions>();
}
