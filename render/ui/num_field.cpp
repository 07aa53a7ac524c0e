/*
 * Builds number fields and exchanges their values. add_num_field creates the edit, the spin button
 * and an optional slider under the parent, and lays them out in one form row whose label is
 * buddied to the edit. The exchange overloads link the three controls, then move an int or a
 * scaled double between the edit and the value. Both overloads do nothing once the exchange has
 * failed.
 */
#include "render/ui/num_field.h"

#include "platform/ui/controls/num_edit.h"
#include "platform/ui/controls/spin_button_ctrl.h"
#include "platform/ui/data_exchange.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>

NumField add_num_field(QFormLayout* form, const char* label, bool withSlider, QWidget* parent)
{
    NumField field;
    field.edit = new CNumEdit(parent);
    field.spin = new CSpinButtonCtrl(parent);
    if (withSlider)
        field.slider = new QSlider(Qt::Horizontal, parent);
    auto* text = new QLabel(label, parent);
    // The label's mnemonic moves focus to the edit.
    text->setBuddy(field.edit);
    auto* row = new QHBoxLayout;
    row->addWidget(field.edit);
    row->addWidget(field.spin);
    if (field.slider)
        row->addWidget(field.slider, 1);
    form->addRow(text, row);
    return field;
}

void exchange_num_field(CDataExchange& dx, NumField& field, int minimum, int maximum, int& value)
{
    // After an earlier failure, this field neither links its controls nor moves its value.
    if (dx.failed())
        return;
    DDX_NumEdit(*field.edit, field.spin, field.slider);
    DDX_NumEditInt(dx.save(), *field.edit, minimum, maximum, value);
}

void exchange_num_field(CDataExchange& dx, NumField& field, const SliderScale& scale, double& value)
{
    if (dx.failed())
        return;
    DDX_NumEdit(*field.edit, field.spin, field.slider);
    // Slider position p stands for base + p*step. Example: base 0.5, step 0.1 and position 5 give
    // 1.0.
    DDX_NumEditDouble(dx.save(), *field.edit, 0, scale.positions, scale.base, scale.step, value);
}
