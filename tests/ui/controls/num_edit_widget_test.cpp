#include "platform/ui/controls/focus_button.h"
#include "platform/ui/controls/num_char_edit.h"
#include "platform/ui/controls/num_edit.h"
#include "platform/ui/controls/spin_button_ctrl.h"

#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// Focus moves only inside an active window.
void show_active(QWidget& page)
{
    page.show();
    QApplication::setActiveWindow(&page);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
}

// A small page holding one numeric edit with an up-down control and a
// slider, as the property pages build them.
struct NumEditPage : ::testing::Test {
    NumEditPage()
    {
        auto* layout = new QVBoxLayout(&page);
        edit = new CNumEdit(&page, [this] { return now; });
        spin = new CSpinButtonCtrl(&page);
        slider = new QSlider(Qt::Horizontal, &page);
        other = new QLineEdit(&page);
        for (QWidget* w : {static_cast<QWidget*>(edit), static_cast<QWidget*>(spin),
                           static_cast<QWidget*>(slider), static_cast<QWidget*>(other)})
            layout->addWidget(w);
        DDX_NumEdit(*edit, spin, slider);
        show_active(page);
    }

    void ExpectInStep(int pos, const char* text)
    {
        EXPECT_EQ(edit->GetPos(), pos);
        EXPECT_EQ(spin->GetPos(), pos);
        EXPECT_EQ(slider->value(), pos);
        EXPECT_EQ(edit->text().toStdString(), text);
    }

    uint32_t now = 5000;
    QWidget page;
    CNumEdit* edit;
    CSpinButtonCtrl* spin;
    QSlider* slider;
    QLineEdit* other;
};

TEST_F(NumEditPage, ThreeControlsStayInStep)
{
    int value = 10;
    DDX_NumEditInt(false, *edit, 6, 24, value);
    ExpectInStep(10, "10");
    EXPECT_EQ(slider->minimum(), 6);
    EXPECT_EQ(slider->maximum(), 24);

    slider->setValue(15); // the slider moves
    ExpectInStep(15, "15");

    QTest::mouseClick(spin->UpButton(), Qt::LeftButton); // the up-down control steps
    ExpectInStep(16, "16");

    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, "20"); // the text changes
    ExpectInStep(20, "20");

    QTest::keyClick(edit, Qt::Key_Down); // an arrow key steps
    ExpectInStep(19, "19");

    value = 0;
    DDX_NumEditInt(true, *edit, 6, 24, value);
    EXPECT_EQ(value, 19);
}

// Every value of the range can be typed: the "1" of "12" is below 6 but is
// not replaced while typing; leaving the field clamps.
TEST_F(NumEditPage, ClampsWhenCommittedNotWhileTyping)
{
    int value = 8;
    DDX_NumEditInt(false, *edit, 6, 24, value);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, "1");
    EXPECT_EQ(edit->text().toStdString(), "1");
    EXPECT_EQ(slider->value(), 6);
    QTest::keyClicks(edit, "2");
    EXPECT_EQ(edit->text().toStdString(), "12");
    ExpectInStep(12, "12");

    edit->selectAll();
    QTest::keyClicks(edit, "99");
    EXPECT_EQ(edit->text().toStdString(), "99");
    QTest::keyClick(edit, Qt::Key_Return);
    ExpectInStep(24, "24");

    edit->selectAll();
    QTest::keyClicks(edit, "3");
    other->setFocus(); // focus leaves
    QApplication::processEvents();
    ExpectInStep(6, "6");

    // Saving commits what is still typed.
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, "100");
    value = 0;
    DDX_NumEditInt(true, *edit, 6, 24, value);
    EXPECT_EQ(value, 24);
    EXPECT_EQ(edit->text().toStdString(), "24");
}

// An arrow key commits what was typed even where it cannot step further:
// the text never keeps showing a number the control does not hold.
TEST_F(NumEditPage, ArrowKeyAtTheLimitCommitsTheTypedText)
{
    int value = 10;
    DDX_NumEditInt(false, *edit, 6, 24, value);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, "30");
    QTest::keyClick(edit, Qt::Key_Up);
    ExpectInStep(24, "24");

    edit->selectAll();
    QTest::keyClicks(edit, "3");
    QTest::keyClick(edit, Qt::Key_Down);
    ExpectInStep(6, "6");

    // Inside the range the step goes on from the typed number.
    edit->selectAll();
    QTest::keyClicks(edit, "12");
    QTest::keyClick(edit, Qt::Key_Up);
    ExpectInStep(13, "13");
}

