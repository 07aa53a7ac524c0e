// The Applique Controls dialog: its rules by tables (the flag word of the
// controls, the refit question after a change of wrap method and what each
// answer does, the enabled controls), and the dialog run offscreen as a user
// would: the axes fitted around the object on opening, the file name check,
// the question's three roads, Edit Axes and Transform Axes.
#include "editors/detail/dialogs/applique_dlg.h"

#include "core/model/object.h"
#include "platform/ui/command_ids.h"
#include "platform/video/avi_reader.h"
#include "tests/geometry/mesh/grid_object.h"
#include "tests/support/dialog_play.h"
#include "tests/support/message_recorder.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

// The tests compare the dialog's message text with this string exactly, so its double spaces, line
// break and the space before the question mark must match what the dialog shows.
const char* const kRefitQuestion =
    "Wrapping type changed.  Do you want the\nbrush axes to be automatically resized ?";

// The flag word keeps the wrap method in bits 0 and 1, Repeat in 0x08, the third control in 0x10
// and Inverse in 0x20, so the mask 0x3b is cleared before the controls are written. Example:
// 0x00ff with the mask cleared is 0x00c4, and wrap 1 plus 0x10 gives 0x00d5.
TEST(AppliqueRules, ControlsGoIntoTheirBitsAndTheRestIsKept)
{
    struct Case {
        uint16_t flags;
        AppliqueControls controls;
        uint16_t want;
    } cases[] = {
        {0x8003, {0, false, false, false}, 0x8000},
        {0x8003, {3, false, false, true}, 0x8023},
        {0x0000, {1, true, true, false}, 0x0019},
        // Every control bit set before: cleared first, then the new values.
        {0x803b, {2, false, true, false}, 0x8012},
        // Apply to Children (bit 2), bit 6 and bit 7 are not the dialog's.
        {0x00ff, {1, false, true, false}, 0x00d5},
    };
    for (const Case& c : cases) {
        // Each case is checked both ways: writing the controls into the old word gives the
        // expected word, and reading that word back gives the same controls.
        EXPECT_EQ(applique_flags_with(c.flags, c.controls), c.want) << std::hex << c.flags;
        const AppliqueControls back = applique_controls_of(c.want);
        EXPECT_EQ(back.wrap, c.controls.wrap);
        EXPECT_EQ(back.repeat, c.controls.repeat);
        EXPECT_EQ(back.mirror, c.controls.mirror);
        EXPECT_EQ(back.inverse, c.controls.inverse);
    }
    // A new brush wraps as a sphere around Z (wrap 3) with bit 15 set, which the dialog tests
    // below treat as "the axes follow the wrap method".
    const AppliqueBrush fresh = applique_default_brush();
    EXPECT_EQ(fresh.flags, 0x8003);
    EXPECT_EQ(fresh.usage, 3);
    EXPECT_EQ(fresh.value, 255);
    EXPECT_EQ(fresh.mix, 1.0f);
    EXPECT_EQ(fresh.axes.size.y, 32.0f);
    EXPECT_EQ(fresh.axes.frame.axes.Z.z, 1.0f);
}

// No question is asked when the wrap method is unchanged or when bit 15 is set. A set bit 15
// instead refits without asking. With bit 15 clear, Yes sets it and refits, No keeps the flags and
// does not refit, and Cancel fails.
TEST(AppliqueRules, ChangingTheWrapAsksOnlyWhenTheAxesDoNotFollowIt)
{
    struct Case {
        int confirmed, wrap;
        uint16_t flags;
        int answer;
        bool asks, fail;
        uint16_t flagsAfter;
        bool refit;
    } cases[] = {
        {3, 3, 0x0003, ANSWER_NONE, false, false, 0x0003, false},
        {3, 3, 0x8003, ANSWER_NONE, false, false, 0x8003, false},
        {3, 0, 0x8003, ANSWER_NONE, false, false, 0x8003, true},
        {3, 0, 0x0003, ANSWER_YES, true, false, 0x8003, true},
        {3, 0, 0x0003, ANSWER_NO, true, false, 0x0003, false},
        {1, 2, 0x0001, ANSWER_CANCEL, true, true, 0x0001, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.confirmed << " -> " << c.wrap << " answer " << c.answer);
        EXPECT_EQ(applique_asks_refit(c.confirmed, c.wrap, c.flags), c.asks);
        const AppliqueWrapOutcome out =
            applique_wrap_outcome(c.confirmed, c.wrap, c.flags, c.answer);
        EXPECT_EQ(out.fail, c.fail);
        // A cancelled change reports only the failure, so its flags and refit values are not
        // compared.
        if (!c.fail) {
            EXPECT_EQ(out.flags, c.flagsAfter);
            EXPECT_EQ(out.refit, c.refit);
        }
    }
}

