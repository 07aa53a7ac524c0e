// Functions/Attributes on the real main window, offscreen: a picked sphere
// gets a new colour, then the test texture module, each through the
// attribute sheet, and QuickRender shows first the colour, then the texture.
#include "app/shell/main_frame.h"
#include "app/viewer/pic_frame.h"
#include "core/kernel/strings.h"
#include "core/model/object.h"
#include "core/model/object_attachments.h"
#include "display/offscreen_bitmap.h"
#include "editors/common/dialogs/subgroup_list_dlg.h"
#include "editors/common/pick_ops.h"
#include "editors/detail/detail_editor.h"
#include "platform/ui/command_center.h"
#include "platform/ui/command_ids.h"
#include "platform/ui/controls/color_button.h"
#include "render/ui/attrib_entry_pages.h"
#include "render/ui/attrib_maps.h"
#include "render/ui/attrib_maps_page.h"
#include "render/ui/attrib_pages.h"
#include "render/ui/attrib_sheet.h"
#include "render/ui/quick_render_sheet.h"
#include "tests/app/shell/attrib_app_fixture.h"
#include "tests/support/attrib_maps_play.h"
#include "tests/support/dialog_play.h"
#include "tests/support/finished_viewer.h"
#include "tests/support/menu_item.h"
#include "tests/support/message_recorder.h"
#include "tests/support/program_app.h"
#include "tests/support/temp_dir.h"

#include <QApplication>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <array>
#include <gtest/gtest.h>
#include <set>

namespace {

TEST_F(AttribAppTest, NewColourThenTextureShowInQuickRender)
{
    // A blue surface, taken with OK.
    in_window<CAttribSheet>([](CAttribSheet* sheet) {
        ASSERT_TRUE(sheet->SetActivePage(0));
        sheet->basic()->color->SetColor(0x00ff0000);
        sheet->basic()->SetModified(true);
        sheet->accept();
    });
    QAction* item = menu_item(frame, {"&Functions"}, ID_ATTRIBUTES);
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
    EXPECT_EQ(sphere->color[1], 0);
    EXPECT_EQ(sphere->color[3], 255);
    const auto plain = QuickRender();
    ASSERT_EQ(plain.size(), 160u * 120u);
    const auto& centre = plain[60 * 160 + 80];
    EXPECT_GT(centre[2], 40);
    EXPECT_GT(centre[2], centre[0] + 20);
    EXPECT_EQ(centre[0], centre[1]);

    // The test texture, added on the Maps page.
    play_add_texture(frame, "testmod_position.qtx");
    menu_item(frame, {"&Functions"}, ID_ATTRIBUTES)->trigger();
    ASSERT_FALSE(list_is_empty(&sphere->maps));
    EXPECT_EQ(map_at(&sphere->maps, 0)->kind, 0);
    const auto textured = QuickRender();
    ASSERT_EQ(textured.size(), plain.size());
    // The texture colours the sphere by position: many colours where the
    // plain sphere had one hue, and red and green where it had none.
    std::set<std::array<int, 3>> colours;
    int redOrGreen = 0;
    for (std::size_t i = 0; i < textured.size(); ++i) {
        if (plain[i] == textured[i])
            continue;
        colours.insert(textured[i]);
        redOrGreen += textured[i][0] > textured[i][2] || textured[i][1] > textured[i][2];
    }
    EXPECT_GT(colours.size(), 50u);
    EXPECT_GT(redOrGreen, 100);
}

// B&rowse beside the map entry's Subgroup opens the Subgroup List dialog on
// the object, and the chosen subgroup's name goes into the edit.
TEST_F(AttribAppTest, SubgroupBrowseOpensTheSubgroupList)
{
    for (const char* name : {"TOP", "SIDE"})
        list_add_tail(&sphere->subgroups, &new_subgroup(name)->node);
    list_add_tail(&sphere->maps, &new_wood_brush("wood.bmp")->node);

    std::vector<std::string> listed;
    in_window<CAttribSheet>([&listed](CAttribSheet* sheet) {
        ASSERT_TRUE(sheet->SetActivePage(4));
        sheet->maps()->list->setCurrentRow(0);
        sheet->maps()->properties->click();
        QApplication::processEvents(); // the posted request opens the entry
        ASSERT_EQ(sheet->GetActivePage(), sheet->general());
        in_dialog<CSubgroupListDlg>([&listed](CSubgroupListDlg* dialog) {
            EXPECT_EQ(dialog->windowTitle(), "Subgroup List");
            for (int i = 0; i < dialog->list->count(); ++i)
                listed.push_back(dialog->list->item(i)->text().toStdString());
            dialog->list->setCurrentRow(1);
            press(dialog, QDialogButtonBox::Ok);
        });
        sheet->general()->browseSubgroup->click();
        EXPECT_EQ(sheet->general()->subgroup->text(), "SIDE");
        sheet->accept(); // back to the object pages
        sheet->accept();
    });
    menu_item(frame, {"&Functions"}, ID_ATTRIBUTES)->trigger();
    EXPECT_EQ(listed, (std::vector<std::string>{"TOP", "SIDE"}));
    EXPECT_STREQ(map_at(&sphere->maps, 0)->brush.subgroup, "SIDE");
}

} // namespace
