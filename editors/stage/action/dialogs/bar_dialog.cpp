/*
 * Shared parts of the bar property dialogs: form-row helpers, the spline, discontinuous and
 * velocity rows, bar name helpers, and CBarDialog with its start and end frame fields. Subclasses
 * add rows to form and column in their constructors, call LoadFrames before DoModal and
 * StoreFrames after OK. Fail turns a failed BarCheck into a data-exchange failure on the control
 * that FieldControl names.
 */
#include "editors/stage/action/dialogs/bar_dialog.h"

#include "core/kernel/messages.h"
#include "core/kernel/strings.h"
#include "core/model/bar.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <cstring>

QLineEdit* add_edit(QFormLayout* form, const char* label, const char* name, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    auto* caption = new QLabel(label, parent);
    caption->setBuddy(edit);
    form->addRow(caption, edit);
    return edit;
}

CurveRows add_curve_rows(QFormLayout* form, QWidget* parent)
{
    CurveRows rows;
    rows.spline = new QCheckBox("S&pline Interpolation", parent);
    rows.spline->setObjectName("spline");
    rows.discontinuous = new QCheckBox("&Discontinuous Knot", parent);
    rows.discontinuous->setObjectName("discontinuous");
    form->addRow(rows.spline);
    form->addRow(rows.discontinuous);
    rows.velocityStart = add_edit(form, "&Velocity Scalng - Start", "velocityStart", parent);
    rows.velocityEnd = add_edit(form, "V&elocity Scaling - End", "velocityEnd", parent);
    // The lambda captures the widget pointers by value, so it keeps working after the returned
    // struct is gone; clicking Spline enables or disables Discontinuous.
    QObject::connect(rows.spline, &QCheckBox::clicked, parent, [rows] { update_curve_rows(rows); });
    return rows;
}

void exchange_curve_rows(CDataExchange& dx, const CurveRows& rows, int& spline, int& discontinuous,
                         float& velocityStart, float& velocityEnd)
{
    dx.check(rows.spline, spline);
    dx.check(rows.discontinuous, discontinuous);
    dx.text(rows.velocityStart, velocityStart);
    dx.text(rows.velocityEnd, velocityEnd);
    // On load, the enabled state follows the check box just filled; saving changes nothing.
    if (!dx.save())
        update_curve_rows(rows);
}

void update_curve_rows(const CurveRows& rows)
{
    rows.discontinuous->setEnabled(rows.spline->isChecked());
}

bool replace_bar_name(Bar* bar, const std::string& name)
{
    // The same text keeps the existing string, so this case never allocates or fails.
    if (bar->name && name == bar->name)
        return true;
    char* copy = str_dup(name.c_str());
    if (!copy) {
        // On failure the bar keeps its old name.
        error_message("Not enough memory");
        return false;
    }
    str_free(bar->name);
    bar->name = copy;
    return true;
}

std::string bar_name_text(const Bar* bar)
{
    // A null name shows as an empty field.
    return bar->name ? bar->name : "";
}

CBarDialog::CBarDialog(const char* caption, QWidget* parent) : CDialogBase(parent)
{
    setWindowTitle(caption);
    column = new QVBoxLayout(this);
    form = new QFormLayout;
    column->addLayout(form);
    startEdit = add_edit(form, "&Start Frame", "start", this);
    endEdit = add_edit(form, "&End Frame", "end", this);
}

void CBarDialog::ExchangeFrames(CDataExchange& dx)
{
    dx.text(startEdit, start);
    // Each frame is range-checked as it is read; the combined check afterwards adds that start is
    // not after end.
    dx.range(startEdit, long(start), long(lowest), long(highest));
    dx.text(endEdit, end);
    dx.range(endEdit, long(end), long(lowest), long(highest));
    if (dx.save() && !dx.failed())
        Fail(dx, check_bar_frames(start, end, lowest, highest));
}

void CBarDialog::Fail(CDataExchange& dx, const BarCheck& check)
{
    if (!check.ok())
        dx.fail(FieldControl(check.field), check.message);
}

QWidget* CBarDialog::FieldControl(BarField field)
{
    switch (field) {
    case BarField::Start:
        return startEdit;
    case BarField::End:
        return endEdit;
    default:
        return nullptr;
    }
}

void CBarDialog::LoadFrames(const Bar* bar, int low, int high)
{
    lowest = low;
    highest = high;
    start = bar->start;
    end = bar->end;
}

void CBarDialog::StoreFrames(Bar* bar) const
{
    // Narrowed to uint16_t; the frames were validated within lowest..highest.
    bar->start = uint16_t(start);
    bar->end = uint16_t(end);
}
