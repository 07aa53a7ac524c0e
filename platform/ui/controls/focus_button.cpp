#include "platform/ui/controls/focus_button.h"

CFocusButton::CFocusButton(const QString& text, QWidget* parent) : QCheckBox(text, parent) {}

void CFocusButton::focusOutEvent(QFocusEvent* event)
{
    QCheckBox::focusOutEvent(event);
    emit focusNotify(this, FOCUS_LOST);
}

void CFocusButton::focusInEvent(QFocusEvent* event)
{
    QCheckBox::focusInEvent(event);
    emit focusNotify(this, FOCUS_GAINED);
}

void CFocusButton::keyPressEvent(QKeyEvent* event)
{
    // The dialog hears of the key before the box reacts to it.
    emit focusNotify(this, KEY_DOWN);
    QCheckBox::keyPressEvent(event);
}
