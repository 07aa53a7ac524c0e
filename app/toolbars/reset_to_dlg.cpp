/*
 * Builds the three-button "Reset To ..." dialog. Each button ends exec() with its ResetChoice
 * value, so the answer can go straight to reset_buttons.
 */
#include "app/toolbars/reset_to_dlg.h"

#include "app/toolbars/toolbar_rules.h"
#include "platform/ui/window_fit.h"

#include <QPushButton>
#include <QVBoxLayout>

CResetToDlg::CResetToDlg(QWidget* parent)
    : QDialog(parent), initial(new QPushButton(tr("&Initial State"), this)),
      software(new QPushButton(tr("Software &Default"), this))
{
    setWindowTitle(tr("Reset To ..."));
    auto* cancel = new QPushButton(tr("Cancel"), this);
    auto* column = new QVBoxLayout(this);
    column->addWidget(initial);
    column->addWidget(software);
    column->addWidget(cancel);
    initial->setDefault(true);
    connect(initial, &QPushButton::clicked, this, [this] { done(RESET_INITIAL); });
    connect(software, &QPushButton::clicked, this, [this] { done(RESET_DEFAULT); });
    // Escape or the title bar's close answers 0, not RESET_CANCEL; for a predefined bar
    // reset_buttons treats both as no change.
    connect(cancel, &QPushButton::clicked, this, [this] { done(RESET_CANCEL); });
    fit_window(this);
}
