/*
 * Tests the dialog-based prompts (ask_float, ask_int, ask_name, ask_choice) and the message boxes.
 * Each prompt call blocks in a modal loop, so every test first schedules a script with when_modal
 * and then makes the call. The script runs from a timer inside that loop, reads or fills in the
 * dialog, and closes it. The DialogPrompts fixture installs the dialog service for one test. The
 * message box tests check which button maps to which answer, what Esc answers, the caption, the
 * icon and the default button, and what happens when the box's owner is deleted.
 */
#include "core/kernel/prompts.h"
#include "platform/ui/message_box.h"
#include "platform/ui/prompt_dialogs.h"
#include "tests/support/message_recorder.h"
#include "tests/ui/modal_helper.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Installs the dialogs as the prompt service for one test.
struct DialogPrompts : ::testing::Test {
    DialogPromptService service;
    PromptService* previous = nullptr;
    // set_prompt_service returns the service that was installed before; TearDown puts it back so
    // that no later test keeps using this fixture's service.
    void SetUp() override { previous = set_prompt_service(&service); }
    void TearDown() override { set_prompt_service(previous); }
};

QPushButton* button(QWidget* dialog, QDialogButtonBox::StandardButton which)
{
    // Takes the first button box found among the dialog's children. QDialogButtonBox::button gives
    // nullptr when the box lacks that button.
    return dialog->findChild<QDialogButtonBox*>()->button(which);
}

// Types text into the dialog's value edit and presses the button.
void type_and_press(const QString& text, QDialogButtonBox::StandardButton which)
{
    // when_modal only starts a polling timer, so it must be called before the prompt function,
    // whose modal loop then runs the script.
    when_modal([text, which](QWidget* dialog) {
        auto* edit = dialog->findChild<QLineEdit*>("value");
        // Selecting all first makes the typed text replace the value the dialog showed.
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::mouseClick(button(dialog, which), Qt::LeftButton);
    });
}

TEST_F(DialogPrompts, FloatAndIntReturnTheEnteredValue)
{
    float zoom = 1.5f;
    QString shown;
    when_modal([&](QWidget* dialog) {
        // The edit is read before typing, to check how the starting value is shown: 1.5f appears
        // as "1.5".
        shown = dialog->findChild<QLineEdit*>("value")->text();
        EXPECT_EQ(dialog->findChild<QLabel*>("prompt")->text(), "Zoom Factor");
        EXPECT_EQ(dialog->windowTitle(), "Solvane");
        auto* edit = dialog->findChild<QLineEdit*>("value");
        edit->selectAll();
        QTest::keyClicks(edit, "2.75");
        QTest::keyClick(edit, Qt::Key_Return); // OK is the default button
    });
    // OK answers 1 and writes the parsed 2.75 back through the pointer.
    EXPECT_EQ(ask_float("Zoom Factor", &zoom), 1);
    EXPECT_EQ(shown, "1.5");
    EXPECT_FLOAT_EQ(zoom, 2.75f);

    long density = 8;
    type_and_press("-12", QDialogButtonBox::Ok);
    EXPECT_EQ(ask_int("Mesh Density", &density), 1);
    EXPECT_EQ(density, -12);
}

TEST_F(DialogPrompts, CancelLeavesTheValueUnchanged)
{
    float zoom = 1.5f;
    // Cancel answers 0 and leaves each value as it was, whatever was typed.
    type_and_press("9", QDialogButtonBox::Cancel);
    EXPECT_EQ(ask_float("Zoom Factor", &zoom), 0);
    EXPECT_EQ(zoom, 1.5f);

    long density = 8;
    type_and_press("9", QDialogButtonBox::Cancel);
    EXPECT_EQ(ask_int("Mesh Density", &density), 0);
    EXPECT_EQ(density, 8);

    // 18 bytes hold a name of up to 17 characters plus the terminator.
    char name[18] = "CUBE";
    type_and_press("ball", QDialogButtonBox::Cancel);
    EXPECT_EQ(ask_name("New Actor Name", name), 0);
    EXPECT_STREQ(name, "CUBE");

    const char* items[] = {"a", "b"};
    // The choice dialog is closed with Escape rather than with its Cancel button, and it still
    // answers 0.
    when_modal([](QWidget* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
    EXPECT_EQ(ask_choice("Specify Type", items, 2, 1), 0);
}

TEST_F(DialogPrompts, TextThatIsNoNumberKeepsTheDialogOpen)
{
    MessageRecorder recorder;
    long value = 3;
    // The whole exchange runs in one callback: after the rejected OK, the dialog is still up,
    // focus is back in the edit and the bad text is selected.
    when_modal([&](QWidget* dialog) {
        auto* edit = dialog->findChild<QLineEdit*>("value");
        edit->selectAll();
        QTest::keyClicks(edit, "ten");
        QTest::mouseClick(button(dialog, QDialogButtonBox::Ok), Qt::LeftButton);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), edit);
        QTest::keyClicks(edit, "10"); // the bad text is selected: typing replaces it
        QTest::mouseClick(button(dialog, QDialogButtonBox::Ok), Qt::LeftButton);
    });
    EXPECT_EQ(ask_int("Random Seed", &value), 1);
    EXPECT_EQ(value, 10);
    // The complaint goes through the message path that MessageRecorder captures, exactly once.
    ASSERT_EQ(recorder.count(), 1u);
    EXPECT_EQ(recorder.last_text(), "Please enter an integer.");
}

