// The interactive transform tool driven by mouse events on an offscreen
// pane: drags that move, turn and scale the picked objects, Esc, the right
// button and a lost capture that bring back the earlier drags, the undo
// question at Finish, and the keys.
#include "editors/common/transform_tool.h"
#include "platform/ui/command_ids.h"
#include "platform/ui/tracking.h"
#include "tests/editors/common/transform_tool_test_host.h"
#include "tests/support/drag_move.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace {

// This pane number is passed to Track for every drag. RefusedDrags passes 0 instead, together with
// solidViewOn, to get a refusal.
constexpr int FRONT = 1;

struct ToolDragTest : ::testing::Test {
    QWidget pane;
    ToolTestHost host;
    Object* object = nullptr;

    // Each test gets a shown 200x100 pane and a host holding one object at the world origin,
    // already picked.
    void SetUp() override
    {
        pane.resize(200, 100);
        pane.show();
        pane.activateWindow();
        // The mouse and key events below are only delivered reliably once the window is exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&pane));
        object = host.add({0, 0, 0});
        host.pick(object);
    }
    // Track runs its own event loop and does not return until the drag ends. A zero-delay timer
    // queues the scripted events so that they play inside that loop.
    void script(std::function<void()> play) { QTimer::singleShot(0, &pane, std::move(play)); }
    void move(int x, int y) { drag_move(&pane, QPoint(x, y)); }
    void release(int x, int y) { QTest::mouseRelease(&pane, Qt::LeftButton, {}, QPoint(x, y)); }
    // One drag from (x0, 50) to (x1, 50) ended by end().
    int drag(CTransformTool& tool, int x0, int x1, std::function<void()> end)
    {
        // The script must be queued before Track is called, because Track blocks for the whole
        // drag.
        script([=, this] {
            move(x1, 50);
            end();
        });
        return tool.Track(&pane, FRONT, x0, 50);
    }
    // The preview is read from the cache entry for the origin. Until Finish commits, drags change
    // only this entry, not object->frame.
    float preview_x() const { return object->cache->entries[CACHE_ORIGIN].world.x; }
};

TEST_F(ToolDragTest, MoveDragsAddUpAndFinishCommits)
{
    CTransformTool tool(host);
    ASSERT_EQ(tool.Begin(TT_MOVE, 0, 0, 0, 0, 1), 1);
    EXPECT_EQ(host.running, &tool);
    // A 20-pixel drag moves the preview by 20 units. The second drag, of 5 pixels, adds to it,
    // giving 25.
    EXPECT_EQ(drag(tool, 10, 30, [this] { release(30, 50); }), 1);
    EXPECT_EQ(preview_x(), 20);
    EXPECT_EQ(object->frame.origin.x, 0); // a preview only
    EXPECT_EQ(drag(tool, 10, 15, [this] { release(15, 50); }), 1);
    EXPECT_EQ(preview_x(), 25);
    EXPECT_EQ(tool.Finish(1), 1);
    EXPECT_EQ(object->frame.origin.x, 25);
    // Finish commits the whole move: the frame and the object's point both shift by 25.
    EXPECT_EQ(object->points[1].x, 26);
    EXPECT_EQ(host.undoAsked, 1);
    EXPECT_EQ(host.running, nullptr);
    EXPECT_EQ(host.status.back(), "");
    // The scheme list starts with 4 when the tool begins and ends with 0 after Finish.
    EXPECT_EQ(host.schemes.front(), 4);
    EXPECT_EQ(host.schemes.back(), 0);
}

