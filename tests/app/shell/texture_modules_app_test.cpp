// The texture modules on the real main window, offscreen: a picked sphere
// gets a texture on the attribute sheet's Maps page, values of the module's
// own page are changed (cells large enough to see on a sphere of radius
// 150), and QuickRender (ray trace) shows the texture: unlike the plain
// sphere, and as the golden picture.
#include "platform/ui/command_ids.h"
#include "platform/ui/controls/num_edit.h"
#include "render/ui/attrib_maps.h"
#include "render/ui/attrib_maps_page.h"
#include "render/ui/attrib_sheet.h"
#include "render/ui/texture_page_host.h"
#include "tests/app/shell/attrib_app_fixture.h"
#include "tests/support/attrib_maps_play.h"
#include "tests/support/golden_image.h"
#include "tests/support/menu_item.h"

#include <QImage>
#include <QListWidget>
#include <QPushButton>
#include <utility>

namespace {

// Fields of one of the module's pages, by edit id, and their new text.
struct PageEdit {
    const char* module;
    const char* page;
    std::vector<std::pair<int, const char*>> fields;
    float axes_size = 0.0f; // when not 0, the entry's texture axes get this size
};

// The page of that title among the sheet's pages, or null.
CTexturePage* module_page(CAttribSheet* sheet, const char* title)
{
    for (int i = 0; i < sheet->GetPageCount(); ++i)
        if (auto* page = qobject_cast<CTexturePage*>(sheet->GetPage(i));
            page && page->title() == title)
            return page;
    return nullptr;
}

class TextureModulesAppTest : public AttribAppTest {
protected:
    // Adds the module on the Maps page, opens its pages, changes one field
    // and confirms both the entry and the sheet.
    void GiveTexture(const PageEdit& change)
    {
        choose_in_attrib_file_dialogs(frame, std::string(change.module) + ".qtx");
        bool played = false;
        in_window<CAttribSheet>([change, &played](CAttribSheet* sheet) {
            ASSERT_TRUE(sheet->SetActivePage(4));
            sheet->maps()->addTexture->click();
            if (change.axes_size != 0.0f) {
                const float size = change.axes_size;
                map_at(&sheet->model().maps, 0)->axes.size = Vector{size, size, size};
            }
            sheet->maps()->list->setCurrentRow(0);
            sheet->maps()->properties->click();
            ASSERT_TRUE(QTest::qWaitFor([sheet] { return module_page(sheet, "Info"); }, 5000));
            CTexturePage* page = module_page(sheet, change.page);
            ASSERT_TRUE(page);
            ASSERT_TRUE(sheet->SetActivePage(sheet->GetPageIndex(page)));
            for (const auto& [id, text] : change.fields) {
                auto* edit = page->module_widget()->findChild<CNumEdit*>(QString("edit%1").arg(id));
                ASSERT_TRUE(edit) << id;
                type(edit, text);
            }
            sheet->accept(); // the entry's pages
            ASSERT_FALSE(module_page(sheet, "Info"));
            sheet->accept(); // the sheet
            played = true;
        });
        menu_item(frame, {"&Functions"}, ID_ATTRIBUTES)->trigger();
        ASSERT_TRUE(played);
        ASSERT_FALSE(list_is_empty(&sphere->maps));
    }

    void RenderWithTexture(const PageEdit& change)
    {
        const auto plain = QuickRender();
        ASSERT_EQ(plain.size(), 160u * 120u);
        GiveTexture(change);
        const auto textured = QuickRender();
        ASSERT_EQ(textured.size(), plain.size());
        int differing = 0;
        for (std::size_t i = 0; i < plain.size(); ++i)
            differing += plain[i] != textured[i];
        EXPECT_GT(differing, 500) << change.module;
        QImage picture(160, 120, QImage::Format_RGB32);
        for (int i = 0; i < 160 * 120; ++i)
            picture.setPixel(i % 160, i / 160,
                             qRgb(textured[i][0], textured[i][1], textured[i][2]));
        EXPECT_TRUE(matches_golden_png(
            picture, std::string("modules/textures/") + change.module + "_render", 2, 10));
    }
};

TEST_F(TextureModulesAppTest, ScratchesOnLargeCells)
{
    RenderWithTexture({"scratch", "Size", {{1730, "60"}, {1733, "8"}, {1736, "8"}}});
}

TEST_F(TextureModulesAppTest, PeenedWithLargeDents)
{
    RenderWithTexture({"peened", "Size", {{1730, "30"}, {1733, "30"}, {1736, "30"}}});
}

TEST_F(TextureModulesAppTest, PebblesOnLargeCells)
{
    RenderWithTexture({"pebbled", "Size", {{1730, "25"}, {1733, "25"}, {1736, "25"}}});
}

TEST_F(TextureModulesAppTest, FuzzOnLargeCells)
{
    RenderWithTexture({"fuzz", "Size", {{1730, "60"}, {1733, "12"}, {1736, "12"}}});
}

// A ring of the branches is a fifth of the axes size: larger axes keep the
// forks apart on the sphere.
TEST_F(TextureModulesAppTest, EmbersWithMoreBranches)
{
    RenderWithTexture({"embers", "Size", {{1733, "8"}}, 400.0f});
}

TEST_F(TextureModulesAppTest, TwigsWithWideBranches)
{
    RenderWithTexture({"twigs", "Size", {{1733, "0.6"}}, 400.0f});
}

TEST_F(TextureModulesAppTest, BrushedWithDeepGrooves)
{
    RenderWithTexture({"brushed", "Size", {{1739, "-0.8"}}});
}

TEST_F(TextureModulesAppTest, MasonryWithHighCourses)
{
    RenderWithTexture({"masonry", "Size", {{1733, "20"}}});
}

} // namespace
