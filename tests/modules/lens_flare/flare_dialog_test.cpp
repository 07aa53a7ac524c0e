// The lens flare dialogs as the program runs them: through the built
// module's edit entry, played with QTest.
#include "render/modules/fx_host.h"
#include "tests/support/dialog_play.h"
#include "tests/support/message_recorder.h"

#include "platform/ui/controls/spin_button_ctrl.h"

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>
#include <QToolButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

class FlareDialog : public testing::Test {
protected:
    void Load(const char* file)
    {
        ASSERT_TRUE(fx_load_module(module, file));
        fx_init_services(host);
        fields.assign(module.defaults, module.defaults + module.field_count);
    }
    int32_t Edit(int min_frame = 1, int max_frame = 100)
    {
        return module.edit(&host.services, fields.data(), &flags, &start, &end, min_frame,
                           max_frame);
    }

    MessageRecorder messages;
    FxModule module;
    FxHost host{};
    std::vector<int32_t> fields;
    uint32_t flags = 0x01;
    uint32_t start = 1;
    uint32_t end = 30;
};

template <typename T> T* child(QDialog* dialog, const char* name)
{
    T* widget = dialog->findChild<T*>(name);
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

TEST_F(FlareDialog, OkWritesTheControlsBack)
{
    Load("starglare.qfx");
    in_dialog<QDialog>([](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), "Global Lens Flare (2) Controls");
        EXPECT_TRUE(child<QCheckBox>(d, "halo")->isChecked());
        EXPECT_TRUE(child<QRadioButton>(d, "bothSides")->isChecked());
        EXPECT_NEAR(child<QLineEdit>(d, "field2")->text().toDouble(), 0.1, 1e-4);
        child<QCheckBox>(d, "halo")->click();
        child<QRadioButton>(d, "farSide")->click();
        child<QCheckBox>(d, "star")->click();
        type(child<QLineEdit>(d, "field0"), "7");
        type(child<QLineEdit>(d, "field2"), "0.5");
        type(child<QLineEdit>(d, "end"), "40");
        // The seed's slider and a count's spin button move their entries.
        d->findChild<QSlider*>()->setValue(1234);
        d->findChildren<CSpinButtonCtrl*>()[1]->UpButton()->click();
        press(d, QDialogButtonBox::Ok);
    });
    ASSERT_EQ(Edit(), 1);
    EXPECT_EQ(fields[0], 7);
    EXPECT_EQ(fields[1], 6);
    EXPECT_EQ(fields[2], 32768);
    EXPECT_EQ(fields[3], 19660); // untouched
    EXPECT_EQ(fields[8], 1234);
    EXPECT_EQ(flags, 0x0au);
    EXPECT_EQ(start, 1u);
    EXPECT_EQ(end, 40u);
    EXPECT_EQ(messages.count(), 0u);
}

TEST_F(FlareDialog, CancelLeavesEverythingAsItWas)
{
    Load("starglare.qfx");
    const std::vector<int32_t> before = fields;
    in_dialog<QDialog>([](QDialog* d) {
        type(child<QLineEdit>(d, "field0"), "9");
        child<QRadioButton>(d, "nearSide")->click();
        press(d, QDialogButtonBox::Cancel);
    });
    EXPECT_EQ(Edit(), 0);
    EXPECT_EQ(fields, before);
    EXPECT_EQ(flags, 0x01u);
    EXPECT_EQ(end, 30u);
}

// An end frame before the start or past the highest frame, or a start frame
// outside the range, keeps the dialog open with the standard prompt.
TEST_F(FlareDialog, FramesOutsideTheirRangeKeepTheDialogOpen)
{
    Load("sunglare.qfx");
    const struct {
        const char* start;
        const char* end;
        const char* message;
    } cases[] = {
        {"10", "5", "Please enter an integer between 10 and 100."},
        {"10", "101", "Please enter an integer between 10 and 100."},
        {"0", "5", "Please enter an integer between 1 and 100."},
    };
    for (const auto& c : cases) {
        messages.clear();
        in_dialog<QDialog>([&c](QDialog* d) {
            type(child<QLineEdit>(d, "start"), c.start);
            type(child<QLineEdit>(d, "end"), c.end);
            press(d, QDialogButtonBox::Ok);
            EXPECT_TRUE(d->isVisible());
            press(d, QDialogButtonBox::Cancel);
        });
        EXPECT_EQ(Edit(), 0);
        ASSERT_EQ(messages.count(), 1u);
        EXPECT_EQ(messages.last_text(), c.message);
        EXPECT_EQ(start, 1u);
        EXPECT_EQ(end, 30u);
    }
}

// The first version shows nine fields and no star switch, and never writes
// the star bit.
TEST_F(FlareDialog, FirstVersionHasNoStar)
{
    Load("sunglare.qfx");
    flags = 0x0f; // a star bit from elsewhere
    in_dialog<QDialog>([](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), "Global Lens Flare Controls");
        EXPECT_EQ(d->findChild<QCheckBox*>("star"), nullptr);
        EXPECT_NE(d->findChild<QLineEdit*>("field8"), nullptr);
        EXPECT_EQ(d->findChild<QLineEdit*>("field9"), nullptr);
        press(d, QDialogButtonBox::Ok);
    });
    ASSERT_EQ(Edit(), 1);
    EXPECT_EQ(flags, 0x01u); // both bits of the sides count as both sides
    EXPECT_EQ(fields.size(), 9u);
}

} // namespace

namespace {

// The defaults are kept in 16.16 fixed point: each field shows the shortest
// number that keeps the same fixed value, and OK without a change keeps it.
TEST_F(FlareDialog, FixedPointDefaultsShowAsTheirShortNumbers)
{
    for (const char* file : {"sunglare.qfx", "starglare.qfx"}) {
        SCOPED_TRACE(file);
        Load(file);
        const std::vector<int32_t> before = fields;
        std::vector<std::string> shown;
        in_dialog<QDialog>([&shown](QDialog* d) {
            for (const char* name : {"field2", "field3", "field4", "field5", "field6", "field7"})
                shown.push_back(child<QLineEdit>(d, name)->text().toStdString());
            press(d, QDialogButtonBox::Ok);
        });
        ASSERT_EQ(Edit(), 1);
        EXPECT_EQ(shown, (std::vector<std::string>{"0.1", "0.3", "0.02", "0.2", "5", "0.5"}));
        EXPECT_EQ(fields, before);
        fx_unload_module(module);
    }
}

} // namespace
