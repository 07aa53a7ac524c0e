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
#include "tests/support/menu_item.h"

#include <QImage>
#include <QListWidget>
#include <QPushButton>
#include <cstdlib>
#include <utility>

namespace {

// Fields of one of the module's pages, by edit id, and their new text.
struct PageEdit {
    const char* module;
    const char* page;
    std::vector<std::pair<int, const char*>> fields;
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

std::string env_dir(const char* name, const char* fallback)
{
    const char* dir = std::getenv(name);
    return dir ? dir : fallback;
}

class TextureModulesAppTest : public AttribAppTest {
protected:
    // Adds the module on the Maps page, opens its pages, changes one field
    // and confirms both the entry and the sheet.
    void GiveTexture(const PageEdit& change)
    {
        frame->attribServices.fileDialog = [change](QWidget*, FileDialogRequest& request) {
            set_chosen_file(request, std::string(change.module) + ".qtx");
            return true;
        };
        bool played = false;
        in_window<CAttribSheet>([change, &played](CAttribSheet* sheet) {
            ASSERT_TRUE(sheet->SetActivePage(4));
            sheet->maps()->addTexture->click();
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
        menu_item(frame, {"F&unctions"}, ID_ATTRIBUTES)->trigger();
        ASSERT_TRUE(played);
        ASSERT_FALSE(list_is_empty(&sphere->maps));
    }

    // The picture as an image, compared with its golden picture.
    void ExpectGolden(const std::vector<std::array<int, 3>>& pixels, const char* module)
    {
        QImage actual(160, 120, QImage::Format_RGB32);
        for (int i = 0; i < 160 * 120; ++i)
            actual.setPixel(i % 160, i / 160, qRgb(pixels[i][0], pixels[i][1], pixels[i][2]));
        const std::string golden = env_dir("SOLVANE_TEST_DATA", "tests/data") +
                                   "/modules/textures/" + module + "_render.png";
        if (std::getenv("SOLVANE_UPDATE_GOLDEN")) {
            EXPECT_TRUE(actual.save(QString::fromStdString(golden)));
            return;
        }
        QImage expected(QString::fromStdString(golden));
        ASSERT_FALSE(expected.isNull()) << "missing " << golden;
        expected = expected.convertToFormat(QImage::Format_RGB32);
        int beyond = 0;
        for (int y = 0; y < 120 && expected.size() == actual.size(); ++y)
            for (int x = 0; x < 160; ++x) {
                const QRgb a = actual.pixel(x, y), e = expected.pixel(x, y);
                beyond += std::abs(qRed(a) - qRed(e)) > 2 || std::abs(qGreen(a) - qGreen(e)) > 2 ||
                          std::abs(qBlue(a) - qBlue(e)) > 2;
            }
        if (expected.size() != actual.size() || beyond > 10) {
            const std::string out =
                env_dir("SOLVANE_TEST_OUTPUT", ".") + "/" + module + "_render.actual.png";
            actual.save(QString::fromStdString(out));
            ADD_FAILURE() << module << ": " << beyond << " pixels differ from " << golden
                          << "; see " << out;
        }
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
        ExpectGolden(textured, change.module);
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

} // namespace
