// What the editors' animation dialogs reach through the frame: the player
// window for an AVI file and the preferences' remembered AVI folder; and
// what the Stage editor keeps in the preferences.
#include "app/preferences/preferences.h"
#include "app/shell/frame_3d.h"
#include "app/viewer/avi_player.h"

#include <algorithm>

void C3DFrame::PlayAviFile(const std::string& fileName)
{
    play_avi_file(fileName, this);
}

std::string* C3DFrame::AviDirectory()
{
    return prefs_ ? &prefs_->directories[DIR_AVI] : nullptr;
}

StageMemory C3DFrame::StageProfile()
{
    StageMemory memory;
    if (!prefs_)
        return memory;
    memory.lastProject = &prefs_->last_project;
    memory.cameraView = &prefs_->camera_view;
    memory.stagingDirectory = &prefs_->directories[DIR_STAGING];
    memory.imageDirectory = &prefs_->directories[DIR_IMAGE];
    memory.effectDirectory = &prefs_->directories[DIR_FX];
    WindowPlacement& action = prefs_->action_dialog;
    int* const placement[5] = {&action.left, &action.top, &action.width, &action.height,
                               &action.maximized};
    std::copy(placement, placement + 5, memory.actionPlacement);
    return memory;
}