TEST_F(ToolDragTest, CancelledDragsRestoreTheEarlierDrags)
{
    struct Case {
        const char* name;
        std::function<void(ToolDragTest*)> end;
    };
    const Case cases[] = {
        {"Esc", [](ToolDragTest* t) { QTest::keyClick(&t->pane, Qt::Key_Escape); }},
        {"right button",
         [](ToolDragTest* t) { QTest::mousePress(&t->pane, Qt::RightButton, {}, QPoint(60, 50)); }},
        {"lost capture", [](ToolDragTest*) { cancel_mouse_tracking(); }},
    };
    for (const Case& c : cases) {
        // The previous case's Finish committed a move of 20, so the frame and its cache are reset
        // before each case.
        object->frame.origin = {0, 0, 0};
        update_object_cache(object, nullptr);
        CTransformTool tool(host);
        ASSERT_EQ(tool.Begin(TT_MOVE, 0, 0, 0, 0, 1), 1);
        drag(tool, 10, 30, [this] { release(30, 50); });
        // The second drag is cut off by the case's end event. It must drop only its own step,
        // leaving the preview at the 20 of the first drag and changed at 1.
        drag(tool, 10, 90, [this, &c] { c.end(this); });
        EXPECT_EQ(preview_x(), 20) << c.name;
        EXPECT_EQ(tool.State().changed, 1) << c.name;
        tool.Finish(1);
        EXPECT_EQ(object->frame.origin.x, 20) << c.name;
    }
}

TEST_F(ToolDragTest, CancelledFirstDragLeavesNothingChanged)
{
    CTransformTool tool(host);
    ASSERT_EQ(tool.Begin(TT_MOVE, 0, 0, 0, 0, 1), 1);
    // Cancelling the only drag leaves the tool with nothing to commit.
    drag(tool, 10, 30, [this] { QTest::keyClick(&pane, Qt::Key_Escape); });
    EXPECT_EQ(tool.State().changed, 0);
    EXPECT_EQ(preview_x(), 0);
}

TEST_F(ToolDragTest, RotateAndScaleFollowThePixels)
{
    CTransformTool tool(host);
    ASSERT_EQ(tool.Begin(TT_ROTATE, 0, 0, 0, 0, 1), 1);
    drag(tool, 0, 150, [this] { release(150, 50); });
    // A 150-pixel drag turns the object 90 degrees. After 'S' switches to scale without ending the
    // tool, a 160-pixel drag gives a factor of e, shown as 2.72.
    EXPECT_EQ(host.status.back(), "Angle = 90.00");
    tool.OnKey('S');
    EXPECT_EQ(tool.State().mode, TT_SCALE);
    drag(tool, 0, 160, [this] { release(160, 50); });
    EXPECT_EQ(host.status.back(), "Scale = 2.72");
    // Key 13 (Enter) ends the tool and commits both the turn and the scale.
    tool.OnKey(13);
    EXPECT_EQ(host.running, nullptr);
    EXPECT_NEAR(object->frame.axes.X.y, 1, 1e-5); // X turned onto Y about Z
    EXPECT_NEAR(object->size.x, std::exp(1.0), 1e-4);
    EXPECT_NEAR(object->points[1].y, std::exp(1.0), 1e-4);
}

TEST_F(ToolDragTest, DeclinedUndoKeepsTheObjectsAsTheyWere)
{
    // With the undo question declined, Finish still returns 1, but it restores both the objects
    // and the preview and reports 0 to the host.
    host.undoAnswer = 0;
    CTransformTool tool(host);
    ASSERT_EQ(tool.Begin(TT_MOVE, 0, 0, 0, 0, 1), 1);
    drag(tool, 10, 30, [this] { release(30, 50); });
    EXPECT_EQ(tool.Finish(1), 1);
    EXPECT_EQ(object->frame.origin.x, 0);
    EXPECT_EQ(preview_x(), 0); // the display is back too
    EXPECT_EQ(host.finished.back(), 0);
}

TEST_F(ToolDragTest, EscapeKeyOutsideADragCancelsTheTool)
{
    CTransformTool tool(host);
    ASSERT_EQ(tool.Begin(TT_MOVE, 0, 0, 0, 0, 1), 1);
    drag(tool, 10, 30, [this] { release(30, 50); });
    // Key 27 (Esc) between drags cancels the whole tool. Every drag is dropped and no undo
    // question is asked.
    EXPECT_EQ(tool.OnKey(27), 1);
    EXPECT_EQ(host.running, nullptr);
    EXPECT_EQ(object->frame.origin.x, 0);
    EXPECT_EQ(preview_x(), 0);
    EXPECT_EQ(host.undoAsked, 0);
}

