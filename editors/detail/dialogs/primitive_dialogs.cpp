/*
 * One dialog class serves every primitive. The constructor lays out the form that
 * primitive_form(kind) describes, with a check box or a line edit for each field, and seeds values
 * from primitive_defaults. DoDataExchange moves each field between its control and values.v by
 * index, checking counts against their limits only on save. make_primitive asks which primitive is
 * wanted, then run_form shows its dialog and builds the object from the values on OK.
 */
#include "editors/detail/dialogs/primitive_dialogs.h"

#include "core/kernel/prompts.h"
#include "platform/ui/command_ids.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

CPrimitivePropDlg::CPrimitivePropDlg(PrimitiveKind kind, QWidget* parent)
    : CDialogBase(parent), kind_(kind)
{
    const PrimitiveForm& form = primitive_form(kind);
    setWindowTitle(QString::fromLatin1(form.caption));
    setObjectName(QStringLiteral("primitive_%1").arg(form.template_id));
    auto* layout = new QVBoxLayout(this);
    auto* fields = new QFormLayout;
    layout->addLayout(fields);
    // Both vectors get PRIMITIVE_MAX_FIELDS slots and stay null where a field is of the other
    // kind, so index i means field i in either vector.
    edits_.assign(PRIMITIVE_MAX_FIELDS, nullptr);
    checks_.assign(PRIMITIVE_MAX_FIELDS, nullptr);
    for (int i = 0; i < form.field_count; i++) {
        const PrimitiveField& f = form.fields[i];
        const QString label = QString::fromLatin1(f.label);
        if (f.kind == FIELD_CHECK) {
            checks_[i] = new QCheckBox(label, this);
            fields->addRow(checks_[i]);
        } else {
            edits_[i] = new QLineEdit(this);
            fields->addRow(label + ":", edits_[i]);
        }
    }
    add_ok_cancel(layout);
    values = primitive_defaults(kind);
}

void CPrimitivePropDlg::DoDataExchange(CDataExchange& dx)
{
    const PrimitiveForm& form = primitive_form(kind_);
    for (int i = 0; i < form.field_count; i++) {
        const PrimitiveField& f = form.fields[i];
        switch (f.kind) {
        case FIELD_CHECK: {
            // Any nonzero value shows as checked, and saving writes exactly 1 or 0.
            int on = values.v[i] != 0;
            dx.check(checks_[i], on);
            values.v[i] = on ? 1 : 0;
            break;
        }
        case FIELD_REAL:
            dx.text(edits_[i], values.v[i]);
            break;
        case FIELD_COUNT: {
            // Counts are held as doubles but edited as whole numbers through a long; for example,
            // 8.0 shows as 8.
            long count = long(values.v[i]);
            dx.text(edits_[i], count);
            // Limits are enforced only on save, so loading the defaults never fails.
            if (dx.save())
                dx.range(edits_[i], count, f.min, f.max);
            values.v[i] = double(count);
            break;
        }
        }
    }
}

namespace {

Object* run_form(PrimitiveKind kind, QWidget* parent)
{
    CPrimitivePropDlg dialog(kind, parent);
    // Cancel gives null and builds nothing.
    if (dialog.DoModal() != IDOK)
        return nullptr;
    return build_primitive(kind, dialog.values);
}

} // namespace

Object* make_primitive(QWidget* parent)
{
    const int choice = ask_choice(
        "Primitive &Type:", const_cast<const char**>(primitive_choice_names), PRIMITIVE_CHOICES, 0);
    // ask_choice's answer is 1-based, so choice 1 maps to kind 0. Any answer outside
    // 1..PRIMITIVE_CHOICES gives null.
    if (choice < 1 || choice > PRIMITIVE_CHOICES)
        return nullptr;
    return run_form(PrimitiveKind(choice - 1), parent);
}

Object* make_deform_tool(QWidget* parent)
{
    // The deform tool skips the type prompt and goes straight to its form.
    return run_form(PRIMITIVE_DEFORM_TOOL, parent);
}
