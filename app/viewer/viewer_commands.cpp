#include "app/viewer/viewer_commands.h"

namespace {

const char* const kMenuText = R"(
menu 136
  popup "Picture"
    item 33044 "&Restore"
    item 33043 "Mi&nimize"
    item 33042 "Ma&ximize"
    separator
    item 33128 "&Cancel"
    item 33036 "C&lose"
    item 33026 "Save &As"
    separator
    popup "&Zoom"
      item 33028 "&Normal"
      separator
      item 33029 "&2x1"
      item 33030 "&4x1"
      item 33031 "&8x1"
      separator
      item 33032 "&Half Size"
      item 33033 "&Quarter Size"
      item 33034 "&Eigth Size"
      separator
      item 33039 "To fit &Width"
      item 33040 "To fit Heigh&t"
      item 33041 "To fit &Both"
    end
    separator
    item 33037 "Size to &Fit"
    item 33038 "&Hide Caption"
  end
end
)";

} // namespace

const MenuTable& picture_viewer_menu()
{
    static const MenuTable table = [] {
        ResourceTables tables;
        std::string error;
        parse_resource_tables(kMenuText, tables, error);
        const MenuTable* menu = tables.find_menu(VIEWER_MENU_ID);
        return menu ? *menu : MenuTable{};
    }();
    return table;
}