TEST_F(DialogPrompts, NameComesBackInUpperCaseAndAtMostSeventeenLong)
{
    char name[18] = "cube";
    QString shown;
    when_modal([&](QWidget* dialog) {
        auto* edit = dialog->findChild<QLineEdit*>("value");
        shown = edit->text();
        edit->clear();
        QTest::keyClicks(edit, "a rather long name here");
        QTest::mouseClick(button(dialog, QDialogButtonBox::Ok), Qt::LeftButton);
    });
    EXPECT_EQ(ask_name("New Actor Name", name), 1);
    // The starting name "cube" is already shown in upper case.
    EXPECT_EQ(shown, "CUBE");
    // The text is cut to 17 characters and upper-cased: "a rather long name here" becomes "A
    // RATHER LONG NAM".
    EXPECT_STREQ(name, "A RATHER LONG NAM");
}

TEST_F(DialogPrompts, ChoiceStartsOnTheInitialItem)
{
    const char* items[] = {"Object", "Light", "Camera"};
    QString current;
    int rows = 0;
    when_modal([&](QWidget* dialog) {
        auto* list = dialog->findChild<QListWidget*>("value");
        rows = list->count();
        current = list->currentItem() ? list->currentItem()->text() : QString();
        QTest::mouseClick(button(dialog, QDialogButtonBox::Ok), Qt::LeftButton);
    });
    // The initial index is zero-based, so 1 selects "Light". The answer is one-based: OK on
    // "Light" gives 2, and 0 is left for cancel.
    EXPECT_EQ(ask_choice("Specify Type", items, 3, 1), 2);
    EXPECT_EQ(rows, 3);
    EXPECT_EQ(current, "Light");
}

TEST_F(DialogPrompts, ChoiceWithoutSelectionAnswersZero)
{
    const char* items[] = {"Object", "Light", "Camera"};
    // Both -1 and 3 fall outside rows 0 to 2, so no row is selected, and OK then answers 0.
    for (int initial : {-1, 3}) {
        int selected = 0;
        when_modal([&](QWidget* dialog) {
            selected = int(dialog->findChild<QListWidget*>("value")->selectedItems().size());
            QTest::mouseClick(button(dialog, QDialogButtonBox::Ok), Qt::LeftButton);
        });
        EXPECT_EQ(ask_choice("Specify Type", items, 3, initial), 0) << initial;
        EXPECT_EQ(selected, 0) << initial;
    }
}

TEST_F(DialogPrompts, DoubleClickChoosesAtOnce)
{
    const char* items[] = {"Object", "Light", "Camera"};
    when_modal([](QWidget* dialog) {
        auto* list = dialog->findChild<QListWidget*>("value");
        // The events of a double click, as the window system sends them.
        QWidget* view = list->viewport();
        // The centre of row 2 ("Camera"). The double click alone closes the dialog, and the answer
        // is 2 + 1 = 3.
        QPointF at = list->visualItemRect(list->item(2)).center();
        QPointF global = view->mapToGlobal(at);
        const std::pair<QEvent::Type, Qt::MouseButtons> steps[] = {
            {QEvent::MouseButtonPress, Qt::LeftButton},
            {QEvent::MouseButtonRelease, Qt::NoButton},
            {QEvent::MouseButtonPress, Qt::LeftButton},
            {QEvent::MouseButtonDblClick, Qt::LeftButton},
            {QEvent::MouseButtonRelease, Qt::NoButton},
        };
        for (const auto& [type, buttons] : steps) {
            QMouseEvent event(type, at, global, Qt::LeftButton, buttons, {});
            QApplication::sendEvent(view, &event);
        }
    });
    EXPECT_EQ(ask_choice("Specify Type", items, 3, 0), 3);
}

struct BoxCase {
    MessageButtons buttons;
    QMessageBox::StandardButton press; // NoButton: close with Esc
    int answer;
};

