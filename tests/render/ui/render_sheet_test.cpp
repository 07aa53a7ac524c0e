/*
 * Tests of the render setup sheet, each driving it as a modal dialog through `run`, which queues
 * the test's steps on a zero timer so they act on the sheet while `DoModal` is up. Every message
 * the sheet raises goes to the fixture's sink, which records its text and answers OK instead of
 * showing a box. A `RenderSheetValues` outlives the sheet: OK stores the pages' values there, and
 * a later sheet built on the same memory shows them again. The tests cover page titles and
 * defaults, checks that keep the sheet open, frame range order, the controls each image or AVI
 * type enables, and the encoders' dialogs.
 */
#include "render/ui/render_sheet.h"

#include "core/kernel/message_sink.h"
#include "platform/ui/command_ids.h"
#include "platform/video/avi_encoders.h"
#include "render/ui/encoder_dialogs.h"
#include "render/ui/render_pages.h"
#include "tests/support/dialog_play.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>
#include <cfenv>
#include <gtest/gtest.h>

namespace {

// Returns what `DoModal` returns. If `act` leaves the sheet up (no accept, or an accept its checks
// refused), `reject` closes it so `DoModal` ends; the result is then the reject code, as the
// no-frames test expects `IDCANCEL`.
int run(CRenderSheet& sheet, const std::function<void()>& act)
{
    // The lambda's captures by reference hold because `DoModal` blocks until the timer has fired
    // inside its loop; `&sheet` as context drops the timer if the sheet is gone first.
    QTimer::singleShot(0, &sheet, [&] {
        act();
        if (sheet.isVisible())
            sheet.reject();
    });
    return sheet.DoModal();
}

class RenderSheetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Replaces the global sink for the whole test, so no message box blocks the modal loop;
        // `TearDown` puts back the saved one.
        previous = set_message_sink([this](const MessageRequest& m) {
            messages.push_back(m.text);
            return int(ANSWER_OK);
        });
    }
    void TearDown() override { set_message_sink(previous); }
    MessageSink previous;
    std::vector<std::string> messages;
};

} // namespace

TEST_F(RenderSheetTest, SevenPagesWithDefaultsThenRememberedValues)
{
    RenderSheetValues memory;
    {
        // The second argument shows as the default last frame: the Frames page's `to` edit reads
        // "30".
        CRenderSheet sheet(&memory, 30);
        const int result = run(sheet, [&] {
            EXPECT_EQ(sheet.windowTitle(), "Render Setup");
            std::vector<QString> titles;
            for (int i = 0; i < sheet.GetPageCount(); ++i)
                titles.push_back(sheet.GetPage(i)->title());
            EXPECT_EQ(titles, (std::vector<QString>{"Frames", "General", "Image Files", "AVI File",
                                                    "Time Effects", "Anti-Alias", "Options"}));
            EXPECT_EQ(sheet.frames->to->text(), "30");
            // Adding with the default edits lists the whole range, "1-30".
            sheet.frames->OnAdd();
            EXPECT_EQ(sheet.frames->list->item(0)->text(), "1-30");
            sheet.SetActivePage(1);
            EXPECT_TRUE(sheet.general->modes[1]->isChecked()); // Scanline
            sheet.general->modes[5]->click();                  // B/W Wire
            sheet.SetActivePage(2);
            EXPECT_EQ(sheet.imageFiles->type->currentText(), "Windows BMP 24 (.BMP)");
            sheet.imageFiles->save->setChecked(true);
            sheet.imageFiles->name->setText("render.tga");
            sheet.SetActivePage(5);
            // The slider's 255 is stored as a `general.threshold` of 0, and a sheet built on that
            // memory shows 255 again.
            sheet.antiAlias->threshold->setValue(255); // "Best"
            sheet.accept();
        });
        EXPECT_EQ(result, 1);
    }
    EXPECT_TRUE(memory.valid);
    // The B/W Wire choice, saved as a mode index, maps to render mode 0.
    EXPECT_EQ(render_mode_of_index(memory.general.modeIndex), 0);
    // The saved name gains a four-digit frame number before its extension: "render.tga" becomes
    // "render0000.tga".
    EXPECT_EQ(memory.imageName, "render0000.tga");
    EXPECT_EQ(memory.general.threshold, 0);
    ASSERT_EQ(memory.ranges.size(), 1u);
    EXPECT_EQ(memory.ranges[0].last, 30);

    // A second sheet on the same memory shows the remembered range, name and threshold instead of
    // the defaults.
    CRenderSheet again(&memory, 30);
    run(again, [&] {
        EXPECT_EQ(again.frames->list->count(), 1);
        again.SetActivePage(2);
        EXPECT_EQ(again.imageFiles->name->text(), "render0000.tga");
        again.SetActivePage(5);
        EXPECT_EQ(again.antiAlias->threshold->value(), 255);
    });
}

