// The fixed tables of the customisable toolbars: editor kinds and names, the
// predefined bars of each editor, the order of the button image strip, and
// the buttons each editor offers for customisation.
#pragma once

#include "editors/common/editor_ids.h"
#include "platform/ui/command_ids.h"

#include <cstdint>
#include <span>
#include <string>

// Kinds of toolbar: made by the user, or one of the predefined bars.
enum ToolBarType {
    TOOLBAR_USER = 0,
    TOOLBAR_INTERACTIVE = 1,
    TOOLBAR_EDITOR = 2,
    TOOLBAR_COMMON = 3,
};

// Control ids of the predefined bars, of the frame's dock bars, and the first
// id given to a bar the user makes.
constexpr int ID_TOOLBAR_EDITOR = 59424;
constexpr int ID_TOOLBAR_COMMON = 59425;
constexpr int ID_TOOLBAR_INTERACTIVE = 59426;
constexpr int ID_DOCKBAR_TOP = 59419;
constexpr int ID_DOCKBAR_LEFT = 59420;
constexpr int ID_DOCKBAR_RIGHT = 59421;
constexpr int ID_DOCKBAR_BOTTOM = 59422;
constexpr int ID_FIRST_USER_TOOLBAR = 59440;

// The separator in a list of buttons.
constexpr uint16_t SEPARATOR = 0;

// Right-button popup roles of a toolbar.
constexpr int RMB_OBJECT_MODES = 1;
constexpr int RMB_OTHER_MODES = 2;

constexpr int kToolbarImageCount = 259;
constexpr int kToolbarImageWidth = 16;
constexpr int kToolbarImageHeight = 15;
constexpr int kToolbarButtonWidth = 23;
constexpr int kToolbarButtonHeight = 22;

// "Detail", "Spline", "Forms", "Stage"; empty for any other kind.
std::string editor_kind_name(int editorKind);
bool is_editor_kind(int editorKind);

// The dock bar a layout type goes to when no saved docking state places it.
int dock_bar_for_type(int barType);

// The predefined button list of the bar with this control id in this kind of
// editor: 59424 the editor's own bar, 59425 "Common", any other the
// "Interactive" bar (18 buttons in the Detail editor, 12 elsewhere).
std::span<const uint16_t> default_buttons(int editorKind, int id);

// The commands of the image strip, image k being the k-th.
std::span<const uint16_t> image_order();
// The image of a command, or -1 when it has none (0 is never an image).
int image_index(int command);

// The buttons the customisation dialog offers in this kind of editor.
std::span<const uint16_t> available_buttons(int editorKind);
