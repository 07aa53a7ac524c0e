// Plays the user's part in a modal dialog: once a modal window is up (and
// not the one given as already open), calls act with it. Unless told not
// to, it first waits for the window to become active, so that focus tests
// hold; it waits for that condition, not for a number of ticks, so a busy
// machine only makes it slower.
#pragma once

#include <QApplication>
#include <QDeadlineTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

namespace modal_helper_detail {

// How long a window may take to become active before act runs anyway (the
// test then fails on its focus checks instead of hanging).
constexpr int activation_limit_ms = 10000;
// A dialog that the script failed to close is closed after this long, so
// that the test fails instead of hanging.
constexpr int close_limit_ms = 30000;

} // namespace modal_helper_detail

inline void when_modal(std::function<void(QWidget*)> act, QWidget* skip = nullptr,
                       bool wait_active = true)
{
    auto* timer = new QTimer;
    // Started when the modal window is first seen.
    auto activation = std::make_shared<QDeadlineTimer>(QDeadlineTimer::Forever);
    auto seen = std::make_shared<bool>(false);
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, act, skip, activation, seen, wait_active] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == skip || !modal->isVisible())
            return;
        if (wait_active && !modal->isActiveWindow()) {
            if (!*seen) {
                *seen = true;
                *activation = QDeadlineTimer(modal_helper_detail::activation_limit_ms);
            }
            if (!activation->hasExpired()) {
                modal->activateWindow();
                return;
            }
        }
        timer->stop();
        timer->deleteLater();
        // The guard is taken before act runs: act may delete the window
        // (or its owner, which takes the window with it).
        QPointer<QWidget> left(modal);
        act(modal);
        if (!left || !left->isVisible())
            return;
        QTimer::singleShot(modal_helper_detail::close_limit_ms, [left] {
            if (left && left->isVisible())
                left->close();
        });
    });
    timer->start();
}