TEST_F(RenderSheetTest, BadImageNameKeepsTheSheetOpen)
{
    RenderSheetValues memory;
    CRenderSheet sheet(&memory, 10);
    run(sheet, [&] {
        sheet.SetActivePage(2);
        sheet.imageFiles->save->setChecked(true);
        // A name with no extension is refused on OK with "Bad filename specified", and `memory`
        // stays invalid.
        sheet.imageFiles->name->setText("render");
        sheet.accept();
        EXPECT_TRUE(sheet.isVisible());
    });
    EXPECT_EQ(messages, std::vector<std::string>{"Bad filename specified"});
    EXPECT_FALSE(memory.valid);
}

TEST_F(RenderSheetTest, FrameRangesAreCheckedAndMoved)
{
    RenderSheetValues memory;
    CRenderSheet sheet(&memory, 10);
    run(sheet, [&] {
        CRenderPage0& page = *sheet.frames;
        EXPECT_FALSE(page.remove->isEnabled());
        // With 10 frames, 11 is out of range: the message is recorded and nothing is added.
        page.to->setText("11");
        page.OnAdd();
        EXPECT_EQ(page.list->count(), 0);
        page.to->setText("5");
        page.OnAdd(); // 1-5
        page.from->setText("6");
        page.to->setText("10");
        page.step->setText("2");
        // The new range goes in after the selected "1-5" row, so it lands in row 1, the last row,
        // where Down is off and Up is on.
        page.OnAdd(); // after the selection
        EXPECT_EQ(page.list->item(1)->text(), "6-10, step 2");
        EXPECT_FALSE(page.down->isEnabled());
        EXPECT_TRUE(page.up->isEnabled());
        // Moving the selection up swaps it with row 0 and keeps it selected, so Up turns off.
        page.OnMove(-1);
        EXPECT_EQ(page.list->item(0)->text(), "6-10, step 2");
        EXPECT_EQ(page.list->currentRow(), 0);
        EXPECT_FALSE(page.up->isEnabled());
        sheet.accept();
    });
    EXPECT_EQ(messages, std::vector<std::string>{"Please enter a number between 1 and 10"});
    ASSERT_EQ(memory.ranges.size(), 2u);
    EXPECT_EQ(memory.ranges[0].first, 6);
    // Frames come in list order, each range by its step: 6, 8, 10 from "6-10, step 2", then 1 to
    // 5.
    EXPECT_EQ(frames_of_ranges(memory.ranges), (std::vector<int>{6, 8, 10, 1, 2, 3, 4, 5}));
}

