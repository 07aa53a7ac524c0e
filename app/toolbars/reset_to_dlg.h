// CResetToDlg: "Reset To ..." asks whether a predefined toolbar returns to
// its state at the start of customisation or to the program's default.
#pragma once

#include <QDialog>

class QPushButton;

class CResetToDlg : public QDialog {
    Q_OBJECT
public:
    explicit CResetToDlg(QWidget* parent = nullptr);

    // exec() answers RESET_INITIAL (1), RESET_DEFAULT (6) or RESET_CANCEL (2).
    QPushButton* InitialButton() const { return initial; }
    QPushButton* DefaultButton() const { return software; }

private:
    QPushButton* initial;
    QPushButton* software;
};