TEST(AppliqueRules, RepeatAndMirrorAreOffForTheSphereAndViewNeedsAName)
{
    // The loop goes through all four wrap values, each with and without a file name.
    for (int wrap = 0; wrap < 4; ++wrap)
        for (bool name : {false, true}) {
            const AppliqueEnables on = applique_enables(wrap, name);
            EXPECT_EQ(on.repeatMirror, wrap != APPLIQUE_SPHERE_Z) << wrap;
            EXPECT_EQ(on.viewBrush, name);
        }
}

// This lets the unique_ptr release the grid through free_object, with a null second argument.
struct ObjectDeleter {
    void operator()(Object* o) const { free_object(o, nullptr); }
};

// The 3 x 3 grid: x and z from 0 to 20, flat in y.
class AppliqueDialog : public ::testing::Test {
protected:
    // Each test gets a fresh grid and a dialog built on it. If the grid cannot be made, the
    // assertion stops the test before any dialog exists.
    void SetUp() override
    {
        grid.reset(make_grid_object(false));
        ASSERT_NE(grid, nullptr);
        dialog = std::make_unique<CAppliqueDlg>(grid.get());
    }
    // The grid is declared before the dialog, so it is destroyed after it, and the dialog's object
    // pointer stays valid for the dialog's whole life.
    std::unique_ptr<Object, ObjectDeleter> grid;
    std::unique_ptr<CAppliqueDlg> dialog;
    // It records each message box the dialog shows and gives the answer queued with answer().
    MessageRecorder messages;
};

TEST_F(AppliqueDialog, OpensWithTheAxesFittedAroundTheObject)
{
    in_dialog<CAppliqueDlg>([](CAppliqueDlg* d) {
        EXPECT_EQ(d->windowTitle(), "Applique Controls");
        EXPECT_TRUE(d->wraps[3]->isChecked());
        EXPECT_EQ(d->wraps[3]->text(), "&Sphere around Z");
        EXPECT_FALSE(d->repeatBox->isEnabled());
        EXPECT_FALSE(d->mirrorBox->isEnabled());
        EXPECT_TRUE(d->inverseBox->isEnabled());
        EXPECT_FALSE(d->viewButton->isEnabled());
        EXPECT_EQ(d->frameSpin->maximum(), 9999);
        press(d, QDialogButtonBox::Cancel);
    });
    // On the first opening the dialog fits the axes to the grid before the user acts, so the fit
    // is there even when the dialog is cancelled.
    EXPECT_EQ(dialog->DoModal(), int(IDCANCEL));
    // A sphere around Z: at the centre, size Y a sixth of the extents.
    const FrameSize& axes = dialog->brush.axes;
    EXPECT_FLOAT_EQ(axes.frame.origin.x, 10);
    EXPECT_FLOAT_EQ(axes.frame.origin.y, 0);
    EXPECT_FLOAT_EQ(axes.frame.origin.z, 10);
    EXPECT_FLOAT_EQ(axes.size.y, 40.0f / 6);
    EXPECT_FLOAT_EQ(axes.size.x, 32);
    // These margins show up in the refits below. A flat or cylinder fit starts at 0 - 0.02 in x
    // and at 0 - 0.1 in y, and a 20-wide span becomes 20 + 2 * 0.02 = 20.04.
    EXPECT_FLOAT_EQ(dialog->bounds.margin.x, 0.02f);
    EXPECT_FLOAT_EQ(dialog->bounds.margin.y, 0.1f);
    // Since the first opening is over, a later DoModal does not fit the axes again. The next lines
    // check this.
    EXPECT_FALSE(dialog->firstOpening);

    // A later opening keeps the axes the user made.
    dialog->brush.axes.frame.origin.x = 99;
    in_dialog<CAppliqueDlg>([](CAppliqueDlg* d) { press(d, QDialogButtonBox::Cancel); });
    dialog->DoModal();
    EXPECT_EQ(dialog->brush.axes.frame.origin.x, 99);
}