// The AVI page's About and Configure reach the encoder's own dialogs, and
// asking the encoders leaves the floating-point rounding as it was.
TEST_F(RenderSheetTest, AviPageShowsTheEncodersDialogsAndKeepsTheRounding)
{
    RenderSheetValues memory;
    CRenderSheet sheet(&memory, 10);
    // The rounding mode is set to toward-zero before the AVI page asks the encoders, and checked
    // after, to show the asking leaves it as set.
    const int saved = std::fegetround();
    std::fesetround(FE_TOWARDZERO);
    run(sheet, [&] {
        sheet.frames->OnAdd();
        sheet.SetActivePage(3);
        EXPECT_EQ(std::fegetround(), FE_TOWARDZERO);
        CRenderPage2& page = *sheet.aviFile;
        page.generate->setChecked(true);
        page.name->setText("clip.avi");
        // The compressor combo holds each encoder's fourcc as item data; `findData` gives -1 if
        // the encoder is not listed.
        const int mjpg = page.compressor->findData(make_fourcc('M', 'J', 'P', 'G'));
        ASSERT_GE(mjpg, 0);
        page.compressor->setCurrentIndex(mjpg);
        ASSERT_TRUE(page.about->isEnabled());
        page.about->click();
        ASSERT_FALSE(messages.empty());
        EXPECT_NE(messages.back().find("Motion JPEG"), std::string::npos);

        const int fmp4 = page.compressor->findData(make_fourcc('F', 'M', 'P', '4'));
        ASSERT_GE(fmp4, 0);
        page.compressor->setCurrentIndex(fmp4);
        ASSERT_TRUE(page.configure->isEnabled());
        bool shown = false;
        // Queued before the click, because the click opens the modal configure dialog and does not
        // return until it closes; the timer fires inside that dialog's loop.
        in_dialog<CEncoderConfigureDlg>([&](CEncoderConfigureDlg* dialog) {
            shown = true;
            dialog->Fields()[0]->setValue(1);
            dialog->accept();
        });
        page.configure->click();
        EXPECT_TRUE(shown);
        sheet.accept();
    });
    // Restored after `run` returns, so later tests start from the saved mode.
    std::fesetround(saved);
    EXPECT_EQ(memory.compressor, make_fourcc('F', 'M', 'P', '4'));
    std::vector<int> values;
    // The decode returns 1 and fills `values` from the stored encoder state; its first field is
    // the 1 set in the configure dialog.
    ASSERT_EQ(decode_avi_encoder_state(memory.compressor, memory.compressorState.data(),
                                       memory.compressorState.size(), &values),
              1);
    EXPECT_EQ(values[0], 1);
}

// The Image Files page's quality slider and its "Low" and "High" labels are
// live only for a compressed type while images are saved.
TEST_F(RenderSheetTest, ImageQualityRowFollowsSaveAndTheType)
{
    RenderSheetValues memory;
    CRenderSheet sheet(&memory, 10);
    run(sheet, [&] {
        sheet.SetActivePage(2);
        CRenderPage1& page = *sheet.imageFiles;
        EXPECT_EQ(page.qualityRow.low->text(), "Low");
        EXPECT_EQ(page.qualityRow.high->text(), "High");
        // JPG and CMP take a quality and PNG does not; with Save off the row is greyed whatever
        // the type.
        struct Case {
            bool save;
            const char* type;
            bool live;
        } cases[] = {
            {true, "JFIF 4:2:2 (.JPG)", true},
            {true, "LEAD 24 (.CMP)", true},
            {true, "CompuServe PNG 24 (.PNG)", false},
            {false, "JFIF 4:2:2 (.JPG)", false},
        };
        for (const Case& c : cases) {
            page.save->setChecked(c.save);
            page.type->setCurrentIndex(page.type->findText(c.type));
            for (QWidget* w :
                 {static_cast<QWidget*>(page.qualityRow.label), static_cast<QWidget*>(page.quality),
                  static_cast<QWidget*>(page.qualityRow.low),
                  static_cast<QWidget*>(page.qualityRow.high)})
                EXPECT_EQ(w->isEnabled(), c.live) << c.type << " " << c.save;
            // The name edit follows Save alone, not the type.
            EXPECT_EQ(page.name->isEnabled(), c.save);
        }
    });
}

