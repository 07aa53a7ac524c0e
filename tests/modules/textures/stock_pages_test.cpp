// The stock pages of the texture modules in a sheet: their order, the
// values they load and give back, and the keys of their fields.
#include "modules/textures/framework/stock_pages.h"
#include "modules/textures/framework/texture_entry.h"
#include "platform/ui/controls/color_button.h"
#include "platform/ui/controls/color_dlg.h"
#include "render/ui/texture_page_host.h"
#include "tests/modules/fake_texture_host.h"
#include "tests/support/message_recorder.h"
#include "tests/ui/modal_helper.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>

namespace {

// The text the Info page must show, compared at the InfoPageShowsTheText test.
const char kInfo[] = "Stock pages for a test.";

bool build_bump_adjust(CTexturePageHolder& holder)
{
    // Builds the five stock pages with the bump-adjust controls and the text above.
    return build_stock_pages(holder, STOCK_CONTROLS_BUMP_ADJUST, kInfo);
}
// Passed to texture_create_pages as its cookie. The const_cast is there only because that call
// takes a non-const pointer.
const TexturePageBuilder stock_builder{build_bump_adjust};

bool build_without_text(CTexturePageHolder& holder)
{
    // A null info text, which the MissingInfoTextIsReported test expects to be reported when the
    // Info page is shown.
    return build_stock_pages(holder, STOCK_CONTROLS_BUMPINESS, nullptr);
}
const TexturePageBuilder textless_builder{build_without_text};

// The scratch texture's block, with the values the mends are about.
TextureParams sample_params()
{
    // Slot 0 (30) is the X size shown as "30", slot 7 (-0.3) is the bump field, and slots 10 to 12
    // hold the colour, which shows as black.
    return {{30, 1, 0.35f, 0.3f, 1, 4, 0.2f, -0.3f, 0, 0.5f, 0, 0, 0, 0.6f, 0.6f, 9}};
}

TEST(StockPages, JoinTheSheetInTheirOrder)
{
    // FakeHost logs each page add and remove as text, so the order of the pages can be compared.
    FakeHost list;
    const TextureHost host = list.record();
    TextureParams params = sample_params();
    void* holder =
        texture_create_pages(const_cast<TexturePageBuilder*>(&stock_builder), &host, &params);
    ASSERT_TRUE(holder);
    EXPECT_EQ(list.log, (std::vector<std::string>{"add Color", "add Size", "add Controls",
                                                  "add Noise", "add Info"}));
    texture_destroy_pages(holder);

    // A refused third page takes back the second and the first.
    FakeHost refusing;
    // The host accepts two pages, then refuses the third.
    refusing.accept = 2;
    const TextureHost refusing_host = refusing.record();
    EXPECT_EQ(texture_create_pages(const_cast<TexturePageBuilder*>(&stock_builder), &refusing_host,
                                   &params),
              nullptr);
    // The refused Controls page is logged as added, then the pages already in are removed in
    // reverse order, leaving the host empty.
    EXPECT_EQ(refusing.log, (std::vector<std::string>{"add Color", "add Size", "add Controls",
                                                      "remove 2", "remove 1"}));
    EXPECT_TRUE(refusing.pages.empty());
}

// Reads the values back without any page having been shown. Out-of-range slots stay as they are,
// the colour is clamped to 255, and the whole-number slot drops its fraction (12.75 becomes 12).
TEST(StockPages, UnshownPagesGiveTheBlockBack)
{
    FakeHost list;
    const TextureHost host = list.record();
    TextureParams params = sample_params();
    params.values[0] = 20000.0f; // above its range: kept, nobody changed it
    params.values[7] = -3.0f;    // below its range: kept
    params.values[10] = -1.0f;   // paint switched off: stays off
    params.values[11] = 300.0f;  // too bright: clamped
    params.values[12] = 12.75f;  // whole numbers
    void* holder =
        texture_create_pages(const_cast<TexturePageBuilder*>(&stock_builder), &host, &params);
    ASSERT_TRUE(holder);
    // Zeroed first, so any slot the read does not write fails the comparison.
    TextureParams back{};
    texture_read_values(holder, &back);
    TextureParams expected = params;
    expected.values[11] = 255.0f;
    expected.values[12] = 12.0f;
    for (int i = 0; i < TEXTURE_PARAM_COUNT; ++i)
        EXPECT_EQ(back.values[i], expected.values[i]) << i;
    texture_destroy_pages(holder);
}

// The stock pages in a real sheet with the program's page host.
class StockPagesInSheet : public testing::Test {
protected:
    void open(const TexturePageBuilder& builder)
    {
        // The program's page host records the TextureHost. Opening requires that all five stock
        // pages join the sheet.
        holder = texture_create_pages(const_cast<TexturePageBuilder*>(&builder), &host->record(),
                                      &params);
        ASSERT_TRUE(holder);
        ASSERT_EQ(sheet.GetPageCount(), 5);
        sheet.show();
    }
    void TearDown() override
    {
        // Removes the sheet's pages before the holder is destroyed.
        host->remove_all_pages();
        texture_destroy_pages(holder);
    }
    CTextureFieldPage* field_page(int index)
    {
        auto* proxy = qobject_cast<CTexturePage*>(sheet.GetPage(index));
        // Null when the page is not a proxy or its module widget is not a field page.
        return proxy ? qobject_cast<CTextureFieldPage*>(proxy->module_widget()) : nullptr;
    }
    TextureParams confirm()
    {
        // The sheet is applied before the values are read, so committed edits reach the holder
        // first.
        EXPECT_TRUE(sheet.Apply());
        TextureParams back{};
        texture_read_values(holder, &back);
        return back;
    }

