// "Globals Info": the pages filled from a globals bar and written back on
// OK, the General page that cannot be left with bad frames, the star eases
// reduced to the bar's frames, and a video's frame count taken on Browse.
#include "animation/bar_lookup.h"
#include "animation/frame_globals.h"
#include "core/kernel/memory.h"
#include "core/model/bar.h"
#include "editors/stage/action/dialogs/globals_sheet.h"
#include "platform/ui/command_ids.h"
#include "platform/ui/controls/color_button.h"
#include "platform/video/avi_reader.h"
#include "tests/support/dialog_play.h"
#include "tests/support/message_recorder.h"

#include <QTabWidget>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

// Deleter so that a BarPtr releases its bar with free_bar when a test ends, even after a failed
// ASSERT.
struct BarFree {
    void operator()(Bar* bar) const { free_bar(bar); }
};
using BarPtr = std::unique_ptr<Bar, BarFree>;

// Makes a globals bar spanning start..end named "brush.bmp"; the tests check that name to see
// whether the sheet wrote a new one.
BarPtr globals_bar(int start, int end)
{
    Bar* bar = new_bar(BAR_GLOBALS | BAR_NAMED, "brush.bmp");
    // The frames are stored as 16-bit values, hence the casts.
    bar->start = uint16_t(start);
    bar->end = uint16_t(end);
    return BarPtr(bar);
}

// Brings page index forward as a click on its tab would; false when the
// page in front refused to be left.
bool show_page(CActionGlblSheet* sheet, int index)
{
    // The tab change goes through setCurrentIndex, and GetActiveIndex then tells whether the sheet
    // let it happen.
    sheet->tabs()->setCurrentIndex(index);
    return sheet->GetActiveIndex() == index;
}

TEST(GlobalsSheet, FillsThePagesAndWritesThemBackOnOk)
{
    BarPtr bar = globals_bar(3, 12);
    bar_set_float(bar.get(), GLOBALS_HORIZON, 300.0f); // shown clamped
    bar_set_float(bar.get(), GLOBALS_HORIZON + 1, 12.9f);
    bar_set_float(bar.get(), GLOBALS_HORIZON + 2, -4.0f);
    bar_set_float(bar.get(), GLOBALS_FOG_TOP, 40.0f);
    bar_set_float(bar.get(), GLOBALS_STAR_SIZE, 2.0f);
    bar_set_word(bar.get(), GLOBALS_EASE_IN, 2);
    CActionGlblSheet sheet;
    ColorRef horizon = 0;
    QString fogTop;
    // The script given to in_dialog acts on the sheet while EditBar below holds it open, so what
    // it captures is checked only after that call.
    in_dialog<CActionGlblSheet>([&](CActionGlblSheet* s) {
        // The horizon floats 300, 12.9 and -4 show as the colour 255, 12, 0: each is clamped to
        // 0..255 and its fraction dropped.
        horizon = s->page0.swatches[0]->GetColor();
        type(s->page0.transitionEdit, "4");
        ASSERT_TRUE(show_page(s, 1));
        fogTop = s->page1.topEdit->text();
        type(s->page1.bottomEdit, "-5");
        ASSERT_TRUE(show_page(s, 2));
        type(s->page2.backdropEdit, "sky.bmp");
        type(s->page2.brushEdit, "other.bmp");
        ASSERT_TRUE(show_page(s, 3));
        type(s->page3.speedEdit, "0.5");
        press(s, QDialogButtonBox::Ok);
    });
    // 1 and 20 bound the start and end frames the General page accepts, as the bad-frames test
    // shows.
    EXPECT_EQ(sheet.EditBar(bar.get(), 1, 20), int(IDOK));
    EXPECT_EQ(sheet.windowTitle(), "Globals Info");
    EXPECT_EQ(horizon, make_colorref(255, 12, 0));
    EXPECT_EQ(fogTop, "40");
    EXPECT_EQ(bar_word(bar.get(), GLOBALS_TRANSITION), 4u);
    // OK writes back the values as shown. The clamped 255 and the truncated 12 replace 300 and
    // 12.9 even though the swatch was never touched.
    EXPECT_EQ(bar_float(bar.get(), GLOBALS_HORIZON), 255.0f);
    EXPECT_EQ(bar_float(bar.get(), GLOBALS_HORIZON + 1), 12.0f);
    EXPECT_EQ(bar_float(bar.get(), GLOBALS_FOG_BOTTOM), -5.0f);
    EXPECT_EQ(bar_float(bar.get(), GLOBALS_STAR_SPEED), 0.5f);
    // The ease of 2 fits the bar's ten frames, 3..12, so it comes back unchanged.
    EXPECT_EQ(bar_word(bar.get(), GLOBALS_EASE_IN), 2u);
    EXPECT_STREQ(bar->name, "other.bmp");
    char backdrop[GLOBALS_BACKDROP_SIZE];
    // The backdrop name is kept inside the bar's data at its own offset, apart from bar->name,
    // which holds the brush name.
    read_bar_name(backdrop, GLOBALS_BACKDROP_SIZE, bar.get(), GLOBALS_BACKDROP_OFFSET,
                  GLOBALS_BACKDROP_SIZE);
    EXPECT_STREQ(backdrop, "sky.bmp");
}

