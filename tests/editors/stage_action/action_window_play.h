// Playing the Action editor's window in a test as a user would: points on
// the timeline found from its geometry, mouse events sent to the window,
// and drags that run through the window's drag loop.
#pragma once

#include "core/model/bar.h"
#include "editors/stage/action/window/action_wnd.h"
#include "render/modules/fx_host.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

inline QPoint centre(const TimelineRect& r)
{
    return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

// The middle of frame's cell on track of row.
inline QPoint cell_point(const CActionWnd* w, int row, int track, int frame)
{
    TimelineRect r;
    EXPECT_TRUE(cell_rect(w->View(), &r, row, track, frame, frame));
    return centre(r);
}

inline void send_mouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button,
                       Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(at), QPointF(w->mapToGlobal(at)), button, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

// Presses at from and, once the drag runs, moves to and releases there;
// then (still inside the drag's loop) runs then, which may schedule the
// play of a dialog the drag opens.
inline void drag(CActionWnd* w, QPoint from, QPoint to, std::function<void()> then = {})
{
    QTimer::singleShot(0, w, [w, from, to, then] {
        const QPoint step((from.x() + to.x()) / 2, from.y());
        send_mouse(w, QEvent::MouseMove, step, Qt::NoButton, Qt::LeftButton);
        send_mouse(w, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        send_mouse(w, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
        if (then)
            then();
    });
    send_mouse(w, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
}

// A test effect module by name; the default one's edit entry asks for a
// subgroup.
inline std::string test_effect_module(const char* name = "testmod_fx_edit")
{
    const char* dir = std::getenv("SOLVANE_MODULE_PATH");
    return std::string(dir ? dir : ".") + "/" + name + ".qfx";
}

// A bar of the test effect module over start..end with its default fields;
// null when the module cannot be loaded.
inline Bar* test_effect_bar(int start, int end, const char* name = "testmod_fx_edit")
{
    FxModule module;
    const std::string path = test_effect_module(name);
    if (!fx_load_module(module, path.c_str()))
        return nullptr;
    Bar* effect = fx_new_data_block(module, path.c_str());
    fx_unload_module(module);
    if (effect) {
        effect->start = uint16_t(start);
        effect->end = uint16_t(end);
    }
    return effect;
}