    MessageRecorder messages;
    CPropertySheet sheet{"Attributes"};
    std::unique_ptr<CTexturePageHost> host = std::make_unique<CTexturePageHost>(sheet);
    TextureParams params = sample_params();
    void* holder = nullptr;
};

// memcmp is used per slot because the NaN in slot 4 never compares equal to itself with EXPECT_EQ.
TEST_F(StockPagesInSheet, OpeningAndConfirmingChangesNothing)
{
    params.values[10] = -1.0f;        // switched-off paint
    params.values[6] = 33.0f;         // outside the noise range of 0..20
    params.values[4] = std::nanf(""); // no number at all (a damaged file)
    open(stock_builder);
    // Activates every page, so each page has been shown before the confirm.
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(sheet.SetActivePage(i));
    CTextureFieldPage* noise = field_page(3);
    ASSERT_TRUE(noise);
    // Slot 6 holds 33, which the field shows as 20. The unclamped 33 must still come back after
    // the confirm.
    EXPECT_EQ(noise->number_edit(1748)->text(), "20"); // shown clamped
    QPushButton* swatch = field_page(0)->swatch_button(1727);
    ASSERT_TRUE(swatch);
    // Paint that is switched off (-1) shows as a black swatch.
    EXPECT_EQ(host->get_swatch_color(swatch), make_colorref(0, 0, 0));
    EXPECT_EQ(noise->number_edit(1742)->text(), "0");
    const TextureParams back = confirm();
    for (int i = 0; i < TEXTURE_PARAM_COUNT; ++i)
        EXPECT_EQ(0, std::memcmp(&back.values[i], &params.values[i], sizeof(float))) << i;
}

TEST_F(StockPagesInSheet, EditedFieldsAndColourComeBack)
{
    open(stock_builder);
    ASSERT_TRUE(sheet.SetActivePage(1));
    CTextureFieldPage* size = field_page(1);
    ASSERT_TRUE(size);
    CTextureNumEdit* x = size->number_edit(1730);
    ASSERT_TRUE(x);
    // At the top of the range, 99999 comes back as 16384 (see the check on slot 0 below).
    EXPECT_EQ(x->text(), "30");
    x->setText("99999"); // committed, clamped to the top
    ASSERT_TRUE(sheet.SetActivePage(2));
    CTextureFieldPage* controls = field_page(2);
    CTextureNumEdit* bump = controls->number_edit(1734);
    ASSERT_TRUE(bump);
    EXPECT_EQ(bump->text(), "-0.3");
    bump->setFocus();
    // Selecting all first means the typed keys replace the shown text instead of adding to it.
    bump->selectAll();
    QTest::keyClicks(bump, "-0.35");
    EXPECT_TRUE(controls->IsModified());
    ASSERT_TRUE(sheet.SetActivePage(0));
    host->set_swatch_color(field_page(0)->swatch_button(1727), make_colorref(10, 20, 30));
    const TextureParams back = confirm();
    EXPECT_EQ(back.values[0], 16384.0f);
    EXPECT_FLOAT_EQ(back.values[7], -0.35f);
    EXPECT_EQ(back.values[10], 10.0f);
    EXPECT_EQ(back.values[11], 20.0f);
    EXPECT_EQ(back.values[12], 30.0f);
    // A slot no edit touched keeps its loaded value.
    EXPECT_EQ(back.values[1], params.values[1]);
}

// A cancelled chooser leaves the page unmodified. An accepted chooser starts from the current
// black and writes its RGB to slots 10 to 12.
TEST_F(StockPagesInSheet, SwatchClickRunsTheColourChooser)
{
    open(stock_builder);
    CTextureFieldPage* color = field_page(0);
    ASSERT_TRUE(color);
    QPushButton* swatch = color->swatch_button(1727);
    ASSERT_TRUE(swatch);
    // The handler is set before the click, because the modal dialog is open while the click runs.
    when_modal([](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); });
    swatch->click();
    EXPECT_FALSE(color->IsModified());
    when_modal([](QWidget* modal) {
        auto* dialog = qobject_cast<CColorDlg*>(modal);
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->GetColor(), make_colorref(0, 0, 0));
        dialog->SetRGB(200, 100, 50);
        dialog->accept();
    });
    swatch->click();
    EXPECT_TRUE(color->IsModified());
    EXPECT_EQ(host->get_swatch_color(swatch), make_colorref(200, 100, 50));
    const TextureParams back = confirm();
    EXPECT_EQ(back.values[10], 200.0f);
    EXPECT_EQ(back.values[11], 100.0f);
    EXPECT_EQ(back.values[12], 50.0f);
}