TEST_F(ToolDragTest, RefusedDrags)
{
    CTransformTool tool(host);
    ASSERT_EQ(tool.Begin(TT_MOVE, 0, 0, 0, 0, 1), 1);
    EXPECT_EQ(tool.Begin(TT_MOVE, 0, 0, 0, 0, 1), 0); // already active
    host.solidViewOn = 1;
    // Track refuses a drag over pane 0 while solidViewOn is set, and it refuses a null pane.
    EXPECT_EQ(tool.Track(&pane, 0, 10, 10), 0); // a 3D-point mode over the solid view
    EXPECT_EQ(tool.Track(nullptr, FRONT, 10, 10), 0);
    tool.Finish(0);

    ToolTestHost empty;
    CTransformTool nothing(empty);
    // With nothing picked, Begin fails and never registers the tool as running.
    EXPECT_EQ(nothing.Begin(TT_MOVE, 0, 0, 0, 0, 1), 0); // nothing picked
    EXPECT_EQ(empty.running, nullptr);
}

TEST_F(ToolDragTest, UnchangedMousePositionMakesNoStep)
{
    CTransformTool tool(host);
    ASSERT_EQ(tool.Begin(TT_SCALE, 0, 0, 0, 0, 1), 1);
    // The first move matches the start, so the drag distance is 0 and no step is queued. A 5-pixel
    // move queues one.
    tool.OnMouseMove(0, 50); // from start 0: drag distance stays 0
    EXPECT_EQ(tool.State().pendingStep, 0);
    tool.OnMouseMove(5, 50);
    EXPECT_EQ(tool.State().pendingStep, 1);
    tool.Finish(0);
}

TEST_F(ToolDragTest, KeysObeyTheOfferedCommands)
{
    CTransformTool tool(host);
    ASSERT_EQ(tool.Begin(TT_TWIST, 0, 0, 0, 0, 1), 1);
    drag(tool, 0, 40, [this] { release(40, 50); });
    // 'M' is consumed, returning 1, but the switch is refused, so the mode stays TT_TWIST. 'Q' is
    // not handled and returns 0.
    EXPECT_EQ(tool.OnKey('M'), 1); // taken, but refused after a deformation changed things
    EXPECT_EQ(tool.State().mode, TT_TWIST);
    EXPECT_EQ(tool.OnKey('Q'), 0);
    tool.Finish(0);
}

TEST_F(ToolDragTest, AxesOnlyMovesOnlyTheAxes)
{
    CTransformTool tool(host);
    ASSERT_EQ(tool.Begin(TT_MOVE, 0, 0, 0, 0, 1), 1);
    tool.OnCommand(ID_INTERACTIVE_AXES_ONLY);
    EXPECT_EQ(tool.Committed().axesOnly, 1);
    drag(tool, 10, 30, [this] { release(30, 50); });
    tool.Finish(1);
    // With axes-only set, the frame origin moves by 20 while point 0 keeps x = 0.
    EXPECT_EQ(object->frame.origin.x, 20);
    EXPECT_EQ(object->points[0].x, 0);
}

TEST_F(ToolDragTest, DeleteOnFinish)
{
    // The tool is created on the heap and never deleted here, because with deleteOnFinish the
    // finish command deletes it. After that only the host may be touched.
    auto* tool = new CTransformTool(host);
    tool->deleteOnFinish = 1;
    ASSERT_EQ(tool->Begin(TT_MOVE, 0, 0, 0, 0, 0), 1);
    tool->OnCommand(ID_INTERACTIVE_FINISH); // deletes the tool; ASan sees any use after
    EXPECT_EQ(host.running, nullptr);
}

} // namespace