TEST_F(AppliqueDialog, OkWantsAFileNameAndTypingEnablesViewBrush)
{
    bool closed = false;
    in_dialog<CAppliqueDlg>([this, &closed](CAppliqueDlg* d) {
        // Pressing Ok with no file name shows the warning and leaves the dialog open.
        press(d, QDialogButtonBox::Ok);
        EXPECT_TRUE(d->isVisible());
        ASSERT_EQ(messages.count(), 1u);
        EXPECT_EQ(messages.last_text(), "Please specify an image file name.");
        type(d->fileEdit, "brush.png");
        EXPECT_TRUE(d->viewButton->isEnabled());
        d->fileEdit->clear();
        EXPECT_FALSE(d->viewButton->isEnabled());
        type(d->fileEdit, "brush.png");
        d->frameSpin->setValue(12);
        d->inverseBox->setChecked(true);
        press(d, QDialogButtonBox::Ok);
        closed = !d->isVisible();
    });
    EXPECT_EQ(dialog->DoModal(), int(IDOK));
    EXPECT_TRUE(closed);
    EXPECT_EQ(dialog->brush.fileName, "brush.png");
    EXPECT_EQ(dialog->brush.frame, 12);
    // 0x8023 is bit 15, plus Inverse (0x20), plus wrap 3 (the sphere chosen on opening).
    EXPECT_EQ(dialog->brush.flags, 0x8023);
    EXPECT_FALSE(dialog->editAxesRequest);
    // The only message is the earlier file-name warning. Bit 15 is still set, so leaving with the
    // wrap unchanged asks nothing.
    EXPECT_EQ(messages.count(), 1u); // the axes follow the wrap: no question
}

TEST_F(AppliqueDialog, SphereTurnsRepeatAndMirrorOffAndTheOthersBackOn)
{
    in_dialog<CAppliqueDlg>([](CAppliqueDlg* d) {
        d->wraps[0]->click();
        EXPECT_TRUE(d->repeatBox->isEnabled());
        d->repeatBox->setChecked(true);
        d->mirrorBox->setChecked(true);
        // Choosing the sphere clears Repeat and Mirror as well as disabling them. Only Repeat is
        // checked again afterwards, so Mirror stays off in the result.
        d->wraps[3]->click();
        EXPECT_FALSE(d->repeatBox->isEnabled());
        EXPECT_FALSE(d->repeatBox->isChecked());
        EXPECT_FALSE(d->mirrorBox->isChecked());
        d->wraps[1]->click();
        EXPECT_TRUE(d->mirrorBox->isEnabled());
        d->repeatBox->setChecked(true);
        type(d->fileEdit, "b.png");
        press(d, QDialogButtonBox::Ok);
    });
    ASSERT_EQ(dialog->DoModal(), int(IDOK));
    // The result is wrap 1 from wraps[1], plus Repeat 0x08, plus bit 15. Because bit 15 was set,
    // the change of wrap refits without a question.
    EXPECT_EQ(dialog->brush.flags, 0x8000 | 0x0008 | 1);
    // Cylinder around X, refitted: starts a margin before the object.
    EXPECT_FLOAT_EQ(dialog->brush.axes.frame.origin.x, -0.02f);
    EXPECT_FLOAT_EQ(dialog->brush.axes.size.x, 20.04f);
    EXPECT_FLOAT_EQ(dialog->brush.axes.size.y, 5.0f);
}