TEST_F(NumEditPage, FloatModeShowsScaledValues)
{
    float value = 2010.0f; // ground size: positions 1..100, offset 10, scale 100
    DDX_NumEditFloat(false, *edit, 1, 100, 10.0, 100.0, value);
    ExpectInStep(20, "2010");
    slider->setValue(100);
    ExpectInStep(100, "10010");

    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, "555");
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(edit->text().toStdString(), "555"); // between steps: stays as typed
    EXPECT_EQ(slider->value(), 5);
    DDX_NumEditFloat(true, *edit, 1, 100, 10.0, 100.0, value);
    EXPECT_FLOAT_EQ(value, 555.0f);
}

TEST_F(NumEditPage, HeldArrowAccelerates)
{
    int value = 0;
    DDX_NumEditInt(false, *edit, 0, 1000, value);
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Up);
    EXPECT_EQ(edit->GetPos(), 1);
    QTest::keyPress(edit, Qt::Key_Up); // a held key repeats
    EXPECT_EQ(edit->GetPos(), 2);
    now += 2500;
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(edit, &repeat);
    EXPECT_EQ(edit->GetPos(), 5);
    QApplication::sendEvent(edit, &repeat);
    EXPECT_EQ(edit->GetPos(), 10);
    QTest::keyRelease(edit, Qt::Key_Up);
    QTest::keyClick(edit, Qt::Key_Up);
    EXPECT_EQ(edit->GetPos(), 11);
    EXPECT_EQ(slider->value(), 11);
}

TEST_F(NumEditPage, ScrollBarOwnership)
{
    EXPECT_TRUE(edit->IsOwnScrollBar(slider));
    EXPECT_TRUE(edit->IsOwnScrollBar(spin));
    EXPECT_TRUE(edit->IsOwnScrollBar(edit));
    EXPECT_FALSE(edit->IsOwnScrollBar(other));
    EXPECT_FALSE(edit->IsOwnScrollBar(nullptr));
    EXPECT_FALSE(edit->Attach(nullptr, nullptr)); // attached once only
}

// A page may give the up-down control the edit as its buddy, as dialog
// layouts do; the edit still keeps the two in step itself, so positions
// never come from the shown value (2010 here, at position 20).
TEST(NumEditBuddy, SpinWithTheEditAsBuddyStepsThePosition)
{
    QWidget page;
    auto* layout = new QVBoxLayout(&page);
    auto* edit = new CNumEdit(&page);
    auto* spin = new CSpinButtonCtrl(&page);
    layout->addWidget(edit);
    layout->addWidget(spin);
    spin->SetBuddy(edit);
    DDX_NumEdit(*edit, spin, nullptr);
    float value = 2010.0f;
    DDX_NumEditFloat(false, *edit, 1, 100, 10.0, 100.0, value);
    show_active(page);

    QTest::mouseClick(spin->UpButton(), Qt::LeftButton);
    EXPECT_EQ(edit->GetPos(), 21);
    EXPECT_EQ(edit->text().toStdString(), "2110");
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Up);
    EXPECT_EQ(edit->GetPos(), 22);
    EXPECT_EQ(spin->GetPos(), 22);
    EXPECT_EQ(edit->text().toStdString(), "2210");
}

TEST(NumCharEdit, DropsLettersAndReformatsOnLeaving)
{
    QWidget page;
    auto* layout = new QVBoxLayout(&page);
    auto* edit = new CNumCharEdit(&page);
    auto* other = new QLineEdit(&page);
    layout->addWidget(edit);
    layout->addWidget(other);
    show_active(page);
    edit->setFocus();
    QTest::keyClicks(edit, "1a,.5x");
    EXPECT_EQ(edit->text().toStdString(), "1.5");
    other->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(edit->text().toStdString(), " 1.5");
    edit->setFocus();
    edit->clear();
    other->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(edit->text().toStdString(), " 0");
}

TEST(FocusButton, TellsItsDialog)
{
    QWidget page;
    auto* layout = new QVBoxLayout(&page);
    auto* box = new CFocusButton("X", &page);
    auto* other = new QLineEdit(&page);
    layout->addWidget(box);
    layout->addWidget(other);
    show_active(page);
    other->setFocus();
    QSignalSpy spy(box, &CFocusButton::focusNotify);
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Space);
    other->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(spy.count(), 3);
    EXPECT_EQ(spy[0][1].toInt(), CFocusButton::FOCUS_GAINED);
    EXPECT_EQ(spy[1][1].toInt(), CFocusButton::KEY_DOWN);
    EXPECT_EQ(spy[2][1].toInt(), CFocusButton::FOCUS_LOST);
}

} // namespace
