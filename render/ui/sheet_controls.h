// Control rows that the render settings pages and the "Output File" dialog
// share: a labelled edit, a file name with its Browse button, the image file
// type box, and a slider under its label between its two end labels ("Low"
// and "High", "Off" and "Best").
#pragma once

class QBoxLayout;
class QCheckBox;
class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QWidget;

// An edit with its label (the label's buddy) as a row of the form.
QLineEdit* labelled_edit(QFormLayout* form, const char* label, QWidget* parent);

struct LabelledSlider {
    QLabel* label = nullptr;
    QSlider* slider = nullptr;
    QLabel* low = nullptr;
    QLabel* high = nullptr;
    // The slider with its three labels.
    void SetEnabled(bool on) const;
};

// Adds the label and then the row low - slider - high to the layout.
LabelledSlider labelled_slider(QBoxLayout* layout, const char* label, const char* low,
                               const char* high, int min, int max, QWidget* parent);

// A check box, its count edit and the count's unit ("&Frames") in one row;
// the unit label (the edit's buddy) is returned.
QLabel* counted_row(QBoxLayout* layout, QCheckBox* check, QLineEdit* edit, const char* unit,
                    QWidget* parent);

// A file name box with its Browse button beside it.
struct FileNameRow {
    QLineEdit* edit = nullptr;
    QPushButton* browse = nullptr;
};
// Under its label in a column of controls.
FileNameRow labelled_file_name(QBoxLayout* layout, const char* label, const char* button,
                               QWidget* parent);
// As a row of a form.
FileNameRow labelled_file_name(QFormLayout* form, const char* label, const char* button,
                               QWidget* parent);

// The "File &Type" box under its label: the sixteen image file types, each
// with its format code as item data.
QComboBox* image_type_box(QBoxLayout* layout, QWidget* parent);
