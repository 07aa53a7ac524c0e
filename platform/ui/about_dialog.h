// The About box: the program's name, its version and what it is.
#pragma once

#include "platform/ui/dialog.h"

class CAboutDlg : public CDialogBase {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr);

    static const char* version();
};