TEST(GlobalsSheet, CancelLeavesTheBar)
{
    BarPtr bar = globals_bar(3, 12);
    CActionGlblSheet sheet;
    in_dialog<CActionGlblSheet>([](CActionGlblSheet* s) {
        // Typed values never reach the bar when the sheet is cancelled.
        type(s->page0.startEdit, "5");
        press(s, QDialogButtonBox::Cancel);
    });
    EXPECT_NE(sheet.EditBar(bar.get(), 1, 20), int(IDOK));
    EXPECT_EQ(bar->start, 3);
    EXPECT_STREQ(bar->name, "brush.bmp");
}

TEST(GlobalsSheet, ABrushNameThatCannotBeCopiedFailsTheSheetAndWritesNothing)
{
    BarPtr bar = globals_bar(3, 12);
    MessageRecorder messages;
    CActionGlblSheet sheet;
    in_dialog<CActionGlblSheet>([](CActionGlblSheet* s) {
        type(s->page0.startEdit, "5");
        ASSERT_TRUE(show_page(s, 2));
        type(s->page2.brushEdit, "other.bmp");
        // Makes the first allocation after this point fail; the test expects that to be the copy
        // of the new brush name made on OK.
        mem_fail_nth(1);
        press(s, QDialogButtonBox::Ok);
    });
    // The sheet returns 2 instead of IDOK. The pending failure was used up, so the copy was
    // attempted.
    EXPECT_EQ(sheet.EditBar(bar.get(), 1, 20), 2);
    EXPECT_FALSE(mem_fail_pending());
    EXPECT_EQ(messages.last_text(), "Not enough memory");
    EXPECT_STREQ(bar->name, "brush.bmp");
    // The start typed as 5 is not written either, because a failed OK writes nothing.
    EXPECT_EQ(bar->start, 3);
}

TEST(GlobalsSheet, TheGeneralPageCannotBeLeftWithBadFrames)
{
    struct Case {
        const char* start;
        const char* end;
        const char* transition;
        const char* message; // null: the page may be left
    } const cases[] = {
        {"10", "5", "0", "Start Frame can't be greater than End Frame"},
        {"1", "10", "10", "Too many transition frames"},
        {"1", "10", "9", nullptr},
        {"1", "10", "-1", "Please enter an integer between 0 and 9."},
        {"0", "10", "0", "Please enter an integer between 1 and 20."},
    };
    // With frames 1..10 the transition may be 0..9. A value of 9 passes, -1 gets the range message
    // and 10 gets the too-many one. A start of 0 falls outside the 1..20 given to EditBar.
    for (const Case& c : cases) {
        BarPtr bar = globals_bar(1, 10);
        MessageRecorder messages;
        CActionGlblSheet sheet;
        bool left = false;
        in_dialog<CActionGlblSheet>([&](CActionGlblSheet* s) {
            type(s->page0.startEdit, c.start);
            type(s->page0.endEdit, c.end);
            type(s->page0.transitionEdit, c.transition);
            // Leaving the General page is refused while it holds bad frames, and the refusal posts
            // the case's message.
            left = show_page(s, 1);
            press(s, QDialogButtonBox::Cancel);
        });
        sheet.EditBar(bar.get(), 1, 20);
        EXPECT_EQ(left, !c.message) << c.start << ".." << c.end << " " << c.transition;
        if (c.message) {
            EXPECT_EQ(messages.last_text(), c.message);
        }
    }
}

