// The shredder dialog as a user works it: three pages, the radios and
// switches written back as flags, the checks that keep a page open.
#include "modules/effects/framework/fx_entry.h"
#include "modules/effects/shredder/shredder_sheet.h"
#include "tests/modules/fx_sheet_play.h"
#include "tests/support/message_recorder.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include <cstring>

namespace {

using namespace shredder;

// Runs the effect's fx_edit on a copy of the defaults with the initial flags. run returns 1 after
// OK and 0 after Cancel.
struct Edit : FxEditRun {
    Edit() : FxEditRun(fx_edit, defaults, FIELD_COUNT, INITIAL_FLAGS) {}
};

template <typename T> T* control(CPropertySheet* sheet, int page, const char* name)
{
    return page_control<T>(sheet, page, name);
}

TEST(ShredderSheet, ShowsTheFieldsOnThreePagesAndWritesBackOnOk)
{
    Edit edit;
    // The lambda acts on the sheet once edit.run opens it below.
    in_dialog<CPropertySheet>([](CPropertySheet* sheet) {
        EXPECT_EQ(sheet->windowTitle(), "Shredder Controls");
        ASSERT_EQ(sheet->GetPageCount(), 3);
        const char* titles[] = {"General", "Timing", "Trajectory"};
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(sheet->tabs()->tabText(i), titles[i]);
        // The initial flags show as Go Crazy and Average Bounding.
        EXPECT_TRUE(control<QRadioButton>(sheet, 0, "Go Crazy !")->isChecked());
        EXPECT_TRUE(control<QRadioButton>(sheet, 0, "Average Bounding")->isChecked());
        EXPECT_EQ(control<QLineEdit>(sheet, 0, "Max Faces Grouped")->text(), "10");
        control<QRadioButton>(sheet, 0, "Defined Subgroups")->click();
        control<QRadioButton>(sheet, 0, "No Bounding")->click();
        control<QCheckBox>(sheet, 0, "Flip On Bounce")->click();
        type(control<QLineEdit>(sheet, 0, "Max Faces Grouped"), "25");
        // SetActivePage returns true only when the page being left passes its checks.
        ASSERT_TRUE(sheet->SetActivePage(1));
        type(control<QLineEdit>(sheet, 1, "Hold at Frame #"), "40");
        type(control<QLineEdit>(sheet, 1, "Timing Delay %"), "2.5");
        ASSERT_TRUE(sheet->SetActivePage(2));
        EXPECT_EQ(control<QLineEdit>(sheet, 2, "Units per Meter")->text(), "100");
        type(control<QLineEdit>(sheet, 2, "Random Seed"), "31337");
        type(control<QLineEdit>(sheet, 2, "Min Particle Trajectory"), "10");
        press(sheet, QDialogButtonBox::Ok);
    });
    ASSERT_EQ(edit.run(), 1);
    // After these clicks only the Defined Subgroups and bounce bits remain; flip is now off.
    EXPECT_EQ(edit.flags, uint32_t(DEFINED_SUBGROUPS | BOUNCE));
    EXPECT_EQ(edit.fields[MAX_FACES], 25);
    EXPECT_EQ(edit.fields[HOLD_FRAME], 40);
    EXPECT_EQ(edit.fields[TIMING_DELAY], int32_t(2.5 * 65536));
    // The seed is stored as typed, not in fixed point.
    EXPECT_EQ(edit.fields[SEED], 31337);
    EXPECT_EQ(edit.fields[MIN_TRAJECTORY], 10 * 65536);
    // A field left alone keeps its exact fixed-point value and is not rounded through its text.
    EXPECT_EQ(edit.fields[GRAVITY], -642253); // untouched, exactly as it was
}

TEST(ShredderSheet, GravityMustBeNegativeAndMaxFacesInRange)
{
    MessageRecorder messages;
    Edit edit;
    in_dialog<CPropertySheet>([&messages](CPropertySheet* sheet) {
        // 40000 is above 32767, so the General page refuses to be left.
        type(control<QLineEdit>(sheet, 0, "Max Faces Grouped"), "40000");
        EXPECT_FALSE(sheet->SetActivePage(2));
        EXPECT_EQ(messages.last_text(), "Please enter an integer between 0 and 32767.");
        type(control<QLineEdit>(sheet, 0, "Max Faces Grouped"), "32767");
        ASSERT_TRUE(sheet->SetActivePage(2));
        type(control<QLineEdit>(sheet, 2, "Gravity Acceleration"), "0");
        press(sheet, QDialogButtonBox::Ok);
        // OK with a gravity of 0 shows a message and keeps the sheet open.
        EXPECT_TRUE(sheet->isVisible());
        EXPECT_EQ(messages.last_text(), "Please specify a negative number");
        type(control<QLineEdit>(sheet, 2, "Gravity Acceleration"), "-1.5");
        press(sheet, QDialogButtonBox::Ok);
    });
    ASSERT_EQ(edit.run(), 1);
    EXPECT_EQ(edit.fields[MAX_FACES], 32767);
    // -1.5 * 65536 = -98304.
    EXPECT_EQ(edit.fields[GRAVITY], -98304);
}

TEST(ShredderSheet, BrowseFillsTheBoundingSubgroupAndCancelKeepsEverything)
{
    // A services table whose subgroup picker always answers "Shell".
    struct Chooser {
        FxServices table{};
        static const char* pick(const FxServices*) { return "Shell"; }
    } chooser;
    chooser.table.pick_subgroup = Chooser::pick;
    Edit edit;
    in_dialog<CPropertySheet>([](CPropertySheet* sheet) {
        control<QPushButton>(sheet, 0, "Browse")->click();
        EXPECT_EQ(control<QLineEdit>(sheet, 0, "Bounding Subgroup")->text(), "Shell");
        press(sheet, QDialogButtonBox::Ok);
    });
    // The table is passed to the run so that Browse can reach the picker.
    ASSERT_EQ(edit.run(&chooser.table), 1);
    char name[20];
    // The name is kept as text spread over SUBGROUP_FIELDS fields, starting at BOUNDING_SUBGROUP.
    fx_get_text(edit.fields.data() + BOUNDING_SUBGROUP, SUBGROUP_FIELDS, name, sizeof name);
    EXPECT_STREQ(name, "Shell");

    Edit other;
    in_dialog<CPropertySheet>([](CPropertySheet* sheet) {
        control<QRadioButton>(sheet, 0, "Whole Objects")->click();
        press(sheet, QDialogButtonBox::Cancel);
    });
    // Cancel returns 0 and keeps the flags and fields even though a radio was clicked.
    ASSERT_EQ(other.run(), 0);
    EXPECT_EQ(other.flags, uint32_t(INITIAL_FLAGS));
    EXPECT_TRUE(other.unchanged(defaults));
}

} // namespace
