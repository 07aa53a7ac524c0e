/*
 * Builds the picture viewer's popup menu once, from resource-script text, and hands every caller
 * the same parsed menu 136.
 */
#include "app/viewer/viewer_commands.h"

namespace {

// Menu 136 as resource text. It has one Picture popup with the window, cancel, close and save
// commands, and a nested Zoom popup of zoom and fit commands.
const char* const kMenuText = R"(
menu 136
  popup "Picture"
    item ID_PIC_RESTORE
    item ID_PIC_MINIMIZE
    item ID_PIC_MAXIMIZE
    separator
    item ID_PIC_CANCEL
    item ID_PIC_CLOSE
    item ID_PIC_SAVE_AS
    separator
    popup "&Zoom"
      item ID_PIC_NORMAL
      separator
      item ID_PIC_ZOOM_2X
      item ID_PIC_ZOOM_4X
      item ID_PIC_ZOOM_8X
      separator
      item ID_PIC_HALF
      item ID_PIC_QUARTER
      item ID_PIC_EIGHTH
      separator
      item ID_PIC_FIT_WIDTH
      item ID_PIC_FIT_HEIGHT
      item ID_PIC_FIT_BOTH
    end
    separator
    item ID_PIC_SIZE_TO_FIT
    item ID_PIC_HIDE_CAPTION
  end
end
)";

} // namespace

const MenuTable& picture_viewer_menu()
{
    // Parsed on first use only, as a function-local static. If menu 136 is not found, callers get
    // an empty table.
    static const MenuTable table = [] {
        ResourceTables tables;
        std::string error;
        parse_resource_tables(kMenuText, tables, error);
        const MenuTable* menu = tables.find_menu(VIEWER_MENU_ID);
        return menu ? *menu : MenuTable{};
    }();
    return table;
}
