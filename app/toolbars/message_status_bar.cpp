/*
 * Keeps the text last asked for in lastText, so SetIdleText and SetMessage can rerun SetText and
 * update the pane in place. The editor's message replaces the shown text only while that text
 * equals the idle text. Example: with "Ready" idle and message "Edit mode", SetText("Ready") shows
 * "Edit mode", and SetMessage("") brings "Ready" back.
 */
#include "app/toolbars/message_status_bar.h"

#include <QLabel>

CMessageStatusBar::CMessageStatusBar(QWidget* parent)
    : QStatusBar(parent), pane(new QLabel(this)), idleMessage(tr("Ready"))
{
    addWidget(pane, 1);
    // A fly-by prompt that ends leaves the pane showing what it held.
    connect(this, &QStatusBar::messageChanged, this,
            [this](const QString& text) { pane->setVisible(text.isEmpty()); });
    SetText(idleMessage);
}

void CMessageStatusBar::SetIdleText(const QString& text)
{
    const bool idle = lastText == idleMessage;
    idleMessage = text;
    if (idle)
        SetText(idleMessage);
}

void CMessageStatusBar::SetMessage(const QString& text)
{
    message = text;
    SetText(lastText);
}

void CMessageStatusBar::SetText(const QString& text)
{
    lastText = text;
    pane->setText(text == idleMessage && !message.isEmpty() ? message : text);
}

QString CMessageStatusBar::PaneText() const
{
    return pane->text();
}
