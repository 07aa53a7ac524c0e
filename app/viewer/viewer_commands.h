// The picture viewer's commands and its popup menu (menu 136): one table
// that builds the menu and that the tests walk.
#pragma once

#include "platform/ui/command_ids.h"
#include "platform/ui/resource_tables.h"

constexpr unsigned VIEWER_MENU_ID = 136;

// Menu 136; its first popup is the viewer's popup menu.
const MenuTable& picture_viewer_menu();
