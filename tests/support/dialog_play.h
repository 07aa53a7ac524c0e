// Playing a modal dialog in a Qt test as a user would: a zero timer finds
// the dialog once it is up and hands it to the play, which clicks, types
// and closes it.
#pragma once

#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

// Plays the user's part in the modal dialog or sheet the next call opens.
template <typename Dialog> void in_dialog(std::function<void(Dialog*)> play)
{
    QTimer::singleShot(0, [play] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        play(dialog);
    });
}

// Replaces an edit's text as typing would.
inline void type(QLineEdit* edit, const QString& text)
{
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

// Clicks one of the dialog's standard buttons.
inline void press(QWidget* dialog, QDialogButtonBox::StandardButton which)
{
    auto* buttons = dialog->findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    buttons->button(which)->click();
}

// Plays the user's part in the visible top-level window of this kind, modal
// or not, that the next call shows.
template <typename Window> void in_window(std::function<void(Window*)> play)
{
    QTimer::singleShot(0, [play] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* window = qobject_cast<Window*>(w); window && window->isVisible()) {
                play(window);
                return;
            }
        ADD_FAILURE() << "no " << Window::staticMetaObject.className() << " shown";
    });
}
