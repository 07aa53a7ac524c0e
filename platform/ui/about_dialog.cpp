/*
 * Builds the About box as three centred labels, the name, the version and a one-line description,
 * stacked above a single OK button that closes the dialog through accept. The version text is
 * SOLVANE_VERSION, which the build may define.
 */
#include "platform/ui/about_dialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#ifndef SOLVANE_VERSION
// This is used only when the build does not define SOLVANE_VERSION itself.
#define SOLVANE_VERSION "0.0.0"
#endif

CAboutDlg::CAboutDlg(QWidget* parent) : CDialogBase(parent)
{
    setWindowTitle("About Solvane");
    auto* layout = new QVBoxLayout(this);
    auto* name = new QLabel("<b>Solvane</b>", this);
    // The object names let code find each label with findChild.
    name->setObjectName("name");
    auto* version_line = new QLabel(QString("Version %1").arg(version()), this);
    version_line->setObjectName("version");
    auto* what = new QLabel("A 3D modeller, animator and renderer: build objects, shape them, "
                            "lay them out into animated scenes and render them.",
                            this);
    what->setObjectName("what");
    what->setWordWrap(true);
    for (QLabel* label : {name, version_line, what}) {
        label->setAlignment(Qt::AlignCenter);
        layout->addWidget(label);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    // Making OK the default button means Enter closes the box.
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &CAboutDlg::accept);
    layout->addWidget(buttons);
}

const char* CAboutDlg::version()
{
    return SOLVANE_VERSION;
}
