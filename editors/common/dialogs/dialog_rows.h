// Control rows the editors' parameter dialogs share. Controls get
// object names, by which tests find them.
#pragma once

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include <initializer_list>
#include <vector>

// A labelled edit as one row of a grid: the label (the edit's buddy) in
// `column`, the edit beside it.

inline QLineEdit* grid_edit_row(QWidget* parent, QGridLayout* grid, int row, const char* label,
                                const char* name, QLabel** labelOut = nullptr, int column = 0)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    auto* text = new QLabel(label, parent);
    text->setBuddy(edit);
    grid->addWidget(text, row, column);
    grid->addWidget(edit, row, column + 1);
    if (labelOut)
        *labelOut = text;
    return edit;
}

// A titled box of exclusive radio buttons, named `name`0, `name`1, ...,
// added to `into`; the buttons in order.
inline std::vector<QAbstractButton*> radio_group_box(QWidget* parent, const QString& title,
                                                     std::initializer_list<const char*> texts,
                                                     QLayout* into, const char* name)
{
    auto* box = new QGroupBox(title, parent);
    auto* layout = new QVBoxLayout(box);
    auto* group = new QButtonGroup(box);
    std::vector<QAbstractButton*> buttons;
    int i = 0;
    for (const char* text : texts) {
        auto* button = new QRadioButton(text, box);
        button->setObjectName(QString("%1%2").arg(name).arg(i++));
        group->addButton(button);
        layout->addWidget(button);
        buttons.push_back(button);
    }
    into->addWidget(box);
    return buttons;
}
