/*
 * Moves values between a dialog's controls and variables in a single pass, in the direction fixed
 * at construction, and holds the number parsing and formatting that the pass uses. Once fail has
 * set failed_, every exchange method returns at once, so only the first bad value reports and
 * later controls and variables stay as they were. Parsing removes surrounding blanks and one '+',
 * then requires std::from_chars to consume the whole rest of the text, so the process locale plays
 * no part.
 */
#include "platform/ui/data_exchange.h"

#include "core/kernel/message_sink.h"
#include "platform/ui/controls/number_text.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QSlider>
#include <QSpinBox>
#include <charconv>
#include <climits>
#include <cmath>

namespace {

bool blank(char c)
{
    // Only these four ASCII characters count as blanks around a number.
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The text without its surrounding blanks and one leading '+'.
std::string trimmed_number(const std::string& text, bool& plus)
{
    std::size_t begin = 0, end = text.size();
    while (begin < end && blank(text[begin]))
        ++begin;
    while (end > begin && blank(text[end - 1]))
        --end;
    // std::from_chars rejects a leading '+', so it is stripped here and remembered.
    plus = begin < end && text[begin] == '+';
    if (plus)
        ++begin;
    return text.substr(begin, end - begin);
}

std::string range_text(double value)
{
    return format_float_text(value, 6);
}

} // namespace

bool parse_int_text(const std::string& text, long& value)
{
    bool plus = false;
    std::string number = trimmed_number(text, plus);
    // Once the '+' is stripped, "+-5" would read as -5, so a sign after '+' is rejected. Empty or
    // all-blank text also fails.
    if (number.empty() || (plus && number[0] == '-'))
        return false;
    long long parsed = 0;
    // Reading into long long lets a value beyond 32 bits be detected rather than lost. Text with
    // trailing characters, such as "12abc", fails because end stops short of the end of the
    // number.
    auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), parsed);
    if (error != std::errc() || end != number.data() + number.size())
        return false;
    // The accepted range is that of a 32-bit int even where long is wider, so int callers can
    // narrow the result without loss.
    if (parsed < INT_MIN || parsed > INT_MAX)
        return false;
    value = long(parsed);
    return true;
}

bool parse_float_text(const std::string& text, double& value)
{
    bool plus = false;
    std::string number = trimmed_number(text, plus);
    if (number.empty() || (plus && number[0] == '-'))
        return false;
    double parsed = 0;
    auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), parsed);
    // from_chars accepts "inf" and "nan", and isfinite rejects them. An exponent such as "1e999"
    // fails with an out-of-range error.
    if (error != std::errc() || end != number.data() + number.size() || !std::isfinite(parsed))
        return false;
    value = parsed;
    return true;
}

std::string format_float_text(double value, int digits)
{
    // Like "%.*g", but with the C locale's decimal point whatever the locale.
    char buffer[64];
    // The general form with `digits` significant digits gives, for 0.1 at 6, "0.1", and for 1e7,
    // "1e+07". A result that does not fit the buffer gives an empty string.
    auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, digits);
    if (error != std::errc())
        return {};
    return std::string(buffer, end);
}

CDataExchange::CDataExchange(QWidget* dialog, bool save) : dialog_(dialog), save_(save) {}

void CDataExchange::fail(QWidget* control, const std::string& message)
{
    if (failed_)
        return;
    failed_ = true;
    // With an empty message no box is shown, but the control still receives the focus.
    if (!message.empty()) {
        MessageRequest request;
        request.window = dialog_;
        request.text = message;
        request.icon = ICON_WARNING;
        show_message(request);
    }
    if (control) {
        control->setFocus(Qt::OtherFocusReason);
        if (auto* edit = qobject_cast<QLineEdit*>(control))
            edit->selectAll();
    }
}

void CDataExchange::text(QLineEdit* edit, std::string& value)
{
    if (failed_ || !edit)
        return;
    if (save_)
        value = edit->text().toStdString();
    else
        edit->setText(QString::fromStdString(value));
}

void CDataExchange::text(QLineEdit* edit, long& value)
{
    if (failed_ || !edit)
        return;
    if (!save_) {
        edit->setText(QString::number(value));
        return;
    }
    long parsed = 0;
    if (!parse_int_text(edit->text().toStdString(), parsed)) {
        fail(edit, "Please enter an integer.");
        return;
    }
    value = parsed;
}

void CDataExchange::text(QLineEdit* edit, int& value)
{
    // This goes through the long overload. parse_int_text has already kept the value within int
    // range, so narrowing it back cannot change it.
    long wide = value;
    text(edit, wide);
    // The int is written only when a save succeeded, and it stays untouched on load or failure.
    if (save_ && !failed_)
        value = int(wide);
}

void CDataExchange::text(QLineEdit* edit, double& value)
{
    if (failed_ || !edit)
        return;
    if (!save_) {
        // A double that holds a float exactly came from one: it shows as
        // that float's shortest text ("0.1", not "0.100000001490116").
        const KeptValue kept = kept_as_float(value) == value ? kept_as_float : kept_as_double;
        edit->setText(QString::fromStdString(format_shortest_general(value, 15, kept)));
        return;
    }
    double parsed = 0;
    if (!parse_float_text(edit->text().toStdString(), parsed)) {
        fail(edit, "Please enter a number.");
        return;
    }
    value = parsed;
}

