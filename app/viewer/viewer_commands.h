// The picture viewer's commands and its popup menu (menu 136): one table
// that builds the menu and that the tests walk.
#pragma once

#include "platform/ui/resource_tables.h"

enum ViewerCommand : unsigned {
    ID_PIC_NORMAL = 33028,
    ID_PIC_ZOOM_2X = 33029,
    ID_PIC_ZOOM_4X = 33030,
    ID_PIC_ZOOM_8X = 33031,
    ID_PIC_HALF = 33032,
    ID_PIC_QUARTER = 33033,
    ID_PIC_EIGHTH = 33034,
    ID_PIC_CLOSE = 33036,
    ID_PIC_SIZE_TO_FIT = 33037,
    ID_PIC_HIDE_CAPTION = 33038,
    ID_PIC_FIT_WIDTH = 33039,
    ID_PIC_FIT_HEIGHT = 33040,
    ID_PIC_FIT_BOTH = 33041,
    ID_PIC_MAXIMIZE = 33042,
    ID_PIC_MINIMIZE = 33043,
    ID_PIC_RESTORE = 33044,
    ID_PIC_SAVE_AS = 33026,
    ID_PIC_CANCEL = 33128,
};

constexpr unsigned VIEWER_MENU_ID = 136;

// Menu 136; its first popup is the viewer's popup menu.
const MenuTable& picture_viewer_menu();
