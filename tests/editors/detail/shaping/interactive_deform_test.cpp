// The transform tool in its deformation modes, dragged on an offscreen
// pane: the preview of one point follows the drag, and Finish deforms the
// picked objects with the amount of the accepted drags.
#include "editors/detail/interactive_deform.h"

#include "editors/common/transform_tool.h"
#include "tests/editors/common/transform_tool_test_host.h"
#include "tests/support/drag_move.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace {

constexpr int FRONT = 1;

class DeformHost : public ToolTestHost {
public:
    void ToolCommitDeformation(const CTransformTool& tool) override
    {
        committed += deform_picked_objects(tool, &picked, nullptr);
    }
    int committed = 0;
};

struct InteractiveDeformTest : ::testing::Test {
    QWidget pane;
    DeformHost host;
    Object* object = nullptr;

    void SetUp() override
    {
        pane.resize(200, 100);
        pane.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&pane));
        object = host.add({0, 0, 0});
        object->size = Vector{10, 10, 100}; // L = 100 along local Z
        object->points[0] = Vector{1, 0, 100};
        object->points[1] = Vector{0, 0, 50};
        host.pick(object);
    }
    void move(int x, int y) { drag_move(&pane, QPoint(x, y)); }
    // A drag from x0 to x1 along y = 50; during it, check() sees the tool
    // tracking; then the button goes up.
    void drag(CTransformTool& tool, int x0, int x1, std::function<void()> check = {})
    {
        QTimer::singleShot(0, &pane, [=, this, &tool] {
            move(x1, 50);
            tool.IdleStep();
            if (check)
                check();
            QTest::mouseRelease(&pane, Qt::LeftButton, {}, QPoint(x1, 50));
        });
        ASSERT_EQ(tool.Track(&pane, FRONT, x0, 50), 1);
    }
};

TEST_F(InteractiveDeformTest, TwistPreviewFollowsTheDragAndFinishKeepsIt)
{
    CTransformTool tool(host);
    ASSERT_EQ(tool.Begin(TT_TWIST, 0, 0, 0, 0, 1), 1);
    // 150 pixels twist by 90°: the top of the range turns by +45°.
    drag(tool, 10, 160, [&] {
        Vector p{1, 0, 100};
        deform_point(tool, &p);
        EXPECT_NEAR(p.x, 0.7071068, 1e-5);
        EXPECT_NEAR(p.y, 0.7071068, 1e-5);
    });
    EXPECT_FLOAT_EQ(object->points[0].x, 1); // a preview only
    ASSERT_EQ(tool.Finish(1), 1);
    EXPECT_EQ(host.committed, 1);
    EXPECT_NEAR(object->points[0].x, 0.7071068, 1e-5);
    EXPECT_NEAR(object->points[0].y, 0.7071068, 1e-5);
}

TEST_F(InteractiveDeformTest, BendAddsUpItsDragsAlongTheEnabledAxes)
{
    CTransformTool tool(host);
    ASSERT_EQ(tool.Begin(TT_BEND, 0, 0, 0, 0, 1), 1);
    drag(tool, 10, 40);
    drag(tool, 0, 10, [&] {
        Vector d = tool.DeformDrag();
        EXPECT_FLOAT_EQ(d.x, 40); // 30 accepted, 10 in progress
    });
    EXPECT_FLOAT_EQ(tool.DeformDrag().x, 40);
    ASSERT_EQ(tool.Finish(1), 1);
    // The middle of the range moves by the whole bend; the end not at all.
    EXPECT_NEAR(object->points[1].x, 40, 1e-4);
    EXPECT_NEAR(object->points[0].x, 1, 1e-4);
}

TEST_F(InteractiveDeformTest, CancelLeavesThePointsAlone)
{
    CTransformTool tool(host);
    ASSERT_EQ(tool.Begin(TT_STRETCH, 0, 0, 0, 0, 1), 1);
    drag(tool, 10, 110);
    ASSERT_EQ(tool.Finish(0), 1);
    EXPECT_EQ(host.committed, 0);
    EXPECT_FLOAT_EQ(object->points[0].z, 100);
}

} // namespace
