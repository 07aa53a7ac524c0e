// A drag in the front pane of the real main window while the transform tool
// runs: the editor takes the press, and its tool follows the mouse in a loop
// of its own until the release.
#pragma once

#include "editors/common/c3d_editor.h"
#include "tests/support/drag_move.h"

#include <QTest>
#include <QTimer>
#include <QWidget>

// A press at `from` in the front pane, a move to `to` and the release there.
inline void drag_tool_in_front(C3DEditor* editor, QWidget* front, QPoint from, QPoint to)
{
    QTimer::singleShot(0, front, [front, to] {
        drag_move(front, to);
        QTest::mouseRelease(front, Qt::LeftButton, {}, to);
    });
    editor->OnLButtonDown(front, 1, 0, from.x(), from.y());
}
