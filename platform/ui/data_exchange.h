// Dialog data exchange: one pass that either loads values into a dialog's
// controls or reads them back and checks them. A value that does not parse
// or lies outside its range stops the pass: its message is shown, the
// control takes the focus and its text is selected, and the pass reports
// failure so the dialog stays open.
#pragma once

#include <string>
#include <vector>

class QAbstractButton;
class QComboBox;
class QLineEdit;
class QListWidget;
class QSlider;
class QSpinBox;
class QWidget;

// The text parsers and formatters of the exchange, plain so they can be
// tested by tables. Leading and trailing blanks are allowed; anything else
// around the number fails. Numbers are read and written in the C locale.
bool parse_int_text(const std::string& text, long& value);     // 32-bit range
bool parse_float_text(const std::string& text, double& value); // finite only
std::string format_float_text(double value, int digits);       // "%.*g"

class CDataExchange {
public:
    // save false loads the controls from the values; true reads them back.
    CDataExchange(QWidget* dialog, bool save);

    bool save() const { return save_; }
    bool failed() const { return failed_; }

    // Each exchange does nothing once the pass has failed.
    void text(QLineEdit* edit, std::string& value);
    void text(QLineEdit* edit, int& value);
    void text(QLineEdit* edit, long& value);
    // Numbers show as the shortest text that reads back to them (at most 6
    // significant digits for a float, 15 for a double), zero as "0".
    void text(QLineEdit* edit, float& value);
    void text(QLineEdit* edit, double& value);

    // Checks after a text exchange of the same edit, when saving.
    void max_chars(QLineEdit* edit, const std::string& value, int count); // also limits typing
    void range(QLineEdit* edit, long value, long min, long max);
    void range(QLineEdit* edit, double value, double min, double max);

    void check(QAbstractButton* box, int& value);                       // 0, 1 (2 partly)
    void radio(const std::vector<QAbstractButton*>& group, int& index); // -1 none
    void list_index(QListWidget* list, int& index);                     // -1 none
    void combo_index(QComboBox* combo, int& index);                     // -1 none
    void combo_text(QComboBox* combo, std::string& value);
    void spin(QSpinBox* spin, int& value);
    void slider(QSlider* slider, int& value);

    // Ends the pass with the message (none when empty: the user has just
    // answered a question), focusing the control.
    void fail(QWidget* control, const std::string& message);

private:
    QWidget* dialog_;
    bool save_;
    bool failed_ = false;
};

// Makes every letter typed into the edit, or set into it, upper case.
void set_upper_case(QLineEdit* edit);