// The axes no longer follow the wrap method: changing it asks, and the
// answer decides whether they are fitted again.
TEST_F(AppliqueDialog, TheRefitQuestionsThreeRoads)
{
    for (int answer : {ANSWER_YES, ANSWER_NO, ANSWER_CANCEL}) {
        SCOPED_TRACE(answer);
        // Each answer starts from a new dialog. Its flags, 0x0003, mean wrap 3 with bit 15 clear,
        // so switching to wraps[0] must ask the refit question.
        dialog = std::make_unique<CAppliqueDlg>(grid.get());
        dialog->brush.flags = 0x0003;
        messages.clear();
        messages.answer(answer);
        bool stayed = false;
        in_dialog<CAppliqueDlg>([&stayed](CAppliqueDlg* d) {
            type(d->fileEdit, "b.png");
            d->wraps[0]->click();
            press(d, QDialogButtonBox::Ok);
            // The dialog stays open only after Cancel. With Yes or No the Ok press closes it.
            stayed = d->isVisible();
            if (stayed) {
                // On the wrap buttons, when the platform gives focus at all.
                EXPECT_TRUE(d->wraps[0]->hasFocus() || !QApplication::focusWidget());
                press(d, QDialogButtonBox::Cancel);
            }
        });
        const int result = dialog->DoModal();
        ASSERT_EQ(messages.count(), 1u);
        EXPECT_EQ(messages.last_text(), kRefitQuestion);
        EXPECT_EQ(messages.messages()[0].buttons, MESSAGE_YES_NO_CANCEL);
        const FrameSize& axes = dialog->brush.axes;
        // Cancel keeps the dialog open with nothing changed: the flags and the confirmed wrap both
        // stay 3. The test then closes the dialog with Cancel, so DoModal returns IDCANCEL.
        if (answer == ANSWER_CANCEL) {
            EXPECT_TRUE(stayed);
            EXPECT_EQ(result, int(IDCANCEL));
            EXPECT_EQ(dialog->brush.flags, 0x0003);
            EXPECT_EQ(dialog->confirmedWrap, 3);
            continue;
        }
        EXPECT_EQ(result, int(IDOK));
        EXPECT_EQ(dialog->confirmedWrap, 0);
        if (answer == ANSWER_YES) {
            // Yes gives 0x8000, which is bit 15 set again plus wrap 0.
            EXPECT_EQ(dialog->brush.flags, 0x8000);
            // Flat: from a margin before the object's corner, size Y half
            // its (zero) height, so 1.
            EXPECT_FLOAT_EQ(axes.frame.origin.x, -0.02f);
            EXPECT_FLOAT_EQ(axes.frame.origin.y, -0.1f);
            EXPECT_FLOAT_EQ(axes.size.z, 20.04f);
            EXPECT_FLOAT_EQ(axes.size.y, 1.0f);
        } else {
            // No takes wrap 0 but leaves bit 15 clear, and the axes keep the sphere fit from the
            // opening.
            EXPECT_EQ(dialog->brush.flags, 0x0000);
            EXPECT_FLOAT_EQ(axes.frame.origin.x, 10); // the sphere's fit stays
            EXPECT_FLOAT_EQ(axes.size.y, 40.0f / 6);
        }
        // The method is confirmed: leaving again asks nothing.
        in_dialog<CAppliqueDlg>([](CAppliqueDlg* d) { press(d, QDialogButtonBox::Ok); });
        EXPECT_EQ(dialog->DoModal(), int(IDOK));
        EXPECT_EQ(messages.count(), 1u);
    }
}

TEST_F(AppliqueDialog, EditAxesTakesTheValuesAndEndsWithOk)
{
    in_dialog<CAppliqueDlg>([this](CAppliqueDlg* d) {
        // Edit Axes checks the file name the same way Ok does: with an empty name it warns and the
        // dialog stays open.
        d->editAxesButton->click();
        EXPECT_TRUE(d->isVisible()); // no file name yet
        EXPECT_EQ(messages.last_text(), "Please specify an image file name.");
        type(d->fileEdit, "b.png");
        d->editAxesButton->click();
    });
    EXPECT_EQ(dialog->DoModal(), int(IDOK));
    // The second click closes the dialog with IDOK and records the request, so the caller can edit
    // the axes after the dialog ends.
    EXPECT_TRUE(dialog->editAxesRequest);
    EXPECT_EQ(dialog->brush.fileName, "b.png");
}

