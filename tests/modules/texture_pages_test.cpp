/*
 * Tests the texture entry helpers and the property pages a texture module builds. texture_inquire
 * answers only one version and revision and can pass back a start-up error. Through a FakeHost
 * that logs each call, the module's pages are added, clamped on read and taken back when refused.
 * CTexturePageHost wraps module pages as proxy pages of a real CPropertySheet, tracks colour
 * swatches on buttons it attached and runs the colour dialog. The fixture's sheet holds one page
 * of its own first, so module pages start at index 1.
 */
#include "modules/textures/framework/texture_entry.h"
#include "platform/ui/controls/color_button.h"
#include "platform/ui/controls/color_dlg.h"
#include "platform/ui/controls/num_edit.h"
#include "render/modules/texture_loader.h"
#include "render/ui/texture_page_host.h"
#include "tests/modules/fake_texture_host.h"
#include "tests/modules/module_events.h"
#include "tests/support/message_recorder.h"
#include "tests/ui/modal_helper.h"

#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <dlfcn.h>
#include <gtest/gtest.h>

namespace {

std::unique_ptr<TextureModule> load_position()
{
    // Quiet and windowless, so a failed load shows nothing.
    return load_texture_module(test_module_path("position", ".qtx"), nullptr, true);
}

TEST(TextureEntry, InquireAnswersVersion112Revision1Only)
{
    static const TextureParams defaults{};
    static const TextureAxes axes = texture_default_axes(50.0f);
    const TextureModuleInfo info = make_texture_info(TEXTURE_TYPE_SURFACE, "Plain", nullptr,
                                                     &defaults, &axes, nullptr, nullptr);
    const char* error = nullptr;
    // Wrong versions get null and leave error untouched.
    EXPECT_EQ(texture_inquire(&info, 112, 2, &error), nullptr);
    EXPECT_EQ(texture_inquire(&info, 111, 1, &error), nullptr);
    EXPECT_EQ(error, nullptr);
    EXPECT_EQ(texture_inquire(&info, 112, 1, &error), &info);
    // A null error pointer is allowed.
    EXPECT_EQ(texture_inquire(&info, 112, 1, nullptr), &info);
    EXPECT_EQ(info.init, nullptr);
    EXPECT_EQ(info.terminate, nullptr);
    // The default axes have the given size, a unit y axis and the origin at zero.
    EXPECT_EQ(axes.size[1], 50.0f);
    EXPECT_EQ(axes.y_axis[1], 1.0f);
    EXPECT_EQ(axes.origin[0], 0.0f);

    // A module that cannot start says why, and only to the right version.
    EXPECT_EQ(texture_inquire(&info, 112, 1, &error, "No licence"), nullptr);
    EXPECT_STREQ(error, "No licence");
    error = nullptr;
    EXPECT_EQ(texture_inquire(&info, 111, 1, &error, "No licence"), nullptr);
    EXPECT_EQ(error, nullptr);

    // Without a page builder no pages are made.
    TextureHost host{};
    TextureParams params{};
    // With no page builder given, create_pages makes nothing.
    EXPECT_EQ(info.create_pages(info.cookie, &host, &params), nullptr);
}

TEST(TexturePages, RefusedThirdPageTakesBackTheOthers)
{
    auto module = load_position();
    ASSERT_TRUE(module);
    FakeHost fake;
    // The host accepts two pages and refuses the third, so the module removes the two it added,
    // newest first.
    fake.accept = 2;
    const TextureHost host = fake.record();
    TextureParams params = *module->defaults;
    EXPECT_EQ(module->create_pages(module->cookie, &host, &params), nullptr);
    EXPECT_EQ(fake.log, (std::vector<std::string>{"add Scale", "add Tint", "add Extra", "remove 2",
                                                  "remove 1"}));
    EXPECT_TRUE(fake.pages.empty());
}

TEST(TexturePages, ReadValuesGivesBackTheBlockClampedAndWhole)
{
    auto module = load_position();
    ASSERT_TRUE(module);
    FakeHost fake;
    const TextureHost host = fake.record();
    TextureParams params = *module->defaults;
    // These values test clamping to the page range, rounding a colour down to a whole number, and
    // keeping a value that no page shows.
    params.values[0] = 5000.0f; // above the page's range
    params.values[2] = 12.75f;  // a colour component
    params.values[15] = -3.5f;  // on no page
    void* holder = module->create_pages(module->cookie, &host, &params);
    ASSERT_TRUE(holder);
    EXPECT_EQ(fake.pages.size(), 3u);
    TextureParams back{};
    // read_values fills the whole block, page values clamped and the rest copied through.
    module->read_values(holder, &back);
    TextureParams expected = params;
    expected.values[0] = 1000.0f;
    expected.values[2] = 12.0f;
    for (int i = 0; i < TEXTURE_PARAM_COUNT; ++i)
        EXPECT_FLOAT_EQ(back.values[i], expected.values[i]) << i;
    module->destroy_pages(holder);
    // A null holder is accepted.
    module->destroy_pages(nullptr);
}

// A sheet with one page of its own, as the attribute sheet has its object
// and entry pages.
class TexturePageHostTest : public testing::Test {
protected:
    void SetUp() override
    {
        module = load_position();
        ASSERT_TRUE(module);
        sheet.AddPage(&own);
        params = *module->defaults;
    }
    // Pages are closed while the host still exists; the sheet's own page is removed last.
    void TearDown() override
    {
        if (holder)
            close_texture_pages(*module, *host, holder);
        host.reset();
        sheet.RemovePage(&own);
    }
    MessageRecorder messages;
    std::unique_ptr<TextureModule> module;
    CPropertySheet sheet{"Attributes"};
    CPropertyPage own{"Object"};
    // Declared after the sheet, so the host is made after it and destroyed before it.
    std::unique_ptr<CTexturePageHost> host = std::make_unique<CTexturePageHost>(sheet);
    TextureParams params{};
    void* holder = nullptr;
};

TEST_F(TexturePageHostTest, ModulePagesJoinAndLeaveTheSheet)
{
    // The three module pages follow the sheet's own page.
    holder = open_texture_pages(*module, *host, params);
    ASSERT_TRUE(holder);
    // Making pages marks the library to stay mapped.
    EXPECT_TRUE(module->keep_mapped);
    ASSERT_EQ(sheet.GetPageCount(), 4);
    ASSERT_EQ(host->proxies().size(), 3u);
    EXPECT_EQ(sheet.GetPage(1)->title(), "Scale");
    EXPECT_EQ(sheet.GetPage(3)->title(), "Extra");
    const TextureHost& record = host->record();
    // The host's page count includes the sheet's own page.
    EXPECT_EQ(record.page_count(record.user), 4);

    sheet.show();
    ASSERT_TRUE(sheet.SetActivePage(0));
    // The sheet's own page is no module page, so the answer is null.
    EXPECT_EQ(record.get_active_page(record.user), nullptr); // the sheet's own page
    ASSERT_TRUE(sheet.SetActivePage(2));
    // module_page is the handle the module sees for its page.
    void* tint = host->proxies()[1]->module_page();
    EXPECT_EQ(record.get_active_page(record.user), tint);

    // Removing the second module page keeps the first.
    QPointer<CTexturePage> proxy = host->proxies()[1];
    QPointer<QWidget> widget = proxy->module_widget();
    record.remove_page(record.user, tint);
    EXPECT_TRUE(proxy.isNull());
    EXPECT_FALSE(widget.isNull()); // the module's widget stays the module's
    EXPECT_EQ(sheet.GetPageCount(), 3);
    EXPECT_EQ(sheet.GetPage(1)->title(), "Scale");
    EXPECT_EQ(host->proxies().size(), 2u);
    // A page already removed is ignored.
    record.remove_page(record.user, tint); // no longer there: nothing happens
    EXPECT_EQ(sheet.GetPageCount(), 3);
}

TEST_F(TexturePageHostTest, EditedValuesComeBackThroughTheSheet)
{
    holder = open_texture_pages(*module, *host, params);
    ASSERT_TRUE(holder);
    sheet.show();
    ASSERT_TRUE(sheet.SetActivePage(1));
    auto* edit = host->proxies()[0]->module_widget()->findChild<CNumEdit*>();
    ASSERT_TRUE(edit);
    // The Scale page's edit shows the default size.
    EXPECT_EQ(edit->text(), "32");

    // An out-of-range value keeps the page in front.
    edit->setText("0");
    // "0" is out of range, so page 1 stays in front.
    EXPECT_FALSE(sheet.SetActivePage(2));
    EXPECT_EQ(sheet.GetActiveIndex(), 1);
    EXPECT_GE(messages.count(), 1u);

    edit->setText("64");
    ASSERT_TRUE(sheet.SetActivePage(2));
    QPushButton* swatch = host->proxies()[1]->module_widget()->findChild<QPushButton*>();
    ASSERT_TRUE(swatch);
    ASSERT_TRUE(find_color_swatch(swatch));
    // A new swatch starts white.
    EXPECT_EQ(host->get_swatch_color(swatch), make_colorref(255, 255, 255));
    host->set_swatch_color(swatch, make_colorref(10, 20, 30));
    // Apply passes the checks; read_texture_pages then brings the size and the colour components
    // back into values 0 to 3.
    EXPECT_TRUE(sheet.Apply());
    read_texture_pages(*module, holder, params);
    EXPECT_EQ(params.values[0], 64.0f);
    EXPECT_EQ(params.values[1], 10.0f);
    EXPECT_EQ(params.values[2], 20.0f);
    EXPECT_EQ(params.values[3], 30.0f);
}

TEST_F(TexturePageHostTest, LibraryStaysMappedOnceItMadePages)
{
    holder = open_texture_pages(*module, *host, params);
    ASSERT_TRUE(holder);
    // Closing takes the module pages out and leaves the sheet's own page.
    close_texture_pages(*module, *host, holder);
    holder = nullptr;
    EXPECT_EQ(sheet.GetPageCount(), 1);
    const std::string path = module->library.path();
    unload_texture_module(*module);
    // RTLD_NOLOAD returns a handle only when the library is still mapped; keep_mapped holds it
    // after the unload.
    void* still = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    EXPECT_TRUE(still);
    if (still)
        dlclose(still);
}

// A stand-in sheet that takes no pages at all.
class RefusingHost : public CTexturePageHost {
public:
    using CTexturePageHost::CTexturePageHost;
    // Counts each page the module offered.
    int offered = 0;

protected:
    bool TryAddPage(CPropertyPage*) override
    {
        ++offered;
        return false;
    }
};

TEST_F(TexturePageHostTest, RefusedPageIsDeletedAndTheModuleToldSo)
{
    RefusingHost refusing(sheet);
    // The first refusal ends the open: one offer made and no proxies kept.
    EXPECT_EQ(open_texture_pages(*module, refusing, params), nullptr);
    EXPECT_EQ(refusing.offered, 1);
    EXPECT_TRUE(refusing.proxies().empty());
    EXPECT_EQ(sheet.GetPageCount(), 1);
}

TEST_F(TexturePageHostTest, SwatchesOnlyForControlsTheHostAttached)
{
    QPushButton button, plain, foreign;
    // A null button gets no swatch and returns 0.
    EXPECT_EQ(host->attach_swatch(nullptr, 1), 0);
    EXPECT_EQ(host->attach_swatch(&button, make_colorref(1, 2, 3)), 1);
    EXPECT_EQ(host->get_swatch_color(&button), make_colorref(1, 2, 3));
    // A second attach recolours the same swatch.
    CColorSwatch* swatch = find_color_swatch(&button);
    EXPECT_EQ(host->attach_swatch(&button, make_colorref(4, 5, 6)), 1);
    EXPECT_EQ(find_color_swatch(&button), swatch);
    // Setting a colour returns the previous one.
    EXPECT_EQ(host->set_swatch_color(&button, make_colorref(7, 8, 9)), make_colorref(4, 5, 6));
    EXPECT_EQ(host->get_swatch_color(&button), make_colorref(7, 8, 9));

    // A button without a swatch answers MODULE_NO_COLOR.
    EXPECT_EQ(host->get_swatch_color(&plain), MODULE_NO_COLOR);
    EXPECT_EQ(host->set_swatch_color(&plain, 1), MODULE_NO_COLOR);
    attach_color_swatch(&foreign); // someone else's swatch
    // A swatch attached outside this host is not taken over.
    EXPECT_EQ(host->attach_swatch(&foreign, 1), 0);
    EXPECT_EQ(host->get_swatch_color(&foreign), MODULE_NO_COLOR);
    EXPECT_EQ(host->swatches().size(), 1u);
    {
        QPushButton passing;
        // The host forgets a swatch once its button is destroyed.
        host->attach_swatch(&passing, 0);
        EXPECT_EQ(host->swatches().size(), 2u);
    }
    EXPECT_EQ(host->swatches().size(), 1u); // gone with its button
}

TEST_F(TexturePageHostTest, ChooseColourAnswersTheDialog)
{
    // The handler acts on the next modal dialog that opens.
    when_modal([](QWidget* modal) {
        auto* dialog = qobject_cast<CColorDlg*>(modal);
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->GetColor(), make_colorref(9, 9, 9));
        dialog->SetRGB(200, 100, 50);
        dialog->accept();
    });
    // An accepted dialog returns the chosen colour.
    EXPECT_EQ(host->choose_color(make_colorref(9, 9, 9)), make_colorref(200, 100, 50));

    when_modal([](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); });
    // A rejected dialog returns MODULE_NO_COLOR.
    EXPECT_EQ(host->choose_color(make_colorref(9, 9, 9)), MODULE_NO_COLOR);
}

} // namespace
