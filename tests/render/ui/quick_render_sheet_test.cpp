/*
 * Runs the QuickRender sheet modally and drives its pages through their widgets. The sheet shows
 * four pages, or six when built with globals, and removes them again when it closes. OK copies the
 * values into the QuickRenderValues passed in and marks them valid, and a later sheet over the
 * same values shows them again. Zero intensity is refused with a message, typed numbers move their
 * sliders and are clamped on OK, and the Globals page's Browse buttons work only through a
 * `browseImage` callback.
 */
#include "render/ui/quick_render_sheet.h"

#include "core/kernel/message_sink.h"
#include "platform/ui/controls/num_edit.h"
#include "render/ui/render_pages.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The zero-delay timer runs `act` inside DoModal's loop, and the reject ends that loop if `act`
// did not.
int run(CQuickRenderSheet& sheet, const std::function<void()>& act)
{
    QTimer::singleShot(0, &sheet, [&] {
        act();
        if (sheet.isVisible())
            sheet.reject();
    });
    return sheet.DoModal();
}

} // namespace

TEST(QuickRenderSheet, FourTabsWithoutGlobalsSixWithThem)
{
    for (bool globals : {false, true}) {
        QuickRenderValues memory;
        CQuickRenderSheet sheet(&memory, globals);
        std::vector<QString> titles;
        run(sheet, [&] {
            for (int i = 0; i < sheet.GetPageCount(); ++i)
                titles.push_back(sheet.GetPage(i)->title());
        });
        if (globals)
            EXPECT_EQ(titles, (std::vector<QString>{"General", "Lighting", "Globals", "Stars/Fog",
                                                    "Anti-Alias", "Options"}));
        else
            EXPECT_EQ(titles,
                      (std::vector<QString>{"General", "Lighting", "Anti-Alias", "Options"}));
        // Read after DoModal has returned, when the sheet holds no pages any more.
        EXPECT_EQ(sheet.GetPageCount(), 0); // removed again
    }
}

TEST(QuickRenderSheet, OkRemembersTheValuesAndAngleSliderEnds)
{
    QuickRenderValues memory;
    {
        CQuickRenderSheet sheet(&memory, true);
        const int result = run(sheet, [&] {
            EXPECT_EQ(sheet.windowTitle(), "QuickRender Settings");
            sheet.SetActivePage(0);
            sheet.general->modes[0]->click(); // Trace
            sheet.SetActivePage(1);
            // The horizontal slider runs 0 to 360 and maps to -180 to 180 degrees: 0 reads -180
            // and 360 reads 180.
            sheet.lighting->horizontal.slider->setValue(0);
            EXPECT_DOUBLE_EQ(sheet.lighting->horizontal.edit->GetValue(), -180.0);
            EXPECT_EQ(sheet.lighting->horizontal.edit->text(), "-180");
            sheet.lighting->horizontal.slider->setValue(360);
            EXPECT_DOUBLE_EQ(sheet.lighting->horizontal.edit->GetValue(), 180.0);
            sheet.SetActivePage(3);
            // The star size slider maps 0 to 1.0 and 40 to 5.0.
            sheet.starsFog->size.slider->setValue(0);
            EXPECT_DOUBLE_EQ(sheet.starsFog->size.edit->GetValue(), 1.0);
            sheet.starsFog->size.slider->setValue(40);
            EXPECT_DOUBLE_EQ(sheet.starsFog->size.edit->GetValue(), 5.0);
            sheet.accept();
        });
        EXPECT_EQ(result, 1);
    }
    EXPECT_TRUE(memory.valid);
    EXPECT_DOUBLE_EQ(memory.lightHorizontal, 180.0);
    EXPECT_DOUBLE_EQ(memory.starSize, 5.0);
    // Clicking the first mode button stores an index that render_mode_of_index turns into 5.
    EXPECT_EQ(render_mode_of_index(memory.general.modeIndex), 5);
    EXPECT_EQ(memory.general.threshold, 32); // untouched defaults
    EXPECT_EQ(memory.general.rayLimit, 20);

    // A new sheet over the same memory starts from the stored 180 degrees, so the slider sits at
    // its right end, 360.
    CQuickRenderSheet again(&memory, true);
    run(again, [&] {
        again.SetActivePage(1);
        EXPECT_EQ(again.lighting->horizontal.slider->value(), 360);
    });
}