TEST_F(AppliqueDialog, TransformAxesTakesTheMovedAxesAndStopsFollowingTheWrap)
{
    int calls = 0;
    bool change = false;
    // The callback gets the brush axes to change in place and returns whether it moved them.
    // During the call the dialog's busy count is 1.
    dialog->transformAxes = [&](FrameSize& axes) {
        ++calls;
        EXPECT_EQ(dialog->busy, 1);
        if (change)
            axes.frame.origin.x += 5;
        return change;
    };
    // The same dialog is used in both passes, so the second opening starts from the first pass's
    // axes (origin x 10) and does not refit them.
    for (bool moved : {false, true}) {
        change = moved;
        in_dialog<CAppliqueDlg>([](CAppliqueDlg* d) {
            d->transformButton->click();
            press(d, QDialogButtonBox::Cancel);
        });
        dialog->DoModal();
        EXPECT_EQ(dialog->busy, 0);
        // Only a true return is taken: the origin goes from 10 to 15 and bit 15 is cleared, so
        // later wrap changes ask before refitting.
        EXPECT_FLOAT_EQ(dialog->brush.axes.frame.origin.x, moved ? 15 : 10);
        EXPECT_EQ(dialog->brush.flags & 0x8000, moved ? 0 : 0x8000);
    }
    EXPECT_EQ(calls, 2);
}

TEST_F(AppliqueDialog, BrowsePutsTheChosenNameInAndViewShowsIt)
{
    std::string shown;
    // The browse callback receives the edit's current text, which is empty here, writes the chosen
    // path into it and returns 1 to accept it.
    dialog->browse = [](std::string& path) {
        EXPECT_EQ(path, "");
        path = "/pictures/stone.png";
        return 1;
    };
    dialog->view = [&shown](const std::string& path) { shown = path; };
    in_dialog<CAppliqueDlg>([](CAppliqueDlg* d) {
        d->frameSpin->setValue(7);
        d->browseButton->click();
        EXPECT_EQ(d->fileEdit->text(), "/pictures/stone.png");
        // Only the AVI case below writes a frame count, so for a picture the frame field keeps the
        // value typed by hand.
        EXPECT_EQ(d->frameSpin->value(), 7); // a picture has no frames to count
        ASSERT_TRUE(d->viewButton->isEnabled());
        d->viewButton->click();
        press(d, QDialogButtonBox::Ok);
    });
    EXPECT_EQ(dialog->DoModal(), int(IDOK));
    EXPECT_EQ(shown, "/pictures/stone.png");
    EXPECT_EQ(dialog->brush.fileName, "/pictures/stone.png");
}

TEST_F(AppliqueDialog, BrowsingAnAviPutsItsFrameCountInTheFrameField)
{
    // The test data folder comes from the environment. Without it the test fails at once instead
    // of looking for the file elsewhere.
    const char* root = std::getenv("SOLVANE_TEST_DATA");
    ASSERT_NE(root, nullptr);
    const std::string avi = std::string(root) + "/avi/raw24.avi";
    const long frames = avi_frame_count(avi.c_str());
    ASSERT_GT(frames, 0);
    dialog->browse = [avi](std::string& path) {
        path = avi;
        return 1;
    };
    in_dialog<CAppliqueDlg>([](CAppliqueDlg* d) {
        d->browseButton->click();
        press(d, QDialogButtonBox::Ok);
    });
    // The frame field gets the count that avi_frame_count reads from the same file, and Ok stores
    // it as the brush's frame.
    EXPECT_EQ(dialog->DoModal(), int(IDOK));
    EXPECT_EQ(dialog->brush.fileName, avi);
    EXPECT_EQ(dialog->brush.frame, frames);
}

} // namespace
