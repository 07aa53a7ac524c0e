// CNumCharEdit: an edit that takes only characters that can form a number
// and shows its text as a real number (" %f") once the field is left.
#pragma once

#include <QLineEdit>

class CNumCharEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit CNumCharEdit(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};
