/*
 * Tests the dialog data-exchange layer: the text parsers and formatter for numbers, and a sample
 * dialog whose DoDataExchange moves each field to and from its control. UpdateData(false) loads
 * controls from fields, and UpdateData(true) saves them back and returns false when a check fails.
 * On failure one message is shown (read through MessageRecorder's count and last text), focus goes
 * to the bad field with its text selected, and the rest of the pass is skipped. DoModal reloads
 * the controls on each run and answers IDOK only once a save pass succeeds.
 */
#include "platform/ui/command_ids.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog.h"
#include "tests/support/message_recorder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <clocale>
#include <gtest/gtest.h>

namespace {

// The accepted form is optional blanks around one optional sign and decimal digits, and the value
// must fit 32 bits: "2147483648" is one past the largest int and fails even where long could hold
// it. On failure the value is not checked.
TEST(DataExchange, IntegerTexts)
{
    struct Case {
        const char* text;
        bool ok;
        long value;
    };
    const Case cases[] = {
        {"42", true, 42},
        {"  -7 ", true, -7},
        {"+3", true, 3},
        {"2147483647", true, 2147483647L},
        {"-2147483648", true, -2147483648L},
        {"2147483648", false, 0},
        {"", false, 0},
        {"  ", false, 0},
        {"12a", false, 0},
        {"1.5", false, 0},
        {"+-3", false, 0},
        {"0x10", false, 0},
        {"- 3", false, 0},
    };
    for (const Case& c : cases) {
        long value = -99;
        EXPECT_EQ(parse_int_text(c.text, value), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
}

// Parsing reads a dot whatever LC_NUMERIC says, so under a comma locale "1,5" is refused and "1.5"
// accepted; "inf", "nan" and the overflowing "1e999" are refused too. If the locale is not
// installed, setlocale fails and the cases run under the previous locale.
TEST(DataExchange, FloatTextsInEveryLocale)
{
    struct Case {
        const char* text;
        bool ok;
        double value;
    };
    const Case cases[] = {
        {"1.5", true, 1.5}, {" -0.25 ", true, -0.25}, {"+2", true, 2.0}, {"1e3", true, 1000},
        {".5", true, 0.5},  {"1,5", false, 0},        {"", false, 0},    {"abc", false, 0},
        {"1.5x", false, 0}, {"inf", false, 0},        {"nan", false, 0}, {"1e999", false, 0},
    };
    // The name is copied into a string before switching, because the text setlocale returns may be
    // overwritten by the next call; it is restored at the end so later tests do not inherit the
    // comma locale.
    const char* saved = std::setlocale(LC_NUMERIC, nullptr);
    std::string previous = saved ? saved : "C";
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8"); // a comma locale, when installed
    for (const Case& c : cases) {
        double value = -99;
        EXPECT_EQ(parse_float_text(c.text, value), c.ok) << c.text;
        if (c.ok) {
            EXPECT_DOUBLE_EQ(value, c.value) << c.text;
        }
    }
    EXPECT_EQ(format_float_text(1.5, 6), "1.5");
    EXPECT_EQ(format_float_text(800.0, 6), "800");
    // 0.1f widened to double is slightly above 0.1, yet six significant digits show it as "0.1".
    EXPECT_EQ(format_float_text(0.1f, 6), "0.1");
    std::setlocale(LC_NUMERIC, previous.c_str());
}

// A dialog with a number in a range, a name, a check box, a radio group, a
// list, a combo and a spin box.
class SampleDialog : public CDialogBase {
public:
    // Members with initializers are built before this body runs, so the list holds live widgets,
    // each already owned by the dialog.
    SampleDialog()
    {
        auto* layout = new QVBoxLayout(this);
        for (QWidget* w :
             std::initializer_list<QWidget*>{number, name, check, first, second, list, combo, spin})
            layout->addWidget(w);
        list->addItems({"a", "b", "c"});
        combo->addItems({"x", "y"});
        add_ok_cancel(layout);
    }
    QLineEdit* number = new QLineEdit(this);
    QLineEdit* name = new QLineEdit(this);
    QCheckBox* check = new QCheckBox(this);
    QRadioButton* first = new QRadioButton(this);
    QRadioButton* second = new QRadioButton(this);
    QListWidget* list = new QListWidget(this);
    QComboBox* combo = new QComboBox(this);
    QSpinBox* spin = new QSpinBox(this);

    // Starting values: checked 1 ticks the box, radio 1 selects the second button, row 2 selects
    // "c".
    float value = 2.5f;
    std::string text = "abc";
    int checked = 1;
    int radio = 1;
    int row = 2;
    int choice = 0;
    int count = 4;

protected:
    // On a saving pass the exchange stops at the first failing call, so the order matters: range
    // checks the value text just read, and a bad number leaves name unsaved.
    void DoDataExchange(CDataExchange& dx) override
    {
        dx.text(number, value);
        dx.range(number, double(value), 0.0, 10.0);
        dx.text(name, text);
        dx.max_chars(name, text, 5);
        dx.check(check, checked);
        dx.radio({first, second}, radio);
        dx.list_index(list, row);
        dx.combo_index(combo, choice);
        dx.spin(spin, count);
    }
};

TEST(DataExchange, LoadsAndSavesEveryControl)
{
    SampleDialog dialog;
    // false loads: each control shows its field, and max_chars also sets the edit's length limit
    // to 5.
    dialog.UpdateData(false);
    EXPECT_EQ(dialog.number->text(), "2.5");
    EXPECT_EQ(dialog.name->text(), "abc");
    EXPECT_EQ(dialog.name->maxLength(), 5);
    EXPECT_TRUE(dialog.check->isChecked());
    EXPECT_TRUE(dialog.second->isChecked());
    EXPECT_EQ(dialog.list->currentRow(), 2);
    EXPECT_EQ(dialog.spin->value(), 4);

    // Surrounding blanks are allowed by the float parser, so this reads as 7.25.
    dialog.number->setText(" 7.25 ");
    dialog.check->setChecked(false);
    dialog.first->setChecked(true);
    dialog.list->setCurrentRow(0);
    dialog.combo->setCurrentIndex(1);
    dialog.spin->setValue(9);
    ASSERT_TRUE(dialog.UpdateData(true));
    EXPECT_FLOAT_EQ(dialog.value, 7.25f);
    EXPECT_EQ(dialog.checked, 0);
    EXPECT_EQ(dialog.radio, 0);
    EXPECT_EQ(dialog.row, 0);
    EXPECT_EQ(dialog.choice, 1);
    EXPECT_EQ(dialog.count, 9);
}

// Each case uses a fresh dialog and recorder. accept runs the saving pass; a failure keeps the
// dialog open with result 0, shows exactly one message and moves focus from name back to number
// with its text selected.
TEST(DataExchange, BadNumberShowsItsMessageAndKeepsTheFocus)
{
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"seven", "Please enter a number."},
        {"11", "Please enter a number between 0 and 10."},
    };
    for (const Case& c : cases) {
        MessageRecorder recorder;
        SampleDialog dialog;
        dialog.show();
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        dialog.name->setFocus();
        dialog.number->setText(c.text);
        dialog.accept(); // the OK button
        EXPECT_TRUE(dialog.isVisible()) << c.text;
        EXPECT_EQ(dialog.result(), 0);
        ASSERT_EQ(recorder.count(), 1u) << c.text;
        EXPECT_EQ(recorder.last_text(), c.message);
        EXPECT_EQ(QApplication::focusWidget(), dialog.number) << c.text;
        EXPECT_EQ(dialog.number->selectedText(), c.text);
        EXPECT_EQ(dialog.text, "abc"); // the pass stopped at the number
    }
}

// Raising the length limit lets seven characters in, so only the save-time check can refuse them.
TEST(DataExchange, TooLongTextIsRefused)
{
    MessageRecorder recorder;
    SampleDialog dialog;
    dialog.UpdateData(false);
    dialog.name->setMaxLength(100); // typed around the limit, e.g. by a paste
    dialog.name->setText("abcdefg");
    EXPECT_FALSE(dialog.UpdateData(true));
    EXPECT_EQ(recorder.last_text(), "Please enter no more than 5 characters.");
}

// A failure with an empty message marks the exchange failed without showing anything; once failed,
// later failures show no message either, so a pass shows at most one.
TEST(DataExchange, FailureAfterAnAnsweredQuestionShowsNoSecondMessage)
{
    MessageRecorder recorder;
    SampleDialog dialog;
    CDataExchange dx(&dialog, true);
    dx.fail(dialog.name, {});
    EXPECT_TRUE(dx.failed());
    EXPECT_EQ(recorder.count(), 0u);
    dx.fail(dialog.name, "never shown once failed");
    EXPECT_EQ(recorder.count(), 0u);
}

// Text already present, typed text and text set later all come out in upper case.
TEST(DataExchange, UpperCaseEdit)
{
    QLineEdit edit;
    edit.setText("cube");
    set_upper_case(&edit);
    EXPECT_EQ(edit.text(), "CUBE");
    edit.clear();
    QTest::keyClicks(&edit, "ab1c");
    EXPECT_EQ(edit.text(), "AB1C");
    edit.setText("sphere");
    EXPECT_EQ(edit.text(), "SPHERE");
}

// The zero-delay timer fires inside DoModal's loop. The first accept fails on "oops" and leaves
// the dialog up with one message; the second succeeds, so the result is IDOK and value is 3.
TEST(DataExchange, DoModalAnswersOkOnlyWithGoodValues)
{
    MessageRecorder recorder;
    SampleDialog dialog;
    dialog.number->setObjectName("number");
    int result = 0;
    QTimer::singleShot(0, &dialog, [&] {
        dialog.number->setText("oops");
        dialog.accept();
        dialog.number->setText("3");
        dialog.accept();
    });
    result = dialog.DoModal();
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(recorder.count(), 1u);
    EXPECT_FLOAT_EQ(dialog.value, 3.0f);

    // reject ends the loop with IDCANCEL.
    SampleDialog cancelled;
    QTimer::singleShot(0, &cancelled, [&] { cancelled.reject(); });
    EXPECT_EQ(cancelled.DoModal(), IDCANCEL);

    // Each run loads the controls afresh from the values, as a caller that
    // asks again with a new value expects.
    dialog.value = 8.5f;
    // The text is read inside the second run, after DoModal has reloaded the control from value
    // 8.5.
    QString shown;
    QTimer::singleShot(0, &dialog, [&] {
        shown = dialog.number->text();
        dialog.reject();
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(shown, "8.5");
}

} // namespace

namespace {

// A stored number shows as the shortest text that reads back to it: a float
// (or a double that holds one) without its float error, zero without a sign.
TEST(DataExchange, NumbersShowTheirShortestText)
{
    struct Case {
        double value;
        bool asFloat;
        const char* shown;
    };
    // 123456.79f keeps six significant digits and rounds to 123457. double(0.1f) still shows "0.1"
    // because it holds a float's value, while 1/3 as a true double shows 15 digits.
    const Case cases[] = {
        {0.1f, true, "0.1"},          {-0.0f, true, "0"},  {0.299988f, true, "0.299988"},
        {123456.79f, true, "123457"}, // six significant digits at most
        {double(0.1f), false, "0.1"}, // a double that holds a float
        {-0.0, false, "0"},           {0.1, false, "0.1"}, {1.0 / 3.0, false, "0.333333333333333"},
    };
    QWidget dialog;
    auto* edit = new QLineEdit(&dialog);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        // A loading exchange, as UpdateData(false) builds, so text() writes the value into the
        // edit.
        CDataExchange dx(&dialog, false);
        if (c.asFloat) {
            float value = float(c.value);
            dx.text(edit, value);
        } else {
            double value = c.value;
            dx.text(edit, value);
        }
        EXPECT_EQ(edit->text().toStdString(), c.shown);
    }
}

} // namespace
