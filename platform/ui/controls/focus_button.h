// CFocusButton: a check box that tells its dialog when it gains or loses the
// focus and when a key goes down on it, so that the dialog can follow the
// keyboard through a row of such boxes.
#pragma once

#include <QCheckBox>

class CFocusButton : public QCheckBox {
    Q_OBJECT
public:
    // The notification codes the dialog receives.
    enum Code {
        FOCUS_LOST = 0x8000,
        FOCUS_GAINED = 0x8001,
        KEY_DOWN = 0x8002,
    };

    explicit CFocusButton(const QString& text = {}, QWidget* parent = nullptr);

signals:
    void focusNotify(CFocusButton* button, int code);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};
