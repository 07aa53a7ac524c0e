/*
 * Builds the Magnetism Parameters dialog and moves a MagnetismSettings value between it and its
 * controls. run_magnetism_dialog hands the dialog a copy in its settings member, so Cancel leaves
 * the caller's settings untouched. On save, DoDataExchange passes the values it read to
 * magnetism_refusal. On a refusal it points the failure at the edit that the first broken rule
 * concerns.
 */
#include "editors/detail/dialogs/magnetism_dlg.h"

#include "editors/detail/dialogs/magnetism_rules.h"
#include "platform/ui/command_ids.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

CMagnetismDlg::CMagnetismDlg(QWidget* parent)
    : CDialogBase(parent), radius(new QLineEdit(this)), percent(new QLineEdit(this)),
      minimum(new QLineEdit(this)), random(new QCheckBox("R&andom Radius", this))
{
    setWindowTitle("Magnetism Parameters");
    auto* column = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    form->addRow("&Radius of Influence", radius);
    form->addRow("&Percent at Radius", percent);
    form->addRow(new QLabel("(0 ... 100)", this));
    form->addRow("&Minimum", minimum);
    column->addLayout(form);
    auto* type = new QGroupBox("&Type", this);
    auto* types = new QVBoxLayout(type);
    const char* names[3] = {"&Cone", "&Dome", "&Bell"};
    for (int i = 0; i < 3; ++i) {
        curves[i] = new QRadioButton(names[i], type);
        types->addWidget(curves[i]);
    }
    column->addWidget(type);
    column->addWidget(random);
    add_ok_cancel(column);
}

void CMagnetismDlg::DoDataExchange(CDataExchange& dx)
{
    dx.text(radius, settings.radius);
    dx.text(percent, settings.percentAtRadius);
    dx.text(minimum, settings.minimumRadius);
    // The three radio buttons map to settings.curve by position: Cone, Dome, Bell.
    dx.radio({curves[0], curves[1], curves[2]}, settings.curve);
    dx.check(random, settings.randomRadius);
    // The rules are checked only when saving, and only after every field has parsed, because a
    // parse failure has already been reported.
    if (!dx.save() || dx.failed())
        return;
    if (const char* refusal = magnetism_refusal(settings)) {
        // Tests the rules in the same order as magnetism_refusal, so the failure lands on the
        // field the message names. For example, radius 5 and minimum 7 pass the first test and
        // fail the second, which selects minimum. A NaN radius takes the first branch.
        QLineEdit* control =
            !(settings.radius > 0.0f) ? radius
            : !(settings.minimumRadius >= 0.0f && settings.minimumRadius <= settings.radius)
                ? minimum
                : percent;
        dx.fail(control, refusal);
    }
}

int run_magnetism_dialog(MagnetismSettings* settings, QWidget* parent)
{
    CMagnetismDlg dialog(parent);
    dialog.settings = *settings;
    // Any result other than OK, Cancel included, returns 0 and leaves *settings as it was.
    if (dialog.DoModal() != static_cast<int>(IDOK))
        return 0;
    *settings = dialog.settings;
    return 1;
}
