/*
 * Builds the shared control rows: every widget is created with the given page as parent and placed
 * in the caller's layout, so the page owns it and the returned pointers live as long as the page
 * does. Each builder makes its label the buddy of the control it names, so the label's mnemonic
 * moves focus there. The two file name builders share one helper and differ only in where the row
 * goes.
 */
#include "render/ui/sheet_controls.h"

#include "render/driver/render_settings.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

QLineEdit* labelled_edit(QFormLayout* form, const char* label, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    auto* text = new QLabel(label, parent);
    text->setBuddy(edit);
    form->addRow(text, edit);
    return edit;
}

// All four pointers must be set, as labelled_slider sets them, so that a disabled row also greys
// its caption and end labels.
void LabelledSlider::SetEnabled(bool on) const
{
    for (QWidget* w : {static_cast<QWidget*>(label), static_cast<QWidget*>(slider),
                       static_cast<QWidget*>(low), static_cast<QWidget*>(high)})
        w->setEnabled(on);
}

// min and max become the slider's range unchecked; the slider gets stretch 1 so it fills the line
// between its end labels.
LabelledSlider labelled_slider(QBoxLayout* layout, const char* label, const char* low,
                               const char* high, int min, int max, QWidget* parent)
{
    LabelledSlider row;
    row.label = new QLabel(label, parent);
    row.slider = new QSlider(Qt::Horizontal, parent);
    row.slider->setRange(min, max);
    row.label->setBuddy(row.slider);
    row.low = new QLabel(low, parent);
    row.high = new QLabel(high, parent);
    auto* line = new QHBoxLayout;
    line->addWidget(row.low);
    line->addWidget(row.slider, 1);
    line->addWidget(row.high);
    layout->addWidget(row.label);
    layout->addLayout(line);
    return row;
}

// The caller makes the check box and edit; only the unit label is created here, and as the edit's
// buddy its mnemonic focuses the count rather than the check box.
QLabel* counted_row(QBoxLayout* layout, QCheckBox* check, QLineEdit* edit, const char* unit,
                    QWidget* parent)
{
    auto* row = new QHBoxLayout;
    auto* label = new QLabel(unit, parent);
    label->setBuddy(edit);
    row->addWidget(check);
    row->addWidget(edit);
    row->addWidget(label);
    layout->addLayout(row);
    return label;
}

namespace {

// The name box and its button side by side; the label names the box.
// The characters of a path that a file name box shows whole.
constexpr int kFileNameChars = 48;

// Fills row in place and returns the line unplaced, leaving the caller to add the label and line;
// stretch 1 lets the edit take spare width while the button keeps its size.
QHBoxLayout* file_name_row(QLabel* label, const char* button, QWidget* parent, FileNameRow* row)
{
    row->edit = new QLineEdit(parent);
    // Wide enough for a usual path, so that the box shows the whole name
    // rather than only its end.
    row->edit->setMinimumWidth(QFontMetrics(row->edit->font()).averageCharWidth() * kFileNameChars);
    label->setBuddy(row->edit);
    row->browse = new QPushButton(button, parent);
    auto* line = new QHBoxLayout;
    line->addWidget(row->edit, 1);
    line->addWidget(row->browse);
    return line;
}

} // namespace

FileNameRow labelled_file_name(QBoxLayout* layout, const char* label, const char* button,
                               QWidget* parent)
{
    FileNameRow row;
    auto* text = new QLabel(label, parent);
    QHBoxLayout* line = file_name_row(text, button, parent, &row);
    layout->addWidget(text);
    layout->addLayout(line);
    return row;
}

FileNameRow labelled_file_name(QFormLayout* form, const char* label, const char* button,
                               QWidget* parent)
{
    FileNameRow row;
    auto* text = new QLabel(label, parent);
    form->addRow(text, file_name_row(text, button, parent, &row));
    return row;
}

// Item i is entry i of image_file_types(), so the current index or its item data picks the type.
QComboBox* image_type_box(QBoxLayout* layout, QWidget* parent)
{
    auto* label = new QLabel("File &Type", parent);
    auto* box = new QComboBox(parent);
    label->setBuddy(box);
    for (int i = 0; i < IMAGE_FILE_TYPE_COUNT; ++i)
        box->addItem(image_file_types()[i].label, image_file_types()[i].format);
    layout->addWidget(label);
    layout->addWidget(box);
    return box;
}