TEST(MessageBoxes, ButtonsGiveTheirAnswers)
{
    // Esc gives the answer of the box's way out: OK for an OK-only box, No for Yes/No, and Cancel
    // wherever a Cancel button exists.
    const BoxCase cases[] = {
        {MESSAGE_OK, QMessageBox::Ok, ANSWER_OK},
        {MESSAGE_OK, QMessageBox::NoButton, ANSWER_OK},
        {MESSAGE_OK_CANCEL, QMessageBox::Ok, ANSWER_OK},
        {MESSAGE_OK_CANCEL, QMessageBox::NoButton, ANSWER_CANCEL},
        {MESSAGE_YES_NO, QMessageBox::Yes, ANSWER_YES},
        {MESSAGE_YES_NO, QMessageBox::No, ANSWER_NO},
        {MESSAGE_YES_NO, QMessageBox::NoButton, ANSWER_NO},
        {MESSAGE_YES_NO_CANCEL, QMessageBox::No, ANSWER_NO},
        {MESSAGE_YES_NO_CANCEL, QMessageBox::NoButton, ANSWER_CANCEL},
    };
    for (const BoxCase& c : cases) {
        MessageRequest request;
        request.text = "Save changes ?";
        request.buttons = c.buttons;
        // c is captured by reference. That holds because show_message_box does not return before
        // the script has run.
        when_modal([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            ASSERT_NE(box, nullptr);
            if (c.press == QMessageBox::NoButton)
                QTest::keyClick(box, Qt::Key_Escape);
            else
                box->button(c.press)->click();
        });
        EXPECT_EQ(show_message_box(request), c.answer) << c.buttons << " " << c.press;
    }
}

TEST(MessageBoxes, CaptionIconAndDefaultButton)
{
    MessageRequest request;
    request.text = "Do you wish to specify a different file ?";
    request.buttons = MESSAGE_YES_NO_CANCEL;
    request.icon = ICON_QUESTION;
    // default_button counts from 0 over Yes, No and Cancel, so 1 makes Return press No.
    request.default_button = 1;
    QString title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    when_modal([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        title = box->windowTitle();
        icon = box->icon();
        QTest::keyClick(box, Qt::Key_Return); // the default button
    });
    EXPECT_EQ(show_message_box(request), ANSWER_NO);
    // Without a caption, the box uses the default title "Solvane"; setting caption replaces it.
    EXPECT_EQ(title, "Solvane");
    EXPECT_EQ(icon, QMessageBox::Question);

    request.caption = "Error";
    request.buttons = MESSAGE_OK;
    when_modal([&](QWidget* modal) {
        title = modal->windowTitle();
        QTest::keyClick(modal, Qt::Key_Return);
    });
    EXPECT_EQ(show_message_box(request), ANSWER_OK);
    EXPECT_EQ(title, "Error");
}

TEST(MessageBoxes, OwnerDeletedWhileTheBoxRunsAnswersAsClosed)
{
    // Deleting the owner gives the same answers that Esc gives in the table above.
    const std::pair<MessageButtons, int> cases[] = {
        {MESSAGE_OK, ANSWER_OK},
        {MESSAGE_YES_NO, ANSWER_NO},
        {MESSAGE_YES_NO_CANCEL, ANSWER_CANCEL},
    };
    for (const auto& [buttons, answer] : cases) {
        auto* owner = new QWidget;
        owner->show();
        MessageRequest request;
        request.window = owner;
        request.text = "Cancel rendering in progress ?";
        request.buttons = buttons;
        QWidget* parent = nullptr;
        when_modal([&](QWidget* modal) {
            parent = modal->parentWidget();
            // The box is the owner's child, so it goes with the owner. when_modal's QPointer guard
            // then sees that the window is gone and sets no close timer.
            delete owner; // takes the box with it
        });
        EXPECT_EQ(show_message_box(request), answer) << buttons;
        // Only the addresses are compared; the owner is already deleted at this point.
        EXPECT_EQ(parent, static_cast<QWidget*>(request.window)) << buttons;
    }
}

TEST(MessageBoxes, YesNoPromptsThroughTheInstalledSink)
{
    // Returns the sink that was in place, which is put back at the end. ask_yes_no answers 1 for
    // Yes and 0 for Esc, and ask_ok_cancel answers 1 for OK.
    MessageSink previous = install_message_box_sink();
    when_modal([](QWidget* modal) {
        qobject_cast<QMessageBox*>(modal)->button(QMessageBox::Yes)->click();
    });
    EXPECT_EQ(ask_yes_no("OK to quit Detail Editor ?"), 1);
    when_modal([](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Escape); });
    EXPECT_EQ(ask_yes_no("OK to quit Detail Editor ?"), 0);
    when_modal([](QWidget* modal) {
        qobject_cast<QMessageBox*>(modal)->button(QMessageBox::Ok)->click();
    });
    EXPECT_EQ(ask_ok_cancel("Cancel rendering in progress ?"), 1);
    set_message_sink(previous);
}

} // namespace
