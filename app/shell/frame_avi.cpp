// What the editors' animation dialogs reach through the frame: the player
// window for an AVI file and the preferences' remembered AVI folder.
#include "app/preferences/preferences.h"
#include "app/shell/frame_3d.h"
#include "app/viewer/avi_player.h"

void C3DFrame::PlayAviFile(const std::string& fileName)
{
    play_avi_file(fileName, this);
}

std::string* C3DFrame::AviDirectory()
{
    return prefs_ ? &prefs_->directories[DIR_AVI] : nullptr;
}