// The AVI page names the units of its counts and keeps them with their edits.
TEST_F(RenderSheetTest, AviCountsShowTheirUnits)
{
    RenderSheetValues memory;
    CRenderSheet sheet(&memory, 10);
    run(sheet, [&] {
        sheet.SetActivePage(3);
        CRenderPage2& page = *sheet.aviFile;
        // The `&` marks the mnemonic, and the buddy is the edit that the mnemonic focuses.
        EXPECT_EQ(page.keyFramesUnit->text(), "&Frames");
        EXPECT_EQ(page.keyFramesUnit->buddy(), page.keyFrames);
        EXPECT_EQ(page.dataRateUnit->text(), "Kb/s&ec");
        EXPECT_EQ(page.dataRateUnit->buddy(), page.dataRate);
        // Full frames take no quality, key frames or data rate.
        page.generate->setChecked(true);
        // Index 0 is full frames, taking neither quality nor counts, while the file name still
        // applies.
        page.compressor->setCurrentIndex(0);
        EXPECT_FALSE(page.qualityRow.low->isEnabled());
        EXPECT_FALSE(page.keyFramesUnit->isEnabled());
        EXPECT_TRUE(page.name->isEnabled());
        // Motion JPEG takes a quality, but neither key frames nor a data
        // rate; its controls follow.
        const int mjpg = page.compressor->findData(make_fourcc('M', 'J', 'P', 'G'));
        ASSERT_GE(mjpg, 0);
        page.compressor->setCurrentIndex(mjpg);
        EXPECT_TRUE(page.quality->isEnabled());
        EXPECT_TRUE(page.qualityRow.low->isEnabled());
        for (QWidget* w :
             {static_cast<QWidget*>(page.keyFrameOn), static_cast<QWidget*>(page.keyFrames),
              static_cast<QWidget*>(page.keyFramesUnit), static_cast<QWidget*>(page.dataRateOn),
              static_cast<QWidget*>(page.dataRate), static_cast<QWidget*>(page.dataRateUnit)})
            EXPECT_FALSE(w->isEnabled()) << w->metaObject()->className();
        const int fmp4 = page.compressor->findData(make_fourcc('F', 'M', 'P', '4'));
        ASSERT_GE(fmp4, 0);
        page.compressor->setCurrentIndex(fmp4);
        EXPECT_TRUE(page.keyFrames->isEnabled());
        EXPECT_TRUE(page.dataRate->isEnabled());
        // A count left at 0 keeps the page open while the compressor takes
        // it, not once it is greyed.
        page.name->setText("clip.avi");
        page.keyFrameOn->setChecked(true);
        page.keyFrames->setText("0");
        // `SetActivePage` returns false when leaving the page fails its checks; a key frame count
        // of 0 is refused while FMP4 takes it.
        EXPECT_FALSE(sheet.SetActivePage(4));
        EXPECT_EQ(messages, std::vector<std::string>{"Please enter a number greater than zero"});
        // Motion JPEG greys the key frame count, so the same 0 is no longer checked and no second
        // message comes.
        page.compressor->setCurrentIndex(mjpg);
        EXPECT_TRUE(sheet.SetActivePage(4));
        EXPECT_EQ(messages.size(), 1u);
    });
}

// The image file name is checked on OK, not on leaving the page: with "Save
// Image Files" ticked and no name the other pages can still be reached.
TEST_F(RenderSheetTest, ImageFileNameIsCheckedOnOkOnly)
{
    RenderSheetValues memory;
    // Memory arrives valid with one range, so the frames check passes and only the empty image
    // name can fail OK.
    memory.valid = true;
    memory.ranges = {FrameRange{1, 10, 1}};
    CRenderSheet sheet(&memory, 10);
    run(sheet, [&] {
        ASSERT_TRUE(sheet.SetActivePage(2));
        sheet.imageFiles->save->setChecked(true);
        sheet.imageFiles->name->clear();
        EXPECT_TRUE(sheet.SetActivePage(3)); // AVI File
        EXPECT_EQ(sheet.GetActiveIndex(), 3);
        EXPECT_EQ(messages, std::vector<std::string>{});
        sheet.accept();
        EXPECT_TRUE(sheet.isVisible());
        EXPECT_EQ(messages, std::vector<std::string>{"Please specify a filename"});
        // A failed OK moves the sheet to the page whose value failed.
        EXPECT_EQ(sheet.GetActiveIndex(), 2); // back on the page to mend
        sheet.imageFiles->name->setText("pic12.tga");
        sheet.accept();
    });
    // Trailing digits of the name are padded to four: "pic12.tga" becomes "pic0012.tga".
    EXPECT_EQ(memory.imageName, "pic0012.tga");
}

// OK with no frames listed says so and keeps the sheet open on Frames.
TEST_F(RenderSheetTest, NoFramesKeepsTheSheetOpen)
{
    RenderSheetValues memory;
    CRenderSheet sheet(&memory, 10);
    // No range is added, so OK fails the frames check from any page.
    const int result = run(sheet, [&] {
        ASSERT_TRUE(sheet.SetActivePage(2));
        sheet.accept();
        EXPECT_TRUE(sheet.isVisible());
        // The sheet goes back to Frames, page 0, and stays up, so `run` rejects it.
        EXPECT_EQ(sheet.GetActiveIndex(), 0);
    });
    EXPECT_EQ(result, int(IDCANCEL));
    EXPECT_EQ(messages, std::vector<std::string>{kNoFramesToRender});
    EXPECT_FALSE(memory.valid);
}
