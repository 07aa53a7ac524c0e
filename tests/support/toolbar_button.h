// Finding and clicking a command's button on the real main window's
// toolbars, for tests that use it as a user would.
#pragma once

#include "app/toolbars/custom_toolbar.h"

#include <QTest>
#include <QToolButton>
#include <QWidget>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

// The button of the command on one of the shown toolbars; null when none
// shows it.
inline QToolButton* toolbar_button(QWidget* frame, unsigned id)
{
    for (CCustomToolBar* bar : frame->findChildren<CCustomToolBar*>()) {
        if (!bar->isVisible())
            continue;
        const std::vector<uint16_t> ids = bar->Buttons();
        for (size_t i = 0; i < ids.size(); ++i)
            if (ids[i] == id)
                return qobject_cast<QToolButton*>(bar->widgetForAction(bar->ButtonAction(int(i))));
    }
    return nullptr;
}

// Clicks the command's button once the toolbar offers it (the toolbars take
// their enabled state at idle); false, with a test failure, when no visible
// toolbar offers it.
inline bool click_toolbar_button(QWidget* frame, unsigned id)
{
    QToolButton* button = toolbar_button(frame, id);
    const bool offered = button && QTest::qWaitFor([button] { return button->isEnabled(); }, 5000);
    EXPECT_TRUE(offered) << "no toolbar offers command " << id;
    if (offered)
        QTest::mouseClick(button, Qt::LeftButton);
    return offered;
}

// Clicks the command's button as the user would; it must be on a shown
// toolbar and become enabled (the toolbars take their enabled state at
// idle), or the test fails at once.
inline void press_toolbar_button(QWidget* frame, unsigned id)
{
    QToolButton* button = toolbar_button(frame, id);
    ASSERT_NE(button, nullptr) << id;
    ASSERT_TRUE(QTest::qWaitFor([button] { return button->isEnabled(); }, 5000)) << id;
    QTest::mouseClick(button, Qt::LeftButton);
}