TEST_F(StockPagesInSheet, ArrowKeysStepOnlyFieldsWithAnUpDownControl)
{
    open(stock_builder);
    ASSERT_TRUE(sheet.SetActivePage(3));
    CTextureNumEdit* magnitude = field_page(3)->number_edit(1004); // has a spin
    ASSERT_TRUE(magnitude);
    magnitude->setFocus();
    QTest::keyClick(magnitude, Qt::Key_Up);
    EXPECT_EQ(magnitude->text(), "1"); // 0.3 stands on step 1 (0.5), one up
    ASSERT_TRUE(sheet.SetActivePage(2));
    // This field has a slider but no up-down control, so Up must leave its text unchanged.
    CTextureNumEdit* clip = field_page(2)->number_edit(1010); // slider only
    ASSERT_TRUE(clip);
    clip->setFocus();
    const QString before = clip->text();
    QTest::keyClick(clip, Qt::Key_Up);
    EXPECT_EQ(clip->text(), before);
}

TEST_F(StockPagesInSheet, InfoPageShowsTheText)
{
    open(stock_builder);
    ASSERT_TRUE(sheet.SetActivePage(4));
    auto* proxy = qobject_cast<CTexturePage*>(sheet.GetPage(4));
    auto* info = qobject_cast<CInfoPage*>(proxy->module_widget());
    ASSERT_TRUE(info);
    EXPECT_EQ(info->text_edit()->toPlainText(), kInfo);
    EXPECT_TRUE(info->text_edit()->isReadOnly());
    // With the text present, nothing is reported.
    EXPECT_EQ(messages.count(), 0u);
}

TEST_F(StockPagesInSheet, MissingInfoTextIsReported)
{
    open(textless_builder);
    ASSERT_TRUE(sheet.SetActivePage(4));
    // The report appears when the Info page is shown.
    EXPECT_EQ(messages.last_text(), "Error loading info text");
    // The other pages work on: Bumpiness has its own controls.
    ASSERT_TRUE(sheet.SetActivePage(2));
    EXPECT_TRUE(field_page(2)->number_edit(1010));
}

} // namespace
