// Plays the user's part in a modal dialog: once a modal window is up (and
// not the one given as already open), calls act with it. Unless told not
// to, it gives the window a moment to become active first, so that focus
// tests hold.
#pragma once

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

inline void when_modal(std::function<void(QWidget*)> act, QWidget* skip = nullptr,
                       bool wait_active = true)
{
    auto* timer = new QTimer;
    auto waited = std::make_shared<int>(0);
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, act, skip, waited, wait_active] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == skip || !modal->isVisible())
            return;
        if (wait_active && !modal->isActiveWindow() && ++*waited < 40) {
            modal->activateWindow();
            return;
        }
        timer->stop();
        timer->deleteLater();
        act(modal);
        // A dialog that the script failed to close is closed after a while,
        // so that the test fails instead of hanging.
        QPointer<QWidget> left(modal);
        QTimer::singleShot(3000, [left] {
            if (left && left->isVisible())
                left->close();
        });
    });
    timer->start();
}