TEST(GlobalsSheet, StarEasesAreReducedToTheBarsFramesWithANote)
{
    BarPtr bar = globals_bar(1, 20);
    bar_set_word(bar.get(), GLOBALS_EASE_IN, 6);
    bar_set_word(bar.get(), GLOBALS_EASE_OUT, 6);
    MessageRecorder messages;
    CActionGlblSheet sheet;
    QString easeIn, easeOut;
    in_dialog<CActionGlblSheet>([&](CActionGlblSheet* s) {
        ASSERT_TRUE(show_page(s, 3)); // shown first: its edits follow the reduction
        ASSERT_TRUE(show_page(s, 0));
        // Cutting the bar to frames 1..10 leaves too few frames for two eases of 6. Coming back to
        // the Stars page cuts both to 5 and posts one note.
        type(s->page0.endEdit, "10");
        ASSERT_TRUE(show_page(s, 3));
        easeIn = s->page3.easeInEdit->text();
        easeOut = s->page3.easeOutEdit->text();
        press(s, QDialogButtonBox::Ok);
    });
    EXPECT_EQ(sheet.EditBar(bar.get(), 1, 20), int(IDOK));
    // Exactly one message is posted: the reduction is noted once, not once per ease.
    ASSERT_EQ(messages.count(), 1u);
    EXPECT_EQ(messages.last_text(), kStarEaseNote);
    EXPECT_EQ(easeIn, "5");
    EXPECT_EQ(easeOut, "5");
    EXPECT_EQ(bar_word(bar.get(), GLOBALS_EASE_IN), 5u);
    EXPECT_EQ(bar_word(bar.get(), GLOBALS_EASE_OUT), 5u);
    EXPECT_EQ(bar->end, 10);
}

TEST(GlobalsSheet, TheStarsPageChecksItsFieldsInOrder)
{
    struct Case {
        const char* field;
        const char* text;
        const char* message;
    } const cases[] = {
        {"easeIn", "-1", "Please enter a non-negative number"},
        {"easeIn", "8", "Too many \"Ease in/out\" frames"},
        {"density", "1.5", "Please enter a number between 0 and 1."},
        {"maxSize", "0.5", "Please enter a number between 1 and 5."},
        {"speed", "0.25", nullptr},
    };
    // Each case types one field, found by its object name, and then tries to leave the Stars page.
    // With the ease out at 3, an ease in of 8 is refused as too many for frames 1..10.
    for (const Case& c : cases) {
        BarPtr bar = globals_bar(1, 10);
        bar_set_float(bar.get(), GLOBALS_STAR_SIZE, 1.0f);
        bar_set_word(bar.get(), GLOBALS_EASE_OUT, 3);
        MessageRecorder messages;
        CActionGlblSheet sheet;
        bool left = false;
        in_dialog<CActionGlblSheet>([&](CActionGlblSheet* s) {
            ASSERT_TRUE(show_page(s, 3));
            type(s->page3.findChild<QLineEdit*>(c.field), c.text);
            left = show_page(s, 0);
            press(s, QDialogButtonBox::Cancel);
        });
        sheet.EditBar(bar.get(), 1, 20);
        EXPECT_EQ(left, !c.message) << c.field << " " << c.text;
        if (c.message) {
            EXPECT_EQ(messages.last_text(), c.message);
        }
    }
}

TEST(GlobalsSheet, ChoosingAVideoBackdropTakesItsFrameCount)
{
    // The test video comes from the directory named by SOLVANE_TEST_DATA; without it, the test
    // fails rather than skips.
    const char* data = std::getenv("SOLVANE_TEST_DATA");
    ASSERT_NE(data, nullptr);
    const std::string video = std::string(data) + "/avi/raw24.avi";
    // The expected count comes from avi_frame_count, independently of the sheet.
    const long frames = avi_frame_count(video.c_str());
    ASSERT_GT(frames, 0);
    BarPtr bar = globals_bar(1, 10);
    CActionGlblSheet sheet;
    // Replaces the file dialog, so Browse gets the video's path and a true result as if a user had
    // chosen it.
    sheet.page2.browseImage = [&](std::string& path) {
        path = video;
        return true;
    };
    QString sequence;
    in_dialog<CActionGlblSheet>([&](CActionGlblSheet* s) {
        ASSERT_TRUE(show_page(s, 2));
        // The browse button is found by its object name.
        s->page2.findChild<QPushButton*>("backdropBrowse")->click();
        sequence = s->page2.backdropSequenceEdit->text();
        press(s, QDialogButtonBox::Ok);
    });
    EXPECT_EQ(sheet.EditBar(bar.get(), 1, 10), int(IDOK));
    EXPECT_EQ(sequence, QString::number(frames));
    // The count is stored as a word, and the cast compares it with the long from avi_frame_count.
    EXPECT_EQ(int32_t(bar_word(bar.get(), GLOBALS_BACKDROP_SEQUENCE)), frames);
}

} // namespace
