// CMessageStatusBar: the main frame's status bar. Its message pane shows the
// idle text ("Ready") unless an editor has set a message of its own, which
// then stands wherever the idle text would. Fly-by prompts of menus and
// buttons show over the pane for as long as they last.
#pragma once

#include <QStatusBar>

class QLabel;

class CMessageStatusBar : public QStatusBar {
    Q_OBJECT
public:
    explicit CMessageStatusBar(QWidget* parent = nullptr);

    // The idle text, "Ready" unless another is given (string 57345).
    void SetIdleText(const QString& text);
    QString IdleText() const { return idleMessage; }

    // The editor's message; empty restores the idle text.
    void SetMessage(const QString& text);
    QString Message() const { return message; }

    // Sets the message pane's text: the idle text is replaced by the
    // editor's message when one is set; any other text shows unchanged.
    void SetText(const QString& text);
    // What the message pane shows now.
    QString PaneText() const;

    QLabel* Pane() const { return pane; }

private:
    QLabel* pane;
    QString message;
    QString idleMessage;
    QString lastText;
};
