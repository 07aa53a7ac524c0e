// The gestures a user makes in the Stage editor's panes, for the sweeps
// that start from the project of stage_sweep_project.h: where the actors
// and the path's knots show in a pane, and the clicks, double clicks,
// boxes, lassos, drags, transform tool drags, drags given up, the commands
// that wait for a gesture, and the keys, in any pane the layout shows.
#pragma once

#include "tests/editors/sweep/stage_sweep_project.h"
#include "tests/support/drag_move.h"
#include "tests/support/gesture_sweep.h"
#include "tests/support/pane_pixel.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <functional>
#include <optional>
#include <string>
#include <vector>

// A spot of the front, right and top panes where nothing stands.
inline constexpr Vector kNothingAt{-70, -70, 60};

// A lasso around a pixel, left open by two pixels as a hand leaves it.
inline std::vector<QPoint> lasso_around(QPoint at, int r)
{
    return {at + QPoint(-r, -r), at + QPoint(r, -r), at + QPoint(r, r), at + QPoint(-r, r),
            at + QPoint(-r, -r + 2)};
}

class StageGestureTest : public StageSweepTest {
public:
    // The pane of that kind shown now: a pane of the quad layout, or the
    // single pane when it shows that kind; null when none does.
    CQuadView* Shown(int kind) const
    {
        if (CQuadView* pane = frame->QuadPane(kind))
            return pane;
        CQuadView* single = frame->SinglePane();
        return single && single->kind() == kind ? single : nullptr;
    }
    QPoint At(int kind, const Vector& world) { return pane_pixel(Shown(kind), world); }
    // Where an actor's object stands at the frame shown; none when the
    // project has no such actor now.
    std::optional<Vector> FindOrigin(const char* name)
    {
        Object* object = FrameObject(name);
        return object ? std::optional<Vector>(object->frame.origin) : std::nullopt;
    }
    Vector OriginOf(const char* name)
    {
        const std::optional<Vector> at = FindOrigin(name);
        EXPECT_TRUE(at) << name;
        return at.value_or(Vector{0, 0, 0});
    }
    // The world place of a knot of the path: where Edit Path tests clicks
    // against, else the path's own knot; none when there is no such knot.
    std::optional<Vector> FindKnot(int knot)
    {
        const PathEditArrays& arrays = editor->path;
        if (arrays.records && knot < arrays.knot_count)
            return arrays.records[knot].points[KNOT_POINT].world;
        Object* path = FrameObject("PATH");
        if (path && knot < path->knot_count)
            return path->knots[knot].frame.origin;
        return std::nullopt;
    }
    Vector KnotAt(int knot)
    {
        const std::optional<Vector> at = FindKnot(knot);
        EXPECT_TRUE(at) << knot;
        return at.value_or(Vector{});
    }
    bool Picked(const char* name)
    {
        Object* object = FrameObject(name);
        return object && (object->flags & OBJ_PICKED);
    }
    std::vector<int> PickedKnots() const
    {
        const PathEditArrays& arrays = editor->path;
        return std::vector<int>(arrays.picked_knots,
                                arrays.picked_knots + arrays.picked_knot_count);
    }

    // How a drag ends: the left button released, Esc, or the right button
    // pressed while the left is held.
    enum class DragEnd { release, escape, rightButton };
    // A press at the first point, moves through the others and the end at
    // the last, in the pane of that kind; the moves and the end come from
    // the event loop, so that they reach a loop the press starts. They come
    // at once, with no pass of the loop between them: the sweep answers a
    // mouse capture it finds with Esc. A drag given up releases the left
    // button after the press has returned.
    void DragIn(int kind, const std::vector<QPoint>& path, Qt::KeyboardModifiers modifiers = {},
                DragEnd end = DragEnd::release)
    {
        CQuadView* pane = Shown(kind);
        ASSERT_NE(pane, nullptr) << kind;
        ASSERT_FALSE(path.empty());
        QTest::mouseMove(pane, path.front());
        QTimer::singleShot(0, pane, [=] {
            for (std::size_t i = 1; i < path.size(); ++i)
                drag_move(pane, path[i]);
            if (end == DragEnd::escape)
                QTest::keyClick(pane, Qt::Key_Escape);
            else if (end == DragEnd::rightButton)
                QTest::mouseClick(pane, Qt::RightButton, modifiers, path.back());
            else
                QTest::mouseRelease(pane, Qt::LeftButton, modifiers, path.back());
        });
        QTest::mousePress(pane, Qt::LeftButton, modifiers, path.front());
        if (end != DragEnd::release)
            QTest::mouseRelease(pane, Qt::LeftButton, modifiers, path.back());
        ASSERT_NO_FATAL_FAILURE(WakeAndSettle());
    }
    void KeyIn(int kind, Qt::Key key)
    {
        QApplication::setActiveWindow(frame);
        QTest::keyClick(Shown(kind), key);
        ASSERT_NO_FATAL_FAILURE(WakeAndSettle());
    }
    void Command(unsigned id)
    {
        ASSERT_TRUE(command_enabled_now(frame, id)) << id;
        frame->Commands()->action(id)->trigger();
        ASSERT_NO_FATAL_FAILURE(WakeAndSettle());
    }