TEST(QuickRenderSheet, IntensityMustBePositive)
{
    std::vector<std::string> messages;
    MessageSink previous = set_message_sink([&](const MessageRequest& m) {
        messages.push_back(m.text);
        return int(ANSWER_OK);
    });
    QuickRenderValues memory;
    CQuickRenderSheet sheet(&memory, false);
    run(sheet, [&] {
        sheet.SetActivePage(1);
        sheet.lighting->intensity->setText("0");
        sheet.accept();
        // Accept is refused: the sheet stays shown, only the message is raised, and nothing is
        // stored, so `valid` stays false.
        EXPECT_TRUE(sheet.isVisible());
    });
    EXPECT_EQ(messages, std::vector<std::string>{"Please enter a number greater than zero"});
    EXPECT_FALSE(memory.valid);
    set_message_sink(previous);
}

// The number fields are the shared numeric edit: typing moves the slider,
// and a typed value out of range is clamped when the sheet takes it rather
// than refused.
TEST(QuickRenderSheet, TypedNumbersMoveTheSliderAndAreClampedOnOk)
{
    QuickRenderValues memory;
    CQuickRenderSheet sheet(&memory, true);
    const int result = run(sheet, [&] {
        sheet.SetActivePage(1);
        NumField& vertical = sheet.lighting->vertical;
        vertical.edit->setText("");
        QTest::keyClicks(vertical.edit, "45");
        // 225 fits the same plus-180 offset as the horizontal field: 45 + 180.
        EXPECT_EQ(vertical.slider->value(), 225);
        sheet.SetActivePage(5);
        NumField& sphere = sheet.options->spherePoints;
        sphere.edit->setText("");
        QTest::keyClicks(sphere.edit, "99");
        sheet.accept();
    });
    EXPECT_EQ(result, 1);
    EXPECT_DOUBLE_EQ(memory.lightVertical, 45.0);
    // The typed 99 was taken as 50, the top of the sphere points range.
    EXPECT_EQ(memory.general.spherePoints, 50);
}

// The Globals page's two Browse buttons run the program's picture dialog
// into their name boxes; without one they stay disabled.
TEST(QuickRenderSheet, GlobalsBrowseFillsTheBrushAndBackdropNames)
{
    QuickRenderValues memory;
    {
        CQuickRenderSheet sheet(&memory, true);
        std::vector<std::string> asked;
        // Stands in for the picture dialog. It records the name each click passes in, cancels on
        // "cancel", and otherwise writes a name numbered by the call count, so the first call
        // gives 1.tga and the third gives 3.tga.
        sheet.globalsPage->browseImage = [&](QWidget*, std::string& path) {
            asked.push_back(path);
            if (path == "cancel")
                return false;
            path = "/pictures/" + std::to_string(asked.size()) + ".tga";
            return true;
        };
        const int result = run(sheet, [&] {
            sheet.SetActivePage(2);
            CQuickRenderPage1& page = *sheet.globalsPage;
            EXPECT_TRUE(page.browseBrush->isEnabled());
            EXPECT_EQ(page.browseBrush->text(), "&Browse");
            EXPECT_EQ(page.browseBackdrop->text(), "B&rowse");
            page.globalBrush->setText("old.tga");
            page.browseBrush->click();
            page.backdrop->setText("cancel");
            page.browseBackdrop->click(); // cancelled: the name stays
            EXPECT_EQ(page.backdrop->text(), "cancel");
            page.backdrop->setText("");
            page.browseBackdrop->click();
            sheet.accept();
        });
        EXPECT_EQ(result, 1);
        EXPECT_EQ(asked, (std::vector<std::string>{"old.tga", "cancel", ""}));
    }
    EXPECT_EQ(memory.globalBrush, "/pictures/1.tga");
    EXPECT_EQ(memory.backdrop, "/pictures/3.tga");

    // No `browseImage` is set on this sheet, so both Browse buttons stay disabled.
    CQuickRenderSheet plain(&memory, true);
    run(plain, [&] {
        plain.SetActivePage(2);
        EXPECT_FALSE(plain.globalsPage->browseBrush->isEnabled());
        EXPECT_FALSE(plain.globalsPage->browseBackdrop->isEnabled());
    });
}
