// The particle dialog as a user works it: the sheet and its pages, values
// shown and written back, the checks that keep a page open, Browse, Cancel.
#include "modules/effects/framework/fx_entry.h"
#include "modules/effects/particle/particle_sheet.h"
#include "tests/modules/fx_sheet_play.h"
#include "tests/support/message_recorder.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>

#include <cstring>

namespace {

using namespace particle;

// Runs the module's edit callback on default fields and the initial flags. run() returns 1 for OK
// and 0 for Cancel, and the written fields, flags, start and end are left in the object.
struct Edit : FxEditRun {
    Edit() : FxEditRun(fx_edit, defaults, FIELD_COUNT, INITIAL_FLAGS) {}
};

template <typename T> T* control(CPropertySheet* sheet, int page, const char* name)
{
    return page_control<T>(sheet, page, name);
}

void press_ok(CPropertySheet* sheet)
{
    press(sheet, QDialogButtonBox::Ok);
}

// Works controls on all four pages and checks that only the touched settings change, and that the
// untouched ones come back exactly as stored.
TEST(ParticleSheet, ShowsTheFieldsOnFourPagesAndWritesBackOnOk)
{
    Edit edit;
    edit.fields[GRAVITY] = 6553; // shown rounded, kept as it is when untouched
    in_dialog<CPropertySheet>([](CPropertySheet* sheet) {
        EXPECT_EQ(sheet->windowTitle(), "Particle Controls");
        ASSERT_EQ(sheet->GetPageCount(), 4);
        const char* titles[] = {"General", "Faces", "Travel", "Wind"};
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(sheet->tabs()->tabText(i), titles[i]);
        EXPECT_EQ(control<QLineEdit>(sheet, 0, "Start Frame")->text(), "1");
        EXPECT_EQ(control<QLineEdit>(sheet, 0, "End Frame")->text(), "100");
        EXPECT_TRUE(control<QRadioButton>(sheet, 0, "Normal")->isChecked());
        EXPECT_TRUE(control<QCheckBox>(sheet, 0, "Bounce")->isChecked());
        control<QRadioButton>(sheet, 0, "Rain")->click();
        control<QCheckBox>(sheet, 0, "Taper")->click();
        control<QCheckBox>(sheet, 0, "Return to original positions")->click();
        type(control<QLineEdit>(sheet, 0, "End Frame"), "60");
        type(control<QLineEdit>(sheet, 0, "Random Seed"), "321");
        // A page is made active before its controls are typed into, and SetActivePage reports
        // whether leaving the current page passed its checks.
        ASSERT_TRUE(sheet->SetActivePage(2));
        type(control<QLineEdit>(sheet, 2, "Travel Distance (u)"), "12.5");
        // 0..720 are the slider's raw steps; the shown range is those steps plus the control's
        // offset.
        auto* slider = sheet->GetPage(2)->findChildren<QSlider*>().value(0);
        ASSERT_NE(slider, nullptr);
        EXPECT_EQ(slider->minimum(), 0);
        EXPECT_EQ(slider->maximum(), 720);
        ASSERT_TRUE(sheet->SetActivePage(3));
        type(control<QLineEdit>(sheet, 3, "Wind Speed (u/f)"), "-3");
        press_ok(sheet);
    });
    ASSERT_EQ(edit.run(), 1);
    // Rain replaces Normal, and Bounce stays on from the initial flags.
    EXPECT_EQ(edit.flags, uint32_t(RAIN | BOUNCE | TAPER | RETURN_HOME));
    EXPECT_EQ(edit.start, 1u);
    EXPECT_EQ(edit.end, 60u);
    EXPECT_EQ(edit.fields[SEED], 321);
    EXPECT_EQ(edit.fields[TRAVEL], int32_t(12.5 * 65536));
    EXPECT_EQ(edit.fields[WIND_SPEED], -3 * 65536);
    EXPECT_EQ(edit.fields[GRAVITY], 6553);
    // An untouched field keeps its exact stored value.
    EXPECT_EQ(edit.fields[MIN_ANGLE_X], defaults[MIN_ANGLE_X]);
}

// Start 20 with End 10 blocks leaving page 0, and the message's lower bound is the start frame. OK
// with Scaling 0 keeps the sheet open on the page that failed; both bad values are corrected
// before the final OK.
TEST(ParticleSheet, ScalingMustBePositiveAndFramesInRange)
{
    MessageRecorder messages;
    Edit edit;
    in_dialog<CPropertySheet>([&messages](CPropertySheet* sheet) {
        type(control<QLineEdit>(sheet, 0, "Start Frame"), "20");
        type(control<QLineEdit>(sheet, 0, "End Frame"), "10");
        EXPECT_FALSE(sheet->SetActivePage(1));
        EXPECT_EQ(messages.last_text(), "Please enter an integer between 20 and 9999.");
        type(control<QLineEdit>(sheet, 0, "End Frame"), "30");
        ASSERT_TRUE(sheet->SetActivePage(1));
        type(control<QLineEdit>(sheet, 1, "Scaling"), "0");
        press_ok(sheet);
        EXPECT_TRUE(sheet->isVisible());
        EXPECT_EQ(messages.last_text(), "Please enter a positive non-zero number");
        EXPECT_EQ(sheet->GetActivePage(), sheet->GetPage(1));
        type(control<QLineEdit>(sheet, 1, "Scaling"), "2");
        press_ok(sheet);
    });
    ASSERT_EQ(edit.run(), 1);
    EXPECT_EQ(edit.start, 20u);
    EXPECT_EQ(edit.end, 30u);
    EXPECT_EQ(edit.fields[SCALING], 2 * 65536);
}

// The services table given to run supplies the Browse result. A name longer than 17 characters is
// cut to 17 in the edit, and it is stored that way too.
TEST(ParticleSheet, BrowsePutsTheChosenSubgroupIntoItsEdit)
{
    struct Chooser {
        FxServices table{};
        static const char* pick(const FxServices*) { return "A very long subgroup name"; }
    } chooser;
    chooser.table.pick_subgroup = Chooser::pick;
    Edit edit;
    in_dialog<CPropertySheet>([](CPropertySheet* sheet) {
        ASSERT_TRUE(sheet->SetActivePage(1));
        control<QPushButton>(sheet, 1, "Browse")->click();
        EXPECT_EQ(control<QLineEdit>(sheet, 1, "Subgroup Name")->text(), "A very long subgr");
        press_ok(sheet);
    });
    ASSERT_EQ(edit.run(&chooser.table), 1);
    char name[20];
    fx_get_text(edit.fields.data() + SUBGROUP, SUBGROUP_FIELDS, name, sizeof name);
    EXPECT_STREQ(name, "A very long subgr");
}

// Cancel returns 0 and leaves the flags, start and every field at their initial values, despite
// the edits made before it.
TEST(ParticleSheet, CancelLeavesEverything)
{
    Edit edit;
    in_dialog<CPropertySheet>([](CPropertySheet* sheet) {
        control<QRadioButton>(sheet, 0, "Emission")->click();
        type(control<QLineEdit>(sheet, 0, "Start Frame"), "7");
        press(sheet, QDialogButtonBox::Cancel);
    });
    ASSERT_EQ(edit.run(), 0);
    EXPECT_EQ(edit.flags, uint32_t(INITIAL_FLAGS));
    EXPECT_EQ(edit.start, 1u);
    EXPECT_TRUE(edit.unchanged(defaults));
}

} // namespace