    // --- Gestures ---------------------------------------------------------------------------
    // A click (or with twice a double click) at a world point, and what it
    // must leave picked.
    Gesture Click(std::string name, int kind, std::function<Vector()> where,
                  Qt::KeyboardModifiers modifiers = {}, std::function<void()> expect = {},
                  bool twice = false)
    {
        return {std::move(name), [=, this] {
                    const QPoint at = At(kind, where());
                    if (twice) {
                        CQuadView* pane = Shown(kind);
                        QTest::mouseMove(pane, at);
                        QTest::mouseDClick(pane, Qt::LeftButton, modifiers, at);
                        ASSERT_NO_FATAL_FAILURE(WakeAndSettle());
                    } else {
                        ASSERT_NO_FATAL_FAILURE(DragIn(kind, {at}, modifiers));
                    }
                    if (expect)
                        expect();
                }};
    }
    // A box or a lasso (the pick method chosen first) around a world point.
    Gesture Around(std::string name, unsigned method, int kind, std::function<Vector()> where,
                   int r, Qt::KeyboardModifiers modifiers = {}, std::function<void()> expect = {})
    {
        return {std::move(name), [=, this] {
                    ASSERT_NO_FATAL_FAILURE(Command(method));
                    const QPoint at = At(kind, where());
                    const std::vector<QPoint> path =
                        method == ID_PICK_LASSO
                            ? lasso_around(at, r)
                            : std::vector<QPoint>{at - QPoint(r, r), at, at + QPoint(r, r)};
                    ASSERT_NO_FATAL_FAILURE(DragIn(kind, path, modifiers));
                    if (expect)
                        expect();
                }};
    }
    // The transform tool on the picks: its key, a drag in the pane from a
    // world point, and the key that ends it.
    Gesture Tool(std::string name, Qt::Key key, int kind, std::function<Vector()> from, Qt::Key end)
    {
        return {std::move(name), [=, this] {
                    ASSERT_NO_FATAL_FAILURE(KeyIn(kind, key));
                    ASSERT_NE(editor->transformTool, nullptr) << "the key started no tool";
                    const QPoint at = At(kind, from());
                    ASSERT_NO_FATAL_FAILURE(
                        DragIn(kind, {at, at + QPoint(10, 4), at + QPoint(25, 10)}));
                    ASSERT_NO_FATAL_FAILURE(KeyIn(kind, end));
                    EXPECT_EQ(editor->transformTool, nullptr) << "the key left the tool running";
                }};
    }
    // A command that waits for a gesture in a pane, and that gesture.
    Gesture After(std::string name, unsigned id, int kind, std::vector<QPoint> offsets)
    {
        return {std::move(name), [=, this] {
                    ASSERT_NO_FATAL_FAILURE(Command(id));
                    CQuadView* pane = Shown(kind);
                    ASSERT_NE(pane, nullptr);
                    const QPoint centre = pane->rect().center();
                    std::vector<QPoint> path;
                    for (QPoint offset : offsets)
                        path.push_back(centre + offset);
                    ASSERT_NO_FATAL_FAILURE(DragIn(kind, path));
                }};
    }
    // A box, a lasso or a drag of the transform tool given up before its
    // end, from a world point of the front pane.
    Gesture GivenUp(std::string name, unsigned method, std::function<Vector()> from, DragEnd end)
    {
        return {std::move(name), [=, this] {
                    if (method == ID_INTERACTIVE_MOVE)
                        ASSERT_NO_FATAL_FAILURE(KeyIn(PANE_FRONT, Qt::Key_M));
                    else
                        ASSERT_NO_FATAL_FAILURE(Command(method));
                    const QPoint at = At(PANE_FRONT, from());
                    ASSERT_NO_FATAL_FAILURE(
                        DragIn(PANE_FRONT,
                               {at, at + QPoint(20, 0), at + QPoint(20, 20), at + QPoint(0, 20)},
                               {}, end));
                    if (method == ID_INTERACTIVE_MOVE) {
                        // The tool runs on; Enter ends it.
                        EXPECT_NE(editor->transformTool, nullptr);
                        ASSERT_NO_FATAL_FAILURE(KeyIn(PANE_FRONT, Qt::Key_Return));
                    }
                }};
    }
    Gesture Key(std::string name, Qt::Key key)
    {
        return {std::move(name), [=, this] { ASSERT_NO_FATAL_FAILURE(KeyIn(PANE_FRONT, key)); }};
    }
    Gesture RightClick()
    {
        return {"a right click (its menu closed)", [this] {
                    CQuadView* pane = Shown(PANE_FRONT);
                    const QPoint at = At(PANE_FRONT, kNothingAt);
                    QTest::mouseMove(pane, at);
                    QTest::mouseClick(pane, Qt::RightButton, {}, at);
                    ASSERT_NO_FATAL_FAILURE(WakeAndSettle());
                }};
    }
};