void CDataExchange::text(QLineEdit* edit, float& value)
{
    if (failed_ || !edit)
        return;
    if (!save_) {
        edit->setText(QString::fromStdString(format_shortest_general(value, 6, kept_as_float)));
        return;
    }
    double parsed = 0;
    if (!parse_float_text(edit->text().toStdString(), parsed) ||
        std::fabs(parsed) > double(3.402823466e38f)) {
        fail(edit, "Please enter a number.");
        return;
    }
    value = float(parsed);
}

void CDataExchange::max_chars(QLineEdit* edit, const std::string& value, int count)
{
    if (failed_ || !edit)
        return;
    if (!save_) {
        edit->setMaxLength(count);
        return;
    }
    // Length is counted in QString UTF-16 units, as setMaxLength counts them, not in bytes of the
    // std::string.
    if (int(QString::fromStdString(value).size()) > count)
        fail(edit, "Please enter no more than " + std::to_string(count) + " characters.");
}

void CDataExchange::range(QLineEdit* edit, long value, long min, long max)
{
    // Range checks act only when saving. They are meant to follow the text exchange of the same
    // edit, so that value holds the parsed number and the failure focuses that edit.
    if (failed_ || !save_)
        return;
    if (value < min || value > max)
        fail(edit, "Please enter an integer between " + std::to_string(min) + " and " +
                       std::to_string(max) + ".");
}

void CDataExchange::range(QLineEdit* edit, double value, double min, double max)
{
    if (failed_ || !save_)
        return;
    if (value < min || value > max)
        fail(edit,
             "Please enter a number between " + range_text(min) + " and " + range_text(max) + ".");
}

void CDataExchange::check(QAbstractButton* box, int& value)
{
    if (failed_ || !box)
        return;
    auto* tri = qobject_cast<QCheckBox*>(box);
    if (save_) {
        Qt::CheckState state = tri ? tri->checkState() : Qt::Unchecked;
        // Partly checked gives 2 only for a QCheckBox; any other button gives 1 or 0.
        if (tri && state == Qt::PartiallyChecked)
            value = 2;
        else
            value = box->isChecked() ? 1 : 0;
    } else if (tri && value == 2) {
        // Loading 2 turns tristate on; loading 0 or 1 leaves the tristate setting as it was.
        tri->setTristate(true);
        tri->setCheckState(Qt::PartiallyChecked);
    } else {
        box->setChecked(value != 0);
    }
}

void CDataExchange::radio(const std::vector<QAbstractButton*>& group, int& index)
{
    if (failed_)
        return;
    if (save_) {
        // The first checked button gives the index, and none checked gives -1. Null entries are
        // skipped but still take their index.
        index = -1;
        for (std::size_t i = 0; i < group.size(); ++i) {
            if (group[i] && group[i]->isChecked()) {
                index = int(i);
                break;
            }
        }
        return;
    }
    for (std::size_t i = 0; i < group.size(); ++i) {
        if (!group[i])
            continue;
        bool exclusive = group[i]->autoExclusive();
        group[i]->setAutoExclusive(false); // lets a group end up with none checked
        group[i]->setChecked(int(i) == index);
        // The button's own exclusivity is restored once it is set, so the group behaves as before
        // for the user.
        group[i]->setAutoExclusive(exclusive);
    }
}

void CDataExchange::list_index(QListWidget* list, int& index)
{
    if (failed_ || !list)
        return;
    if (save_) {
        QList<QListWidgetItem*> selected = list->selectedItems();
        // With several items selected, the first one in the selection list gives the row.
        index = selected.isEmpty() ? -1 : list->row(selected.first());
    } else if (index >= 0 && index < list->count()) {
        list->setCurrentRow(index);
    } else {
        // An index outside the list leaves no row current and nothing selected.
        list->clearSelection();
        list->setCurrentRow(-1);
    }
}

void CDataExchange::combo_index(QComboBox* combo, int& index)
{
    if (failed_ || !combo)
        return;
    if (save_)
        index = combo->currentIndex();
    else
        combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
}

void CDataExchange::combo_text(QComboBox* combo, std::string& value)
{
    if (failed_ || !combo)
        return;
    if (save_) {
        value = combo->currentText().toStdString();
        return;
    }
    QString text = QString::fromStdString(value);
    // MatchFixedString compares without regard to case. Text that matches no item and cannot be
    // typed into a non-editable combo leaves the current item as it was.
    int found = combo->findText(text, Qt::MatchFixedString);
    if (found >= 0)
        combo->setCurrentIndex(found);
    else if (combo->isEditable())
        combo->setEditText(text);
}

void CDataExchange::spin(QSpinBox* spin, int& value)
{
    if (failed_ || !spin)
        return;
    if (save_)
        value = spin->value();
    else
        spin->setValue(value);
}

void CDataExchange::slider(QSlider* slider, int& value)
{
    if (failed_ || !slider)
        return;
    if (save_)
        value = slider->value();
    else
        slider->setValue(value);
}

void set_upper_case(QLineEdit* edit)
{
    if (!edit)
        return;
    auto raise = [edit](const QString& text) {
        QString upper = text.toUpper();
        // setText emits textChanged again, and this early return ends that second call because the
        // text is already upper case.
        if (upper == text)
            return;
        int cursor = edit->cursorPosition();
        edit->setText(upper);
        // The cursor is restored because setText moves it to the end, which would disrupt typing
        // in the middle.
        edit->setCursorPosition(cursor);
    };
    QObject::connect(edit, &QLineEdit::textChanged, edit, raise);
    // Text already in the edit is raised as well, not only what is typed later.
    raise(edit->text());
}
