/*
 * Filters typed characters through num_char_accepts and, once focus leaves, replaces the text with
 * num_char_reformat's rewrite of it; the edit keeps no state of its own.
 */
#include "platform/ui/controls/num_char_edit.h"

#include "platform/ui/controls/num_char_rules.h"

#include <QKeyEvent>

CNumCharEdit::CNumCharEdit(QWidget* parent) : QLineEdit(parent) {}

void CNumCharEdit::keyPressEvent(QKeyEvent* event)
{
    // Only typed characters are filtered; keys without text (arrows, Home)
    // and shortcuts keep their editing meaning.
    const QString text = event->text();
    const bool shortcut = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
    if (!shortcut && !text.isEmpty()) {
        for (QChar c : text) {
            // One refused character drops the whole key, even when the key carries other accepted
            // characters; accepting the event also keeps it from reaching the parent widget.
            if (!num_char_accepts(c.unicode())) {
                event->accept();
                return;
            }
        }
    }
    QLineEdit::keyPressEvent(event);
}

void CNumCharEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    setText(QString::fromStdString(num_char_reformat(text().toStdString())));
}
