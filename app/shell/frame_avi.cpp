// What the editors' animation dialogs reach through the frame: the player
// window for an AVI file and the remembered folders of the preferences.
#include "app/preferences/preferences.h"
#include "app/shell/frame_3d.h"
#include "app/viewer/avi_player.h"

#include <strings.h>

void C3DFrame::PlayAviFile(const std::string& fileName)
{
    play_avi_file(fileName, this);
}

std::string* C3DFrame::RememberedDirectory(const char* kind)
{
    if (!prefs_ || !kind)
        return nullptr;
    for (int i = 0; i < DIRECTORY_KINDS; ++i)
        if (strcasecmp(directory_key(DirectoryKind(i)), kind) == 0)
            return &prefs_->directories[i];
    return nullptr;
}
